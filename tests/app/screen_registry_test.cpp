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

TEST(ScreenRegistry, KeysAreUniqueAndTheSwitchRulesSitInTheList)
{
    std::set<std::string_view> keys;
    for (const auto& e : app::screenEntries()) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        EXPECT_TRUE(e.members.empty() || !e.layout.empty()) << e.key;
    }
    // Every named slot's key has its entry, with that slot.
    for (const auto& s : app::SceneNum()) {
        const auto* entry = app::findScreen(s.key);
        ASSERT_NE(entry, nullptr) << s.key;
        EXPECT_EQ(entry->slot, s.slot) << s.key;
    }
    struct Case {
        const char* key;
        unsigned flags;
        host::Size size;
    };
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
    EXPECT_EQ(app::findScreen("loadScene")->init, &app::win01b_init);
}

TEST(ScreenRegistry, AScreenWithoutAnInitIsRecordedAndTheRunningScreenStays)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    o.extraLayouts["Gui30"] = apptest::plainLayout(); // the help screen: nothing builds it
    apptest::AppHarness h(o);
    h.startUp();
    auto& state = h.app().state<app::SceneSwitchState>();
    const auto switches = state.switches;
    const auto before = h.director().runningScene();
    h.clearLines();
    app::switchScene(h.app(), "heipScene");
    h.frames(2);
    EXPECT_EQ(h.director().runningScene(), before);
    EXPECT_EQ(state.switches, switches);
    EXPECT_EQ(state.unbuiltAsked, std::vector<std::string>{"heipScene"});
    EXPECT_EQ(h.debugLines().size(), 1u); // its one trace
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
}

TEST(ScreenRegistry, BackToTheLoginScreenRunsItsInitFromTheList)
{
    apptest::AppHarness h;
    h.startUp();
    app::switchScene(h.app(), "loadScene");
    h.frames(2);
    auto scene = h.director().runningScene();
    ASSERT_EQ(scene->getName(), "loadScene");
    auto* visit = app::visitState<app::LoginVisit>(scene.get());
    ASSERT_NE(visit, nullptr); // a fresh visit on the fresh scene
    EXPECT_EQ(visit->tempgameLayer.lock(), app::rootLayerOf(*scene));
}

TEST(AppState, AStateNobodyBuiltIsAnErrorNamingIt)
{
    struct NeverBuilt {
        int x = 0;
    };
    apptest::AppHarness h;
    try {
        (void)h.app().state<NeverBuilt>();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NeverBuilt"), std::string::npos) << e.what();
    }
    auto& made = h.app().makeState<NeverBuilt>(NeverBuilt{3});
    EXPECT_EQ(&h.app().state<NeverBuilt>(), &made);
    // Built again: a fresh value in the same place, so held references stay valid.
    EXPECT_EQ(&h.app().makeState<NeverBuilt>(), &made);
    EXPECT_EQ(made.x, 0);
}

TEST(VisitState, GoesWithItsScene)
{
    struct Visit {
        std::shared_ptr<int> held = std::make_shared<int>(1);
    };
    std::weak_ptr<int> watch;
    {
        auto scene = host::Scene::create();
        EXPECT_EQ(app::visitState<Visit>(scene.get()), nullptr);
        watch = app::startVisit<Visit>(*scene).held;
        EXPECT_NE(app::visitState<Visit>(scene.get()), nullptr);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(app::visitState<Visit>(nullptr), nullptr);
}

// An entry point of a module on the not-yet-built list.
struct LaterEntry {
    static constexpr std::string_view name = "laterEntry";
    static constexpr std::string_view module = "gui_room_opera";
    using Signature = void();
};

TEST(EntryPoints, AnUndefinedEntryIsAnErrorUnlessItsModuleIsNotBuiltYet)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    o.registerModules = false;
    apptest::AppHarness h(o);
    try {
        app::callEntry<app::EnterGameScene>(h.app());
        FAIL() << "expected an error";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "EnterGameScene is not defined (module win01b)");
    }
    EXPECT_NO_THROW(app::callEntry<LaterEntry>(h.app()));
    EXPECT_EQ(h.app().entries().notBuiltCalls(), std::vector<std::string>{"laterEntry"});
    int calls = 0;
    h.app().entries().define<app::EnterGameScene>([&] { ++calls; });
    h.app().entries().define<app::EnterGameScene>([&] { calls += 10; }); // the last definition wins
    app::callEntry<app::EnterGameScene>(h.app());
    EXPECT_EQ(calls, 10);
}

TEST(SettingKeys, OneTableWithUniqueKeysAndTheHostsOwnSpellings)
{
    std::set<std::string_view> keys;
    for (const auto& k : data::settingKeys()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        EXPECT_EQ(data::findSettingKey(k.key), &k);
    }
    EXPECT_EQ(data::kPlatform.key, host::native::kPlatformKey);
    EXPECT_EQ(data::kChannelType.key, host::native::kChannelTypeKey);
    EXPECT_EQ(data::kNetworkType.key, host::native::kNetworkTypeKey);
    EXPECT_EQ(data::kChannelType.defaultValue, std::to_string(host::native::kDefaultChannelType));
    EXPECT_EQ(data::kNetworkType.defaultValue, std::to_string(host::native::kDefaultNetworkType));
    host::store::SettingsStore settings;
    EXPECT_EQ(data::readInteger(settings, data::kChannelType), 1);
    EXPECT_THROW((void)data::readText(settings, data::kPlatform), std::logic_error);
    EXPECT_EQ(data::findSettingKey("Password")->store, data::SettingStore::Protected);
}

} // namespace
