// The `--script` file reader and the steps that wait, tap a member and take a screenshot.

#include "app/script_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/app_fixture.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"

namespace {

TEST(ScriptFile, StepsCommentsAndBlankLines)
{
    auto steps = gamescript::parseScript("# start\naccount tester 1\n\ntap  TTmenu_002 # the start\nwait 2.5\n"
                                         "tap-text 一区 晨曦 \nshow\nbattle 200102 600");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ(steps.value()[0].kind, gamescript::Step::Kind::Account);
    EXPECT_EQ(steps.value()[0].second, "1");
    EXPECT_EQ(steps.value()[1].first, "TTmenu_002");
    EXPECT_DOUBLE_EQ(steps.value()[2].seconds, 2.5);
    EXPECT_EQ(steps.value()[3].first, "一区 晨曦");
    EXPECT_EQ(steps.value()[4].line, 7);
    EXPECT_EQ(steps.value()[5].kind, gamescript::Step::Kind::Battle);
    EXPECT_EQ(steps.value()[5].first, "200102");
    EXPECT_DOUBLE_EQ(steps.value()[5].seconds, 600);
}

TEST(ScriptFile, BadLinesAreNamed)
{
    for (const char* bad : {"wait",
                            "wait -1",
                            "wait 1e9",
                            "wait nan",
                            "tap",
                            "account x",
                            "jump 3",
                            "show me",
                            "battle 200102",
                            "battle x 5",
                            "battle 0 5",
                            "battle 200102 0",
                            "battle 200102 3601",
                            "wait-scene",
                            "wait-scene homeScene 0",
                            "wait-scene homeScene x",
                            "wait-member a b c",
                            "tap-member",
                            "screenshot",
                            "screenshot a b",
                            "auto-shots",
                            "auto-shots maybe"}) {
        auto steps = gamescript::parseScript(std::string("show\n") + bad);
        ASSERT_FALSE(steps) << bad;
        EXPECT_NE(steps.error().find("script line 2"), std::string::npos) << steps.error();
    }
}

TEST(ScriptFile, WaitsTapsOfMembersScreenshotsAndAutomaticShots)
{
    auto steps = gamescript::parseScript("wait-scene homeScene\nwait-scene overScene|rewardScene 600\n"
                                         "wait-member continueButton 2.5\ntap-member pickButton\n"
                                         "screenshot shots/home.png\nauto-shots on");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 6u);
    const auto& s = steps.value();
    EXPECT_EQ(s[0].kind, gamescript::Step::Kind::WaitScene);
    EXPECT_DOUBLE_EQ(s[0].seconds, gamescript::kDefaultWaitSeconds);
    EXPECT_EQ(s[1].first, "overScene|rewardScene");
    EXPECT_DOUBLE_EQ(s[1].seconds, 600);
    EXPECT_EQ(s[2].kind, gamescript::Step::Kind::WaitMember);
    EXPECT_DOUBLE_EQ(s[2].seconds, 2.5);
    EXPECT_EQ(s[3].kind, gamescript::Step::Kind::TapMember);
    EXPECT_EQ(s[4].kind, gamescript::Step::Kind::Screenshot);
    EXPECT_EQ(s[4].first, "shots/home.png");
    EXPECT_EQ(s[5].kind, gamescript::Step::Kind::AutoShots);
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = host::Scene::create();
        scene->setName("homeScene");
        auto menu = host::Menu::create();
        button = host::MenuItem::create([this](host::MenuItem&) { ++taps; });
        button->setContentSize({40, 20});
        button->setPosition(100, 100);
        menu->addChild(button);
        scene->addChild(menu);
        menu->setMember("pickButton", button); // as a layout stores it on its root
        harness.director().runWithScene(scene);
        harness.frames(1);
    }
    std::string run(const std::string& text, bool expectOk, const gamescript::ScreenshotWriter& writer = {})
    {
        auto steps = gamescript::parseScript(text);
        EXPECT_TRUE(steps) << steps.error();
        std::ostringstream out;
        EXPECT_EQ(gamescript::runScript(harness.app(), harness.backend(), steps.value(), out, writer), expectOk)
            << out.str();
        return out.str();
    }

    apptest::AppHarness harness;
    host::ScenePtr scene;
    std::shared_ptr<host::MenuItem> button;
    int taps = 0;
};

TEST_F(ScriptRun, AWaitThatTimesOutStopsTheScriptNamingWhatItWaitedFor)
{
    const std::string out = run("wait-scene homeScene|mapScene 1\nwait-member pickButton 1\n"
                                "wait-scene mapScene 0.5\ntap-member pickButton",
                                false);
    EXPECT_NE(out.find("> wait-scene homeScene|mapScene\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> wait-member pickButton\n"), std::string::npos) << out;
    EXPECT_NE(
        out.find("> wait-scene mapScene: FAILED, not on the screen after 0.5 s (line 3; the screen is homeScene)"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("> tap-member"), std::string::npos) << "the steps after a failed wait do not run";
    EXPECT_EQ(taps, 0);
}

TEST_F(ScriptRun, AMemberIsTappedAndAHiddenOneIsNot)
{
    EXPECT_NE(run("tap-member pickButton", true).find("> tap-member pickButton\n"), std::string::npos);
    EXPECT_EQ(taps, 1);
    button->setVisible(false);
    EXPECT_NE(run("tap-member pickButton", false).find("not on the screen"), std::string::npos);
    EXPECT_NE(run("wait-member pickButton 0.2", false).find("FAILED"), std::string::npos);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScriptRun, AScreenshotGoesToTheWriterAndItsFailureCounts)
{
    std::vector<std::string> written;
    const auto writer = [&written](const std::filesystem::path& png) -> std::optional<std::string> {
        written.push_back(png.string());
        return std::nullopt;
    };
    EXPECT_NE(run("screenshot shots/a.png\nshow", true, writer).find("> screenshot shots/a.png (homeScene)"),
              std::string::npos);
    EXPECT_EQ(written, (std::vector<std::string>{"shots/a.png"}));
    const auto refused = [](const std::filesystem::path&) -> std::optional<std::string> { return "disk full"; };
    EXPECT_NE(run("screenshot b.png", false, refused).find("not written: disk full"), std::string::npos);
}

} // namespace
