#include "screens/combat/combat_area.h"

#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "LoadFlashScene", .init = LoadFlashInit, .module = "LoadFlash"},
    {.key = "combatScene", .init = combatScene_init, .module = "combatProcedure"},
    {.key = "netCombatScene", .init = netCombatScene_init, .module = "netCbtProcedure"},
};

constexpr ModuleEntry kModules[] = {
    {"LoadFlash", loadFlashModule},
    {"combatProcedure", combatProcedureModule},
    {"netCbtProcedure", netCbtProcedureModule},
};

} // namespace

ScreenArea combatArea()
{
    return {"combat", kScreens, kModules, {}};
}

} // namespace app
