#pragma once
// The seven-day goals pop-up (module `gui38`, layout "Gui38", tag 998 on the running scene): the
// strip of seven day cells ("Gui38.2"), the shown day's four task rows, the selected task's reward
// cells ("Gui38.1") with its claim or go-to button, and the day's reward cells with the day claim.
// Its claims are home's requests 4093 and 4094. Module `gui3801` answers whether home's seven-day
// marker shows (`getTaskDrawState`).

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/request.h"
#include "data/json_record.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"
#include "screens/shop/seven_day_rules.h"

namespace app {
class App;
}

namespace shop {

inline constexpr std::string_view kSevenDayLayout = "Gui38";
inline constexpr std::string_view kSevenDayCellLayout = "Gui38.1";
inline constexpr std::string_view kSevenDayStripLayout = "Gui38.2";
inline constexpr int kSevenDayTag = 998;
inline constexpr int kSevenDayPriority = -128;

// "Gui38"'s members: the task panel's widgets. The task claim button is where the guide's hole falls.
inline constexpr std::string_view kTaskItems[] = {"task_1_item", "task_2_item", "task_3_item", "task_4_item"};
inline constexpr std::string_view kOneTaskDrawitem = "oneTaskDrawitem";
inline constexpr std::string_view kAllTaskDrawitem = "allTaskDrawitem";
inline constexpr std::string_view kLinkToPageitem = "linkToPageitem";
inline constexpr std::string_view kTaskLinkPage = "taskLinkPage";
inline constexpr std::string_view kTaskOneDrawState = "taskOneDrawState";
inline constexpr std::string_view kTaskAllDrawState = "taskAllDrawState";
inline constexpr std::string_view kTaskOneRewardTitle = "taskOneRewardTitle";
inline constexpr std::string_view kTaskAllRewardTitle = "taskAllRewardTitle";
inline constexpr std::string_view kRowLights[] = {"taskOne_light", "taskTwo_light", "taskThree_light",
                                                  "taskfour_light"};
inline constexpr std::string_view kRowFlags[] = {"taskOne_flag", "taskTwo_flag", "taskThree_flag", "taskfour_flag"};
inline constexpr std::string_view kRowDescribes[] = {"taskOne_describe", "taskTwo_describe", "taskThree_describe",
                                                     "taskfour_describe"};
inline constexpr std::string_view kRowCompleteNums[] = {"taskOne_completeNum", "taskTwo_completeNum",
                                                        "taskThree_completeNum", "taskfour_completeNum"};
inline constexpr std::string_view kOneTaskRewardNode = "oneTaskRewardNode";
inline constexpr std::string_view kAllTaskRewardNode = "allTaskRewardNode";
inline constexpr std::string_view kOneTaskHasDraw = "oneTaskHasDraw";
inline constexpr std::string_view kAllTaskHasDraw = "allTaskHasDraw";
inline constexpr std::string_view kOneTaskHasDrawBg = "oneTaskHasDrawBg";
inline constexpr std::string_view kSevenDayMembers[] = {
    kTaskItems[0],       kTaskItems[1],       kTaskItems[2],       kTaskItems[3],      kOneTaskDrawitem,
    kAllTaskDrawitem,    kLinkToPageitem,     kTaskLinkPage,       kTaskOneDrawState,  kTaskAllDrawState,
    kTaskOneRewardTitle, kTaskAllRewardTitle, kRowLights[0],       kRowLights[1],      kRowLights[2],
    kRowLights[3],       kRowFlags[0],        kRowFlags[1],        kRowFlags[2],       kRowFlags[3],
    kRowDescribes[0],    kRowDescribes[1],    kRowDescribes[2],    kRowDescribes[3],   kRowCompleteNums[0],
    kRowCompleteNums[1], kRowCompleteNums[2], kRowCompleteNums[3], kOneTaskRewardNode, kAllTaskRewardNode,
    kOneTaskHasDraw,     kAllTaskHasDraw,     kOneTaskHasDrawBg};

// Tags of "Gui38": the root's node 2 holds the strip holder 2, the task panel 3 and the bottom bar 6.
namespace sevenday {
inline constexpr int kFrame = 2;
inline constexpr int kStripHolder = 2;
inline constexpr int kPanel = 3;
inline constexpr int kBottomBar = 6;
inline constexpr int kMenu = 80;
inline constexpr int kAnchor = 25; // the row numbers' anchors, rows 1-4: 25-28
inline constexpr int kStrengthenItem = 1;
inline constexpr int kCloseItem = 2;
// "Gui38.2".
inline constexpr int kCellDayItem = 1;
inline constexpr int kCellPicture = 1;
inline constexpr int kCellLocked = 2;
inline constexpr int kCellTitle = 4;
inline constexpr int kCellCaption = 5;
inline constexpr int kCellProgress = 6;
inline constexpr int kCellComplete = 7;
inline constexpr int kCellDue = 1000;
} // namespace sevenday

// 4093 and 4094: the task code and the day go out as numbers.
struct ParkourBonusFields {
    static constexpr std::string_view kJsonName = "getParkourBonus";
    std::vector<ParkourEntry> canalActivityParkourInfo; // the whole progress list
    std::optional<std::vector<data::PackBonus>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityParkourInfo", s.canalActivityParkourInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
struct ParkourEndBonusFields {
    static constexpr std::string_view kJsonName = "getParkourEndBonus";
    std::vector<data::ParkourDayClaimed> canalActivityParkourEndBonusInfo; // the claimed days
    std::optional<std::vector<data::PackBonus>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityParkourEndBonusInfo", s.canalActivityParkourEndBonusInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using ParkourBonusReply = data::WithStore<ParkourBonusFields>;
using ParkourEndBonusReply = data::WithStore<ParkourEndBonusFields>;

struct GetParkourBonus {
    static constexpr app::RequestCode code{4, 93};
    using Reply = ParkourBonusReply;
    long long task = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Canal", "getParkourBonus", app::Params().number("code", task));
    }
};
struct GetParkourEndBonus {
    static constexpr app::RequestCode code{4, 94};
    using Reply = ParkourEndBonusReply;
    long long day = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Canal", "getParkourEndBonus", app::Params().number("day", day));
    }
};

// The module's state for the run (one pop-up at a time).
struct Gui38Table {
    host::WeakNodePtr layer;
    std::array<std::vector<ParkourTask>, kSevenDays> taskTables; // `taskTable_1` to `taskTable_7`
    int shownDay = 1;
    int doneCount = 0;
    int selectedRow = 1; // 1-based
    std::vector<nlohmann::json> oneItemPackData;
    std::vector<nlohmann::json> allItemPackData;
    std::weak_ptr<host::TableView> activityList;
    bool firstComputation = false;
    std::array<host::WeakNodePtr, kDayTasks> rowMarkers; // `falshTask_1` to `falshTask_4`
    // The shown day's list.
    const std::vector<ParkourTask>& taskTable() const
    {
        return taskTables[static_cast<std::size_t>(std::clamp(shownDay, 1, kSevenDays) - 1)];
    }
};

void gui38Module(app::App& app);
void gui3801Module(app::App& app);

// The reward cells of a pack in a holder (the task section: every row; the day section: the first
// six), each "Gui38.1" at 0.65; returns the rows shown.
std::vector<nlohmann::json> fillSevenDayRewards(app::App& app, host::Node& holder, long long packCode, bool daySection);
// ":" and the count, or from 10000 ":" the count / 10000 rounded up and ";"; nothing for 0 or less.
std::optional<std::string> sevenDayCountText(double num);

// For tests: the pop-up's layer while it is open.
host::NodePtr sevenDayLayer(app::App& app);

} // namespace shop
