#include "screens/cards/cards_area.h"

#include "screens/cards/card_detail.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"

namespace app {

namespace {

using namespace cards;

constexpr ScreenEntry kScreens[] = {
    {.key = "bagScene", .init = gui13Init, .module = "gui13", .members = kCardListMembers},
    {.key = "buzhenScene", .init = gui12_init, .module = "gui12", .members = kFormationMembers},
    {.key = "liebiaoScene", .init = liebiaoSceneInit, .module = "win08a", .members = kCardDetailMembers},
    {.key = "shengjiScene", .init = gui14Init, .module = "gui14", .members = kLevelUpMembers},
    {.key = "sureScene", .init = gui1201_init, .module = "gui1201", .members = kPickerMembers},
    {.key = "wujianScene", .init = gui11_Init, .module = "gui11", .members = kHubMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui11", gui11Module}, {"gui12", gui12Module}, {"gui1201", gui1201Module},
    {"gui13", gui13Module}, {"gui14", gui14Module}, {"win08a", win08aModule},
};

constexpr LayoutMembers kLayouts[] = {
    {kComparePanelLayout, kCompareMembers},
    {kCardRowLayout, kCardRowMembers},
    {kItemRowLayout, kItemRowMembers},
    {kWarningLayout, kWarningMembers},
    {kWarningCardLayout, kWarningCardMembers},
    {kStripCellLayout, kStripCellMembers},
    {kMaterialEffectLayout, {}},
    {kCardEffectLayout, {}},
    {kLevelBadgeLayout, {}},
};

} // namespace

ScreenArea cardsArea()
{
    return {"cards", kScreens, kModules, kLayouts};
}

} // namespace app
