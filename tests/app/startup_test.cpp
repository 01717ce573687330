#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/core_globals.h"
#include "app/define.h"
#include "app/entry_points.h"
#include "screens/login/login_screen.h"
#include "app/screen_state.h"
#include "app/startup_entries.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/startup.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "support/temp_dir.h"

namespace {

using apptest::AppHarness;

// Gives names the form in which recordedKeys lists them: "define" becomes "scripts/define".
std::vector<std::string> keysOf(std::initializer_list<std::string_view> names)
{
    std::vector<std::string> out;
    for (auto n : names) {
        out.push_back("scripts/" + std::string(n));
    }
    return out;
}

TEST(Startup, RunsTheCoreModulesInOrderThenShowsTheLoadingScene)
{
    AppHarness h;
    const auto result = h.startUp();
    EXPECT_FALSE(result.failedModule);
    EXPECT_EQ(result.ran.size(), app::kCoreModules.size());
    // The entry's own keys in order (modules may ask for others while they load).
    const auto expected = keysOf({"utils", "socialShare", "httpPost", "ResourceCache", "define", "filterWord", "global",
                                  "unlock", "formatStr", "connection", "scene", "translate", "Error", "initialize",
                                  "repository", "push", "LoadingTips", "win01b"});
    // Keeps the first request for each expected key and drops the rest, so a module that is asked
    // for again, or one outside the list, does not upset the order. Requests for define, other,
    // define, global would leave define, global.
    std::vector<std::string> keys;
    for (const auto& k : h.app().modules().recordedKeys()) {
        if (std::find(expected.begin(), expected.end(), k) != expected.end() &&
            std::find(keys.begin(), keys.end(), k) == keys.end()) {
            keys.push_back(k);
        }
    }
    EXPECT_EQ(keys, expected);

    auto scene = h.director().runningScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getTag(), app::kLoadSceneTag);
    EXPECT_EQ(scene->getName(), ""); // the initialiser's scene has no name
    EXPECT_EQ(h.app().state<app::SceneTable>().scene("loadScene"), scene);
    auto manager = app::animationManagerOf(scene.get());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->runningSequenceName(), "bgAnime");
    EXPECT_TRUE(h.app().state<app::ScreenAdaptTable>().ready);
    // win01b_init took the login layer into the screen's visit state.
    auto* visit = app::visitState<app::LoginVisit>(scene.get());
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->tempgameLayer.lock(), app::rootLayerOf(*scene));
    EXPECT_TRUE(h.app().state<app::CoreGlobals>().isShowLoadingOpenAnimation);
}

TEST(Startup, TheLoadingSceneComesOneTenthOfASecondLater)
{
    AppHarness h;
    app::runStartup(h.app());
    h.frames(5); // 0.083 s
    EXPECT_FALSE(h.director().runningScene());
    EXPECT_FALSE(h.app().modules().isLoaded("win01b"));
    // Seven frames make about 0.117 s, just past the tenth of a second, where five stopped short
    // of it. win01b is checked before this step because it too has to wait.
    h.frames(2);
    EXPECT_TRUE(h.director().runningScene());
}

// Made at the start, a back-end that decodes ahead has the pictures ready when the scene comes.
TEST(Startup, TheLoadingScenesPictureFilesAreMadeAtTheStart)
{
    apptest::HarnessOptions o;
    o.picturesDir = BALL_PICTURES_DIR;
    AppHarness h(o);
    app::runStartup(h.app());
    auto& textures = h.app().engine().textures;
    const auto bg = textures.textureForKey("ccb/ccbResources/image/login_bg.png");
    ASSERT_TRUE(bg);
    EXPECT_FALSE(bg->isPlaceholder());
    h.frames(7);
    ASSERT_TRUE(h.director().runningScene());
    // Equal handles show that the texture made at the start is still the one in use after the
    // scene came, not a second copy.
    EXPECT_EQ(textures.textureForKey("ccb/ccbResources/image/login_bg.png"), bg) << "the scene's own";
}

TEST(Startup, AnErrorInACoreModuleStopsTheRestAndReachesTheHook)
{
    apptest::HarnessOptions o;
    o.registerModules = false;
    AppHarness h(o);
    // These would succeed if they were reached, so global staying unloaded below comes from the
    // stop and not from a module that could not be found.
    for (const char* name : {"define", "global", "initialize"}) {
        h.app().modules().add(name, [] {});
    }
    h.app().modules().add("filterWord", [] { throw app::ScriptError("filterWord broke"); });
    const auto started = app::runStartup(h.app());
    ASSERT_TRUE(started.failedModule);
    EXPECT_EQ(*started.failedModule, "filterWord");
    // The module that threw is named in failedModule and is not counted among those that ran.
    EXPECT_EQ(started.ran, (std::vector<std::string>{"httpPost", "ResourceCache", "define"}));
    EXPECT_FALSE(h.app().modules().isLoaded("global"));
    // The key is recorded even though the module threw, and being last it shows that nothing was
    // asked for afterwards.
    EXPECT_EQ(h.app().modules().recordedKeys().back(), "scripts/filterWord");
    EXPECT_EQ(h.countLines("filterWord broke"), 1u);
    EXPECT_EQ(h.countLines(std::string(40, '-')), 2u);
    // Twenty frames are about 0.33 s, well beyond the delay after which the loading scene would
    // have come.
    h.frames(20);
    EXPECT_FALSE(h.director().runningScene()); // `initialize` never ran
}

TEST(Startup, LoadingSceneIsAdaptedToATallFrame)
{
    apptest::HarnessOptions o;
    o.frameSize = {640, 1136};
    AppHarness h(o);
    h.startUp();
    auto scene = h.director().runningScene();
    ASSERT_TRUE(scene);
    EXPECT_NEAR(scene->getScaleY(), 0.845, 0.001);
    // getChildByTag looks at direct children only, so both borders have to hang on the scene
    // itself.
    EXPECT_TRUE(scene->getChildByTag(app::kBorderTopTag));
    EXPECT_TRUE(scene->getChildByTag(app::kBorderBottomTag));
}

TEST(Startup, GlobalModuleTracesTheMemoryFigureAndKeepsLowMemoryOffOffHandhelds)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    AppHarness h(o);
    // Set to true first, so that false afterwards proves the module wrote the flag; a flag left at
    // its starting value would prove nothing.
    h.app().state<app::CoreGlobals>().bLowMem = true;
    h.app().modules().exec("global");
    EXPECT_FALSE(h.app().state<app::CoreGlobals>().bLowMem); // this host writes "platform" 2
    EXPECT_EQ(h.countLines("memAvailable  " + std::to_string(h.app().native().maxMemoryFigure())), 1u);
}

// The deferred loader with stand-in modules for every entry.
struct LoaderCounts {
    std::map<std::string, int> runs;
    std::vector<std::string> order;
    int progress = 0;
    int enter = 0;
    int share = 0;
    // Stays at -1 until the sharing entry is called, so it can't be mistaken for a real tick.
    int shareAtTick = -1;
};

// Fills in what is missing and points the three entries at the counters. The lambdas hold c by
// reference, and one holds h too, so no frame may run once either is gone.
void standInModules(AppHarness& h, LoaderCounts& c)
{
    for (auto name : app::kDeferredModules) {
        const std::string n(name);
        // A name that already has a module keeps it. This lets a test put in its own module first,
        // lets real modules stay, and adds a name that is listed twice only once.
        if (!h.app().modules().has(n)) {
            h.app().modules().add(n, [&c, n] {
                ++c.runs[n];
                c.order.push_back(n);
            });
        }
    }
    auto& entries = h.app().entries();
    entries.define<app::UpdateLoadingProgress>([&c](app::LoadingProgress p) {
        EXPECT_EQ(p, app::LoadingProgress::Step);
        ++c.progress;
    });
    entries.define<app::EnterGameScene>([&c] { ++c.enter; });
    entries.define<app::InitSocialShare>([&c, &h] {
        ++c.share;
        c.shareAtTick = h.app().state<app::ModuleLoader>().ticks;
    });
}

apptest::HarnessOptions bareModules()
{
    apptest::HarnessOptions o;
    o.registerModules = false; // every deferred entry is a stand-in
    return o;
}

TEST(ModuleLoader, RunsTwoEntriesPerTickReports17TimesAndEntersOnce)
{
    AppHarness h(bareModules());
    LoaderCounts c;
    standInModules(h, c);
    // 32 entries at two a tick make 16 ticks of modules. Tick 17 sets up sharing and is reported
    // as well, which gives 17 reports; tick 18 enters the game and reports nothing.
    EXPECT_EQ(app::getModuleStepCount(), 16);
    app::initGameModules(h.app());
    h.frames(1); // tick 1
    EXPECT_EQ(c.order, (std::vector<std::string>{"NetAbstract", "NetSingleUnit"}));
    EXPECT_EQ(c.progress, 1);
    h.frames(15);                   // ticks 2..16
    EXPECT_EQ(c.order.size(), 31u); // 32 entries, gui36 runs once
    EXPECT_EQ(c.runs["gui36"], 1);
    EXPECT_EQ(c.share, 0);
    EXPECT_EQ(c.progress, 16);
    h.frames(1); // tick 17: no module, the sharing service
    EXPECT_EQ(c.share, 1);
    EXPECT_EQ(c.shareAtTick, 17);
    EXPECT_EQ(c.progress, 17);
    EXPECT_EQ(c.enter, 0);
    h.frames(1); // tick 18
    EXPECT_EQ(c.enter, 1);
    // Ten frames more than needed: the counters and the tick number have to stand still once the
    // loader has ended.
    h.frames(10);
    EXPECT_EQ(c.progress, 17);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(h.app().state<app::ModuleLoader>().ticks, 18);
    EXPECT_TRUE(h.app().state<app::ModuleLoader>().ended);
    EXPECT_EQ(c.order.front(), "NetAbstract");
    EXPECT_EQ(c.order.back(), "gui_randomshop");
    // Asking again after the end starts nothing.
    app::initGameModules(h.app());
    // A restarted loader would report once a tick and bring the count to 20.
    h.frames(3);
    EXPECT_EQ(c.progress, 17);
}

TEST(ModuleLoader, AFailingEntryGoesToTheHookAndTheLoaderGoesOn)
{
    AppHarness h(bareModules());
    LoaderCounts c;
    // Has to come before standInModules, which leaves existing names alone; that way the throwing
    // module is the one the loader meets.
    h.app().modules().add("card", [] { throw app::ScriptError("card broke"); });
    standInModules(h, c);
    app::initGameModules(h.app());
    h.frames(25);
    EXPECT_EQ(h.countLines("card broke"), 1u);
    // One fewer than the 31 of a full run, as card throws without noting itself. The reports stay
    // at 17 because they go by tick, not by success.
    EXPECT_EQ(c.order.size(), 30u);
    EXPECT_EQ(c.progress, 17);
    EXPECT_EQ(c.enter, 1);
}

TEST(ModuleLoader, TheLoginModulesLoginToGameStartsIt)
{
    AppHarness h;
    h.startUp();
    LoaderCounts c;
    standInModules(h, c);
    ASSERT_TRUE(h.app().entries().find<app::LoginToGame>());
    app::callEntry<app::LoginToGame>(h.app());
    h.frames(25);
    // The loader starts at the head of its list: the legacy record classes, which are built, run
    // first; the first stand-in is the first entry not built yet.
    EXPECT_TRUE(h.app().modules().isLoaded("NetAbstract"));
    EXPECT_EQ(c.order.front(), "doSwitch");
    // The legacy packet layer's managers registered their packet handlers: card, item, combat.
    const auto& legacyPackets = h.app().state<legacy::LegacyPackets>();
    for (const auto packet : {app::W_C_CARD_INFO_EVENT, app::W_C_ITEM_UNIT_LIST, app::W_C_COMBAT_DELE_EVENT}) {
        EXPECT_TRUE(legacyPackets.recv.contains(packet)) << packet;
    }
    EXPECT_EQ(legacyPackets.recv.size(), 17u) << "the managers' twelve, the string code, the earlier stage map's "
                                                 "gift claim answer, the card module's two swallow answers and "
                                                 "the item module's records answer";
    EXPECT_TRUE(legacyPackets.recv.contains(legacy::packet::claimStagePrizeResp));
    EXPECT_TRUE(legacyPackets.recv.contains(legacy::packet::cardSwallowState));
    EXPECT_EQ(legacyPackets.handlers.size(), 17u);
    EXPECT_EQ(c.progress, 17);
    EXPECT_EQ(c.enter, 1);
}

// The stores' troubles at start-up are logged and told to the player once, on the login screen;
// a store file that could not be read is never written over.
TEST(Startup, StoreTroublesAreToldOnceOnTheLoginScreen)
{
    // prepare puts the data folder into its state before the app is built; notice is a piece of
    // the text that some label has to contain.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* notice; // null: nothing to tell
    };
    const Case cases[] = {
        {"all well", [](const std::filesystem::path&) {}, nullptr},
        {"corrupt settings",
         [](const std::filesystem::path& d) {
             std::filesystem::create_directories(d);
             // The JSON breaks off after a key, so it cannot be parsed. The unnamed stream closes
             // at the end of the statement, which puts the text on disk before the app reads it.
             std::ofstream(d / "settings.json") << "{\"accounts\":";
         },
         "已重置"},
        {"unreadable settings",
         [](const std::filesystem::path& d) { std::filesystem::create_directories(d / "settings.json"); }, "无法读取"},
        {"data folder is a file",
         [](const std::filesystem::path& d) {
             std::filesystem::create_directories(d.parent_path());
             std::ofstream(d) << "x";
         },
         "数据目录不可用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the harness and so destroyed after it: the folder outlives the app that
        // uses it.
        testsupport::TempDir root;
        const auto dataDir = root.path() / "data";
        c.prepare(dataDir);
        apptest::HarnessOptions o;
        o.dataDir = dataDir;
        AppHarness h(o);
        // Trouble with a store must not count as a failed module; start-up has to reach the login
        // screen to tell the player.
        ASSERT_FALSE(h.startUp().failedModule);
        h.frames(2);
        bool shown = false;
        host::forEachDescendant(*h.director().runningScene(), [&](host::Node& n) {
            // The null check on notice comes before find, which must not be given a null pointer.
            // In the case without a notice, shown therefore stays false, as expected below.
            if (auto* label = dynamic_cast<host::LabelTTF*>(&n); label != nullptr && c.notice != nullptr) {
                shown = shown || label->getString().find(c.notice) != std::string::npos;
            }
        });
        EXPECT_EQ(shown, c.notice != nullptr);
        EXPECT_EQ(h.app().takeStoreNotice(), std::nullopt) << "told once";
        h.app().settings().setString("probe", "1");
        // flush returns an error if there is one, so an empty result means success. Only the
        // unreadable settings make it fail; corrupt ones were reset and can be written again, and
        // with a file in place of the folder it succeeds without touching that file.
        const bool flushed = !h.app().settings().flush().has_value();
        EXPECT_EQ(flushed, std::string(c.name) != "unreadable settings");
        if (std::string(c.name) == "data folder is a file") {
            EXPECT_TRUE(std::filesystem::is_regular_file(dataDir)) << "nothing is written there";
        }
        if (std::string(c.name) == "unreadable settings") {
            // The folder standing where the file belongs is still there, so the failed flush did
            // not replace it.
            EXPECT_TRUE(std::filesystem::is_directory(dataDir / "settings.json"));
        }
    }
}

} // namespace
