/*
 * Gathers the team mode's four screens, its three module initialisers and its shared layout member
 * lists into constant tables, and returns them as one ScreenArea named "team". It holds no state
 * and runs nothing itself.
 */
#include "screens/team/team_area.h"

#include "screens/team/mission_list.h"
#include "screens/team/team_reward.h"
#include "screens/team/team_room.h"

namespace app {

namespace {

using namespace team;

// Each entry ties a scene key to its layout, request slot, init function and module. The last
// entry sets just key, layout and slot, so its init, module and members keep their defaults. The
// reward entry's 53 has to match kRewardSlot, under which the reward request is sent.
constexpr ScreenEntry kScreens[] = {
    {.key = "multiModelListScene",
     .layout = "MultiModel_list",
     .slot = 49,
     .init = multiModelList_init,
     .module = "multiModelList",
     .members = kListMembers},
    {.key = "multiModelRewardScene",
     .layout = "MultiModel_reward",
     .slot = 53,
     .init = multiModelReward_Init,
     .module = "multiModelReward",
     .members = kRewardMembers},
    {.key = "multiModelRoomScene",
     .layout = "MultiModel_room",
     .slot = 51,
     .init = multiModelRoom_init,
     .module = "multiModelRoom",
     .members = kRoomMembers},
    {.key = "multiModelScene", .layout = "MultiModel_map", .slot = 48},
};

constexpr ModuleEntry kModules[] = {
    {"multiModelList", multiModelListModule},
    {"multiModelReward", multiModelRewardModule},
    {"multiModelRoom", multiModelRoomModule},
};

constexpr LayoutMembers kLayouts[] = {
    {kBoardLayout, kBoardMembers}, {kPanelLayout, kPanelMembers},       {kExitLayout, kExitMembers},
    {kIconLayout, kIconMembers},   {kSelectorLayout, kSelectorMembers},
};

} // namespace

ScreenArea teamArea()
{
    return {"team", kScreens, kModules, kLayouts};
}

} // namespace app
