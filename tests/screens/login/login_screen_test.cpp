// The login screen's opening sequence with the area notice, checkLogin and the channel login
// that the role login replays.

#include "screens/login/login_screen.h"

#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "data/settings_keys.h"
#include "devserver/envelope.h"
#include "host/engine/label.h"
#include "login_test_support.h"
#include "screens/login/game_start.h"
#include "screens/login/intro.h"

namespace {

using LoginScreen = logintest::LoginLoopbackTest;

TEST_F(LoginScreen, OpeningSequenceShowsTheNoticeThenLogsIn)
{
    server.onPlatform("area", "openTip", [](const devserver::PlatformRequest&, devserver::ServerContext&) {
        nlohmann::json env = devserver::okEnvelope("今晚十点停服维护");
        env["errorCode"] = 1;
        return env;
    });
    start(1, "tester", "1");
    // A later visit replaces the named login scene: the opening sequence runs.
    app->director().runningScene()->setName("loadScene2");
    app::switchScene(*app, "loadScene");
    ASSERT_TRUE(waitFor([this] { return driver->showsText("今晚十点停服维护"); })) << dump();
    EXPECT_FALSE(app->native().channel().PIsLogin()) << "the login waits for the notice";
    ASSERT_TRUE(driver->tapHandler(std::string(app::kNoticeClose)));
    ASSERT_TRUE(waitFor([this] { return app->native().channel().PIsLogin(); })) << dump();
    EXPECT_FALSE(driver->showsText("今晚十点停服维护"));
    EXPECT_EQ(requests("loginPlatform"), 1);
    EXPECT_FALSE(app->state<app::LoginGlobals>().openingPending);
}

TEST_F(LoginScreen, AfterALogoutTheOpeningSkipsTheAutomaticLoginOnce)
{
    start(1, "tester", "1");
    app->state<app::Session>().switchAccount = true;
    app->director().runningScene()->setName("homeScene");
    app::switchScene(*app, "loadScene");
    ASSERT_TRUE(waitFor([this] { return !app->state<app::LoginGlobals>().openingPending; })) << dump();
    backend->frames(30);
    EXPECT_EQ(requests("loginPlatform"), 0);
    EXPECT_FALSE(app->state<app::Session>().switchAccount);
}

TEST_F(LoginScreen, CheckLoginWithoutASavedAccountOpensTheAccountScreen)
{
    start(1);
    EXPECT_FALSE(app::checkLogin(*app, true));
    ASSERT_TRUE(waitFor([this] {
        auto running = app->director().runningScene();
        return running && running == app->state<app::SceneTable>().scene("loginScene");
    })) << dump();
    EXPECT_EQ(requests("loginPlatform"), 0);
}

TEST_F(LoginScreen, ChannelTypeTwoShowsItsVersion)
{
    start(2);
    EXPECT_TRUE(driver->showsText("版本号 v1.00"));
}

TEST_F(LoginScreen, ReplayedChannelLoginGoesOnToTheRoleLogin)
{
    // Mended: the replay used to leave the loading layer up with nothing going on.
    start(2);
    pressStart();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("selectedScene"); }, 6000)) << dump();
    // The saved platform account is gone (a switch of account): the start replays the channel
    // login and the role login follows its reply.
    app->secrets().remove(data::kAccountName.key);
    app->secrets().remove(data::kPassword.key);
    lines.clear();
    app::enterGameScene(*app);
    ASSERT_TRUE(waitFor([this] { return requests("loginPlatform") == 2; })) << dump();
}

TEST_F(LoginScreen, IntroContinueRunsOverOnceAndStartsTheBattleOnce)
{
    start(1);
    app::PlaycombatEffect(*app);
    ASSERT_TRUE(waitFor([this] { return driver->findByHandler(std::string(app::kIntroContinue)) != nullptr; }))
        << dump();
    backend->advance(0.5); // "open" is still running
    ASSERT_TRUE(driver->tapHandler(std::string(app::kIntroContinue)));
    ASSERT_TRUE(waitFor([this] { return app->state<app::IntroState>().finished; })) << dump();
    backend->advance(6);
    int battles = 0;
    for (const auto& l : lines) {
        battles += l.find("the first tutorial battle") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(battles, 1);
    // The combat screen is built now: the switch leaves it running, marked as the first battle's.
    EXPECT_EQ(app->director().runningScene(), app->state<app::SceneTable>().scene("combatScene"));
    EXPECT_TRUE(app->director().runningScene());
}

} // namespace

namespace {

using DeadParts = logintest::LoginLoopbackTest;

TEST_F(DeadParts, StorySequenceEndsOnTheFirstCardChoiceAndSkipGoesThereAtOnce)
{
    start();
    app::PlayStoryEffect(*app);
    backend->frames(2);
    ASSERT_TRUE(driver->findByHandler(std::string(app::kStorySkip)));
    auto onFirstCard = [this] {
        auto running = app->director().runningScene();
        return running && running == app->state<app::SceneTable>().scene("selectedScene");
    };
    backend->advance(3 * 4 + 2); // four layouts of 3 s each
    EXPECT_TRUE(onFirstCard()) << dump();
    const auto switches = app->state<app::SceneSwitchState>().switches;
    app::PlayStoryEffect(*app);
    backend->frames(2);
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStorySkip)));
    ASSERT_TRUE(waitFor([this, switches] { return app->state<app::SceneSwitchState>().switches > switches; }, 200))
        << dump();
    EXPECT_TRUE(onFirstCard());
}

TEST_F(DeadParts, BootPreloaderSwitchesToTheLoginScreenOnItsNinthFrame)
{
    start();
    app->modules().exec("win01a");
    const auto before = app->state<app::SceneTable>().scene("loadScene");
    backend->frames(12);
    EXPECT_NE(app->state<app::SceneTable>().scene("loadScene"), before) << dump();
}

} // namespace
