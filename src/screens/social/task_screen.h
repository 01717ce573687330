#pragma once
// The task screen (module `gui23`, scene `renwuScene`, slot 28, layout "Gui23"): the growth and
// daily tasks on two tabs, a go button that follows the task's link and a claim button that asks
// for the reward and shows it; the daily "new" mark, and the tutorial's claim at step 9. Beside it
// the task details page (`gui2302`, "Gui23.2") that nothing opens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "app/request.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "host/engine/node.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kTaskSlot = 28;
inline constexpr std::string_view kTaskModule = "gui23";
inline constexpr std::string_view kTaskSceneKey = "renwuScene";

// Layout "Gui23".
inline constexpr std::string_view kTaskListHolder = "taskListHolder";
inline constexpr std::string_view kGrowthTab = "growthTab";
inline constexpr std::string_view kDailyTab = "dailyTab";
inline constexpr std::string_view kGrowthTabOn = "growthTabOn";
inline constexpr std::string_view kGrowthTabOff = "growthTabOff";
inline constexpr std::string_view kDailyTabOn = "dailyTabOn";
inline constexpr std::string_view kDailyTabOff = "dailyTabOff";
// Where the first row's claim button comes to rest (the tutorial's hole is fixed on it).
inline constexpr std::string_view kGrowthClaimPlace = "growthClaim1";
inline constexpr std::string_view kTaskSceneMembers[] = {kTaskListHolder, kGrowthTab,  kDailyTab,    kGrowthTabOn,
                                                         kGrowthTabOff,   kDailyTabOn, kDailyTabOff, kGrowthClaimPlace};
// Cell "Gui23.1".
inline constexpr std::string_view kTaskCellLayout = "Gui23.1";
inline constexpr std::string_view kOpenFace = "openFace";
inline constexpr std::string_view kDoneFace = "doneFace";
inline constexpr std::string_view kGoButton = "goButton";
inline constexpr std::string_view kClaimButton = "claimButton";
inline constexpr std::string_view kTaskName = "taskName";
inline constexpr std::string_view kTaskDesc = "taskDesc";
inline constexpr std::string_view kTaskProgress = "taskProgress";
inline constexpr std::string_view kRewardLabel = "rewardLabel";
inline constexpr std::string_view kRewardFrame = "rewardFrame";
inline constexpr std::string_view kRewardIcon = "rewardIcon";
inline constexpr std::string_view kRowMarker = "rowMarker";
inline constexpr std::string_view kTaskCellMembers[] = {kOpenFace,    kDoneFace,   kGoButton,     kClaimButton,
                                                        kTaskName,    kTaskDesc,   kTaskProgress, kRewardLabel,
                                                        kRewardFrame, kRewardIcon, kRowMarker};
// The details page "Gui23.2".
inline constexpr std::string_view kTaskInfoLayout = "Gui23.2";
inline constexpr std::string_view kTaskInfoPanel = "infoPanel";
inline constexpr std::string_view kTaskInfoMembers[] = {kTaskInfoPanel};

// `gui23Table`.
struct Gui23Table {
    int taskIndex = 1; // 1 growth, 2 daily
    std::vector<TaskRecord> taskList;
    std::optional<std::vector<TaskRecord>> dailyTaskList; // none until the visit's first daily reply
    std::size_t taskNum = 0;
    long long tempTaskCode = 0;
    std::string tempTaskRes = "Task"; // the table of the claimed row
    int sortCdt = 1;
};

// The task details page (`gui2302_init`) with the number of the task it shows.
struct TaskInfoArguments {
    long long renwuNum = 0;
};
inline constexpr app::ScreenKey<TaskInfoArguments> kTaskInfoScene{"taskinfoScene"};

// `gui2302Table`.
struct Gui2302Table {
    long long renwuNum = 0;
    long long taskNum = 0;
};

struct TaskVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr list;
    host::WeakNodePtr newMark; // the daily "new" mark while it shows
};

// A claim reply: the lists, the packs and the player data.
struct TaskClaimFields {
    static constexpr std::string_view kJsonName = "taskBonus";
    std::optional<std::vector<TaskRecord>> taskGrowInfo;
    std::optional<std::vector<TaskRecord>> taskDailyInfo;
    std::vector<data::PackBonus> playerPackBonusInfo; // the packs the claim gave
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskGrowInfo", s.taskGrowInfo);
        v("taskDailyInfo", s.taskDailyInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using TaskClaimReply = data::WithStore<TaskClaimFields>;
struct DailyInfoReply {
    static constexpr std::string_view kJsonName = "getDailyInfo";
    std::vector<TaskRecord> taskDailyInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("taskDailyInfo", s.taskDailyInfo);
    }
};

struct GetGrowBonus {
    static constexpr app::RequestCode code{kTaskSlot, 2};
    using Reply = TaskClaimReply;
    long long taskCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Task", "getGrowBonus", app::Params().text("code", std::to_string(taskCode)));
    }
};
struct GetDailyInfo {
    static constexpr app::RequestCode code{kTaskSlot, 3};
    using Reply = DailyInfoReply;
    app::GameCall call() const { return app::GameCall::of("Task", "getDailyInfo"); }
};
struct GetDailyBonus {
    static constexpr app::RequestCode code{kTaskSlot, 4};
    using Reply = TaskClaimReply;
    long long taskCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Task", "getDailyBonus", app::Params().text("code", std::to_string(taskCode)));
    }
};

// --- rules -------------------------------------------------------------------------------------

// The growth list: every listed record but the chain's, then the one chain entry (the smallest
// `nextid`, the first on a tie), sorted. Records without a code or a row are left out.
std::vector<TaskRecord> growthList(const data::Repository& repo, const std::vector<TaskRecord>& records);
// The daily list: every record with a code whose state is not 2, sorted.
std::vector<TaskRecord> dailyList(const std::vector<TaskRecord>& records);
// Higher state first, then the lower code.
void sortTasks(std::vector<TaskRecord>& list);

// The progress figures of a record against its demand row.
struct TaskProgress {
    long long current = 0;
    long long target = 0;
};
TaskProgress taskProgress(const TaskRecord& record, const data::Record* demand, long long level, long long fcEver);
// "current/target", both as tenths of ten thousand and "w" once the target reaches 10000.
std::string progressText(const TaskProgress& progress);
// The reward label of a task row; `named` is the referenced row of the kinds that have one.
std::string rewardText(long long bonusType, long long bonusNum, const data::Record* named);
// The row the reward's kind refers to (`Item`, `Card`, `Equipment`, `CardPiece`, `stone`), or null.
const data::Record* rewardRow(const data::Repository& repo, long long bonusType, long long bonusCode);

// --- the screen --------------------------------------------------------------------------------

void gui23Module(app::App& app);
void gui2302Module(app::App& app);
// `gui23_init`: the growth list from the link's argument, else from the last 4021 reply.
void gui23_init(app::App& app, host::Scene& scene);
void gui2302_init(app::App& app, host::Scene& scene);
TaskVisit* taskVisit(app::App& app);
const std::vector<TaskRecord>& storedGrowTasks(app::App& app);

// The tabs and row buttons (the handlers' bodies).
void showGrowthTab(app::App& app);
void showDailyTab(app::App& app);
void goToTask(app::App& app, std::size_t row);
void claimTask(app::App& app, std::size_t row);

} // namespace social
