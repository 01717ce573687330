#include "screens/cards/cards_area.h"

#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"

namespace app {

namespace {

using namespace cards;

constexpr ScreenEntry kScreens[] = {
    {.key = "bagScene", .init = gui13Init, .module = "gui13", .members = kCardListMembers},
    {.key = "shengjiScene", .init = gui14Init, .module = "gui14", .members = kLevelUpMembers},
};

constexpr ModuleEntry kModules[] = {
    {"gui13", gui13Module},
    {"gui14", gui14Module},
};

constexpr LayoutMembers kLayouts[] = {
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
