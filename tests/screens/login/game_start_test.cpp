// The start button against the dev server: loading bar, role login or registration with its
// 10 s repeat, the player information and the road by the tutorial step.

#include "screens/login/game_start.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "data/settings_keys.h"
#include "devserver/envelope.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "login_test_support.h"
#include "support/fault_proxy.h"
#include "support/temp_dir.h"
#include "screens/login/intro.h"
#include "source_dir.h"

namespace {

// Reads the loading bar's text through the visit's weak reference to the layer, so the layer is
// held only for the length of the call. A missing part gives a bracketed text instead of a
// failure: "(no loading layer)" when the visit or its layer is gone, "(no label)" when the layer
// lacks the label. That lets waitFor poll it before the bar exists.
std::string percentText(app::App& app)
{
    auto* visit = app::loginVisit(app);
    auto layer = visit != nullptr ? visit->loading.lock() : nullptr;
    if (!layer) {
        return "(no loading layer)";
    }
    auto label = app::layoutMember<host::LabelTTF>(app, *layer, app::kPercentLabel);
    return label ? label->getString() : "(no label)";
}

// The file is parsed afresh on every call, so a test may change its copy freely. A missing or
// malformed file makes parse throw instead of giving an empty reply.
nlohmann::json playerInfoFixture()
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
    return nlohmann::json::parse(in);
}

// The request ids of the attempts of a code, from the debug lines.
std::vector<std::string> postedIds(const std::vector<std::string>& lines, int code)
{
    // The space after the code keeps a longer code with the same first digits from matching, and
    // rfind from position 0 tests only the start of the line. The id is the rest of the line after
    // the last " id ", whose four characters are the 4 added below, so every line with this head
    // must carry one.
    const std::string head = "httpPost " + std::to_string(code) + " ";
    std::vector<std::string> ids;
    for (const auto& l : lines) {
        if (l.rfind(head, 0) == 0) {
            ids.push_back(l.substr(l.rfind(" id ") + 4));
        }
    }
    return ids;
}

using GameStart = logintest::LoginLoopbackTest;

TEST(LoadingBar, EightyStepsOverTheDataFilesAndTheLoader)
{
    // The percentages expected further down (2, 77 and 98) are worked out from this total, so a
    // change of it changes them too.
    EXPECT_EQ(app::kLoadingSteps, 80);
}

TEST_F(GameStart, LoadingBarTexts)
{
    start();
    app::showLoadingLayer(*app, true);
    const std::string prefix = "数据加载中(不消耗流量)...";
    struct Step {
        app::LoadingProgress call;
        int times;
        const char* percent;
    };
    // The rows add up on one bar: 1 + 60 = 61 of 80 is 76.25, shown as 77, and 17 more make 78, or
    // 97.5, shown as 98. The text is compared after the last call of a row, not after each one.
    const Step steps[] = {{app::LoadingProgress::First, 1, "0%"},
                          {app::LoadingProgress::Step, 1, "2%"}, // 1 of 80, rounded up
                          {app::LoadingProgress::Step, 60, "77%"},
                          {app::LoadingProgress::Step, 17, "98%"}, // the role login starts here
                          {app::LoadingProgress::Complete, 1, "100%"}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.times; ++i) {
            app::updateLoadingProgress(*app, s.call);
        }
        EXPECT_EQ(percentText(*app), prefix + s.percent);
    }
    app::showLoadingLayer(*app, false);
    app::updateLoadingProgress(*app, app::LoadingProgress::Step); // no layer: nothing
    EXPECT_EQ(percentText(*app), "(no loading layer)");
}

// A data table that cannot be read stops the loading where it is, and the player is told which
// file it was in every build, not only in debug runs.
TEST_F(GameStart, AnUnreadableDataTableIsNamedToThePlayer)
{
    struct Case {
        const char* name;
        // Makes the broken table at the path it is given. Nothing exists there yet, so a case can
        // create a file or a folder.
        std::function<void(const std::filesystem::path&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc); }, "no header row"},
        {"short row",
         [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "ID\tname\n1\ta\tb\n"; },
         "data/config_card.dat:2"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "config_card.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tables;
        std::filesystem::create_directories(tables.path() / "data");
        // All the real tables but config_card.dat are linked in, so that one is the only table to
        // fail. Its name must stay free: opening a link for writing would empty the real file in
        // the source tree.
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BALL_SOURCE_DIR) + "/res/data")) {
            if (entry.path().filename() != "config_card.dat") {
                std::filesystem::create_symlink(entry.path(), tables.path() / "data" / entry.path().filename());
            }
        }
        c.spoil(tables.path() / "data" / "config_card.dat");
        tablesRoot = tables.path();
        start(1, "tester", "1");
        app->debug().setDebug(0); // a release run: the error hook shows no tip
        app->settings().setString(data::kServerId1.key, "1");
        pressStart();
        ASSERT_TRUE(waitFor([this] { return percentText(*app).starts_with("数据文件无法读取"); })) << dump();
        EXPECT_EQ(percentText(*app), "数据文件无法读取：data/config_card.dat");
        std::string shown;
        // The percent label ends with the file name, while the text that also gives the reason
        // goes on with a line break after it. Searching for the name with the break tells the two
        // apart.
        host::forEachDescendant(*app->director().runningScene(), [&shown](host::Node& n) {
            if (auto* label = dynamic_cast<host::LabelTTF*>(&n)) {
                if (label->getString().find("config_card.dat\n") != std::string::npos) {
                    shown = label->getString();
                }
            }
        });
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        backend->advance(2.0);
        EXPECT_FALSE(app->state<app::ModuleLoader>().tick) << "the module loader never starts";
        EXPECT_EQ(requests("loginPlayer"), 0);
        // The next pass calls start() again on the same fixture, so this App is taken down first,
        // in TearDown's order: the driver uses the backend, and the backend uses the App's
        // director. Clearing the lines keeps a later dump to its own case.
        driver.reset();
        backend.reset();
        app.reset();
        lines.clear();
    }
}

TEST_F(GameStart, NewAccountRegistersAndGoesToTheFirstCardChoice)
{
    start(1, "newcomer", "pw1");
    pressStart();
    // The choice's module runs as the switch to it starts, while the loading bar shows.
    ASSERT_TRUE(waitFor([this] { return app->modules().isLoaded("login08"); })) << dump();
    EXPECT_EQ(requests("registerPlayer"), 1);
    EXPECT_EQ(requests("loginPlayer"), 0);
    EXPECT_EQ(requests("getInfo"), 0) << "the first-card screen asks for it after the choice";
    EXPECT_FALSE(app->state<app::Session>().playerKey.empty());
    EXPECT_EQ(percentText(*app), "数据加载中(不消耗流量)...100%");
}

// The repeat is the same request each time: one request id, so that a server applies it once.
TEST_F(GameStart, RoleLoginRepeatsEveryTenSecondsUntilAnsweredUnderOneId)
{
    start(1, "tester", "1");
    app->settings().setString(data::kServerId1.key, "1");
    // This first tap logs in to the platform and must still reach the real server, so the proxy is
    // put in between only after serverInfo is filled.
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
    ASSERT_TRUE(waitFor([this] {
        return app->native().channel().PIsLogin() && !app->state<app::Win01bData>().serverInfo.empty();
    })) << dump();
    // The role login's attempts are refused on the way until the fault goes.
    auto proxy = testsupport::FaultProxy::forwardingTo(ports.platform);
    ASSERT_NE(proxy->port(), 0);
    proxy->setFault(testsupport::Fault::refuse());
    // Platform requests go to the proxy from here on, and refused ones never reach the dev server.
    // The attempts are therefore counted from the App's debug lines, and the server's own count at
    // the end covers only what got through.
    app->state<app::Session>().PlatformSeverIp = "127.0.0.1:" + std::to_string(proxy->port());
    // Lets the start button's own lock run out, or the second tap would not count.
    backend->advance(0.6);
    ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
    auto attempts = [this] { return postedIds(lines, 1001); };
    // With nothing pending the first attempt has already failed, so the quiet that follows is the
    // wait before the repeat and not a request still open.
    ASSERT_TRUE(waitFor([&] { return attempts().size() == 1 && app->http().pending() == 0; })) << dump();
    backend->frames(20);
    EXPECT_EQ(percentText(*app), "数据加载中(不消耗流量)...98%") << "78 of 80 steps while the role login waits";
    // 9.5 s stays under the 10 s repeat and leaves half a second for the frames already run. The
    // further second below makes 10.5 s and crosses it.
    backend->advance(9.5);
    EXPECT_EQ(attempts().size(), 1u);
    backend->advance(1);
    ASSERT_TRUE(waitFor([&] { return attempts().size() == 2; }, 200)) << dump();
    EXPECT_TRUE(driver->showsText("正在尝试连接"));
    proxy->setFault(testsupport::Fault::none());
    backend->advance(10);
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
    const auto sent = attempts();
    // 25 s has room for two more repeats, so an unchanged count shows that the timer is gone.
    backend->advance(25);
    EXPECT_EQ(attempts().size(), sent.size()) << "the repeat stops once answered";
    // Two refused attempts and at least one that got through. It is a lower bound because the
    // timing decides whether another one is posted before the answer is handled.
    ASSERT_GE(sent.size(), 3u);
    for (const auto& id : sent) {
        EXPECT_EQ(id, sent.front());
    }
    EXPECT_EQ(sent.front().size(), 32u);
    EXPECT_EQ(requests("loginPlayer"), 1) << "only the last attempt reached the server";
}

// One route: the fields from guideStep to nickIsUserId are written into the player information
// reply, and screen is where the client must end up.
struct GuideCase {
    const char* name;
    long long guideStep;
    int lineupCards;
    // When true, the nickname in the reply is overwritten with the platform user id, which must
    // lead to the nickname screen.
    bool nickIsUserId;
    const char* screen; // the scene the route ends on; null: the intro before the first battle
};

class GuideRoute : public logintest::LoginLoopbackTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideRoute, PlayerInformationLeadsByTheTutorialStep)
{
    const auto& c = GetParam();
    auto reply = playerInfoFixture();
    auto& result = reply["result"];
    result["playerInfo"]["guideStep"] = c.guideStep;
    if (c.nickIsUserId) {
        result["playerInfo"]["nickName"] = result["playerInfo"]["platformUserId"];
    }
    auto& lineup = result["playerHoldFateCardInfo"]["a"];
    // Taken as a copy, because the next line replaces the array that lineup refers to and a
    // reference into it would dangle. The fixture's line-up needs at least one card for this.
    const auto card = lineup.front();
    lineup = nlohmann::json::array();
    for (int i = 0; i < c.lineupCards; ++i) {
        auto copy = card;
        // The copies differ by id, from 1 up, and keep the same cardCode, which the intro cases
        // compare with loginCardCode below. A count of 0 leaves the line-up empty.
        copy["id"] = i + 1;
        lineup.push_back(copy);
    }
    server.onGame("Player", "getInfo",
                  [reply](const devserver::GameRequest&, devserver::ServerContext&) { return reply; });
    start(1, "tester", "1");
    app->settings().setString(data::kServerId1.key, "1");
    pressStart();
    // The intro shows its first layer on the login scene.
    ASSERT_TRUE(waitFor(
        [this, &c] {
            return c.screen ? sceneRunning(c.screen) : app->state<app::IntroState>().layer.lock() != nullptr;
        },
        6000))
        << dump();
    EXPECT_TRUE(app->state<app::Win01bData>().isLogin.value_or(false));
    if (c.screen == nullptr) {
        EXPECT_EQ(app->state<app::LoginGlobals>().loginCardCode, card["cardCode"].get<long long>());
    }
}

// Step 1 is the one listed with several line-ups: one card leads to the intro, none to the first
// card choice, two to the home screen. The case names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, GuideRoute,
                         ::testing::Values(GuideCase{"NewRole", 0, 1, false, "selectedScene"},
                                           GuideCase{"FirstBattleDue", 1, 1, false, nullptr},
                                           // Mended: no card would strand the player on the login screen.
                                           GuideCase{"FirstBattleNoCard", 1, 0, false, "selectedScene"},
                                           GuideCase{"FirstBattleTwoCards", 1, 2, false, "homeScene"},
                                           GuideCase{"NoNickname", 3, 1, true, "nicknameScene"},
                                           GuideCase{"Home", 15, 1, false, "homeScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStart, RejectedPlayerInformationStartsTheRoleLoginAgain)
{
    std::atomic<int> calls{0};
    server.onGame("Player", "getInfo", [&calls](const devserver::GameRequest&, devserver::ServerContext&) {
        // The increment comes before the comparison, so the first request counts as 1 and is
        // refused, and each later one gets the fixture.
        return ++calls == 1 ? devserver::errorEnvelope(22, "服务器正在维护") : playerInfoFixture();
    });
    start(1, "tester", "1");
    app->settings().setString(data::kServerId1.key, "1");
    pressStart();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
    // Nothing is tapped after the start, so the second login comes from the client itself: a
    // refusal sends it back to the role login, not just to another getInfo.
    EXPECT_EQ(requests("loginPlayer"), 2);
}

TEST_F(GameStart, LostPlayerInformationBringsTheReconnectPanel)
{
    // Mended: the silent request used to leave the bar at 100 % for good.
    server.onGame("Player", "getInfo", [](const devserver::GameRequest&, devserver::ServerContext&) {
        // This sleep is real time, while the App's wait is run by advance below. The frames of
        // that wait must be through before the three seconds are over, or the reply would arrive
        // first and no panel would show. A longer kPlayerInfoWaitSeconds may need a longer sleep.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return playerInfoFixture();
    });
    start(1, "tester", "1");
    app->settings().setString(data::kServerId1.key, "1");
    pressStart();
    ASSERT_TRUE(waitFor([this] { return traced("httpPost 1002"); })) << dump();
    backend->advance(app::kPlayerInfoWaitSeconds + 0.5);
    auto running = app->director().runningScene();
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->getChildByTag(app::kReconnectPanelTag)) << dump();
    EXPECT_FALSE(app::loginVisit(*app)->loading.lock()) << "the loading layer gave way";
    // Its retry reaches the request it was shown for, under the first attempt's id.
    auto posts = [this] { return postedIds(lines, 1002); };
    auto layout = running->getChildByTag(app::kReconnectPanelTag)->getChildByTag(app::kReconnectLayoutTag);
    // The button is reached by its place in the panel: the layout's first child, then tag 1, then
    // the button's tag. A change in how the panel is built has to be followed here.
    auto menu = layout->getChildren().front()->getChildByTag(1);
    auto again = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(app::kPostAgainButtonTag));
    ASSERT_TRUE(again);
    again->activate();
    // No frame runs between activate and this count, so the retry must post at once and not on a
    // later update.
    ASSERT_EQ(posts().size(), 2u) << dump();
    EXPECT_EQ(posts()[1], posts()[0]);
}

// A reply that cannot be read ends the wait like a refusal: the request error's text, the loading
// layer gone, no repeat, and the start button logs in afresh.
class UnreadableLoginReply : public logintest::LoginLoopbackTest {
protected:
    // The course both tests share. Before calling it a test installs a handler that counts in
    // calls and spoils only the first reply. The final count of 2 logins holds for both: even when
    // the role login was good and only the player information was unreadable, the new tap begins
    // with the role login.
    void check()
    {
        start(1, "tester", "1");
        app->settings().setString(data::kServerId1.key, "1");
        pressStart();
        ASSERT_TRUE(waitFor([&] { return calls == 1 && driver->showsText("请求错误，请再试一次"); })) << dump();
        EXPECT_FALSE(app::loginVisit(*app)->loading.lock());
        EXPECT_FALSE(app->state<app::LoginGlobals>().relogin);
        // One second past the wait that brings the reconnect panel, so a wait left running would
        // show in the checks that follow.
        backend->advance(app::kPlayerInfoWaitSeconds + 1);
        EXPECT_EQ(requests("loginPlayer"), 1) << "no repeat of a login that was answered";
        EXPECT_FALSE(app->director().runningScene()->getChildByTag(app::kReconnectPanelTag));
        ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
        ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
        EXPECT_EQ(requests("loginPlayer"), 2);
    }

    // Atomic because the server's handler raises it while check() polls it. The handler reaches it
    // through this, which holds because TearDown stops the server before the fixture is destroyed.
    std::atomic<int> calls{0};
};

TEST_F(UnreadableLoginReply, OfTheRoleLogin)
{
    server.onPlatform("index", "loginPlayer", [this](const devserver::PlatformRequest&, devserver::ServerContext& ctx) {
        if (++calls == 1) {
            // The envelope is a good one and only the result has the wrong type: an object where
            // the key's text belongs.
            return devserver::okEnvelope({{"key", "not a text"}});
        }
        // The handler stands in for the server's own loginPlayer, so from the second call on it
        // has to log the role in itself, with the account check() uses. Without a session it
        // answers with an empty key.
        auto session = ctx.state.loginRole("tester", "1", 1);
        return devserver::okEnvelope(session ? nlohmann::json(session->key) : nlohmann::json(""));
    });
    check();
}

TEST_F(UnreadableLoginReply, OfThePlayerInformation)
{
    server.onGame("Player", "getInfo", [this](const devserver::GameRequest&, devserver::ServerContext&) {
        // An empty array takes the place of the object that holds playerInfo, again inside a good
        // envelope.
        return ++calls == 1 ? devserver::okEnvelope(nlohmann::json::array()) : playerInfoFixture();
    });
    check();
}

} // namespace
