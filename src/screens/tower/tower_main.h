#pragma once
// The tower screen (module `tower_main`, scene `towerMainScene`, slot 56): the floor to climb
// next with its monsters and rewards, the line-up strip with its power, and the fight, sweep and
// reset requests of `Tower`. The fight's playback is tower_fight.h, its result windows
// tower_results.h, the rewards window tower_reward.h and the sweep window tower_sweep.h; the balls,
// rows and strips they all show are tower_views.h.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"
#include "data/record.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/campaign/campaign_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
class MenuItem;
class TableView;
class LabelAtlas;
class LabelTTF;
class ScrollView;
} // namespace host

namespace tower {

inline constexpr std::string_view kTowerSceneKey = "towerMainScene";
inline constexpr std::string_view kTowerModule = "tower_main";
inline constexpr int kTowerSlot = 56;
inline constexpr int kPopupTag = 998;
inline constexpr int kPopupPriority = -128;
inline constexpr int kSweepSpacing = 5;

// Layout "tower_main".
inline constexpr std::string_view kFightButton = "fightButton";
inline constexpr std::string_view kSweepButton = "sweepButton";
inline constexpr std::string_view kFormationButton = "formationButton";
inline constexpr std::string_view kRestartButton = "restartButton";
inline constexpr std::string_view kAttributeButton = "attributeButton";
inline constexpr std::string_view kBuyPowerButton = "buyPowerButton";
inline constexpr std::string_view kBuyMoneyButton = "buyMoneyButton";
inline constexpr std::string_view kBuyGoldButton = "buyGoldButton";
inline constexpr std::string_view kBackButton = "backButton";
inline constexpr std::string_view kRewardButton = "rewardButton";
inline constexpr std::string_view kMoneyLabel = "moneyLabel";
inline constexpr std::string_view kGoldLabel = "goldLabel";
inline constexpr std::string_view kFloorHolder = "floorHolder";
inline constexpr std::string_view kEnemyPowerHolder = "enemyPowerHolder";
inline constexpr std::string_view kAllPowerHolder = "allPowerHolder";
inline constexpr std::string_view kItemDesLabel = "getItemDes";
inline constexpr std::string_view kItemNameLabel = "getItemName";
inline constexpr std::string_view kResetsLabel = "haveRestartNum";
inline constexpr std::string_view kRewardStripHolder = "rewardStripHolder";
inline constexpr std::string_view kMonsterRow = "monsterRow";
inline constexpr std::string_view kFormationRow = "formationRow";
inline constexpr std::string_view kStripHolder = "stripHolder";
inline constexpr std::string_view kDoorLeft = "doorLeft";
inline constexpr std::string_view kDoorRight = "doorRight";
inline constexpr std::string_view kWalls = "walls"; // two sets of three wall images, tags 1 to 6
inline constexpr std::string_view kTowerMainMembers[] = {
    kFightButton,    kSweepButton,     kFormationButton, kRestartButton,     kAttributeButton,
    kBuyPowerButton, kBuyMoneyButton,  kBuyGoldButton,   kBackButton,        kRewardButton,
    kMoneyLabel,     kGoldLabel,       kFloorHolder,     kEnemyPowerHolder,  kAllPowerHolder,
    kItemDesLabel,   kItemNameLabel,   kResetsLabel,     kRewardStripHolder, kMonsterRow,
    kFormationRow,   kStripHolder,     kDoorLeft,        kDoorRight,         kWalls,
    app::kPowerBar,  app::kPowerLabel, app::kPowerMenu};

// The buttons' names.
inline constexpr const char* kBackHandler = "TTmenuhomepageSelector_tower_Back";
inline constexpr const char* kRewardHandler = "TTmenuhomepageSelector_tower_popReward";
inline constexpr const char* kFightHandler = "TTmenuhomepageSelector_tower_fight";
inline constexpr const char* kSweepHandler = "TTmenuhomepageSelector_tower_sweep";
inline constexpr const char* kFormationHandler = "TTmenuhomepageSelector_tower_toFormation";
inline constexpr const char* kRestartHandler = "TTmenuhomepageSelector_tower_restart";
inline constexpr const char* kAttributeHandler = "TTmenuhomepageSelector_tower_RoleAttribute";

// `towerMainTable`: the screen's state for the run.
struct TowerMainTable {
    long long curFightLayer = 1;
    const data::Record* towerCurLayerData = nullptr;
    std::string curRank = "a";
    std::map<int, const data::Record*> monsterTeam;   // position -> `TowerMonster` row
    std::map<int, const data::Record*> formationTeam; // position -> `Card` row
    int monsterCount = 4;
    int fixedSpaceSweep = kSweepSpacing;
    long long lastLayerEver = 0;
    std::vector<campaign::TowerReward> sweepRewardData;
    // Values of the visit: the top floor and the reset ladder.
    long long topFloor = 0;
    std::vector<app::LadderStep> purchaseLadder;
};

// The nodes of a visit (held weakly: they go with the scene).
struct TowerVisit {
    host::WeakNodePtr layer;
    std::array<host::WeakNodePtr, 4> monsterBalls;
    std::array<host::WeakNodePtr, 4> formationBalls;
    std::vector<host::WeakNodePtr> controls; // the ten controls
    host::WeakNodePtr fightButton;
    host::WeakNodePtr strip;
    host::WeakNodePtr rewardStrip;
    host::WeakNodePtr floorLabel;
    host::WeakNodePtr enemyPowerLabel;
    host::WeakNodePtr allPowerLabel;
    host::Vec2 itemNameBase;
    std::vector<host::WeakNodePtr> arrows; // the restraint arrows of the fight on show
};

// --- requests ---------------------------------------------------------------------------------

struct TowerFightFields {
    static constexpr std::string_view kJsonName = "towerFight";
    std::optional<campaign::TowerInfo> towerInfo;
    std::optional<campaign::TowerFightInfo> towerFightInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("towerInfo", s.towerInfo);
        v("towerFightInfo", s.towerFightInfo);
    }
};
struct TowerSweepFields {
    static constexpr std::string_view kJsonName = "towerSweep";
    std::optional<campaign::TowerInfo> towerInfo;
    std::optional<campaign::TowerSweepInfo> towerSweepInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("towerInfo", s.towerInfo);
        v("towerSweepInfo", s.towerSweepInfo);
    }
};
struct TowerResetFields {
    static constexpr std::string_view kJsonName = "towerReset";
    std::optional<campaign::TowerInfo> towerInfo;
    std::optional<long long> towerResetInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("towerInfo", s.towerInfo);
        v("towerResetInfo", s.towerResetInfo);
    }
};
struct TowerClaimFields {
    static constexpr std::string_view kJsonName = "towerClaim";
    std::optional<campaign::TowerInfo> towerInfo;
    std::vector<data::PackBonus> playerPackBonusInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("towerInfo", s.towerInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using TowerFightReply = data::WithStore<TowerFightFields, data::PlayerUpdate>;
using TowerSweepReply = data::WithStore<TowerSweepFields, data::PlayerUpdate>;
using TowerResetReply = data::WithStore<TowerResetFields, data::PlayerUpdate>;
using TowerClaimReply = data::WithStore<TowerClaimFields, data::StoreUpdate>;

// 56001: "c=Tower&m=fight&params={layer:12,rank:'a'}".
struct TowerFight {
    static constexpr app::RequestCode code{kTowerSlot, 1};
    using Reply = TowerFightReply;
    long long layer = 0;
    std::string rank = "a"; // "a".."e" only (the sender checks)
    app::GameCall call() const;
};
// 56002: today's reward.
struct TowerDailyBonus {
    static constexpr app::RequestCode code{kTowerSlot, 2};
    using Reply = TowerClaimReply;
    app::GameCall call() const { return app::GameCall::of("Tower", "dailyBonus"); }
};
// 56003: a floor's first-clear reward.
struct TowerFirstBonus {
    static constexpr app::RequestCode code{kTowerSlot, 3};
    using Reply = TowerClaimReply;
    long long layer = 0;
    app::GameCall call() const;
};
// 56004: the sweep button's first step; 56005 the sweep window's repeats.
struct TowerSweep {
    static constexpr app::RequestCode code{kTowerSlot, 4};
    using Reply = TowerSweepReply;
    long long layer = 0;
    app::GameCall call() const;
};
struct TowerSweepAgain {
    static constexpr app::RequestCode code{kTowerSlot, 5};
    using Reply = TowerSweepReply;
    long long layer = 0;
    app::GameCall call() const;
};
// 56006: back to floor 1.
struct TowerReset {
    static constexpr app::RequestCode code{kTowerSlot, 6};
    using Reply = TowerResetReply;
    app::GameCall call() const { return app::GameCall::of("Tower", "reset"); }
};

// --- the screen -------------------------------------------------------------------------------

void towerMainModule(app::App& app);
void tower_main_init(app::App& app, host::Scene& scene);
void tower_main_refreshInfo(app::App& app, bool fromAbove);
void tower_refreshHaveMoneyInfo(app::App& app);
void challengeVictorySettlementEndBack(app::App& app);
void challengeFailedPopEndBack(app::App& app);

TowerMainTable& towerMainTable(app::App& app);
campaign::TowerRecords& towerRecords(app::App& app);
// The visit while the tower screen runs, else null.
TowerVisit* towerVisit(app::App& app);
host::NodePtr towerLayer(app::App& app);

// Drops the parsed layouts a visit builds many times (balls, reward icons, the playback's), so
// that they are read again when next used: on leaving, and before a defeat window's link.
void releaseVisitLayouts(app::App& app);

// The ten controls and the strip together (a request out, or its answer in).
void setControlsEnabled(app::App& app, bool enabled);
void setStripTouchable(app::App& app, bool touchable);

// The buttons, for the script and the tests.
void towerFight(app::App& app);
void towerSweep(app::App& app);
void towerRestart(app::App& app);

// Plays a timeline on a layout root and calls `then` once when it ends; at once when the root has
// no such timeline.
void playThen(const host::NodePtr& root, const std::string& timeline, std::function<void()> then);
void playSound(app::App& app, const std::string& file);

} // namespace tower
