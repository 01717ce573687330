#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/card_picker.h"
#include "legacy/screens/formation_array.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by key.
constexpr app::ScreenEntry kScreens[] = {
    {.key = kStageMapScene, .init = qujingSceneInit, .module = kStageMapModule, .members = kStageMapMembers},
};

// Sorted by name.
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule},
    {"win03d", win03dModule},
    {"win04b", win04bScreenModule},
    {"win05b", win05bModule},
    {"win05c", win05cModule},
    {"win07a", win07aModule},
};

// Sorted by layout; the picker's parts of the shared bag layout and card cell come with the two
// names it binds there.
constexpr app::LayoutMembers kLayouts[] = {
    {kFriendCardLayout, kFriendCardMembers},
    {kGiftRowLayout, kGiftRowMembers},
    {kGiftContentsLayout, kGiftContentsMembers},
    {kFormationCellLayout, kFormationCellMembers},
    {kFormationSkillRowLayout, kFormationSkillRowMembers},
    {"GUI13", kPickerMembers, kPickerHandlers},
    {kFriendInfoLayout, kFriendInfoMembers},
    {kGiftPanelLayout, kGiftPanelMembers},
    {kFormationUpgradeLayout, kFormationUpgradeMembers},
    {kFormationSkillsLayout, kFormationSkillsMembers},
    {kPickerCellLayout, kPickerCellMembers},
    {kActRowLayout, kActRowMembers},
};

} // namespace

app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", kScreens, kModules, kLayouts};
}

} // namespace legacy
