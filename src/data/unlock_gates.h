#pragma once
// Feature gates: each answers whether a feature is open for the player, by the level the unlock
// table `Openlv` gives for its gate number or by a VIP level the client fixes. A closed gate tells
// the player what opens it through the context's tip, unless the caller asks for silence (only the
// gates that take a `silent` argument can be asked). Gates change nothing else.

#include <functional>
#include <optional>
#include <string>

#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/translate.h"

namespace data {

// What the gates read, and where a closed gate's tip goes.
struct GateContext {
    const Repository* repository = nullptr; // the unlock table `Openlv`
    const TranslateTable* texts = nullptr;  // section `gui_unlock`
    const PlayerInfo* player = nullptr;     // nothing before the first player record
    std::function<void(const std::string&)> showTip;
};

// The gate numbers in use (rows of `Openlv`).
enum class Gate : int {
    Activity = 1,
    EquipIntensify = 2,
    Equipment = 3,
    EssenceMission = 4,
    SweepOnce = 5,
    ActivityMission = 6,
    Evolution = 7,
    Strengthen = 8,
    SweepTentimes = 9,
    Fate = 16,
    Upgrade = 17,
    Arena = 18,
    GetMoney = 19,
    GroupMission = 20,
    RandomStore = 21,
    FormationFour = 22,
    Upshift = 23,
    DailyTask = 24,
    InviteFriend = 25,
    WorldBoss = 26,
    InlayStone = 27,
    Tower = 28,
};

// The level that opens a gate; nothing when the row is missing or its `openlv` is no number.
std::optional<double> unlockLevel(const Repository& repository, Gate gate);
// True when the player record and the gate's row exist and the level is below the row's.
bool isGateLocked(const GateContext& context, Gate gate);
// The level gate itself: open without a tip when the player record or the row is missing; closed
// with the level tip (unless silent) when the level is below the row's.
// The tip is text 1 of `gui_unlock`, the level, text 2.
bool levelGate(const GateContext& context, Gate gate, bool silent = false);

bool firstOpenActivity(const GateContext& context);
bool firstOpenEquipIntensify(const GateContext& context, bool silent = false);
bool firstOpenEquipment(const GateContext& context, bool silent = false);
bool firstOpenEssenceMission(const GateContext& context);
bool firstOpenSweepOnce(const GateContext& context);
bool firstOpenActivityMission(const GateContext& context);
bool firstOpenEvolution(const GateContext& context, bool silent = false);
bool firstOpenStrengthen(const GateContext& context);
bool firstOpenSweepTentimes(const GateContext& context);
bool firstOpenFate(const GateContext& context, bool silent = false);
bool firstOpenUpgrade(const GateContext& context, bool silent = false);
bool firstOpenArena(const GateContext& context);
bool firstOpenGetMoney(const GateContext& context);
bool firstOpenGroupMission(const GateContext& context);
bool firstOpenRandomStore(const GateContext& context);
bool firstOpenFormationFour(const GateContext& context, bool silent = false);
bool firstOpenUpshift(const GateContext& context, bool silent = false);
bool firstOpenDailyTask(const GateContext& context, bool silent = false);
bool firstOpenInviteFriend(const GateContext& context);
bool firstOpenWorldBoss(const GateContext& context, bool silent = false);
bool firstOpenInlayStone(const GateContext& context, bool silent = false);
bool firstOpenTower(const GateContext& context, bool silent = false);

// VIP gates: they always tip when closed ("VIP<n>" and text 3). They are reached only from battle
// and world-boss screens, after login; without a player record they read VIP 0 and level 0.
bool arenaSkipFightByVIP(const GateContext& context);         // VIP 6
bool firstOpenWorldBOSSAutofight(const GateContext& context); // VIP 3
bool firstOpenWorldBOSSRelive(const GateContext& context);    // VIP 8
// VIP 1 and level 5: text 4 without VIP, else text 5 below level 5.
bool firstOpenTollgateAutofight(const GateContext& context);

// Whether the partner button carries a badge: the player record exists and one of the gates 22,
// 17, 7, 16 and 23 is reached. A missing row does not count as reached. Never tips.
bool haveOpenTypeOfAllParter(const GateContext& context);

} // namespace data
