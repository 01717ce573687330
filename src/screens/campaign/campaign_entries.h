#pragma once
// What the other areas use of the campaign: the entry points of its neighbours that the world map
// calls (the stamina purchase and card capacity pop-ups, defined by their modules,
// stamina_purchase_popup.h and card_capacity_popup.h, and the sweep cost confirmation of the stage
// list's sweeps; a module runs before its entry is called, an entry nobody defined is traced and
// nothing opens), and the records the battle, home and the tower read and write: the mission codes,
// the campaign's globals and progress, the fight's hand-over and reward tally `gui06Table`, the stage
// list's `gui04Table` with its rows and the fight clock's stop, the purchase ladders and the stamina
// bar's members. The campaign's own headers (campaign_state.h, fight_handover.h, elite_purchase.h,
// stamina_bar.h ...) build on these; none of them is included here.

#include <array>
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
#include "data/json_record.h"
#include "data/mission_records.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/tower_records.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace app {

// Mission codes: (2000 + chapter) x 100 + stage; the group code of a chapter is 2000 + chapter.
inline constexpr long long missionCode(long long chapter, long long stage)
{
    return (2000 + chapter) * 100 + stage;
}
inline constexpr long long chapterOf(long long code)
{
    return (code % 10000 - code % 100) / 100;
}
inline constexpr long long stageOf(long long code)
{
    return code % 100;
}
inline constexpr long long groupOf(long long code)
{
    return code / 100;
}

// The family of the mission being prepared or played, as the battle knows it.
using combat::MissionFamily;

// The mission being prepared, swept or played and the stage list's flags (campaign_globals.h).
struct CampaignGlobals {
    int activityAble = 0; // MissionFamily
    long long curGkID = 0;
    int curSweepType = 0; // 0 no sweep, 1 single sweep, 2 ten-times sweep
    bool needCon = true;  // true: the next enter event rebuilds the screen, the next exit releases it
    long long indexInTop = 0;
    double scrollTime = 0; // the millisecond clock at the last scroll of a drop strip
};

// The fight reward tally `gui06Table`: the drops of a fight's waves and the end bonus of a fight or
// a sweep, folded into one record that the battle and the result screens read (its rules in
// fight_reward_tally.cpp).

// One reward entry of the game server.
struct MissionReward {
    static constexpr std::string_view kJsonName = "missionReward";
    long long type = 0;
    long long code = 0;
    long long num = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("type", s.type);
        v("code", s.code);
        v("num", s.num, data::kCount);
    }
};

// A flat reward list (empty slots come as null) and a per-wave one (waves 1 to 6 under "a" to "f").
using FlatRewards = std::vector<std::optional<MissionReward>>;
using WaveRewards = std::map<std::string, FlatRewards>;

inline constexpr int kRewardMoney = 1;
inline constexpr int kRewardItem = 4;
inline constexpr int kRewardCard = 6;
inline constexpr int kRewardEquipment = 7;
inline constexpr int kRewardExp = 8;
inline constexpr int kRewardCardPiece = 10;
inline constexpr int kWaves = 6;

// One dropped unit a wave shows: {code, type}; {1, 1} is a money bag.
using combat::DropShow;

// The battle reads and writes its part (`combatStar`, `index`, `missionFightKey`, the shows per
// wave) through the base, so that the App hands it this record itself.
struct Gui06Table : combat::BattlePreparation {
    double fighterExp = 0;
    double fighterMoney = 0;
    std::vector<long long> fighterItem;
    std::vector<double> fighterItemnum;
    std::vector<long long> fighterEquipment;
    std::vector<double> fighterEquipmentnum;
    std::vector<long long> fighterCardpiece;
    std::vector<double> fighterCardpiecenum;
    std::vector<long long> fighterCard;
    std::vector<double> fighterCardnum;
    std::optional<WaveRewards> missionBonusInfo;
};

// `addToTally`: the count of a code already listed grows, a new code is appended.
void addToTally(std::vector<long long>& codes, std::vector<double>& counts, long long code, double count);

// `getMissionBonusInfo` over a per-wave list: starts a new fight's tally.
void getMissionBonusInfo(Gui06Table& tally, const WaveRewards& waves);
// The same over a flat list: adds to the totals, resets nothing, shows nothing.
void getMissionBonusInfo(Gui06Table& tally, const FlatRewards& rewards);

// The lists as the campaign's progress keeps them (`missionEndBonusInfo`, `missionBonusInfo`):
// each reward's record, an empty slot as null.
nlohmann::json rewardsJson(const FlatRewards& rewards);
nlohmann::json rewardsJson(const WaveRewards& waves);

// The purchase ladders (elite_purchase.h), which the tower's resets use too.
struct LadderStep {
    double gold = 0;
    long long vipLimit = 0;
};

// The ladder of a pool type: every `Playervip_right` row of that type repeated `num` times, by
// `sort`. Its length is the number of purchases a day.
std::vector<LadderStep> buildPurchaseLadder(const data::Repository& repo, long long type);

// The stamina bar's members (stamina_bar.h), which the tower's top bar has too.
inline constexpr std::string_view kPowerBar = "powerBar";
inline constexpr std::string_view kPowerLabel = "powerLabel";
inline constexpr std::string_view kPowerMenu = "powerMenu";

// `initPowerNode`: wires the bar of a screen's root layer (its members named above).
void initPowerNode(App& app, host::Node& layer);

} // namespace app

namespace campaign {

inline constexpr std::string_view kCampaignStateModule = "campaignState";

// The player's campaign progress as the campaign's replies leave it (home's among them): free
// sweeps left, the challenge pools by key, the elite missions by code, the open chapter's stage
// records and claimed star rewards, the support cards offered, the figures before the last
// fight's merge and the reward lists of the last enter, finish or sweep reply (per wave, then
// flat), as sent. A return to the login screen clears it with the player store.
struct CampaignProgress {
    long long missionSweepNum = 0;
    std::map<std::string, data::MissionPool> missionChapNum;
    std::map<long long, data::EssenceRecord> missionEssenceInfo;
    std::vector<data::StageRecord> missionSpInfo;
    std::vector<data::StarBonusRecord> missionStarBonusInfo;
    std::vector<data::SupportCandidate> missionFriendCardInfo;
    std::optional<long long> friendCardSize; // unset until a reply offers a support card
    long long NowExp = 0;
    long long NowLevel = 0;
    long long NowPower = 0;
    nlohmann::json missionBonusInfo = nlohmann::json::object();
    nlohmann::json missionEndBonusInfo = nlohmann::json::array();
};

CampaignProgress& campaignProgress(app::App& app);

// `gui05Data`: the chosen support.
struct SupportPick {
    std::optional<long long> friendTag; // row from 1
    std::optional<std::string> friendName;
    std::string friendId;
    bool npcFlag = false;
    double friendCardAttack = 0;
    int friendCardAttackNature = -1; // -1: no support card

    combat::SupportChoice forBattle() const
    {
        return {.npcFlag = npcFlag,
                .friendId = friendId,
                .friendCardAttack = friendCardAttack,
                .friendCardAttackNature = friendCardAttackNature};
    }
};

// One activity stage the player holds (`missionActivityInfo`).
struct ActivityRecord {
    static constexpr std::string_view kJsonName = "activityRecord";
    long long code = 0;
    long long challengeNum = 0;
    long long challengeLimit = 0;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("code");
        v("code", s.code);
        v("challengeNum", s.challengeNum);
        v("challengeLimit", s.challengeLimit);
    }
};

// One world boss's status (`openBossData`): status 2 can be fought now.
struct BossStatus {
    static constexpr std::string_view kJsonName = "bossStatus";
    long long type = 0;
    long long status = -1;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("type", s.type);
        v("status", s.status);
    }
};

// One stamina purchase made today (`playerBuyPowerInfo`).
struct PowerPurchase {
    static constexpr std::string_view kJsonName = "powerPurchase";
    long long configId = 0;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("configId", s.configId);
    }
};

struct FightHandover {
    SupportPick gui05Data;

    // The line-up: `rank` and `nRow` of `gui06Data` (the current line-up is the home hub's
    // `index`; the line-up's number as the fight's tally keeps it is `index` of `gui06Table`).
    std::string rank = "a";
    int nRow = 0;
    combat::ArmyMgr gArmyMgr;

    // `gCombat` while the battle and its result screens last, with its `isYindao` step.
    bool combatAlive = false;
    std::optional<long long> isYindao;

    // Today's stamina purchases; unset counts as none.
    std::optional<std::vector<PowerPurchase>> playerBuyPowerInfo;

    // The activity board's data.
    std::vector<ActivityRecord> missionActivityInfo;
    TowerRecords tower; // the tower's records (data/tower_records.h)
    std::vector<BossStatus> openBossData;
};

// The state (the module `campaignState` builds it, campaign_state.h).
FightHandover& handover(app::App& app);
// The campaign's globals (`activityAble`, `curGkID`, `curSweepType`) and the reward tally
// `gui06Table`, of the same module.
app::CampaignGlobals& globals(app::App& app);
app::Gui06Table& gui06Table(app::App& app);

// floor(hp * 1.5 + attack + attack / 150 * speed + 0.5), speed first rounded to two decimals.
long long cardPower(double hp, double attack, double speed);

// `releaseGcombat`: the battle state ends.
void releaseGcombat(app::App& app);

} // namespace campaign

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
