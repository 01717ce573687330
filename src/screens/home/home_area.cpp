#include "screens/home/home_area.h"

#include "screens/home/general_menu.h"
#include "screens/home/home_screen.h"

namespace app {

namespace {

using namespace home;

constexpr ScreenEntry kScreens[] = {
    {.key = "heipScene", .layout = "Gui30"},
    {.key = "homeScene", .layout = "Gui01", .slot = 4, .init = win02aInit, .module = "win02a", .members = kHomeMembers},
    {.key = "modeScene", .layout = "Gui02", .slot = 5, .init = gui02_init, .module = "win02a"},
};

constexpr ModuleEntry kModules[] = {
    // The home hub with the mode screen's handlers.
    {"win02a", win02aModule},
    {"win02c", win02cModule}, // the general menu: no screen opens it (the partner hub owns its scene)
};

constexpr LayoutMembers kLayouts[] = {
    {kPowerChangeLayout, {}},
    {kReenterLayout, {}},
    {kFirstRechargeLayout, {}},
};

} // namespace

ScreenArea homeArea()
{
    return {"home", kScreens, kModules, kLayouts};
}

} // namespace app
