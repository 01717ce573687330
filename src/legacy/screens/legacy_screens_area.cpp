#include "legacy/screens/legacy_screens_area.h"

#include "legacy/screens/old_evolution.h"
#include "legacy/screens/old_level_up.h"
#include "legacy/screens/old_lineup.h"
#include "legacy/screens/old_refine.h"
#include "legacy/screens/old_replace_card.h"
#include "legacy/screens/old_strengthen.h"
#include "legacy/screens/stage_map.h"
#include "legacy/screens/support_list.h"

namespace legacy {

namespace {

// Sorted by name.
constexpr app::ModuleEntry kModules[] = {
    {"win03a", win03aModule}, {"win04b", win04bScreenModule}, {"win07b", win07bModule}, {"win07c", win07cModule},
    {"win07d", win07dModule}, {"win07e", win07eModule},       {"win07f", win07fModule}, {"win07g", win07gModule},
};

// Sorted by key.
constexpr app::ScreenEntry kScreens[] = {
    {.key = "advanceScene",
     .init = advanceSceneInit,
     .module = kEvolutionModule,
     .members = kEvolutionMembers,
     .handlers = kEvolutionHandlers},
    {.key = "betterScene",
     .init = betterSceneInit,
     .module = kRefineModule,
     .members = kRefineMembers,
     .handlers = kRefineHandlers},
    {.key = "strengthScene",
     .init = strengthSceneInit,
     .module = kStrengthenModule,
     .members = kStrengthenMembers,
     .handlers = kStrengthenHandlers},
};

// The old screens' parts of layouts they share with a current screen, and their rows.
constexpr app::LayoutMembers kLayouts[] = {
    {"Cell07L", kEvolutionInfoMembers, kEvolutionInfoHandlers},
    {"Cell08a", kEvolutionResultMembers},
    {kOldLevelUpRow, kOldLevelUpRowMembers},
    {kOldLevelUpLayout, kOldLevelUpMembers, kOldLevelUpHandlers},
};

} // namespace

app::ScreenArea legacyScreensArea()
{
    return {"legacyScreens", kScreens, kModules, kLayouts};
}

} // namespace legacy
