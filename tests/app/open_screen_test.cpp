// Opening a screen: the arguments its key types reach its init once, the entry's module runs
// before the layout builds, and a screen not built yet is recorded while the running one stays.

#include "app/open_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app_fixture.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"

namespace {

struct Jump {
    long long mission = 0;
    bool elite = false;
};
// Typed keys over two of the list's screens, their inits stood in by the test.
constexpr app::ScreenKey<Jump> kJumpHome{"homeScene"};
constexpr app::ScreenKey<std::string> kNamedSettings{"settingScene"};

// The level-up screen's home button, bound by the handler name its module registers.
nlohmann::json levelUpLayout()
{
    return apptest::plainLayout(nlohmann::json::array(
        {{{"type", "Menu"},
          {"children",
           {{{"type", "MenuItemImage"}, {"member", "home"}, {"handler", "TTmenuhomepageSelector11_188"}}}}}}));
}

struct OpenScreen : ::testing::Test {
    static apptest::HarnessOptions options()
    {
        apptest::HarnessOptions o;
        o.debug = 1;
        for (const char* layout : {"Gui01", "Gui35", "Gui30"}) {
            o.extraLayouts[layout] = apptest::plainLayout();
        }
        o.extraLayouts["GUI07.6"] = levelUpLayout();
        return o;
    }
    OpenScreen() : h(options())
    {
        h.startUp();
        auto& registry = app().state<app::ScreenRegistry>();
        registry.setInit("homeScene", [this](app::App& a, host::Scene&) {
            opened.push_back("homeScene");
            jumps.push_back(app::takeScreenArguments(a, kJumpHome));
            names.push_back(app::takeScreenArguments(a, kNamedSettings)); // another key's: never
        });
        registry.setInit("settingScene", [this](app::App& a, host::Scene&) {
            opened.push_back("settingScene");
            names.push_back(app::takeScreenArguments(a, kNamedSettings));
        });
    }
    app::App& app() { return h.app(); }
    void settle() { h.frames(3); }
    std::string running() { return h.director().runningScene()->getName(); }
    app::SceneSwitchState& switchState() { return app().state<app::SceneSwitchState>(); }

    apptest::AppHarness h;
    std::vector<std::string> opened;
    std::vector<std::optional<Jump>> jumps;
    std::vector<std::optional<std::string>> names;
};

TEST_F(OpenScreen, ArgumentsReachTheInitOfTheirKeyOnce)
{
    app::openScreen(app(), kJumpHome, {.mission = 200105, .elite = true});
    settle();
    ASSERT_EQ(opened, std::vector<std::string>{"homeScene"});
    ASSERT_TRUE(jumps.at(0));
    EXPECT_EQ(jumps[0]->mission, 200105);
    EXPECT_TRUE(jumps[0]->elite);
    EXPECT_FALSE(names.at(0));
    EXPECT_FALSE(app::takeScreenArguments(app(), kJumpHome)); // taken

    app::openScreen(app(), kNamedSettings, std::string("sound"), {.delay = 0.2});
    h.advance(0.5);
    settle();
    EXPECT_EQ(running(), "settingScene");
    EXPECT_EQ(names.back(), "sound");
}

TEST_F(OpenScreen, APlainOpeningHandsNothingAndDropsWhatWasLeft)
{
    // Handed to a screen that never took it: the next opening of that screen must not see it.
    switchState().handOver = {.key = "homeScene", .arguments = Jump{.mission = 1}};
    app::openScreen(app(), "homeScene");
    settle();
    ASSERT_EQ(opened, std::vector<std::string>{"homeScene"});
    EXPECT_FALSE(jumps.at(0));
}

TEST_F(OpenScreen, AScreenNotBuiltYetIsRecordedOnceAndItsModuleDoesNotRun)
{
    app::openScreen(app(), "homeScene");
    settle();
    auto& registry = app().state<app::ScreenRegistry>();
    registry.setInit("settingScene", {}); // as if its screen were not built
    h.clearLines();
    const auto switches = switchState().switches;
    app::openScreen(app(), kNamedSettings, std::string("sound"));
    app::openScreen(app(), "heipScene");
    settle();
    EXPECT_EQ(running(), "homeScene");
    EXPECT_EQ(switchState().switches, switches);
    EXPECT_EQ(switchState().unbuiltAsked, (std::vector<std::string>{"settingScene", "heipScene"}));
    EXPECT_TRUE(switchState().handOver.key.empty()); // nothing waits for a screen that never opens
    EXPECT_FALSE(app().modules().isLoaded("gui35"));
    EXPECT_EQ(h.debugLines().size(), 2u); // one trace each, from the switch
    EXPECT_TRUE(h.director().touchDispatcher().isEnabled());
}

TEST_F(OpenScreen, TheModuleRunsBeforeTheLayoutBuildsSoItsButtonsBind)
{
    ASSERT_FALSE(app().modules().isLoaded("gui0703"));
    app().state<app::ScreenRegistry>().setInit("levelupScene", [](app::App&, host::Scene&) {});
    app::openScreen(app(), "levelupScene");
    settle();
    ASSERT_EQ(running(), "levelupScene");
    auto root = app::rootLayerOf(*h.director().runningScene());
    ASSERT_TRUE(root);
    auto* home = dynamic_cast<host::MenuItem*>(root->getMember("home").get());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->hasCallback());
}

} // namespace
