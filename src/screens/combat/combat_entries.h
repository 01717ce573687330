#pragma once
// What the other screen areas hand the battle: the records the screens before a battle fill
// (`BattleInputs`, App state made by the battle module `combatProcedure`). A screen that starts a
// battle runs that module, fills the record and switches to "combatScene".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/battle_handover.h"
#include "combat/battle_inputs.h"
#include "combat/net_cbt_procedure.h"
#include "host/engine/node.h"

namespace app {

// The start of a team battle on "netCombatScene" (the loading scene's hand-over for battle type 1).
struct NetCbtBegin {
    static constexpr std::string_view name = "netCbtBegin";
    static constexpr std::string_view module = "netCbtProcedure";
    using Signature = void(bool isYindao);
};

// A rejoin into a running team battle: "netCombatScene" is built and running; the battle starts
// there from the team server's latest snapshot (none: as a normal start, without a new seed).
struct NetCbtRejoin {
    static constexpr std::string_view name = "netCbtRejoin";
    static constexpr std::string_view module = "netCbtProcedure";
    using Signature = void(std::optional<combat::ShotSnapshot> snapshot);
};

// The room's re-entry into the running team battle after a new login: with the server's latest
// snapshot the battle resynchronises from it (checked first), the members the room lists offline
// marked so; without one the battle is over on the server (the tip and the player's figures,
// then home).
struct NetCbtReEnter {
    static constexpr std::string_view name = "netCbtReEnter";
    static constexpr std::string_view module = "netCbtProcedure";
    using Signature = void(std::optional<combat::ShotSnapshot> snapshot, std::vector<int> offlineMembers);
};

// The loader object on a scene, made (solo) when there is none. The arena and team screens build
// "LoadFlashScene" ahead, give its loader their battle-begin type and switch to it.
LoadFlash& loadFlashOf(host::Scene& scene);

// A new node graph of the layout `layout`, built through the battle's layout cache (`NodeDataTable`
// of the battle module): parsed on first use, then built from memory. Its handlers bind as its
// screen declares them and its members go on its root. Null when the layout cannot be had.
struct CachedLayoutNode {
    static constexpr std::string_view name = "getCCBINode";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = host::NodePtr(const std::string& layout);
};

// Releases every layout the battle's layout cache holds and empties it; how many it released.
struct ClearNodeDataTable {
    static constexpr std::string_view name = "clearNodeDataTable";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = std::size_t();
};

// The arena battle's entry, which the loading step calls once the arena's pictures are in: it
// takes the fighters of the challenge; the battle starts with the arena battle screen.
struct ArenaBegin {
    static constexpr std::string_view name = "arenaBegin";
    static constexpr std::string_view module = "arenaProcedure";
    using Signature = void();
};

} // namespace app
