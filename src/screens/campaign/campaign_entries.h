#pragma once
// Entry points of the campaign's neighbours that the world map calls: the stamina purchase and
// card capacity pop-ups (defined by their modules, stamina_purchase_popup.h and
// card_capacity_popup.h) and the sweep cost confirmation of the stage list's sweeps. A module runs
// before its entry is called; an entry nobody defined is traced and nothing opens. Also the
// campaign's shared state (campaign_state.h) and the fight's hand-over and reward records
// (fight_handover.h, fight_reward_tally.h), which the battle and home read and write, and the stage
// list's `gui04Table` with its rows and the fight clock's stop, which the battle uses. The tower
// takes the purchase ladders (elite_purchase.h), the pop-up layer (popup_layer.h), the stamina bar
// (stamina_bar.h) and its records (tower_records.h) from here.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/request.h"
#include "combat/battle_inputs.h"
#include "data/mission_records.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/elite_purchase.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/fight_reward_tally.h"
#include "screens/campaign/popup_layer.h"
#include "screens/campaign/stamina_bar.h"

namespace app {

struct PopBuyPowerDiamond {
    static constexpr std::string_view name = "popBuyPowerDiamond";
    static constexpr std::string_view module = "popBuyPowerDiamond";
    using Signature = void(bool fromTopBar);
};
struct PopLimitPacketDiamond {
    static constexpr std::string_view name = "popLimitPacketDiamond";
    static constexpr std::string_view module = "popLimitPacketDiamond";
    using Signature = void();
};
// (sweep type, sweep count, mission code); the elite sweep passes (2, 1, code).
struct PopSweepCostDiamond {
    static constexpr std::string_view name = "popSweepCostDiamond";
    static constexpr std::string_view module = "gui0401";
    using Signature = void(int sweepType, int sweepNum, long long code);
};

// Defined by the battle module: drops the solo battle's state (`gCombat`) once its result and
// level-up screens are done with it.
struct ReleaseGcombat {
    static constexpr std::string_view name = "releaseGcombat";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = void();
};

// Calls the entry point when its owner defined it; otherwise a debug line says it is not built.
template <EntryPoint E, class... Args>
void callWhenBuilt(App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
        return;
    }
    app.debug().echo(std::string(E::name) + " is not built yet; skipped");
}

// Drops the campaign map's open pop-up (`gui03Table.buttonccb`) and, with `root`, its remembered
// root layer (`topNode`): screens of the map's family do so when they open or leave, so that the
// map's stamina refresh touches no layer that is gone. Nothing happens before the map's state
// exists.
void forgetMapNodes(App& app, bool root);

// The pop-ups above, their module loaded first (as on first use).
inline void openBuyPowerPopup(App& app, bool fromTopBar = false)
{
    app.modules().exec(std::string(PopBuyPowerDiamond::module));
    callWhenBuilt<PopBuyPowerDiamond>(app, fromTopBar);
}
inline void openCardCapacityPopup(App& app)
{
    app.modules().exec(std::string(PopLimitPacketDiamond::module));
    callWhenBuilt<PopLimitPacketDiamond>(app);
}

// The campaign replies home asks for too (4011/4012 and their campaign twins 31003/31002).
struct EssenceInfo {
    static constexpr std::string_view kJsonName = "getEssenceInfo";
    long long missionSweepNum = 0;
    std::optional<std::map<std::string, data::MissionPool>> missionChapNum;
    std::vector<data::EssenceRecord> missionEssenceInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionSweepNum", s.missionSweepNum);
        v("missionChapNum", s.missionChapNum);
        v("missionEssenceInfo", s.missionEssenceInfo);
    }
};
// The reply's facts as the campaign's progress keeps them: the free sweeps, the pools, the elite
// stages' states (replacing the earlier ones). Home's copy of the request feeds them too.
void takeEssenceInfo(App& app, const EssenceInfo& reply);

// The map information (31002): the top mission and the free sweeps.
struct MapInfo {
    static constexpr std::string_view kJsonName = "missionInfo";
    std::optional<long long> missionInfo;
    long long missionSweepNum = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionInfo", s.missionInfo);
        v("missionSweepNum", s.missionSweepNum);
    }
};
// The reply's facts where they are kept: the top mission (when given) in the player store, the free
// sweeps in the campaign's progress. Home's copy of the request feeds them too.
void takeMapInfo(App& app, const MapInfo& reply);

// `refreshPowerNode` (stamina_bar.h) on the map's or the stage list's bar (`topNode` of
// `gui03Table`) while one shows.
void refreshMapPowerNode(App& app);

} // namespace app

namespace campaign {

// A stage the list shows, of any family: a chapter's stage (`xg` of `gkListProp`), an activity
// stage (`activityData`) or an elite stage (`jingyingData`); the fields of the other families stay
// at their defaults.
struct StageRow {
    long long id = 0;
    std::string xgName;
    std::string dgName;
    long long minLev = 0;
    long long powerReq = 0;
    long long hide = 0;
    // activity and elite stages
    long long weekDay = 0;
    long long challengeType = 0;
    std::string beginTime;
    std::string endTime;
    std::string desc;
    long long lvlLimit = 0;
    long long challengeLimit = 0;
    long long challengeNum = 0;
};

// `gui04Table`: the stage list's state for the run, with the fight clock.
// `needCon` and `scrollTime` are the campaign's shared globals (campaign_globals.h): the world map
// writes them too.
struct Gui04Table {
    combat::FightClock clock; // CombatBeginTime, CombatEndTime, fightTimes
    int curSelectIndex = 1;
    bool isMoved = false;
    host::WeakNodePtr openedMissionMenuItem;
    std::vector<StageRow> jingyingData;
    std::optional<host::TimerId> ticknum;
};

// The stamina purchase (stamina_purchase_popup.h), which home's top bar opens and whose reply
// home's slot answers: the pop-up's count label, the request and its reply.
inline constexpr std::string_view kCountLabel = "countLabel";

struct BuyPowerReply {
    data::StoreUpdate store;
    std::optional<std::vector<PowerPurchase>> playerBuyPowerInfo;
    static data::Result<BuyPowerReply> fromJsonValue(const nlohmann::json& result, const std::string& path);
};

struct BuyPower {
    static constexpr app::RequestCode code{4, 9};
    using Reply = BuyPowerReply;
    long long configId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Player", "buyPower", app::Params().number("configId", configId));
    }
};

// Opens the pop-up on the running scene (`fromTopBar`: opened by the top bar's stamina button).
void popBuyPowerDiamond(app::App& app, bool fromTopBar = false);

// Opens the first result screen of the fight (mission_results.h). The battle's result reply calls it once it has left
// the stars and the end bonus in `gui06Table` and the player's figures from before its merge in
// `NowExp`, `NowLevel` and `NowPower` of `win01bData`; tests drive the screens with it.
void showFightResult(app::App& app);

// The fight clock (stage_fight_clock.h), which the battle stops when the fight ends.
// Stops the ticker (fightTimes becomes none); the marks keep their values.
void stopFightClock(app::App& app);

} // namespace campaign
