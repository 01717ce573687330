/*
 * Registers the battle screens and their modules: a screen row ties a scene key to its layout,
 * init function and module name, and the module table maps those names to the functions that set
 * them up.
 */
#include "screens/combat/combat_area.h"

#include "screens/combat/arena_battle.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"

namespace app {

namespace {

// The module text is the only link to kModules, so renaming one means renaming both. The result
// scene states no slot and no design size of its own.
constexpr ScreenEntry kScreens[] = {
    {.key = "LoadFlashScene",
     .layout = "LoadFlash",
     .slot = 52,
     .init = LoadFlashInit,
     .module = "LoadFlash",
     .flags = kPurgeOnEnter},
    {.key = "arenaCombatScene",
     .layout = "UI_ZD03",
     .slot = 38,
     .init = arenaCombatScene_init,
     .module = "arenaProcedure",
     .designSize = kBattleDesignSize,
     .flags = kPurgeOnLeave},
    {.key = "arenaComitScene",
     .layout = "Gui37.2",
     .init = gui3701_Init,
     .module = "gui3701",
     .members = kArenaResultMembers},
    {.key = "combatScene",
     .layout = "UI_ZD01",
     .slot = 7,
     .init = combatScene_init,
     .module = "combatProcedure",
     .designSize = kBattleDesignSize,
     .flags = kPurgeOnLeave | kGuideBattle},
    {.key = "netCombatScene",
     .layout = "UI_ZD01",
     .slot = 34,
     .init = netCombatScene_init,
     .module = "netCbtProcedure",
     .designSize = kBattleDesignSize,
     .flags = kPurgeOnLeave},
};

constexpr ModuleEntry kModules[] = {
    {"LoadFlash", loadFlashModule},
    {"arenaProcedure", arenaProcedureModule},
    {"combatProcedure", combatProcedureModule},
    {"gui3701", gui3701Module},
    {"netCbtProcedure", netCbtProcedureModule},
};

} // namespace

ScreenArea combatArea()
{
    // Both tables have static storage, so views of them stay valid after the return.
    return {"combat", kScreens, kModules, {}};
}

} // namespace app
