#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/scene_id_stack.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/screen_adapt.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "host/engine/audio_recording.h"

namespace {

using apptest::AppHarness;
using apptest::plainLayout;

// Layouts for the screens these tests move between (the real ones come with their screens).
apptest::HarnessOptions withScreens(host::Size frame = {640, 960})
{
    // A test that enters a screen outside this list adds the layout to the options first, as the
    // settingScene test does with Gui35.
    apptest::HarnessOptions o;
    o.frameSize = frame;
    for (const char* name : {"Gui01", "Gui02", "Gui06", "GUI13", "Gui12.2", "Gui14", "Gui15", "Gui19", "Gui20", "Gui25",
                             "GUI07", "UI_ZD01", "LoadFlash"}) {
        o.extraLayouts[name] = plainLayout();
    }
    // A screen with a closing sequence.
    o.extraLayouts["Gui03"] = {{"root", {{"type", "Layer"}, {"children", nlohmann::json::array()}}},
                               {"timelines", {{{"name", "close"}, {"duration", 0.5}}}}};
    return o;
}

// An AppHarness that has already started up, so the unnamed loading scene is running when a test
// begins. The inits counter covers the inits that go() registers; a test that calls setInit itself
// keeps its own count.
struct SwitchHarness : AppHarness {
    explicit SwitchHarness(apptest::HarnessOptions o = withScreens()) : AppHarness(std::move(o)) { startUp(); }

    int inits = 0;
    // Stands in the key's screen init (screens are not built yet).
    void setInit(const std::string& key, std::function<void(host::Scene&)> init)
    {
        // The registry's init also takes the App; the wrapper drops it so that tests can pass a
        // lambda on the scene alone. The function is captured by value because it can run long
        // after setInit has returned, as in a delayed switch.
        app().state<app::ScreenRegistry>().setInit(key, [init](app::App&, host::Scene& s) { init(s); });
    }
    // Switches, runs the frame that puts the new scene in place and its first frame.
    void go(const std::string& key, app::SwitchOptions options = {})
    {
        // The counting init is registered on each call, so a test that needs an init of its own
        // calls switchScene directly instead of go().
        setInit(key, [this](host::Scene&) { ++inits; });
        app::switchScene(app(), key, std::move(options));
        frames(2);
    }
    // An empty string means that a scene without a name is running, while "(none)" means that no
    // scene runs at all.
    std::string running() { return director().runningScene() ? director().runningScene()->getName() : "(none)"; }
    host::Size design() { return director().getDesignResolutionSize(); }
};

TEST(SceneTables, SlotsAndFilesAreComplete)
{
    // Every slot but 55 names a key, in slot order, and the key names its slot back.
    const auto slots = app::SceneNum();
    // The table has no row for 55, so the iterator moves on just for numbers that have one: at n =
    // 56 it points at the row after slot 54's.
    auto slot = slots.begin();
    for (int n = 1; n <= app::kSceneSlotCount; ++n) {
        EXPECT_EQ(app::sceneKeyOfSlot(n).has_value(), n != 55) << n;
        // The end check keeps a table that is too short from being read past its last row. A table
        // that is too long is caught after the loop, where the iterator must have reached the end.
        if (n == 55 || slot == slots.end()) {
            continue;
        }
        EXPECT_EQ(slot->slot, n);
        EXPECT_EQ(app::sceneKeyOfSlot(n), slot->key);
        EXPECT_EQ(app::slotOfScene(slot->key), n) << slot->key;
        ++slot;
    }
    EXPECT_EQ(slot, slots.end());
    // The files are exactly the registry's keys with a layout, each once.
    std::set<std::string_view> keys;
    for (const auto& f : app::SceneFiles()) {
        EXPECT_FALSE(f.layout.empty());
        EXPECT_TRUE(keys.insert(f.key).second) << f.key;
        const auto* entry = app::findScreen(f.key);
        ASSERT_NE(entry, nullptr) << f.key;
        EXPECT_EQ(entry->layout, f.layout);
    }
    for (const auto& e : app::screenEntries()) {
        // This is the other direction of the loop above: an entry has a file row exactly when its
        // layout is not empty, so neither list can hold a key the other lacks.
        EXPECT_EQ(keys.count(e.key) != 0, !e.layout.empty()) << e.key;
    }
    EXPECT_EQ(app::sceneKeyOfSlot(28), "renwuScene");
    EXPECT_EQ(app::sceneKeyOfSlot(55), std::nullopt);
    EXPECT_EQ(app::slotOfScene("combatScene"), 7);
    EXPECT_EQ(app::layoutOfScene("dianjiangScene"), std::nullopt); // slot 13 has no layout
    // Two keys may share one layout, so a layout name does not identify a scene.
    EXPECT_EQ(app::layoutOfScene("missionScene"), "Gui23");
    EXPECT_EQ(app::layoutOfScene("renwuScene"), "Gui23");
    for (const auto& s : app::SceneNum()) {
        if (s.slot != 13) {
            EXPECT_TRUE(app::layoutOfScene(s.key)) << s.key;
        }
    }
}

TEST(SceneSwitch, ReplacesTheSceneAndCallsItsInitOnce)
{
    SwitchHarness h;
    h.go("homeScene");
    EXPECT_EQ(h.running(), "homeScene");
    EXPECT_EQ(h.inits, 1);
    auto& table = h.app().state<app::SceneTable>();
    EXPECT_TRUE(table.has("homeScene"));
    EXPECT_FALSE(table.isHeld("homeScene"));
    EXPECT_FALSE(table.bChanging);
    // bChanging stays set until the new scene's first frame; a switch without a delay lets touches
    // through again at once.
    app::switchScene(h.app(), "modeScene");
    EXPECT_TRUE(table.bChanging);
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
    h.frames(1); // the new scene goes in place
    EXPECT_TRUE(table.bChanging);
    h.frames(1);
    EXPECT_FALSE(table.bChanging);
}

TEST(SceneSwitch, TheEntrysModuleRunsBeforeItsInitOnce)
{
    auto o = withScreens();
    o.extraLayouts["Gui35"] = plainLayout();
    SwitchHarness h(o);
    h.go("homeScene");
    auto& modules = h.app().modules();
    // If startup had already loaded the module, the init would find it loaded whatever the switch
    // does, and the test would prove nothing.
    ASSERT_FALSE(modules.isLoaded("gui35")); // settingScene's module
    std::vector<bool> loadedAtInit;
    h.setInit("settingScene", [&](host::Scene&) { loadedAtInit.push_back(modules.isLoaded("gui35")); });
    for (const char* key : {"settingScene", "homeScene", "settingScene"}) {
        app::switchScene(h.app(), key);
        h.frames(2);
    }
    // settingScene is entered twice with homeScene between. Its init runs both times and finds the
    // module loaded, but the module's key is recorded once, so the second visit does not run the
    // module again.
    EXPECT_EQ(loadedAtInit, (std::vector<bool>{true, true}));
    EXPECT_EQ(std::count(modules.recordedKeys().begin(), modules.recordedKeys().end(), "scripts/gui35"), 1);
}

TEST(SceneSwitch, MusicOfAKeyStartsOnlyWhenItChanges)
{
    SwitchHarness h;
    auto* audio = dynamic_cast<host::RecordingAudioEngine*>(&h.app().audio());
    ASSERT_NE(audio, nullptr);
    auto& st = h.app().state<app::SceneSwitchState>();
    // Two different keys get the same file, which tells a comparison by file name from one by key:
    // mapScene must not restart the music, even after modeScene has run in between.
    h.app().state<app::ScreenRegistry>().setMusic("homeScene", "music/music_main.mp3", true);
    h.app().state<app::ScreenRegistry>().setMusic("mapScene", "music/music_main.mp3", true);
    // Clearing after startup leaves just the calls the switches make, so the size below counts
    // music starts.
    audio->clearCalls();
    h.go("homeScene");
    EXPECT_EQ(st.g_CurrMusicFileName, "music/music_main.mp3");
    EXPECT_EQ(audio->calls().size(), 1u);
    h.go("modeScene"); // no entry: nothing starts
    h.go("mapScene");  // the same file: not started again
    EXPECT_EQ(audio->calls().size(), 1u);
}

TEST(SceneSwitch, AKeyWithoutALayoutChangesNothing)
{
    SwitchHarness h;
    h.go("homeScene");
    for (const char* key : {"batchXiLianScene", "dianjiangScene", "skillXiLianScene", "xilianScene"}) {
        app::switchScene(h.app(), key);
        // No frame has run yet, so the refusal has to take place inside switchScene, with neither
        // bChanging nor a touch lock left behind for a later frame to clear.
        EXPECT_FALSE(h.app().state<app::SceneTable>().bChanging);
        EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
        h.frames(2);
        EXPECT_EQ(h.running(), "homeScene");
    }
}

TEST(SceneSwitch, AMalformedLayoutLeavesTheScreenUsable)
{
    auto o = withScreens();
    o.extraLayouts["Gui02"] = {{"root", {{"type", "NoSuchType"}}}};
    SwitchHarness h(o);
    h.go("homeScene");
    // The unknown node type makes the build fail. An exception that escaped the switch would fail
    // the test here, and has() below shows that no table entry stays behind for the scene that
    // could not be built.
    h.go("modeScene");
    EXPECT_EQ(h.running(), "homeScene");
    EXPECT_FALSE(h.app().state<app::SceneTable>().bChanging);
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
    EXPECT_FALSE(h.app().state<app::SceneTable>().has("modeScene"));
}

TEST(SceneSwitch, BattleScenesRunAt640x960AndLeavingOnePurges)
{
    SwitchHarness h;
    h.go("homeScene");
    EXPECT_EQ(h.design(), app::kDesignSize);
    h.go("combatScene");
    EXPECT_EQ(h.design(), app::kBattleDesignSize);
    // A picture only the cache holds goes when the battle is left.
    h.app().engine().textures.addImage("battle/only_cache.png");
    // Without this check the last expectation would also pass for a picture that had not been
    // cached at all.
    ASSERT_TRUE(h.app().engine().textures.hasTexture("battle/only_cache.png"));
    h.go("homeScene");
    EXPECT_EQ(h.design(), app::kDesignSize);
    EXPECT_FALSE(h.app().engine().textures.hasTexture("battle/only_cache.png"));
}

TEST(SceneSwitch, AtGuideStep2LeavingTheBattleBuildsAt320x480AndSwitchesAtTheFinish)
{
    SwitchHarness h;
    auto& store = h.app().state<app::Win01bData>();
    store.playerInfo.emplace();
    // playerInfo starts empty, so it has to be created before its guide step can be set.
    store.playerInfo->guideStep = 2;
    h.go("combatScene");
    EXPECT_EQ(h.design(), app::kBattleDesignSize);
    app::SwitchOptions o;
    o.delay = 0.2;
    app::switchScene(h.app(), "homeScene", o);
    // Built at 320 x 480, the battle size kept until the finish.
    auto built = h.app().state<app::SceneTable>().scene("homeScene");
    ASSERT_TRUE(built);
    EXPECT_EQ(built->getContentSize(), app::kDesignSize);
    EXPECT_EQ(h.design(), app::kBattleDesignSize);
    h.advance(0.25);
    EXPECT_EQ(h.design(), app::kDesignSize);
    EXPECT_EQ(h.running(), "homeScene");
}

TEST(SceneSwitch, DelayedSwitchRunsOnce)
{
    SwitchHarness h;
    h.go("homeScene");
    app::SwitchOptions o;
    o.delay = 0.2;
    int inits = 0;
    h.setInit("modeScene", [&](host::Scene&) { ++inits; });
    app::switchScene(h.app(), "modeScene", o);
    h.advance(0.1);
    EXPECT_EQ(inits, 0);
    EXPECT_EQ(h.running(), "homeScene");
    // Touches stay off during the delay, unlike a switch without one, which lets them through at
    // once.
    EXPECT_FALSE(h.director().touchDispatcher().isEnabled());
    // The time is now 0.1 + 0.2 = 0.3 s, past the 0.2 s delay. The further second below shows that
    // the timer does not fire again.
    h.advance(0.2);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(h.running(), "modeScene");
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
    h.advance(1);
    EXPECT_EQ(inits, 1);
}

TEST(SceneSwitch, AnInitThatRaisesIsReportedAndTheSwitchStillSettles)
{
    // The first round leaves the delay unset and the second waits 0.2 s, which the 0.5 s advance
    // below outlasts. Each round builds a new harness, so the count of log lines starts afresh.
    for (std::optional<double> delay : {std::optional<double>{}, std::optional<double>{0.2}}) {
        SCOPED_TRACE(delay ? "delayed" : "at once");
        SwitchHarness h;
        h.go("homeScene");
        app::SwitchOptions o;
        o.delay = delay;
        h.setInit("modeScene", [](host::Scene&) { throw app::ScriptError("init broke"); });
        // The init may run within switchScene or in a later frame, so both calls have to be inside
        // the block.
        EXPECT_NO_THROW({
            app::switchScene(h.app(), "modeScene", o);
            h.advance(0.5);
        });
        EXPECT_EQ(h.running(), "modeScene");
        EXPECT_FALSE(h.app().state<app::SceneTable>().bChanging);
        EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
        // Catching the error is not enough: its message has to reach the log, and exactly once.
        EXPECT_EQ(h.countLines("init broke"), 1u);
    }
}

TEST(SceneSwitch, ClosingSequenceOfTheRunningScreenComesFirst)
{
    SwitchHarness h;
    h.go("mapScene");
    // The manager comes from the scene that is running now, because the closing sequence plays on
    // the old screen before it is replaced.
    auto manager = app::animationManagerOf(h.director().runningScene().get());
    ASSERT_TRUE(manager);
    app::SwitchOptions o;
    o.sequenceManager = manager;
    o.sequence = "close";
    app::switchScene(h.app(), "homeScene", o);
    EXPECT_EQ(manager->runningSequenceName(), "close");
    // The sequence lasts 0.5 s: at 0.3 s the old scene still runs, and at 0.3 + 0.4 = 0.7 s the
    // new one has taken over.
    h.advance(0.3);
    EXPECT_EQ(h.running(), "mapScene");
    h.advance(0.4);
    EXPECT_EQ(h.running(), "homeScene");
}

TEST(SceneSwitch, TouchesComeBackAfter08sWhileTheOldSceneStillRuns)
{
    auto o = withScreens();
    // A 3 s sequence outlasts the touch lock, which separates the two: at 0.7 s touches are still
    // off, and at 0.9 s they are back while mapScene runs on.
    o.extraLayouts["Gui03"] = {{"root", {{"type", "Layer"}}}, {"timelines", {{{"name", "close"}, {"duration", 3}}}}};
    SwitchHarness h(o);
    h.go("mapScene");
    app::SwitchOptions so;
    so.sequenceManager = app::animationManagerOf(h.director().runningScene().get());
    so.sequence = "close";
    app::switchScene(h.app(), "homeScene", so);
    EXPECT_FALSE(h.director().touchDispatcher().isEnabled());
    h.advance(0.7);
    EXPECT_FALSE(h.director().touchDispatcher().isEnabled());
    h.advance(0.2);
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
    EXPECT_EQ(h.running(), "mapScene");
}

TEST(SceneSwitch, PrebuiltSceneIsUsedOnceAndItsMarkRemoved)
{
    SwitchHarness h;
    auto prebuilt = app::createSceneNeeded(h.app(), "LoadFlashScene");
    ASSERT_TRUE(prebuilt);
    // The mark sits on the scene itself and has to be set before the switch, which then takes this
    // scene instead of building another.
    prebuilt->setAttachment(app::kCreatedMark, true);
    h.go("LoadFlashScene");
    EXPECT_EQ(h.director().runningScene(), prebuilt);
    EXPECT_FALSE(prebuilt->hasAttachment(app::kCreatedMark));
    h.go("homeScene");
    h.go("LoadFlashScene");
    // The test still holds the first scene, so its address cannot be reused, and a different
    // pointer proves that a new scene was built.
    EXPECT_NE(h.director().runningScene(), prebuilt);
}

TEST(SceneSwitch, TableEntriesSurviveTheirScenes)
{
    SwitchHarness h;
    h.go("homeScene");
    h.go("modeScene");
    h.frames(1);
    auto& table = h.app().state<app::SceneTable>();
    // An entry in the table does not mean that the scene is alive. The table does not own its
    // scenes, so a caller has to check what scene() returns for null even when has() is true.
    EXPECT_TRUE(table.has("homeScene"));
    EXPECT_EQ(table.scene("homeScene"), nullptr); // dropped by the engine, not kept alive
}

TEST(SceneSwitch, BlackTransitionCoversTheOldSceneThenFadesOnTheNew)
{
    SwitchHarness h;
    h.go("homeScene");
    auto home = h.director().runningScene();
    app::SwitchOptions o;
    o.mode = "loading";
    app::switchScene(h.app(), "modeScene", o);
    auto& st = h.app().state<app::SceneSwitchState>();
    ASSERT_TRUE(st.loadingAnim);
    // This second pointer keeps the overlay alive after the state drops its own, so that its
    // parent can still be checked at the end.
    auto overlay = st.loadingAnim;
    EXPECT_EQ(overlay->getParent(), home.get());
    EXPECT_EQ(overlay->getZOrder(), 1);
    h.advance(0.5);
    EXPECT_EQ(h.running(), "homeScene");
    h.advance(0.2);
    EXPECT_EQ(h.running(), "modeScene");
    // At 0.7 s the same overlay node has moved from the old scene to the new one and plays "out"
    // there. By 0.7 + 0.6 = 1.3 s it has left the scene and the state has let go of it.
    EXPECT_EQ(overlay->getParent(), h.director().runningScene().get());
    EXPECT_EQ(app::animationManagerOf(overlay.get())->runningSequenceName(), "out");
    h.advance(0.6);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_FALSE(st.loadingAnim);
}

TEST(ResourceCache, PurgesAfterTheEighthDistinctSceneLeft)
{
    AppHarness h;
    auto& cache = h.app().state<app::ResourceCache>();
    auto& textures = h.app().engine().textures;
    // Nine calls but seven distinct names, as "a" and "c" come twice; a repeated name is not
    // counted again. The empty name below is the eighth and sets off the purge.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "a", "c"}) {
        app::addSceneCache(h.app(), name);
    }
    EXPECT_EQ(cache.purges, 0u);
    EXPECT_EQ(cache.list.size(), 7u);
    textures.addImage("unused.png");
    // Holding the returned texture is what spares it from the purge; unused.png has no holder
    // besides the cache.
    auto held = textures.addImage("held.png");
    app::addSceneCache(h.app(), ""); // an unnamed scene counts as one name
    EXPECT_EQ(cache.purges, 1u);
    EXPECT_TRUE(cache.list.empty());
    EXPECT_FALSE(textures.hasTexture("unused.png"));
    EXPECT_TRUE(textures.hasTexture("held.png"));
    // Counting starts again from nothing after a purge, and the empty name that set it off is not
    // carried over.
    app::addSceneCache(h.app(), "a");
    EXPECT_EQ(cache.list, std::vector<std::string>{"a"});
}

TEST(ResourceCache, SwitchesCountTheScenesLeftButNotTheOneBeforeMail)
{
    SwitchHarness h;
    h.go("homeScene"); // leaves the unnamed loading scene
    h.go("mailScene");
    h.go("modeScene");
    const auto& names = h.app().state<app::ResourceCache>().names;
    // Going to homeScene counts the loading scene's empty name. Going to mailScene does not count
    // homeScene, because that entry has kLeftSceneUncounted, and going to modeScene counts
    // mailScene.
    EXPECT_EQ(names, (std::set<std::string>{"", "mailScene"}));
}

TEST(ResourceCache, SwitchingThroughEightScreensPurgesOnce)
{
    SwitchHarness h;
    // A switch counts the scene it leaves, not the one it enters. These seven leave the unnamed
    // scene, homeScene, modeScene, fighterScene, bagScene, sureScene and jinhuaScene.
    for (const char* key :
         {"homeScene", "modeScene", "fighterScene", "bagScene", "sureScene", "jinhuaScene", "homeScene"}) {
        h.go(key);
    }
    EXPECT_EQ(h.app().state<app::ResourceCache>().purges, 0u); // 7 distinct left so far
    h.go("yuanfenScene");                                      // leaves homeScene again: still 7
    EXPECT_EQ(h.app().state<app::ResourceCache>().purges, 0u);
    h.go("friendsScene"); // leaves yuanfenScene: the 8th
    EXPECT_EQ(h.app().state<app::ResourceCache>().purges, 1u);
}

TEST(SceneIdStack, PushPopTopAndHome)
{
    AppHarness h;
    app::SceneIdStack s;
    EXPECT_EQ(s.pop(), std::nullopt);
    EXPECT_EQ(s.size(), 0u);
    // A missing id is not pushed, so the stack stays empty.
    s.push(std::nullopt, h.app().debug());
    EXPECT_EQ(s.size(), 0u);
    s.push("win02a", h.app().debug());
    s.push("win07d", h.app().debug());
    EXPECT_EQ(s.top(), "win07d");
    EXPECT_EQ(s.pop(), "win07d");
    // With a single id left, popToHomeScene keeps it instead of emptying the stack.
    s.popToHomeScene();
    EXPECT_EQ(s.stack(), std::vector<std::string>{"win02a"});
}

} // namespace
