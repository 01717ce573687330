#include "screens/gear/gear_area.h"

#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_screen.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "equipmentScene",
     .init = gear::gui_equipment_Init,
     .module = "gui_equipment",
     .members = gear::kEquipmentSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui_equipment", gear::guiEquipmentModule},
};

constexpr LayoutMembers kLayouts[] = {
    {gear::kPackageLayout, gear::kPackageMembers},
    {gear::kCardIconLayout, gear::kCardIconMembers},
    {gear::kPackageCellLayout, gear::kPackageCellMembers},
};

} // namespace

ScreenArea gearArea()
{
    return {"gear", kScreens, kModules, kLayouts};
}

} // namespace app
