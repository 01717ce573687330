/*
 * Collects the shop area's constant tables and returns them as one `ScreenArea` named "shop". The
 * screen table ties a scene key to its layout and, for some screens, to a slot, an init function,
 * a module and a member list. The module table ties a module name to the function for it, and the
 * layout table ties a layout to the members looked up in it. The tables are joined by plain
 * strings, so a renamed key or module has to change wherever it is spelled out.
 */
#include "screens/shop/shop_area.h"

#include "screens/shop/activity_hub.h"
#include "screens/shop/honour_shop.h"
#include "screens/shop/quick_charge.h"
#include "screens/shop/secret_shop.h"
#include "screens/shop/seven_day_popup.h"
#include "screens/shop/shop_screen.h"
#include "screens/shop/vip_screen.h"

namespace app {

namespace {

using namespace shop;

// Designated initialisers must follow the field order of `ScreenEntry`, and a field left out keeps
// its default, as in `mallScene`, which gives only a key and a layout. Each `.module` given here
// also appears as a name in `kModules`.
constexpr ScreenEntry kScreens[] = {
    {.key = "VipScene",
     .layout = "GUI_VIP",
     .slot = 59,
     .init = gui_Vip_Init,
     .module = "gui_vip",
     .members = kVipSceneMembers},
    {.key = "activityScene",
     .layout = "Gui32",
     .slot = 24,
     .init = gui32_Init,
     .module = "gui32",
     .members = kActivitySceneMembers},
    {.key = "honourShopScene",
     .layout = "Gui37.3",
     .slot = 46,
     .init = gui3703_Init,
     .module = "gui3703",
     .members = kHonourSceneMembers},
    {.key = "iteminfoScene", .layout = "Gui31.5", .slot = 29},
    {.key = "mallScene", .layout = "Gui21"},
    {.key = "quickChargeScene", .layout = "UI_ZD01.7"},
    {.key = "shopScene",
     .layout = "Gui31",
     .slot = 23,
     .init = gui31_init,
     .module = "gui31",
     .members = kShopSceneMembers},
    {.key = "yuanbaoScene", .layout = "Gui21.1"},
};

// Entry points in `shop_entries.h` refer to these names as well, for example `Gui38Init` to
// "gui38".
constexpr ModuleEntry kModules[] = {
    {"gui31", gui31Module},     {"gui3101", gui3101Module},
    {"gui3105", gui3105Module}, {"gui32", gui32Module},
    {"gui3703", gui3703Module}, {"gui38", gui38Module},
    {"gui3801", gui3801Module}, {"gui_randomshop", guiRandomShopModule},
    {"gui_vip", guiVipModule},
};

// An empty list marks a layout registered without named members. The secret and honour goods
// pop-ups share `kGoodsPopupMembers`, so a change to that list reaches both.
constexpr LayoutMembers kLayouts[] = {
    {kTierPopupLayout, kTierPopupMembers},
    {kPosterLayout, kPosterMembers},
    {kResultButtonsLayout, kResultButtonMembers},
    {kScrollLayout, {}},
    {kRingCardLayout, kRingCardMembers},
    {kGoodsRowLayout, kGoodsRowMembers},
    {kRechargeRowLayout, kRechargeRowMembers},
    {kQuantityLayout, kQuantityMembers},
    {kGoldShortLayout, kGoldShortMembers},
    {kPackContentsLayout, kPackContentsMembers},
    {kPackRowLayout, kPackRowMembers},
    {kVipButtonLayout, kVipButtonMembers},
    {kVipDetailsLayout, kVipDetailsMembers},
    {kQuickChargeLayout, kQuickChargeMembers},
    {kSecretShopLayout, kSecretShopMembers},
    {kSecretGoodsLayout, kGoodsPopupMembers},
    {kHonourGoodsLayout, kGoodsPopupMembers},
    {kSevenDayLayout, kSevenDayMembers},
    {kSevenDayCellLayout, {}},
    {kSevenDayStripLayout, {}},
    {kBonusPageLayout, kBonusPageMembers},
    {kLevelRowLayout, kLevelRowMembers},
    {kLoginRowLayout, kLoginRowMembers},
    {kFundBuyLayout, kFundBuyMembers},
    {kFundRowLayout, kFundRowMembers},
    {kMonthPageLayout, kMonthPageMembers},
    {kSeriesPageLayout, kSeriesPageMembers},
    {kMammonPageLayout, kMammonPageMembers},
    {kRechargePageLayout, kRechargePageMembers},
    {kChargeTierLayout, kChargeTierMembers},
    {kFirstChargePageLayout, {}},
    {kFreeGoldPageLayout, kFreeGoldPageMembers},
    {kFortunePageLayout, kFortunePageMembers},
};

} // namespace

// The arrays have static storage, so the returned value may refer to them for as long as the
// program runs.
ScreenArea shopArea()
{
    return {"shop", kScreens, kModules, kLayouts};
}

} // namespace app
