#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/card_picker.h"
#include "legacy/screens/earlier_friends.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by name.
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule},       {"win03b", win03bModule}, {"win03d", win03dModule},
    {"win04b", win04bScreenModule}, {"win07a", win07aModule},
};

// Sorted by layout: the friend info's, and the picker's parts of the shared bag layout and card
// cell with the two names it binds there.
constexpr app::LayoutMembers kLayouts[] = {
    {kFriendRowLayout, kFriendRowMembers},      {kFriendCardLayout, kFriendCardMembers},
    {"GUI13", kPickerMembers, kPickerHandlers}, {kFriendInfoLayout, kFriendInfoMembers},
    {kPickerCellLayout, kPickerCellMembers},
};

// The earlier friend list's scene, whose init nothing in the game reaches.
constexpr app::ScreenEntry kScreens[] = {
    {.key = "friendScene", .init = win03b_init, .module = "win03b", .members = kEarlierFriendsMembers},
};

} // namespace

app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", kScreens, kModules, kLayouts};
}

} // namespace legacy
