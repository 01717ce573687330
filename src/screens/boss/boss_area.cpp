/*
 * Gathers the world boss scene in slot 57, its modules and its pop-up layouts into three
 * compile-time tables and hands them out as one area named "boss"; the tables have static storage,
 * so views of them hold for the whole run.
 */
#include "screens/boss/boss_area.h"

#include "screens/boss/boss_screen.h"
#include "screens/boss/boss_windows.h"

namespace app {

namespace {

using namespace boss;

constexpr ScreenEntry kScreens[] = {
    {.key = "worldBossScene",
     .layout = "WorldBoss_scene",
     .slot = 57,
     .init = worldBossScene_init,
     .module = "worldBoss",
     .members = kBossSceneMembers},
};

constexpr ModuleEntry kModules[] = {
    {"worldBoss", worldBossModule},
    {"worldBossDropReward", worldBossDropRewardModule},
    {"worldBossEndReward", worldBossEndRewardModule},
    {"worldBossRankReward", worldBossRankRewardModule},
    {"worldBossSpecialCard", worldBossSpecialCardModule},
};

// Two layouts share `kListMembers`, so a name added there is listed for both.
constexpr LayoutMembers kLayouts[] = {
    {"WorldBoss_Alert", kAlertMembers},
    {"WorldBoss_endReward", kEndMembers},
    {"WorldBoss_rankReward", kListMembers},
    {"WorldBoss_specialCard", kListMembers},
    {"WorldBoss_specialCard_cell1", kCell1Members},
    {"WorldBoss_specialCard_cell2", kCell2Members},
};

} // namespace

ScreenArea bossArea()
{
    return {"boss", kScreens, kModules, kLayouts};
}

} // namespace app
