#include "screens/shop/shop_area.h"

#include "screens/shop/shop_screen.h"

namespace app {

namespace {

using namespace shop;

constexpr ScreenEntry kScreens[] = {
    {.key = "shopScene", .init = gui31_init, .module = "gui31", .members = kShopSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui31", gui31Module},
};

constexpr LayoutMembers kLayouts[] = {
    {kTierPopupLayout, kTierPopupMembers},        {kPosterLayout, kPosterMembers},
    {kResultButtonsLayout, kResultButtonMembers}, {kScrollLayout, {}},
    {kRingCardLayout, kRingCardMembers},
};

} // namespace

ScreenArea shopArea()
{
    return {"shop", kScreens, kModules, kLayouts};
}

} // namespace app
