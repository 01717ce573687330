#include "screens/cards/cards_area.h"

#include "screens/cards/card_detail.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"

namespace app {

namespace {

using namespace cards;

constexpr ScreenEntry kScreens[] = {
    {.key = "buzhenScene", .init = gui12_init, .module = "gui12", .members = kFormationMembers},
    {.key = "liebiaoScene", .init = liebiaoSceneInit, .module = "win08a", .members = kCardDetailMembers},
    {.key = "sureScene", .init = gui1201_init, .module = "gui1201", .members = kPickerMembers},
    {.key = "wujianScene", .init = gui11_Init, .module = "gui11", .members = kHubMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui11", gui11Module},
    {"gui12", gui12Module},
    {"gui1201", gui1201Module},
    {"win08a", win08aModule},
};

constexpr LayoutMembers kLayouts[] = {
    {kComparePanelLayout, kCompareMembers},
};
};

} // namespace

ScreenArea cardsArea()
{
    return {"cards", kScreens, kModules, kLayouts};
}

} // namespace app
