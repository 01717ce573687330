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

constexpr ScreenEntry kScreens[] = {
    {.key = "RankScene", .init = gui_rank_Init, .module = "gui_rank", .members = kRankSceneMembers},
    {.key = "addfriendScene", .init = gui2003_init, .module = "gui2003", .members = kAddByIdMembers},
    {.key = "friendsListScene", .init = gui2005_init, .module = "gui2005", .members = kFriendListMembers},
    {.key = "friendsScene", .init = gui20_init, .module = "gui20", .members = kHubMembers},
    {.key = "friendsrequestScene", .init = gui2006_init, .module = "gui2006", .members = kRequestsMembers},
    {.key = "inviteCodeScene", .init = inviteCodeInit, .module = "gui20"},
    {.key = "mailDetailScene", .init = gui2501_init, .module = "gui2501"},
    {.key = "mailScene", .init = gui25_init, .module = "gui25"},
    {.key = "renwuScene", .init = gui23_init, .module = "gui23", .members = kTaskSceneMembers},
    {.key = "taskinfoScene", .init = gui2302_init, .module = "gui2302", .members = kTaskInfoMembers},
    {.key = "writeIntiveCodeScene",
     .init = gui_invite01_init,
     .module = "gui_invite01",
     .handlers = kOlderCodeHandlers},
};

constexpr ModuleEntry kModules[] = {
    {"gui20", gui20Module},      {"gui2001", gui2001Module},      {"gui2003", gui2003Module},
    {"gui2005", gui2005Module},  {"gui2006", gui2006Module},      {"gui22", gui22Module},
    {"gui23", gui23Module},      {"gui2302", gui2302Module},      {"gui25", gui25Module},
    {"gui2501", gui2501Module},  {"gui_invite", guiInviteModule}, {"gui_invite01", guiInvite01Module},
    {"gui_rank", guiRankModule},
};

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
    return {"social", kScreens, kModules, kLayouts};
}

} // namespace app
