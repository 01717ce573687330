#include "app/screen_registry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/screen_area.h"

namespace app {

namespace {

// The scene list: every scene key of the game with its layout, request slot, design size and
// switch flags. The screens themselves (init, module, layout members) come from their areas
// (app/screen_area.h). First the keys with a request slot, in slot order (slot 13,
// dianjiangScene, has no layout; slot 55 is empty), then the keys that send no requests of their
// own. Three layouts serve two keys each: UI_ZD01, Gui_room.05 and Gui23.
constexpr ScreenEntry kSceneList[] = {
    {.key = "loadScene", .layout = "Mainpage_Login", .slot = 1},
    {.key = "signScene", .layout = "Login_05", .slot = 2},
    {.key = "loginScene", .layout = "Login_04", .slot = 3},
    {.key = "homeScene", .layout = "Gui01", .slot = 4},
    {.key = "modeScene", .layout = "Gui02", .slot = 5},
    {.key = "fighterScene", .layout = "Gui06", .slot = 6},
    {.key = "combatScene",
     .layout = "UI_ZD01",
     .slot = 7,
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
    {.key = "nicknameScene", .layout = "Login_07", .slot = 20},
    {.key = "selectedScene", .layout = "Login_08", .slot = 21},
    {.key = "stageScene", .layout = "Gui04", .slot = 22},
    {.key = "shopScene", .layout = "Gui31", .slot = 23},
    {.key = "activityScene", .layout = "Gui32", .slot = 24},
    {.key = "FateScene", .layout = "Gui33", .slot = 25},
    {.key = "overfriendScene", .layout = "GUI07.3", .slot = 26},
    {.key = "friendsrequestScene", .layout = "Gui20.6", .slot = 27},
    {.key = "renwuScene", .layout = "Gui23", .slot = 28},
    {.key = "iteminfoScene", .layout = "Gui31.5", .slot = 29},
    {.key = "inviteCodeScene", .layout = "Gui20.15", .slot = 30},
    {.key = "mapScene", .layout = "Gui03", .slot = 31},
    {.key = "detailIntveScene", .layout = "Gui20.13", .slot = 32},
    {.key = "openGearsScene", .layout = "Gui34", .slot = 33},
    {.key = "netCombatScene", .layout = "UI_ZD01", .slot = 34, .designSize = kBattleDesignSize, .flags = kPurgeOnLeave},
    {.key = "writeIntiveCodeScene", .layout = "Gui20.12", .slot = 35},
    {.key = "zhuzhanScene", .layout = "Gui05", .slot = 36},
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
    {.key = "missionActivityScene", .layout = "Gui_mission_activity", .slot = 47},
    {.key = "multiModelScene", .layout = "MultiModel_map", .slot = 48},
    {.key = "multiModelListScene", .layout = "MultiModel_list", .slot = 49},
    {.key = "settingScene", .layout = "Gui35", .slot = 50},
    {.key = "multiModelRoomScene", .layout = "MultiModel_room", .slot = 51},
    {.key = "LoadFlashScene", .layout = "LoadFlash", .slot = 52, .flags = kPurgeOnEnter},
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
    {.key = "levelupScene", .layout = "GUI07.6"},
    {.key = "liebiaoScene", .layout = "Gui18"},
    {.key = "linghunScene", .layout = "Gui24"},
    {.key = "loseScene", .layout = "GUIWindow06b"},
    {.key = "lotteryScene", .layout = "Gui22"},
    {.key = "mallScene", .layout = "Gui21"},
    {.key = "messageScene", .layout = "GUIWindow13a"},
    {.key = "missionScene", .layout = "Gui23"},
    {.key = "overScene", .layout = "GUI07", .flags = kPurgeOnLeave},
    {.key = "quickChargeScene", .layout = "UI_ZD01.7"},
    {.key = "qujingScene", .layout = "GUIWindow04b"},
    {.key = "rewardScene", .layout = "GUI07.1"},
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
    {.key = "zhenfaListence", .layout = "GUIWindow05c"},
    {.key = "zhenfajinjieSence", .layout = "GUIWindow05b"},
    {.key = "zhengrongScene", .layout = "GUIWindow07b"},
    {.key = "zhenxingScene", .layout = "GUIWindow05a"},
    {.key = "zhenyingScene", .layout = "GUIWindow02b"},
};

// The scene list with each area's screen put on its key: built once, on first use. A screen whose
// key is not on the list is added as its area wrote it (the registry test names such a key).
const std::vector<ScreenEntry>& entries()
{
    static const std::vector<ScreenEntry> joined = [] {
        std::vector<ScreenEntry> out(std::begin(kSceneList), std::end(kSceneList));
        for (const auto& screen : joinedScreens()) {
            auto it = std::find_if(out.begin(), out.end(), [&](const ScreenEntry& e) { return e.key == screen.key; });
            if (it == out.end()) {
                out.push_back(screen);
                continue;
            }
            it->init = screen.init;
            it->module = screen.module;
            it->members = screen.members;
            it->handlers = screen.handlers;
            if (screen.music) {
                it->music = screen.music;
            }
        }
        return out;
    }();
    return joined;
}

} // namespace

std::span<const ScreenEntry> screenEntries()
{
    return entries();
}

std::vector<ScreenEntry> joinedScreens()
{
    std::vector<ScreenEntry> out;
    for (const auto& area : screenAreas()) {
        out.insert(out.end(), area.screens.begin(), area.screens.end());
    }
    std::stable_sort(out.begin(), out.end(), [](const ScreenEntry& a, const ScreenEntry& b) { return a.key < b.key; });
    return out;
}

const ScreenEntry* findScreen(std::string_view key)
{
    for (const auto& e : entries()) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<SceneSlot> SceneNum()
{
    std::vector<SceneSlot> out;
    for (const auto& e : entries()) {
        if (e.slot) {
            out.push_back({*e.slot, e.key});
        }
    }
    std::sort(out.begin(), out.end(), [](const SceneSlot& a, const SceneSlot& b) { return a.slot < b.slot; });
    return out;
}

std::optional<std::string_view> sceneKeyOfSlot(int slot)
{
    for (const auto& e : entries()) {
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
    for (const auto& e : entries()) {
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
    for (const auto& e : entries()) {
        if (!e.members.empty()) {
            out.push_back({e.layout, e.members});
        }
    }
    for (const auto& area : screenAreas()) {
        out.insert(out.end(), area.layouts.begin(), area.layouts.end());
    }
    return out;
}

std::optional<std::vector<std::string_view>> declaredHandlers(std::string_view layout)
{
    std::optional<std::vector<std::string_view>> out;
    const auto add = [&](const std::optional<std::span<const std::string_view>>& names) {
        if (!names) {
            return;
        }
        if (!out) {
            out.emplace();
        }
        out->insert(out->end(), names->begin(), names->end());
    };
    for (const auto& e : entries()) {
        if (e.layout == layout) {
            add(e.handlers);
        }
    }
    for (const auto& area : screenAreas()) {
        for (const auto& l : area.layouts) {
            if (l.layout == layout) {
                add(l.handlers);
            }
        }
    }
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
