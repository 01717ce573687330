#include "screens/combat/combat_area.h"

#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "LoadFlashScene", .init = LoadFlashInit, .module = "LoadFlash"},
    {.key = "combatScene", .init = combatScene_init, .module = "combatProcedure"},
};

constexpr ModuleEntry kModules[] = {
    {"LoadFlash", loadFlashModule},
    {"combatProcedure", combatProcedureModule},
};

} // namespace

ScreenArea combatArea()
{
    return {"combat", kScreens, kModules, {}};
}

} // namespace app
