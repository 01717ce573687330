#pragma once
// The legacy elite map manager `eliteMapMgr`: per elite map the entries the player has left
// (`UId` the map id, `times`), kept in step by the world, and the entries that remain once the
// map's cooldown has run out. Nothing in the game loads its module (`eliteMapMgr`); a test does.

#include <cstdint>
#include <optional>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

class LegacyPlayer;

struct EliteMapMgrState {
    NetMultiUnit eliteMapMgr;
    // `enumDefaultTimes`: no module sets it, so it holds nothing unless a caller sets it.
    std::optional<std::int64_t> enumDefaultTimes;
};

void eliteMapMgrModule(app::App& app);
NetMultiUnit& eliteMapMgr(app::App& app);
// The player's instance (`mEliteMapMgr`).
NetMultiUnit& eliteMapMgrOf(app::App& app, LegacyPlayer& player);

// The entries left on the map: the default without a record or once the map's cooldown has run
// out, else the record's `times`. Without a cooldown manager the record's `times` (traced).
std::optional<std::int64_t> getRemainingTimes(app::App& app, LegacyPlayer& player, std::int64_t mapId);

// `GetEliteMapMgr` (player id): the stored player records carry no elite map manager, so null.
NetMultiUnit* GetEliteMapMgr(app::App& app, std::int64_t playerId);
// `GetEliteMapMgrByAccount`: `getAccount` is defined nowhere, so null (traced).
NetMultiUnit* GetEliteMapMgrByAccount(app::App& app, std::int64_t accountId);

} // namespace legacy
