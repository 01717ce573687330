// The game's composition: the one place that names every screen area. The registries in the app
// join the areas' lists (app/screen_area.h); an area adds a screen by adding it to its own lists.

#include <array>

#include "app/screen_area.h"
#include "legacy/net/legacy_area.h"
#include "legacy/room/room_area.h"
#include "legacy/screens/legacy_screens_area.h"
#include "screens/account/account_area.h"
#include "screens/arena/arena_area.h"
#include "screens/boss/boss_area.h"
#include "screens/campaign/campaign_area.h"
#include "screens/cards/cards_area.h"
#include "screens/combat/combat_area.h"
#include "screens/gear/gear_area.h"
#include "screens/home/home_area.h"
#include "screens/login/login_area.h"
#include "screens/shop/shop_area.h"
#include "screens/social/social_area.h"
#include "screens/team/team_area.h"
#include "screens/tower/tower_area.h"
#include "screens/tutorial/tutorial_area.h"
#include "ui/ui_area.h"

namespace app {

std::span<const ScreenArea> screenAreas()
{
    static const std::array kAreas{accountArea(),
                                   arenaArea(),
                                   bossArea(),
                                   campaignArea(),
                                   cardsArea(),
                                   combatArea(),
                                   gearArea(),
                                   homeArea(),
                                   loginArea(),
                                   shopArea(),
                                   socialArea(),
                                   teamArea(),
                                   towerArea(),
                                   tutorialArea(),
                                   uiArea(),
                                   legacy::legacyNetArea(),
                                   legacy::legacyRoomArea(),
                                   legacy::legacyScreensArea()};
    return kAreas;
}

} // namespace app
