#include "screens/social/social_area.h"

#include "screens/social/earlier_friends.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friend_list.h"
#include "screens/social/friend_requests.h"
#include "screens/social/friends_hub.h"
#include "screens/social/invitation_page.h"

namespace app {

namespace {

using namespace social;

constexpr ScreenEntry kScreens[] = {
    {.key = "addfriendScene", .init = gui2003_init, .module = "gui2003", .members = kAddByIdMembers},
    {.key = "friendsListScene", .init = gui2005_init, .module = "gui2005", .members = kFriendListMembers},
    {.key = "friendsScene", .init = gui20_init, .module = "gui20", .members = kHubMembers},
    {.key = "friendsrequestScene", .init = gui2006_init, .module = "gui2006", .members = kRequestsMembers},
    {.key = "inviteCodeScene", .init = inviteCodeInit, .module = "gui20"},
};

constexpr ModuleEntry kModules[] = {
    {"gui20", gui20Module},     {"gui2001", gui2001Module}, {"gui2003", gui2003Module},
    {"gui2005", gui2005Module}, {"gui2006", gui2006Module}, {"gui_invite", guiInviteModule},
};

constexpr LayoutMembers kLayouts[] = {
    {kFriendCellLayout, kCellMembers},           {kAddPopupLayout, kAddPopupMembers},
    {kRequestCellLayout, kRequestCellMembers},   {kDetailLayout, kDetailMembers},
    {kInvitedPopupLayout, kInvitedPopupMembers}, {kInvitedRowLayout, kInvitedRowMembers},
    {kPackPopupLayout, kPackPopupMembers},
};

} // namespace

ScreenArea socialArea()
{
    return {"social", kScreens, kModules, kLayouts};
}

} // namespace app
