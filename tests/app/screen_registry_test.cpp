// The screen registry, the App's state rules and the named entry points: the shape every screen
// builds on.

#include <gtest/gtest.h>

#include <set>

#include "app/entry_points.h"
#include "screens/login/login_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/screen_state.h"
#include "app/startup_entries.h"
#include "app_fixture.h"
#include "data/settings_keys.h"
#include "host/native/channel_bridge.h"
#include "host/native/downloader.h"
#include "host/native/memory_info.h"

namespace {

// Checks the registry's rules entry by entry: unique keys, slots that agree with the scene table,
// and the flags and design sizes of the screens that a switch treats specially.
TEST(ScreenRegistry, KeysAreUniqueAndTheSwitchRulesSitInTheList)
{
    std::set<std::string_view> keys;
    for (const auto& e : app::screenEntries()) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        // Members are allowed just on an entry that has a layout. A layout without members passes.
        EXPECT_TRUE(e.members.empty() || !e.layout.empty()) << e.key;
    }
    // Every named slot's key has its entry, with that slot.
    for (const auto& s : app::SceneNum()) {
        // This looks each named slot up by key and compares the slot number, so the slot table and
        // the registry cannot drift apart unnoticed.
        const auto* entry = app::findScreen(s.key);
        ASSERT_NE(entry, nullptr) << s.key;
        EXPECT_EQ(entry->slot, s.slot) << s.key;
    }
    // Flags are compared as a whole value, so an extra flag on one of these keys fails just as a
    // missing one does.
    struct Case {
        const char* key;
        unsigned flags;
        host::Size size;
    };
    // overScene purges on leaving but keeps the ordinary design size, so the purge flag and the
    // battle size are independent of each other. homeScene stands for a screen without special
    // rules.
    const std::vector<Case> cases = {
        {"combatScene", app::kPurgeOnLeave | app::kGuideBattle, app::kBattleDesignSize},
        {"arenaCombatScene", app::kPurgeOnLeave, app::kBattleDesignSize},
        {"netCombatScene", app::kPurgeOnLeave, app::kBattleDesignSize},
        {"overScene", app::kPurgeOnLeave, app::kDesignSize},
        {"LoadFlashScene", app::kPurgeOnEnter, app::kDesignSize},
        {"mailScene", app::kLeftSceneUncounted, app::kDesignSize},
        {"homeScene", app::kNoScreenFlags, app::kDesignSize},
    };
    for (const auto& c : cases) {
        const auto* e = app::findScreen(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->flags, c.flags) << c.key;
        EXPECT_EQ(e->designSize, c.size) << c.key;
    }
    // The init is compared by address, so the entry has to point at win01b_init itself and not at
    // a wrapper around it.
    EXPECT_EQ(app::findScreen("loadScene")->init, &app::win01b_init);
}

// The whole scene list as the areas join it, in its order: the request slots are the request
// numbering, the layouts and flags what the switch does. A row lost, added or moved fails here.
TEST(ScreenRegistry, TheJoinedListIsEveryKeyWithItsLayoutSlotAndFlags)
{
    // One expected entry in a compact form: battleSize picks between the two design sizes, and
    // flags holds the combined bits.
    struct Row {
        std::string_view key;
        std::string_view layout;
        int slot; // 0: none
        bool battleSize;
        unsigned flags;
    };
    // The order is part of the check. Slots come first, 1 to 61 without 55, then the keys that
    // have a layout but no slot, then the three that have neither. The slotless keys with a layout
    // are in byte order, where capitals precede small letters, so PVPcombatScene stands before
    // activityTeamScene. A row for a new key has to go where the joined list puts it.
    const std::vector<Row> rows = {
        {"loadScene", "Mainpage_Login", 1, false, 0},
        {"signScene", "Login_05", 2, false, 0},
        {"loginScene", "Login_04", 3, false, 0},
        {"homeScene", "Gui01", 4, false, 0},
        {"modeScene", "Gui02", 5, false, 0},
        {"fighterScene", "Gui06", 6, false, 0},
        {"combatScene", "UI_ZD01", 7, true, app::kPurgeOnLeave | app::kGuideBattle},
        {"bagScene", "GUI13", 8, false, 0},
        {"sureScene", "Gui12.2", 9, false, 0},
        {"shengjiScene", "Gui14", 10, false, 0},
        {"jinhuaScene", "Gui15", 11, false, 0},
        {"yuanfenScene", "Gui19", 12, false, 0},
        {"dianjiangScene", "", 13, false, 0},
        {"mailScene", "Gui25", 14, false, app::kLeftSceneUncounted},
        {"mailDetailScene", "Gui25.2", 15, false, 0},
        {"addfriendScene", "Gui20.4", 16, false, 0},
        {"friendsScene", "Gui20", 17, false, 0},
        {"jihuoScene", "Gui26", 18, false, 0},
        {"friendsListScene", "Gui20.5", 19, false, 0},
        {"nicknameScene", "Login_07", 20, false, 0},
        {"selectedScene", "Login_08", 21, false, 0},
        {"stageScene", "Gui04", 22, false, 0},
        {"shopScene", "Gui31", 23, false, 0},
        {"activityScene", "Gui32", 24, false, 0},
        {"FateScene", "Gui33", 25, false, 0},
        {"overfriendScene", "GUI07.3", 26, false, 0},
        {"friendsrequestScene", "Gui20.6", 27, false, 0},
        {"renwuScene", "Gui23", 28, false, 0},
        {"iteminfoScene", "Gui31.5", 29, false, 0},
        {"inviteCodeScene", "Gui20.15", 30, false, 0},
        {"mapScene", "Gui03", 31, false, 0},
        {"detailIntveScene", "Gui20.13", 32, false, 0},
        {"openGearsScene", "Gui34", 33, false, 0},
        {"netCombatScene", "UI_ZD01", 34, true, app::kPurgeOnLeave},
        {"writeIntiveCodeScene", "Gui20.12", 35, false, 0},
        {"zhuzhanScene", "Gui05", 36, false, 0},
        {"equipmentScene", "Gui_equipment", 37, false, 0},
        {"arenaCombatScene", "UI_ZD03", 38, true, app::kPurgeOnLeave},
        {"roomScene", "Gui_room", 39, false, 0},
        {"teamSelectScene", "Gui_room.02", 40, false, 0},
        {"groupFormationScene", "Gui_room.05", 41, false, 0},
        {"notifyScene", "Gui27", 42, false, 0},
        {"wujianScene", "Gui11", 43, false, 0},
        {"cailiaoScene", "Gui17", 44, false, 0},
        {"arenaScene", "Gui37", 45, false, 0},
        {"honourShopScene", "Gui37.3", 46, false, 0},
        {"missionActivityScene", "Gui_mission_activity", 47, false, 0},
        {"multiModelScene", "MultiModel_map", 48, false, 0},
        {"multiModelListScene", "MultiModel_list", 49, false, 0},
        {"settingScene", "Gui35", 50, false, 0},
        {"multiModelRoomScene", "MultiModel_room", 51, false, 0},
        {"LoadFlashScene", "LoadFlash", 52, false, app::kPurgeOnEnter},
        {"multiModelRewardScene", "MultiModel_reward", 53, false, 0},
        {"PacketScene", "GUI_packet", 54, false, 0},
        {"towerMainScene", "tower_main", 56, false, 0},
        {"worldBossScene", "WorldBoss_scene", 57, false, 0},
        {"RankScene", "GUI_rank", 58, false, 0},
        {"VipScene", "GUI_VIP", 59, false, 0},
        {"StoneMainScene", "Stone_main", 60, false, 0},
        {"StoneRecipeScene", "Stone_Recipe", 61, false, 0},
        {"PVPcombatScene", "GUIWindow06f", 0, false, 0},
        {"activityTeamScene", "Gui_room.04", 0, false, 0},
        {"advanceScene", "GUIWindow07g", 0, false, 0},
        {"arenaComitScene", "Gui37.2", 0, false, 0},
        {"battlefield", "GUIWindow14c", 0, false, 0},
        {"betterScene", "GUIWindow07f", 0, false, 0},
        {"buzhenScene", "Gui12", 0, false, 0},
        {"chatScene", "GUIWindow13b", 0, false, 0},
        {"chooseCard", "GUIWindow01h", 0, false, 0},
        {"choukaScene", "GUIWindow11d", 0, false, 0},
        {"combatScene2", "GUIWindow06d", 0, false, 0},
        {"creatTeamScene", "Gui_room.05", 0, false, 0},
        {"excitingactivities", "GUIWindow14f", 0, false, 0},
        {"friendScene", "GUIWindow03b", 0, false, 0},
        {"genghuanScene", "GUIWindow07c", 0, false, 0},
        {"heipScene", "Gui30", 0, false, 0},
        {"jingJiSence", "GUIWindow09d", 0, false, 0},
        {"levelupScene", "GUI07.6", 0, false, 0},
        {"liebiaoScene", "Gui18", 0, false, 0},
        {"linghunScene", "Gui24", 0, false, 0},
        {"loseScene", "GUIWindow06b", 0, false, 0},
        {"lotteryScene", "Gui22", 0, false, 0},
        {"mallScene", "Gui21", 0, false, 0},
        {"messageScene", "GUIWindow13a", 0, false, 0},
        {"missionScene", "Gui23", 0, false, 0},
        {"overScene", "GUI07", 0, false, app::kPurgeOnLeave},
        {"quickChargeScene", "UI_ZD01.7", 0, false, 0},
        {"qujingScene", "GUIWindow04b", 0, false, 0},
        {"rewardScene", "GUI07.1", 0, false, 0},
        {"roomTeamScene", "Gui_room.01", 0, false, 0},
        {"serverScene", "Login_03", 0, false, 0},
        {"shopScene2", "GUIWindow11e", 0, false, 0},
        {"storyTeamScene", "Gui_room.03", 0, false, 0},
        {"strengthScene", "GUIWindow07e", 0, false, 0},
        {"taskScene", "GUIWindow02c", 0, false, 0},
        {"taskinfoScene", "Gui23.2", 0, false, 0},
        {"teamInfoScene", "Gui_room.06", 0, false, 0},
        {"winScene", "GUIWindow06a", 0, false, 0},
        {"yaoqingInputScene", "Gui28.1", 0, false, 0},
        {"yaoqingListScene", "Gui28.2", 0, false, 0},
        {"yaoqingScene", "Gui28", 0, false, 0},
        {"yuanbaoScene", "Gui21.1", 0, false, 0},
        {"zhenfaListence", "GUIWindow05c", 0, false, 0},
        {"zhenfajinjieSence", "GUIWindow05b", 0, false, 0},
        {"zhengrongScene", "GUIWindow07b", 0, false, 0},
        {"zhenxingScene", "GUIWindow05a", 0, false, 0},
        {"zhenyingScene", "GUIWindow02b", 0, false, 0},
        {"batchXiLianScene", "", 0, false, 0},
        {"skillXiLianScene", "", 0, false, 0},
        {"xilianScene", "", 0, false, 0},
    };
    const auto entries = app::screenEntries();
    // The loop runs over the rows and reads both lists at the same index, so a shorter entry list
    // would be read past its end. A difference in size therefore stops the test here.
    ASSERT_EQ(entries.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& e = entries[i];
        const auto& r = rows[i];
        // The key is what may be wrong here, so a failure prints the index; the checks after it
        // can name the row by its key.
        EXPECT_EQ(e.key, r.key) << i;
        EXPECT_EQ(e.layout, r.layout) << r.key;
        // An entry without a slot holds an empty optional, not 0, so the row's 0 is converted
        // before the comparison.
        EXPECT_EQ(e.slot, r.slot == 0 ? std::nullopt : std::optional<int>(r.slot)) << r.key;
        EXPECT_EQ(e.designSize, r.battleSize ? app::kBattleDesignSize : app::kDesignSize) << r.key;
        EXPECT_EQ(e.flags, r.flags) << r.key;
    }
}

TEST(ScreenRegistry, AScreenWithoutAnInitIsRecordedAndTheRunningScreenStays)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    // Supplying the layout leaves the missing init as the reason for the switch to be refused.
    o.extraLayouts["Gui30"] = apptest::plainLayout(); // the help screen: nothing builds it
    apptest::AppHarness h(o);
    h.startUp();
    auto& state = h.app().state<app::SceneSwitchState>();
    // Startup may itself have counted switches, so the test compares with the count at this point
    // instead of with zero. The log lines are cleared below for the same reason.
    const auto switches = state.switches;
    const auto before = h.director().runningScene();
    h.clearLines();
    app::switchScene(h.app(), "heipScene");
    h.frames(2);
    EXPECT_EQ(h.director().runningScene(), before);
    EXPECT_EQ(state.switches, switches);
    // The request is remembered under its key although nothing was switched: the running scene and
    // the switch count are unchanged, and touches still get through.
    EXPECT_EQ(state.unbuiltAsked, std::vector<std::string>{"heipScene"});
    EXPECT_EQ(h.debugLines().size(), 1u); // its one trace
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
}

TEST(ScreenRegistry, BackToTheLoginScreenRunsItsInitFromTheList)
{
    apptest::AppHarness h;
    h.startUp();
    // The test sets no init for this key, unlike go() in the scene switch tests, so the visit
    // checked below can come only from the init that the registry's list holds.
    app::switchScene(h.app(), "loadScene");
    h.frames(2);
    auto scene = h.director().runningScene();
    // The visit is looked up on whatever scene is running, so a switch that did not happen has to
    // stop the test before that.
    ASSERT_EQ(scene->getName(), "loadScene");
    auto* visit = app::visitState<app::LoginVisit>(scene.get());
    ASSERT_NE(visit, nullptr); // a fresh visit on the fresh scene
    // The visit holds the layer weakly, so it has to be locked before it is compared. Equality
    // shows that the init stored the root layer of this very scene and not one from an earlier
    // login screen.
    EXPECT_EQ(visit->tempgameLayer.lock(), app::rootLayerOf(*scene));
}

TEST(AppState, AStateNobodyBuiltIsAnErrorNamingIt)
{
    // The type is local to the test, so no other code can have built a state of it beforehand.
    struct NeverBuilt {
        int x = 0;
    };
    apptest::AppHarness h;
    try {
        (void)h.app().state<NeverBuilt>();
        // FAIL returns from the test, so the part after the catch runs only when the error was
        // raised.
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The spelling of a type's name differs between compilers, so the check looks for the bare
        // name somewhere in the message.
        EXPECT_NE(std::string(e.what()).find("NeverBuilt"), std::string::npos) << e.what();
    }
    // makeState hands back a reference to the stored value, and state() finds that same object
    // from then on.
    auto& made = h.app().makeState<NeverBuilt>(NeverBuilt{3});
    EXPECT_EQ(&h.app().state<NeverBuilt>(), &made);
    // Built again: a fresh value in the same place, so held references stay valid.
    EXPECT_EQ(&h.app().makeState<NeverBuilt>(), &made);
    // Read through the reference from the first makeState: the 3 it was built with has been
    // replaced by the default 0.
    EXPECT_EQ(made.x, 0);
}

// Shows that the data of a visit lives exactly as long as its scene, so a screen needs no cleanup
// of its own for what it keeps there.
TEST(VisitState, GoesWithItsScene)
{
    struct Visit {
        // The visit is the sole owner of this value, so a weak pointer to it tells whether the
        // visit has been destroyed.
        std::shared_ptr<int> held = std::make_shared<int>(1);
    };
    std::weak_ptr<int> watch;
    {
        // The inner block owns the scene. Leaving it drops the last reference, and the visit has
        // to go with it.
        auto scene = host::Scene::create();
        EXPECT_EQ(app::visitState<Visit>(scene.get()), nullptr);
        // Only a weak pointer is taken from the visit; a copy of held would keep the value alive
        // and hide a visit that was freed.
        watch = app::startVisit<Visit>(*scene).held;
        EXPECT_NE(app::visitState<Visit>(scene.get()), nullptr);
    }
    EXPECT_TRUE(watch.expired());
    // A null scene is accepted and simply has no visit, so a caller may pass on whatever the
    // director gives it.
    EXPECT_EQ(app::visitState<Visit>(nullptr), nullptr);
}

// An entry point of a module on the not-yet-built list.
struct LaterEntry {
    static constexpr std::string_view name = "laterEntry";
    // The module decides what calling this undefined entry does. gui_room_opera is on the
    // not-yet-built list, so the call is recorded instead of raising an error. Once that module is
    // built, the test needs another one from the list.
    static constexpr std::string_view module = "gui_room_opera";
    using Signature = void();
};

TEST(EntryPoints, AnUndefinedEntryIsAnErrorUnlessItsModuleIsNotBuiltYet)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    // Without the modules registered, EnterGameScene has no definition although win01b is a built
    // module, which is the case that has to raise an error.
    o.registerModules = false;
    apptest::AppHarness h(o);
    try {
        app::callEntry<app::EnterGameScene>(h.app());
        FAIL() << "expected an error";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "EnterGameScene is not defined (module win01b)");
    }
    EXPECT_NO_THROW(app::callEntry<LaterEntry>(h.app()));
    // The skipped call leaves a record under the entry's name, so a call to a screen that is not
    // built yet can still be noticed.
    EXPECT_EQ(h.app().entries().notBuiltCalls(), std::vector<std::string>{"laterEntry"});
    int calls = 0;
    h.app().entries().define<app::EnterGameScene>([&] { ++calls; });
    h.app().entries().define<app::EnterGameScene>([&] { calls += 10; }); // the last definition wins
    app::callEntry<app::EnterGameScene>(h.app());
    // The first definition would add 1 and the second adds 10, so 10 shows that the second ran
    // alone; 11 would mean that both had run.
    EXPECT_EQ(calls, 10);
}

TEST(SettingKeys, OneTableWithUniqueKeysAndTheHostsOwnSpellings)
{
    std::set<std::string_view> keys;
    // The loop has to bind by reference, because the lookup below is compared by address; the
    // address of a copy would not match the table's row.
    for (const auto& k : data::settingKeys()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        // The lookup has to return the table's own row, so an equal copy kept elsewhere would
        // fail.
        EXPECT_EQ(data::findSettingKey(k.key), &k);
    }
    // The host layer and the data table each spell these keys out, so a key changed on one side
    // alone fails here.
    EXPECT_EQ(data::kPlatform.key, host::native::kPlatformKey);
    EXPECT_EQ(data::kChannelType.key, host::native::kChannelTypeKey);
    EXPECT_EQ(data::kNetworkType.key, host::native::kNetworkTypeKey);
    // The table keeps defaults as text while the host keeps them as numbers, hence the conversion
    // before the comparison.
    EXPECT_EQ(data::kChannelType.defaultValue, std::to_string(host::native::kDefaultChannelType));
    EXPECT_EQ(data::kNetworkType.defaultValue, std::to_string(host::native::kDefaultNetworkType));
    host::store::SettingsStore settings;
    // Nothing has been stored yet, so this reads the default text and converts it to the number 1.
    EXPECT_EQ(data::readInteger(settings, data::kChannelType), 1);
    // Not every key can be read from an empty store: this one raises an error instead of giving
    // back an empty text.
    EXPECT_THROW((void)data::readText(settings, data::kPlatform), std::logic_error);
    // Pins the password to the protected store, so moving the key to another store fails here.
    EXPECT_EQ(data::findSettingKey("Password")->store, data::SettingStore::Protected);
}

} // namespace
