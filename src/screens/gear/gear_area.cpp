#include "screens/gear/gear_area.h"

#include "screens/gear/bag_screen.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_screen.h"
#include "screens/gear/stone_screens.h"

namespace app {

namespace {

constexpr ScreenEntry kScreens[] = {
    {.key = "PacketScene", .init = gear::gui_Packet_Init, .module = "gui_packet", .members = gear::kPacketSceneMembers},
    {.key = "StoneMainScene",
     .init = gear::StoneMainScene_Init,
     .module = "stoneMain",
     .members = gear::kStoneMainMembers},
    {.key = "StoneRecipeScene",
     .init = gear::StoneRecipeScene_init,
     .module = "stoneMain",
     .members = gear::kStoneRecipeMembers},
    {.key = "equipmentScene",
     .init = gear::gui_equipment_Init,
     .module = "gui_equipment",
     .members = gear::kEquipmentSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui_equipment", gear::guiEquipmentModule},
    {"gui_packet", gear::guiPacketModule},
    {"stoneMain", gear::stoneMainModule},
};

constexpr LayoutMembers kLayouts[] = {
    {gear::kCardRowLayout, gear::kCardRowMembers},
    {gear::kEquipRowLayout, gear::kEquipRowMembers},
    {gear::kItemRowLayout, gear::kItemRowMembers},
    {gear::kOpenCountLayout, gear::kOpenCountMembers},
    {gear::kPackageLayout, gear::kPackageMembers},
    {gear::kCardIconLayout, gear::kCardIconMembers},
    {gear::kPackageCellLayout, gear::kPackageCellMembers},
    {gear::kStoneIconLayout, {}},
    {gear::kStoneDetailsLayout, {}},
    {gear::kStoneMergeLayout, {}},
    {gear::kStoneAlertLayout, {}},
};

} // namespace

ScreenArea gearArea()
{
    return {"gear", kScreens, kModules, kLayouts};
}

} // namespace app
