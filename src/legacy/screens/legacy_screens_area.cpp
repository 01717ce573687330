#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/card_picker.h"
#include "legacy/screens/earlier_friends.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/new_card.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by name.
// clang-format off
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule},
    {"win03b", win03bModule},
    {"win03d", win03dModule},
    {"win04b", win04bScreenModule},
    {"win06e", win06eModule},
    {"win07a", win07aModule},
};
// clang-format on

// Sorted by layout; the picker binds two names on the shared bag layout. One a line.
// clang-format off
constexpr app::LayoutMembers kLayouts[] = {
    {kFriendRowLayout, kFriendRowMembers},
    {kFriendCardLayout, kFriendCardMembers},
    {"GUI13", kPickerMembers, kPickerHandlers},
    {kFriendInfoLayout, kFriendInfoMembers},
    {kNewCardLayout, kNewCardMembers},
    {kPickerCellLayout, kPickerCellMembers},
};
// clang-format on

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
