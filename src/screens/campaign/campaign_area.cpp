/*
 * Gathers the campaign's screens, modules and layout members into three constant tables and hands
 * them out as one ScreenArea. The rows join what the included headers define: a screen row ties a
 * scene key to its layout, init function and members, and names its module by string. That string
 * has to match a row of the module table, which maps it to the function that builds the module.
 */
#include "screens/campaign/campaign_area.h"

#include "screens/campaign/activity_board.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/level_up.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/map_layouts.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/world_map.h"

namespace app {

namespace {

using namespace campaign;

// overScene and overfriendScene share the module gui07, so one module row serves both. Layout and
// module numbers need not agree: levelupScene shows GUI07.6 but runs gui0703_init. Rows without a
// slot keep the default of ScreenEntry.
constexpr ScreenEntry kScreens[] = {
    {.key = "fighterScene",
     .layout = "Gui06",
     .slot = 6,
     .init = gui06_init,
     .module = "gui06",
     .members = kLineupMembers},
    {.key = "levelupScene", .layout = "GUI07.6", .init = gui0703_init, .module = "gui0703", .members = kLevelUpMembers},
    {.key = "mapScene",
     .layout = "Gui03",
     .slot = 31,
     .init = gui03_init,
     .module = "gui03",
     .members = kMapSceneMembers},
    {.key = "missionActivityScene",
     .layout = "Gui_mission_activity",
     .slot = 47,
     .init = gui_mission_activity_init,
     .module = "gui_mission_activity",
     .members = kBoardMembers},
    {.key = "overScene",
     .layout = "GUI07",
     .init = gui07_init,
     .module = "gui07",
     .flags = kPurgeOnLeave,
     .members = kResultMembers},
    {.key = "overfriendScene",
     .layout = "GUI07.3",
     .slot = 26,
     .init = gui07003_init,
     .module = "gui07",
     .members = kOfferMembers},
    {.key = "rewardScene", .layout = "GUI07.1", .init = gui0701_init, .module = "gui0701", .members = kRewardMembers},
    {.key = "stageScene",
     .layout = "Gui04",
     .slot = 22,
     .init = gui04_init,
     .module = "gui04",
     .members = kStageSceneMembers},
    {.key = "zhuzhanScene",
     .layout = "Gui05",
     .slot = 36,
     .init = gui05_init,
     .module = "gui05",
     .members = kSupportMembers},
};

// gui0401 and the two pop-up modules belong to no screen row. They are reached through entry
// points, whose module strings (PopSweepCostDiamond, PopBuyPowerDiamond, PopLimitPacketDiamond)
// must equal the names here.
constexpr ModuleEntry kModules[] = {
    // What the campaign screens share (no game name of its own): every campaign module needs it.
    {"campaignState", campaignStateModule},
    {"gui03", gui03Module},
    {"gui04", gui04Module},
    {"gui0401", gui0401Module},
    {"gui05", gui05Module},
    {"gui06", gui06Module},
    {"gui07", gui07Module},
    {"gui0701", gui0701Module},
    {"gui0703", gui0703Module},
    {"gui_mission_activity", activityBoardModule},
    {"popBuyPowerDiamond", staminaPopupModule},
    {"popLimitPacketDiamond", cardCapacityModule},
};

// Area n takes kAreaMembers[n - 1], so Map3c, area 3, uses index 2. An empty list means the layout
// has no named members. The two sweep pop-ups share one member list, and the card capacity
// confirmation opens kSweepCostLayout too, so a change there reaches it as well.
constexpr LayoutMembers kLayouts[] = {
    {kSupportRowLayout, kSupportRowMembers},
    {kLineupPageLayout, kLineupPageMembers},
    {kStarLayout, {}},
    {kBoardRowLayouts[0], kBoardRowMembers},
    {kBoardRowLayouts[1], kBoardRowMembers},
    {kBoardRowLayouts[2], kBoardRowMembers},
    {kBoardPanelLayouts[0], kBoardPanelMembers},
    {kBoardPanelLayouts[1], kActivityPanelMembers},
    {kBuyPowerLayout, kBuyPowerMembers},
    {kLimitPacketLayout, kLimitPacketMembers},
    {"Map3a", kAreaMembers[0]},
    {"Map3b", kAreaMembers[1]},
    {"Map3c", kAreaMembers[2]},
    {"Map3d", kAreaMembers[3]},
    {"GuiStarBonus_1", kStarPopupMembers},
    {"missionEliteIcon", kEliteIconMembers},
    {kIconLayout, kIconMembers},
    {kCardLayout, kCardMembers},
    {kDropLayout, kDropMembers},
    {kSweepPanelLayout, kSweepPanelMembers},
    {kSweepCostLayout, kSweepPopMembers},
    {kSweepRechargeLayout, kSweepPopMembers},
    {kGuideHandLayout, {}},
};

} // namespace

ScreenArea campaignArea()
{
    return {"campaign", kScreens, kModules, kLayouts};
}

} // namespace app
