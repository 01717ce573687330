/*
 * Registers the tower with the app through three constant tables, which towerArea() hands over
 * together under the area name "tower".
 */
#include "screens/tower/tower_area.h"

#include "screens/tower/tower_fight.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_sweep.h"
#include "screens/tower/tower_views.h"

namespace app {

namespace {

using namespace tower;

// The `module` value names a row of kModules below, so renaming one means renaming the other as
// well.
constexpr ScreenEntry kScreens[] = {
    {.key = "towerMainScene",
     .layout = "tower_main",
     .slot = 56,
     .init = tower_main_init,
     .module = "tower_main",
     .members = kTowerMainMembers},
};

constexpr ModuleEntry kModules[] = {
    {"tower_battleFailed", towerFailedModule},
    {"tower_fight", towerFightModule},
    {"tower_main", towerMainModule},
    {"tower_reward", towerRewardModule},
    {"tower_settlement", towerSettlementModule},
    {"tower_sweep", towerSweepModule},
};

constexpr LayoutMembers kLayouts[] = {
    {kBallLayout, kBallMembers},
};

} // namespace

ScreenArea towerArea()
{
    return {"tower", kScreens, kModules, kLayouts};
}

} // namespace app
