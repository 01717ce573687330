/*
 * Holds two constant tables and the lookups over them: slot number to scene key, and scene key to
 * layout name. The key links the two, so a slot number reaches a layout in two steps,
 * `sceneKeyOfSlot` and then `layoutOfScene`, and either step can come back empty. Each lookup
 * scans its table from the front and returns the first match. Keys and layouts are views of string
 * literals, so a returned view stays valid for the whole run.
 */
#include "app/scene_tables.h"

#include <array>

namespace app {

namespace {

// The array size has to match the rows. One row too many does not compile, but a missing row
// leaves a value-initialised entry at the end, slot 0 with an empty key, which `sceneKeyOfSlot(0)`
// would then find. Position does not give the slot: slot 54 sits at index 53, but slot 56 sits at
// index 54 because 55 is skipped. Search by the `slot` field instead of indexing.
constexpr std::array<SceneSlot, 60> kSlots{{
    {1, "loadScene"},
    {2, "signScene"},
    {3, "loginScene"},
    {4, "homeScene"},
    {5, "modeScene"},
    {6, "fighterScene"},
    {7, "combatScene"},
    {8, "bagScene"},
    {9, "sureScene"},
    {10, "shengjiScene"},
    {11, "jinhuaScene"},
    {12, "yuanfenScene"},
    {13, "dianjiangScene"},
    {14, "mailScene"},
    {15, "mailDetailScene"},
    {16, "addfriendScene"},
    {17, "friendsScene"},
    {18, "jihuoScene"},
    {19, "friendsListScene"},
    {20, "nicknameScene"},
    {21, "selectedScene"},
    {22, "stageScene"},
    {23, "shopScene"},
    {24, "activityScene"},
    {25, "FateScene"},
    {26, "overfriendScene"},
    {27, "friendsrequestScene"},
    {28, "renwuScene"},
    {29, "iteminfoScene"},
    {30, "inviteCodeScene"},
    {31, "mapScene"},
    {32, "detailIntveScene"},
    {33, "openGearsScene"},
    {34, "netCombatScene"},
    {35, "writeIntiveCodeScene"},
    {36, "zhuzhanScene"},
    {37, "equipmentScene"},
    {38, "arenaCombatScene"},
    {39, "roomScene"},
    {40, "teamSelectScene"},
    {41, "groupFormationScene"},
    {42, "notifyScene"},
    {43, "wujianScene"},
    {44, "cailiaoScene"},
    {45, "arenaScene"},
    {46, "honourShopScene"},
    {47, "missionActivityScene"},
    {48, "multiModelScene"},
    {49, "multiModelListScene"},
    {50, "settingScene"},
    {51, "multiModelRoomScene"},
    {52, "LoadFlashScene"},
    {53, "multiModelRewardScene"},
    {54, "PacketScene"},
    {56, "towerMainScene"},
    {57, "worldBossScene"},
    {58, "RankScene"},
    {59, "VipScene"},
    {60, "StoneMainScene"},
    {61, "StoneRecipeScene"},
}};

// Keys are unique here but layouts are not: `combatScene` and `netCombatScene` share `UI_ZD01`,
// `renwuScene` and `missionScene` share `Gui23`, `groupFormationScene` and `creatTeamScene` share
// `Gui_room.05`. A layout name therefore does not identify its scene. The size rule of `kSlots`
// holds here too: a missing row would make the empty key findable.
constexpr std::array<SceneFile, 104> kFiles{{
    // Screens with a request slot (slot 13, dianjiangScene, has no layout).
    {"loadScene", "Mainpage_Login"},
    {"signScene", "Login_05"},
    {"loginScene", "Login_04"},
    {"homeScene", "Gui01"},
    {"modeScene", "Gui02"},
    {"fighterScene", "Gui06"},
    {"combatScene", "UI_ZD01"},
    {"bagScene", "GUI13"},
    {"sureScene", "Gui12.2"},
    {"shengjiScene", "Gui14"},
    {"jinhuaScene", "Gui15"},
    {"yuanfenScene", "Gui19"},
    {"mailScene", "Gui25"},
    {"mailDetailScene", "Gui25.2"},
    {"addfriendScene", "Gui20.4"},
    {"friendsScene", "Gui20"},
    {"jihuoScene", "Gui26"},
    {"friendsListScene", "Gui20.5"},
    {"nicknameScene", "Login_07"},
    {"selectedScene", "Login_08"},
    {"stageScene", "Gui04"},
    {"shopScene", "Gui31"},
    {"activityScene", "Gui32"},
    {"FateScene", "Gui33"},
    {"overfriendScene", "GUI07.3"},
    {"friendsrequestScene", "Gui20.6"},
    {"renwuScene", "Gui23"},
    {"iteminfoScene", "Gui31.5"},
    {"inviteCodeScene", "Gui20.15"},
    {"mapScene", "Gui03"},
    {"detailIntveScene", "Gui20.13"},
    {"openGearsScene", "Gui34"},
    {"netCombatScene", "UI_ZD01"},
    {"writeIntiveCodeScene", "Gui20.12"},
    {"zhuzhanScene", "Gui05"},
    {"equipmentScene", "Gui_equipment"},
    {"arenaCombatScene", "UI_ZD03"},
    {"roomScene", "Gui_room"},
    {"teamSelectScene", "Gui_room.02"},
    {"groupFormationScene", "Gui_room.05"},
    {"notifyScene", "Gui27"},
    {"wujianScene", "Gui11"},
    {"cailiaoScene", "Gui17"},
    {"arenaScene", "Gui37"},
    {"honourShopScene", "Gui37.3"},
    {"missionActivityScene", "Gui_mission_activity"},
    {"multiModelScene", "MultiModel_map"},
    {"multiModelListScene", "MultiModel_list"},
    {"settingScene", "Gui35"},
    {"multiModelRoomScene", "MultiModel_room"},
    {"LoadFlashScene", "LoadFlash"},
    {"multiModelRewardScene", "MultiModel_reward"},
    {"PacketScene", "GUI_packet"},
    {"towerMainScene", "tower_main"},
    {"worldBossScene", "WorldBoss_scene"},
    {"RankScene", "GUI_rank"},
    {"VipScene", "GUI_VIP"},
    {"StoneMainScene", "Stone_main"},
    {"StoneRecipeScene", "Stone_Recipe"},
    // Screens that send no requests of their own.
    {"PVPcombatScene", "GUIWindow06f"},
    {"activityTeamScene", "Gui_room.04"},
    {"advanceScene", "GUIWindow07g"},
    {"arenaComitScene", "Gui37.2"},
    {"battlefield", "GUIWindow14c"},
    {"betterScene", "GUIWindow07f"},
    {"buzhenScene", "Gui12"},
    {"chatScene", "GUIWindow13b"},
    {"chooseCard", "GUIWindow01h"},
    {"choukaScene", "GUIWindow11d"},
    {"combatScene2", "GUIWindow06d"},
    {"creatTeamScene", "Gui_room.05"},
    {"excitingactivities", "GUIWindow14f"},
    {"friendScene", "GUIWindow03b"},
    {"genghuanScene", "GUIWindow07c"},
    {"heipScene", "Gui30"},
    {"jingJiSence", "GUIWindow09d"},
    {"levelupScene", "GUI07.6"},
    {"liebiaoScene", "Gui18"},
    {"linghunScene", "Gui24"},
    {"loseScene", "GUIWindow06b"},
    {"lotteryScene", "Gui22"},
    {"mallScene", "Gui21"},
    {"messageScene", "GUIWindow13a"},
    {"missionScene", "Gui23"},
    {"overScene", "GUI07"},
    {"quickChargeScene", "UI_ZD01.7"},
    {"qujingScene", "GUIWindow04b"},
    {"rewardScene", "GUI07.1"},
    {"roomTeamScene", "Gui_room.01"},
    {"serverScene", "Login_03"},
    {"shopScene2", "GUIWindow11e"},
    {"storyTeamScene", "Gui_room.03"},
    {"strengthScene", "GUIWindow07e"},
    {"taskScene", "GUIWindow02c"},
    {"taskinfoScene", "Gui23.2"},
    {"teamInfoScene", "Gui_room.06"},
    {"winScene", "GUIWindow06a"},
    {"yaoqingInputScene", "Gui28.1"},
    {"yaoqingListScene", "Gui28.2"},
    {"yaoqingScene", "Gui28"},
    {"yuanbaoScene", "Gui21.1"},
    {"zhengrongScene", "GUIWindow07b"},
    {"zhenxingScene", "GUIWindow05a"},
    {"zhenyingScene", "GUIWindow02b"},
}};

} // namespace

std::span<const SceneSlot> SceneNum()
{
    return kSlots;
}

// A found key does not promise a layout: slot 34 gives `netCombatScene`, which has one, while slot
// 13 gives `dianjiangScene`, for which `layoutOfScene` returns nothing.
std::optional<std::string_view> sceneKeyOfSlot(int slot)
{
    for (const auto& s : kSlots) {
        if (s.slot == slot) {
            return s.key;
        }
    }
    return std::nullopt;
}

// The inverse of `sceneKeyOfSlot`. Nothing comes back for an unknown key and also for a real
// screen without a slot, such as `winScene`, which is only in `kFiles`. The comparison is exact,
// so `fateScene` does not match `FateScene`.
std::optional<int> slotOfScene(std::string_view key)
{
    for (const auto& s : kSlots) {
        if (s.key == key) {
            return s.slot;
        }
    }
    return std::nullopt;
}

std::span<const SceneFile> SceneFiles()
{
    return kFiles;
}

// Searches `kFiles` alone, so a screen needs no slot to have a layout: `winScene` gives
// `GUIWindow06a`.
std::optional<std::string_view> layoutOfScene(std::string_view key)
{
    for (const auto& f : kFiles) {
        if (f.key == key) {
            return f.layout;
        }
    }
    return std::nullopt;
}

// Compares names and reads neither table, so a further battle scene has to be added to this line
// as well as to the tables. Similar names do not count: `combatScene2` and `PVPcombatScene` give
// false.
bool isBattleScene(std::string_view key)
{
    return key == "combatScene" || key == "arenaCombatScene" || key == "netCombatScene";
}

} // namespace app
