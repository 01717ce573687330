/*
 * Gathers the social screens, their modules and the member names of their layouts into three
 * constant tables and hands them over as one area. A screen row ties a scene key to its layout,
 * request slot and init function, and names its module by string; the module table pairs such
 * strings with functions. The layout table covers cells and pop-ups, which have no scene key of
 * their own.
 */
#include "screens/social/social_area.h"

#include "screens/social/earlier_code_entry.h"
#include "screens/social/earlier_draw.h"
#include "screens/social/earlier_friends.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friend_list.h"
#include "screens/social/friend_requests.h"
#include "screens/social/friends_hub.h"
#include "screens/social/invitation_page.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/social/task_screen.h"

namespace app {

namespace {

using namespace social;

// Fields a row leaves out keep their defaults, so dianjiangScene carries just a key and a slot.
// Designated initializers must follow the declaration order of ScreenEntry. The RankScene row
// repeats kRankSceneKey, kRankSlot and kRankModule as literals, so a change to one of those
// constants has to be made here too: its requests are coded under slot 58.
constexpr ScreenEntry kScreens[] = {
    {.key = "RankScene",
     .layout = "GUI_rank",
     .slot = 58,
     .init = gui_rank_Init,
     .module = "gui_rank",
     .members = kRankSceneMembers},
    {.key = "addfriendScene",
     .layout = "Gui20.4",
     .slot = 16,
     .init = gui2003_init,
     .module = "gui2003",
     .members = kAddByIdMembers},
    {.key = "detailIntveScene", .layout = "Gui20.13", .slot = 32},
    {.key = "dianjiangScene", .slot = 13},
    {.key = "friendsListScene",
     .layout = "Gui20.5",
     .slot = 19,
     .init = gui2005_init,
     .module = "gui2005",
     .members = kFriendListMembers},
    {.key = "friendsScene",
     .layout = "Gui20",
     .slot = 17,
     .init = gui20_init,
     .module = "gui20",
     .members = kHubMembers},
    {.key = "friendsrequestScene",
     .layout = "Gui20.6",
     .slot = 27,
     .init = gui2006_init,
     .module = "gui2006",
     .members = kRequestsMembers},
    {.key = "inviteCodeScene", .layout = "Gui20.15", .slot = 30, .init = inviteCodeInit, .module = "gui20"},
    {.key = "lotteryScene", .layout = "Gui22"},
    {.key = "mailDetailScene", .layout = "Gui25.2", .slot = 15, .init = gui2501_init, .module = "gui2501"},
    {.key = "mailScene",
     .layout = "Gui25",
     .slot = 14,
     .init = gui25_init,
     .module = "gui25",
     .flags = kLeftSceneUncounted},
    {.key = "missionScene", .layout = "Gui23"},
    {.key = "renwuScene",
     .layout = "Gui23",
     .slot = 28,
     .init = gui23_init,
     .module = "gui23",
     .members = kTaskSceneMembers},
    {.key = "taskinfoScene",
     .layout = "Gui23.2",
     .init = gui2302_init,
     .module = "gui2302",
     .members = kTaskInfoMembers},
    {.key = "writeIntiveCodeScene",
     .layout = "Gui20.12",
     .slot = 35,
     .init = gui_invite01_init,
     .module = "gui_invite01",
     .handlers = kOlderCodeHandlers},
};

// Names here must match the module strings in kScreens exactly. The relation is not one to one:
// gui20 serves both friendsScene and inviteCodeScene, while gui2001, gui22 and gui_invite are
// named by no screen row.
constexpr ModuleEntry kModules[] = {
    {"gui20", gui20Module},      {"gui2001", gui2001Module},      {"gui2003", gui2003Module},
    {"gui2005", gui2005Module},  {"gui2006", gui2006Module},      {"gui22", gui22Module},
    {"gui23", gui23Module},      {"gui2302", gui2302Module},      {"gui25", gui25Module},
    {"gui2501", gui2501Module},  {"gui_invite", guiInviteModule}, {"gui_invite01", guiInvite01Module},
    {"gui_rank", guiRankModule},
};

// The three board cells share one member list, so a name added to kRankCellMembers applies to all
// three layouts.
constexpr LayoutMembers kLayouts[] = {
    {kFriendCellLayout, kCellMembers},           {kAddPopupLayout, kAddPopupMembers},
    {kRequestCellLayout, kRequestCellMembers},   {kDetailLayout, kDetailMembers},
    {kInvitedPopupLayout, kInvitedPopupMembers}, {kInvitedRowLayout, kInvitedRowMembers},
    {kPackPopupLayout, kPackPopupMembers},       {kTaskCellLayout, kTaskCellMembers},
    {kRankCellLayouts[0], kRankCellMembers},     {kRankCellLayouts[1], kRankCellMembers},
    {kRankCellLayouts[2], kRankCellMembers},     {kRivalLayout, kRivalMembers},
};

} // namespace

ScreenArea socialArea()
{
    // The tables have static storage, so they outlive this call.
    return {"social", kScreens, kModules, kLayouts};
}

} // namespace app
