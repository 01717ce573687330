#include "app/screen_registry.h"

#include <algorithm>
#include <array>

#include "screens/account/account_login.h"
#include "screens/account/first_card.h"
#include "screens/account/nickname.h"
#include "screens/account/old_role_screens.h"
#include "screens/account/quick_register.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/level_up.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/map_layouts.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/world_map.h"
#include "screens/home/home_screen.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/login/area_list.h"
#include "screens/login/game_start.h"
#include "screens/login/intro.h"
#include "screens/login/login_screen.h"
#include "screens/login/platform_login.h"
#include "ui/settings_screen.h"

namespace app {

namespace {

// Every screen of the game. First the screens with a request slot, in slot order (slot 13,
// dianjiangScene, has no layout; slot 55 is empty), then the screens that send no requests of
// their own. Three layouts serve two keys each: UI_ZD01, Gui_room.05 and Gui23.
constexpr ScreenEntry kScreens[] = {
    {.key = "loadScene",
     .layout = "Mainpage_Login",
     .slot = 1,
     .init = win01b_init,
     .module = "win01b",
     .members = kLoadSceneMembers},
    {.key = "signScene",
     .layout = "Login_05",
     .slot = 2,
     .init = win01d_init,
     .module = "win01d",
     .members = kSignSceneMembers},
    {.key = "loginScene",
     .layout = "Login_04",
     .slot = 3,
     .init = win01c_init,
     .module = "win01c",
     .members = kLoginSceneMembers},
    {.key = "homeScene",
     .layout = "Gui01",
     .slot = 4,
     .init = home::win02aInit,
     .module = "win02a",
     .members = home::kHomeMembers},
    {.key = "modeScene", .layout = "Gui02", .slot = 5, .init = home::gui02_init, .module = "win02a"},
    {.key = "fighterScene",
     .layout = "Gui06",
     .slot = 6,
     .init = campaign::gui06_init,
     .module = "gui06",
     .members = campaign::kLineupMembers},
    {.key = "combatScene",
     .layout = "UI_ZD01",
     .slot = 7,
     .init = combatScene_init,
     .module = "combatProcedure",
     .designSize = kBattleDesignSize,
     .flags = kPurgeOnLeave | kGuideBattle},
    {.key = "bagScene", .layout = "GUI13", .slot = 8},
    {.key = "sureScene", .layout = "Gui12.2", .slot = 9},
    {.key = "shengjiScene", .layout = "Gui14", .slot = 10},
    {.key = "jinhuaScene", .layout = "Gui15", .slot = 11},
    {.key = "yuanfenScene", .layout = "Gui19", .slot = 12},
    {.key = "dianjiangScene", .slot = 13},
    {.key = "mailScene", .layout = "Gui25", .slot = 14, .flags = kLeftSceneUncounted},
    {.key = "mailDetailScene", .layout = "Gui25.2", .slot = 15},
    {.key = "addfriendScene", .layout = "Gui20.4", .slot = 16},
    {.key = "friendsScene", .layout = "Gui20", .slot = 17},
    {.key = "jihuoScene", .layout = "Gui26", .slot = 18},
    {.key = "friendsListScene", .layout = "Gui20.5", .slot = 19},
    {.key = "nicknameScene",
     .layout = "Login_07",
     .slot = 20,
     .init = login07_init,
     .module = "login07",
     .members = kNicknameSceneMembers},
    {.key = "selectedScene",
     .layout = "Login_08",
     .slot = 21,
     .init = login08SceneInit,
     .module = "login08",
     .members = kFirstCardMembers},
    {.key = "stageScene",
     .layout = "Gui04",
     .slot = 22,
     .init = campaign::gui04_init,
     .module = "gui04",
     .members = campaign::kStageSceneMembers},
    {.key = "shopScene", .layout = "Gui31", .slot = 23},
    {.key = "activityScene", .layout = "Gui32", .slot = 24},
    {.key = "FateScene", .layout = "Gui33", .slot = 25},
    {.key = "overfriendScene",
     .layout = "GUI07.3",
     .slot = 26,
     .init = campaign::gui07003_init,
     .module = "gui07",
     .members = campaign::kOfferMembers},
    {.key = "friendsrequestScene", .layout = "Gui20.6", .slot = 27},
    {.key = "renwuScene", .layout = "Gui23", .slot = 28},
    {.key = "iteminfoScene", .layout = "Gui31.5", .slot = 29},
    {.key = "inviteCodeScene", .layout = "Gui20.15", .slot = 30},
    {.key = "mapScene",
     .layout = "Gui03",
     .slot = 31,
     .init = gui03_init,
     .module = "gui03",
     .members = kMapSceneMembers},
    {.key = "detailIntveScene", .layout = "Gui20.13", .slot = 32},
    {.key = "openGearsScene", .layout = "Gui34", .slot = 33},
    {.key = "netCombatScene", .layout = "UI_ZD01", .slot = 34, .designSize = kBattleDesignSize, .flags = kPurgeOnLeave},
    {.key = "writeIntiveCodeScene", .layout = "Gui20.12", .slot = 35},
    {.key = "zhuzhanScene",
     .layout = "Gui05",
     .slot = 36,
     .init = campaign::gui05_init,
     .module = "gui05",
     .members = campaign::kSupportMembers},
    {.key = "equipmentScene", .layout = "Gui_equipment", .slot = 37},
    {.key = "arenaCombatScene",
     .layout = "UI_ZD03",
     .slot = 38,
     .designSize = kBattleDesignSize,
     .flags = kPurgeOnLeave},
    {.key = "roomScene", .layout = "Gui_room", .slot = 39},
    {.key = "teamSelectScene", .layout = "Gui_room.02", .slot = 40},
    {.key = "groupFormationScene", .layout = "Gui_room.05", .slot = 41},
    {.key = "notifyScene", .layout = "Gui27", .slot = 42},
    {.key = "wujianScene", .layout = "Gui11", .slot = 43},
    {.key = "cailiaoScene", .layout = "Gui17", .slot = 44},
    {.key = "arenaScene", .layout = "Gui37", .slot = 45},
    {.key = "honourShopScene", .layout = "Gui37.3", .slot = 46},
    {.key = "missionActivityScene",
     .layout = "Gui_mission_activity",
     .slot = 47,
     .init = campaign::gui_mission_activity_init,
     .module = "gui_mission_activity",
     .members = campaign::kBoardMembers},
    {.key = "multiModelScene", .layout = "MultiModel_map", .slot = 48},
    {.key = "multiModelListScene", .layout = "MultiModel_list", .slot = 49},
    {.key = "settingScene", .layout = "Gui35", .slot = 50, .init = ui::gui35Init, .module = "gui35"},
    {.key = "multiModelRoomScene", .layout = "MultiModel_room", .slot = 51},
    {.key = "LoadFlashScene",
     .layout = "LoadFlash",
     .slot = 52,
     .init = LoadFlashInit,
     .module = "LoadFlash",
     .flags = kPurgeOnEnter},
    {.key = "multiModelRewardScene", .layout = "MultiModel_reward", .slot = 53},
    {.key = "PacketScene", .layout = "GUI_packet", .slot = 54},
    {.key = "towerMainScene", .layout = "tower_main", .slot = 56},
    {.key = "worldBossScene", .layout = "WorldBoss_scene", .slot = 57},
    {.key = "RankScene", .layout = "GUI_rank", .slot = 58},
    {.key = "VipScene", .layout = "GUI_VIP", .slot = 59},
    {.key = "StoneMainScene", .layout = "Stone_main", .slot = 60},
    {.key = "StoneRecipeScene", .layout = "Stone_Recipe", .slot = 61},
    // Screens that send no requests of their own.
    {.key = "PVPcombatScene", .layout = "GUIWindow06f"},
    {.key = "activityTeamScene", .layout = "Gui_room.04"},
    {.key = "advanceScene", .layout = "GUIWindow07g"},
    {.key = "arenaComitScene", .layout = "Gui37.2"},
    {.key = "battlefield", .layout = "GUIWindow14c"},
    {.key = "betterScene", .layout = "GUIWindow07f"},
    {.key = "buzhenScene", .layout = "Gui12"},
    {.key = "chatScene", .layout = "GUIWindow13b"},
    {.key = "chooseCard", .layout = "GUIWindow01h"},
    {.key = "choukaScene", .layout = "GUIWindow11d"},
    {.key = "combatScene2", .layout = "GUIWindow06d"},
    {.key = "creatTeamScene", .layout = "Gui_room.05"},
    {.key = "excitingactivities", .layout = "GUIWindow14f"},
    {.key = "friendScene", .layout = "GUIWindow03b"},
    {.key = "genghuanScene", .layout = "GUIWindow07c"},
    {.key = "heipScene", .layout = "Gui30"},
    {.key = "jingJiSence", .layout = "GUIWindow09d"},
    {.key = "levelupScene",
     .layout = "GUI07.6",
     .init = campaign::gui0703_init,
     .module = "gui0703",
     .members = campaign::kLevelUpMembers},
    {.key = "liebiaoScene", .layout = "Gui18"},
    {.key = "linghunScene", .layout = "Gui24"},
    {.key = "loseScene", .layout = "GUIWindow06b"},
    {.key = "lotteryScene", .layout = "Gui22"},
    {.key = "mallScene", .layout = "Gui21"},
    {.key = "messageScene", .layout = "GUIWindow13a"},
    {.key = "missionScene", .layout = "Gui23"},
    {.key = "overScene",
     .layout = "GUI07",
     .init = campaign::gui07_init,
     .module = "gui07",
     .flags = kPurgeOnLeave,
     .members = campaign::kResultMembers},
    {.key = "quickChargeScene", .layout = "UI_ZD01.7"},
    {.key = "qujingScene", .layout = "GUIWindow04b"},
    {.key = "rewardScene",
     .layout = "GUI07.1",
     .init = campaign::gui0701_init,
     .module = "gui0701",
     .members = campaign::kRewardMembers},
    {.key = "roomTeamScene", .layout = "Gui_room.01"},
    {.key = "serverScene", .layout = "Login_03"},
    {.key = "shopScene2", .layout = "GUIWindow11e"},
    {.key = "storyTeamScene", .layout = "Gui_room.03"},
    {.key = "strengthScene", .layout = "GUIWindow07e"},
    {.key = "taskScene", .layout = "GUIWindow02c"},
    {.key = "taskinfoScene", .layout = "Gui23.2"},
    {.key = "teamInfoScene", .layout = "Gui_room.06"},
    {.key = "winScene", .layout = "GUIWindow06a"},
    {.key = "yaoqingInputScene", .layout = "Gui28.1"},
    {.key = "yaoqingListScene", .layout = "Gui28.2"},
    {.key = "yaoqingScene", .layout = "Gui28"},
    {.key = "yuanbaoScene", .layout = "Gui21.1"},
    {.key = "zhengrongScene", .layout = "GUIWindow07b"},
    {.key = "zhenxingScene", .layout = "GUIWindow05a"},
    {.key = "zhenyingScene", .layout = "GUIWindow02b"},
};

// Layouts that are no screen of their own (pop-ups, bars), with the members code asks for.
constexpr LayoutMembers kOtherLayouts[] = {
    {kNoticeLayout, kNoticeMembers},
    {campaign::kSupportRowLayout, campaign::kSupportRowMembers},
    {campaign::kLineupPageLayout, campaign::kLineupPageMembers},
    {campaign::kStarLayout, {}},
    {campaign::kBoardRowLayouts[0], campaign::kBoardRowMembers},
    {campaign::kBoardRowLayouts[1], campaign::kBoardRowMembers},
    {campaign::kBoardRowLayouts[2], campaign::kBoardRowMembers},
    {campaign::kBoardPanelLayouts[0], std::span(campaign::kBoardPanelMembers).first(3)},
    {campaign::kBoardPanelLayouts[1], campaign::kBoardPanelMembers},
    {campaign::kBuyPowerLayout, campaign::kBuyPowerMembers},
    {campaign::kLimitPacketLayout, campaign::kLimitPacketMembers},
    {kLoadingLayout, kLoadingMembers},
    {kAreaListLayout, kAreaListMembers},
    {kOldAreaLayout, {}},
    {kAccountCellLayout, kAccountCellMembers},
    {kFactionLayout, kFactionMembers},
    {kRoleLayout, kRoleMembers},
    {kIntroLayouts[0], {}},
    {kIntroLayouts[1], {}},
    {kIntroLayouts[2], {}},
    {kStoryLayouts[0], std::span(kStoryMembers).first(kStoryLabelCounts[0])},
    {kStoryLayouts[1], std::span(kStoryMembers).first(kStoryLabelCounts[1])},
    {kStoryLayouts[2], std::span(kStoryMembers).first(kStoryLabelCounts[2])},
    {kStoryLayouts[3], std::span(kStoryMembers).first(kStoryLabelCounts[3])},
    {"Map3a", kAreaMembers[0]},
    {"Map3b", kAreaMembers[1]},
    {"Map3c", kAreaMembers[2]},
    {"Map3d", kAreaMembers[3]},
    {"GuiStarBonus_1", kStarPopupMembers},
    {"missionEliteIcon", kEliteIconMembers},
    {home::kPowerChangeLayout, {}},
    {home::kReenterLayout, {}},
    {home::kFirstRechargeLayout, {}},
    {campaign::kIconLayout, campaign::kIconMembers},
    {campaign::kCardLayout, campaign::kCardMembers},
    {campaign::kDropLayout, campaign::kDropMembers},
    {campaign::kSweepPanelLayout, campaign::kSweepPanelMembers},
    {campaign::kSweepCostLayout, campaign::kSweepPopMembers},
    {campaign::kSweepRechargeLayout, campaign::kSweepPopMembers},
    {campaign::kGuideHandLayout, {}},
};

} // namespace

std::span<const ScreenEntry> screenEntries()
{
    return kScreens;
}

const ScreenEntry* findScreen(std::string_view key)
{
    for (const auto& e : kScreens) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<SceneSlot> SceneNum()
{
    std::vector<SceneSlot> out;
    for (const auto& e : kScreens) {
        if (e.slot) {
            out.push_back({*e.slot, e.key});
        }
    }
    std::sort(out.begin(), out.end(), [](const SceneSlot& a, const SceneSlot& b) { return a.slot < b.slot; });
    return out;
}

std::optional<std::string_view> sceneKeyOfSlot(int slot)
{
    for (const auto& e : kScreens) {
        if (e.slot == slot) {
            return e.key;
        }
    }
    return std::nullopt;
}

std::optional<int> slotOfScene(std::string_view key)
{
    const auto* e = findScreen(key);
    return e != nullptr ? e->slot : std::nullopt;
}

std::vector<SceneFile> SceneFiles()
{
    std::vector<SceneFile> out;
    for (const auto& e : kScreens) {
        if (!e.layout.empty()) {
            out.push_back({e.key, e.layout});
        }
    }
    return out;
}

std::optional<std::string_view> layoutOfScene(std::string_view key)
{
    const auto* e = findScreen(key);
    if (e == nullptr || e->layout.empty()) {
        return std::nullopt;
    }
    return e->layout;
}

host::Size designSizeFor(std::string_view key)
{
    const auto* e = findScreen(key);
    return e != nullptr ? e->designSize : kDesignSize;
}

bool isBattleScene(std::string_view key)
{
    return designSizeFor(key) == kBattleDesignSize;
}

std::vector<LayoutMembers> declaredLayoutMembers()
{
    std::vector<LayoutMembers> out;
    for (const auto& e : kScreens) {
        if (!e.members.empty()) {
            out.push_back({e.layout, e.members});
        }
    }
    out.insert(out.end(), std::begin(kOtherLayouts), std::end(kOtherLayouts));
    return out;
}

ScreenRegistry::Init ScreenRegistry::initOf(std::string_view key) const
{
    if (auto it = inits_.find(key); it != inits_.end()) {
        return it->second;
    }
    const auto* e = findScreen(key);
    if (e == nullptr || e->init == nullptr) {
        return {};
    }
    return e->init;
}

std::optional<ScreenMusic> ScreenRegistry::musicOf(std::string_view key) const
{
    if (auto it = music_.find(key); it != music_.end()) {
        return ScreenMusic{it->second.first, it->second.second};
    }
    const auto* e = findScreen(key);
    return e != nullptr ? e->music : std::nullopt;
}

void ScreenRegistry::setMusic(const std::string& key, std::string file, bool loop)
{
    music_[key] = {std::move(file), loop};
}

} // namespace app
