#include "screens/combat/combat_area.h"

#include "screens/combat/arena_battle.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "LoadFlashScene", .init = LoadFlashInit, .module = "LoadFlash"},
    {.key = "arenaCombatScene", .init = arenaCombatScene_init, .module = "arenaProcedure"},
    {.key = "arenaComitScene", .init = gui3701_Init, .module = "gui3701", .members = kArenaResultMembers},
    {.key = "combatScene", .init = combatScene_init, .module = "combatProcedure"},
    {.key = "netCombatScene", .init = netCombatScene_init, .module = "netCbtProcedure"},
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
    return {"combat", kScreens, kModules, {}};
}

} // namespace app
