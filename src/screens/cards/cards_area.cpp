#include "screens/cards/cards_area.h"

#include "screens/cards/card_detail.h"

namespace app {

namespace {

using namespace cards;

constexpr ScreenEntry kScreens[] = {
    {.key = "liebiaoScene", .init = liebiaoSceneInit, .module = "win08a", .members = kCardDetailMembers},
};

constexpr ModuleEntry kModules[] = {
    {"win08a", win08aModule},
};

} // namespace

ScreenArea cardsArea()
{
    return {"cards", kScreens, kModules, {}};
}

} // namespace app
