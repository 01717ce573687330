/*
 * Describes the gear screens to the application as constant tables: which scene opens with which
 * layout, slot and start function, which modules exist, and which named members the layouts carry.
 * gearArea hands the three tables over as one area and runs no screen code itself.
 */
#include "screens/gear/gear_area.h"

#include "screens/gear/bag_screen.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_screen.h"
#include "screens/gear/stone_screens.h"

namespace app {

namespace {

// The two gem scenes name the same module, so "stoneMain" stands once in kModules. Slot 37 has to
// equal kEquipmentSlot, from which the equipment request codes are built.
constexpr ScreenEntry kScreens[] = {
    {.key = "PacketScene",
     .layout = "GUI_packet",
     .slot = 54,
     .init = gear::gui_Packet_Init,
     .module = "gui_packet",
     .members = gear::kPacketSceneMembers},
    {.key = "StoneMainScene",
     .layout = "Stone_main",
     .slot = 60,
     .init = gear::StoneMainScene_Init,
     .module = "stoneMain",
     .members = gear::kStoneMainMembers},
    {.key = "StoneRecipeScene",
     .layout = "Stone_Recipe",
     .slot = 61,
     .init = gear::StoneRecipeScene_init,
     .module = "stoneMain",
     .members = gear::kStoneRecipeMembers},
    {.key = "equipmentScene",
     .layout = "Gui_equipment",
     .slot = 37,
     .init = gear::gui_equipment_Init,
     .module = "gui_equipment",
     .members = gear::kEquipmentSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui_equipment", gear::guiEquipmentModule},
    {"gui_packet", gear::guiPacketModule},
    {"stoneMain", gear::stoneMainModule},
};

// Layouts opened by no row of kScreens. The gem ones are listed with empty member lists.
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
    // The tables have static storage, so they outlive the returned area.
    return {"gear", kScreens, kModules, kLayouts};
}

} // namespace app
