#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/formation_array.h"
#include "legacy/screens/formation_screen.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by key.
constexpr app::ScreenEntry kScreens[] = {
    {.key = kStageMapScene, .init = qujingSceneInit, .module = kStageMapModule, .members = kStageMapMembers},
    {.key = kEarlierFormationScene,
     .init = zhenxingSceneInit,
     .module = kEarlierFormationModule,
     .members = kEarlierFormationMembers},
};

// Sorted by name.
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule}, {"win04b", win04bScreenModule}, {"win05a", win05aModule},
    {"win05b", win05bModule}, {"win05c", win05cModule},
};

// Sorted by layout.
constexpr app::LayoutMembers kLayouts[] = {
    {kFormationCellLayout, kFormationCellMembers},
    {kFormationSkillRowLayout, kFormationSkillRowMembers},
    {kGiftRowLayout, kGiftRowMembers},
    {kGiftContentsLayout, kGiftContentsMembers},
    {kGiftPanelLayout, kGiftPanelMembers},
    {kFormationUpgradeLayout, kFormationUpgradeMembers},
    {kFormationSkillsLayout, kFormationSkillsMembers},
    {kActRowLayout, kActRowMembers},
};

} // namespace

app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", kScreens, kModules, kLayouts};
}

} // namespace legacy
