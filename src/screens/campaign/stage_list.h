#pragma once
// The stage list (module `gui04`, scene `stageScene`, slot 22): a chapter's stages as icons on the
// world map's area, joined by a dotted path; the detail card of the selected stage (stage_detail.h),
// the elite tab, the activity stages, the mission entry with its fight clock
// (stage_fight_clock.h), sweeping (stage_sweep.h), the task flash (task_flash.h) and the instant
// mission path (instant_path.h).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "combat/battle_inputs.h"
#include "data/mission_records.h"
#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/campaign/elite_missions.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/stage_list_links.h"
#include "screens/campaign/stamina_bar.h"
#include "screens/campaign/star_chests.h"

namespace app {
class App;
}
namespace host {
class Scene;
class MenuItem;
} // namespace host

namespace campaign {

inline constexpr std::string_view kStageSceneKey = "stageScene";
inline constexpr int kStageSlot = 22;

// Layout "Gui04": the stage list's own members.
inline constexpr std::string_view kStageTitleMenu = "titleMenu";
inline constexpr std::string_view kEliteToggle = "eliteToggle";
inline constexpr std::string_view kNormalToggle = "normalToggle";
inline constexpr std::string_view kTaskButton = "taskButton";
inline constexpr std::string_view kNormalTitle = "normalTitle";
inline constexpr std::string_view kEliteTitle = "eliteTitle";
inline constexpr std::string_view kMapHolder = "mapHolder";
inline constexpr std::string_view kUpperLayer = "upperLayer";
inline constexpr std::string_view kStageSceneMembers[] = {
    kStageTitleMenu, kEliteToggle, kNormalToggle,  kTaskButton,      kNormalTitle,   kEliteTitle,
    kMapHolder,      kUpperLayer,  app::kPowerBar, app::kPowerLabel, app::kPowerMenu};

// Layout "missionIcon": one stage icon.
inline constexpr std::string_view kIconLayout = "missionIcon";
inline constexpr std::string_view kIconButton = "iconButton";
inline constexpr std::string_view kSelectMark = "selectMark";
inline constexpr std::string_view kNewestMark = "newestMark";
inline constexpr std::string_view kHiddenMark = "hiddenMark";
inline constexpr std::string_view kStarRow = "starRow";
inline constexpr std::string_view kStar1 = "star1";
inline constexpr std::string_view kStar2 = "star2";
inline constexpr std::string_view kStar3 = "star3";
inline constexpr std::string_view kIconName = "nameLabel";
inline constexpr std::string_view kIconMembers[] = {kIconButton, kSelectMark, kNewestMark, kHiddenMark, kStarRow,
                                                    kStar1,      kStar2,      kStar3,      kIconName};

// Tags and depths the screen places its nodes under.
inline constexpr int kCardTag = 888;
inline constexpr int kCardDepth = 998;
inline constexpr int kIconsTag = 777;
inline constexpr int kPathTag = 888;
inline constexpr double kMapTop = 50;
inline constexpr double kMapBottom = -640;

// `gui04Table`, the stage list's state for the run, is in campaign_entries.h: the battle reads its
// fight clock.

// The module's own state.
struct StageListState {
    std::vector<StageRow> stageRows;
    int stageTab = 1; // 1 normal, 2 elite
    int selectedIconIndex = 0;
    bool difficultyMenuOpen = false;
    bool hasDrawRewardOfTask = false;
    host::Vec2 lastTouchPoint;
};

// A visit's nodes.
struct StageVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr card;
    std::vector<host::WeakNodePtr> iconButtons; // by index, 1-based at [i - 1]
    host::WeakNodePtr flashNode;                // the task button's mark
};

// --- requests ---------------------------------------------------------------------------------

// The reply of a mission entry (22001, and 22002 of the instant path).
struct MissionEnterReply {
    static constexpr std::string_view kJsonName = "missionEnter";
    app::WaveRewards missionBonusInfo;
    app::WaveRewards missionActivityBonusInfo;
    app::WaveRewards missionEssenceBonusInfo;
    std::string missionFightKey;
    std::vector<data::SupportCandidate> missionFriendCardInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionBonusInfo", s.missionBonusInfo);
        v("missionActivityBonusInfo", s.missionActivityBonusInfo);
        v("missionEssenceBonusInfo", s.missionEssenceBonusInfo);
        v("missionFightKey", s.missionFightKey);
        v("missionFriendCardInfo", s.missionFriendCardInfo);
    }
};

// 22001: "enter", "enterActivity" or "enterEssence" by the stage's family.
struct EnterMission {
    static constexpr app::RequestCode code{kStageSlot, 1};
    using Reply = MissionEnterReply;
    long long missionCode = 0;
    std::string method = "enter";
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", method, app::Params().number("missionCode", missionCode));
    }
};

// 22005: the elite stages, when the toggle shows the elite tab.
struct GetEssenceInfo {
    static constexpr app::RequestCode code{kStageSlot, 5};
    using Reply = app::EssenceInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getEssenceInfo"); }
};

struct EliteRecordsReply {
    static constexpr std::string_view kJsonName = "essenceRecords";
    std::vector<data::StageRecord> missionEssenceSpInfo;
    std::optional<std::map<std::string, data::MissionPool>> missionChapNum;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionEssenceSpInfo", s.missionEssenceSpInfo);
        v("missionChapNum", s.missionChapNum);
    }
};
// 22009: the elite group's star records.
struct GetEssenceInfoByGc {
    static constexpr app::RequestCode code{kStageSlot, 9};
    using Reply = EliteRecordsReply;
    long long groupCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "getEssenceInfoByGc", app::Params().number("groupCode", groupCode));
    }
};

// 22010: a chapter's star records on entry; 22011 the same after the toggle back.
struct GetStageRecords {
    static constexpr app::RequestCode code{kStageSlot, 10};
    using Reply = app::ChapterStages;
    long long groupCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "getInfoByGc", app::Params().number("groupCode", groupCode));
    }
};
struct GetStageRecordsAfterToggle {
    static constexpr app::RequestCode code{kStageSlot, 11};
    using Reply = app::ChapterStages;
    long long groupCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "getInfoByGc", app::Params().number("groupCode", groupCode));
    }
};

// --- the screen -------------------------------------------------------------------------------

void gui04Module(app::App& app);
// The init of `stageScene`; the model of the opening is `stageListMode` of `gui03Table`.
void gui04_init(app::App& app, host::Scene& scene);
// Switches to the stage list with a model ("combatBack" when the result screens return).
void openStageList(app::App& app, const std::string& model = "normal");

// The table of the mission family: "Mission", "Mission_activity" or "Mission_essence".
const char* stageTableOf(int activityAble);
// The stars of a stage in `missionSpInfo` (0 without a record).
long long starsOf(const std::vector<data::StageRecord>& records, long long code);

// The stage list while it is the running scene, else null.
host::Scene* runningStageScene(app::App& app);
StageVisit* stageVisit(app::App& app);
host::NodePtr stageLayer(app::App& app);

// The mission row of a code in the family's table; null when missing.
const data::Record* stageRow(app::App& app, long long code);
const data::Record* stageRow(app::App& app, int activityAble, long long code);

// The map: icons of the shown stages (the reached ones, then the locked rest) and the dotted path.
void buildStageMap(app::App& app);
host::NodePtr createStageIcon(app::App& app, const data::Record& row, int index);
void styleStageIcon(app::App& app, host::Node& icon, const data::Record& row);
void clearStageMap(app::App& app);
// Opens the card of the icon the last build chose, as a tap would.
void openChosenIcon(app::App& app);
// Handler 10: a stage-record reply from the server, or the cached one.
void onStageRecords(app::App& app, const std::vector<data::StageRecord>& records, bool fromCache);
// The dots between two stage positions for a dot of width `w`.
std::vector<host::Vec2> pathDots(host::Vec2 from, host::Vec2 to, double w);
double dotWidth(app::App& app);

// Stage taps.
void TTmenuMissionIconSelecter(app::App& app, int index, host::MenuItem* button);
void TTmenuhomepageSelector04_01(app::App& app);
// Entering a stage (the card's enter button, a second tap on the selected icon).
void enterStage(app::App& app, long long code, host::MenuItem* button);
// Removes the detail card (and the sweep panel inside it).
void removeStageCard(app::App& app);

// The campaign refusals.
inline constexpr std::string_view kItemBagFullTip = "道具包裹已满";
inline constexpr std::string_view kLockedStageTip = "当前关卡不能挑战！";
inline constexpr std::string_view kEliteUsedUpTip = "当前关卡今日剩余挑战次数为0";
std::string levelTip(long long lvlLimit);
// `itemsize` at or above `bagsLimit` + `bagsBuyLimit` + extra; `cardsize` likewise for cards.
bool itemBagFull(app::App& app, long long extra = 0);
bool cardBagFull(app::App& app, long long extra = 0);
// A full item bag shows its tip, a full card bag offers the capacity purchase; true when neither.
bool bagsHaveRoom(app::App& app);
long long playerValue(app::App& app, long long data::PlayerInfo::*field);

} // namespace campaign
