// The home table's fields the arena, shop and team screens read and write through home's entries
// (ui/home_hub_entries.h).

#include "app/application.h"
#include "data/market_records.h"
#include "screens/home/home_screen.h"
#include "screens/home/home_state.h"

namespace home::held {

const std::optional<arena::ArenaInfoReply>& arenaEntryReply(app::App& app)
{
    return app.state<Win02aTable>().resultTable;
}

// Reads and clears the flag in one step, so a lost battle is reported once: a second call gives
// false unless the flag was set again in between.
bool takeArenaFightFailed(app::App& app)
{
    auto& t = app.state<Win02aTable>();
    const bool failed = t.arenaFightFailedFlag;
    t.arenaFightFailedFlag = false;
    return failed;
}

void setArenaFightFailed(app::App& app, bool failed)
{
    app.state<Win02aTable>().arenaFightFailedFlag = failed;
}

void keepSecretMarket(app::App& app, const data::SecretMarket& reply)
{
    auto& d = app.state<HomeData>();
    if (reply.marketSecretRefreshInfo) {
        d.marketSecretRefreshInfo = *reply.marketSecretRefreshInfo;
    }
    // A restock time that restockSeconds does not accept leaves the held one in place.
    if (reply.marketSecretRefreshTimeInfo && data::restockSeconds(*reply.marketSecretRefreshTimeInfo)) {
        d.marketSecretRefreshTimeInfo = *reply.marketSecretRefreshTimeInfo;
    }
    // Unlike the two fields above, the goods are replaced even when the reply brings none; the
    // lists are then empty.
    d.marketSecretInfo = reply.marketSecretInfo.value_or(data::SecretGoodsLists{});
}

HeldSecretMarket heldSecretMarket(app::App& app)
{
    auto& d = app.state<HomeData>();
    // The result holds references into HomeData and Win02aTable, so a shop that writes through it
    // changes home's own state.
    return {d.marketSecretInfo, d.marketSecretRefreshInfo, app.state<Win02aTable>().TimeNum, d.playerHoldCardPieceInfo,
            d.marketSecretRefreshTimeInfo};
}

HeldParkour heldParkour(app::App& app)
{
    auto& d = app.state<HomeData>();
    return {d.canalActivityParkourInfo, d.canalActivityParkourEndBonusInfo};
}

host::NodePtr sevenDayMarker(app::App& app)
{
    // Gives null both when the table does not exist and when the marker's node is already gone.
    const auto* t = app.findState<Win02aTable>();
    return t != nullptr ? t->flashNodeSevenDay.lock() : nullptr;
}

LineupFigures lineupFigures(app::App& app)
{
    const auto& t = app.state<Win02aTable>();
    LineupFigures f;
    for (std::size_t i = 0; i < f.hp.size(); ++i) {
        f.hp[i] = t.HpNUM[i];
        f.attack[i] = t.AttackNUM[i];
        f.speed[i] = t.SpeedNUM[i];
    }
    return f;
}

} // namespace home::held
