// The request path: one pending record per code, the touch-swallowing mask, the reconnect panel
// after 10 s of silence on the virtual clock, its two buttons, and every record's own expiry.

#include "request_test_support.h"

#include "app/back_to_loading_scene.h"
#include "app/session.h"
#include "screens/login/login_screen.h"
#include "host/engine/layer.h"
#include "host/native/channel_bridge.h"

namespace apptest {
namespace {

using nlohmann::json;

class RequestPath : public RequestTest {};

TEST_F(RequestPath, DuplicateCodeIsDroppedUntilItsReply)
{
    send(28003);
    send(28003);
    EXPECT_EQ(postsOf(28003), 1u);
    answer(28003, ok());
    send(28003);
    EXPECT_EQ(postsOf(28003), 2u);
}

TEST_F(RequestPath, RequestsAreFormPostsThatKeepTheKeyOutOfTheUrl)
{
    send(28003);
    const auto post = h.http().lastPost().value();
    EXPECT_TRUE(post.isPost);
    EXPECT_EQ(post.url, "game.test:1/ZUDudIzozev/api?");
    EXPECT_EQ(post.body, "c=Task&m=getDailyInfo&params={}&k=KEY");
    EXPECT_EQ(post.url.find("KEY"), std::string::npos);
}

TEST_F(RequestPath, SilentRequestsAreNeverRecorded)
{
    send(4090, /*silent=*/true);
    send(4090, /*silent=*/true);
    EXPECT_EQ(postsOf(4090), 2u);
    EXPECT_FALSE(mask());
    // A silent one does not stop a later recorded one with the same code.
    send(4090);
    EXPECT_EQ(postsOf(4090), 3u);
    EXPECT_TRUE(mask());
}

TEST_F(RequestPath, MaskSwallowsTouchesAboveMenusWhileAnythingIsPending)
{
    int taps = 0;
    auto item = host::MenuItem::create([&](host::MenuItem&) { ++taps; });
    item->setContentSize({100, 100});
    item->setPosition(160, 240);
    auto menu = host::Menu::create({item});
    menu->setPosition(0, 0);
    screen->addChild(menu);
    h.frames(1);

    send(28003);
    send(28004);
    auto m = mask();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getZOrder(), app::kConnectionMaskZOrder);
    ASSERT_TRUE(m->touchHandler());
    EXPECT_EQ(m->touchHandler()->priority, app::kRequestTouchPriority);
    EXPECT_TRUE(m->touchHandler()->swallow);
    h.tap({160, 240});
    EXPECT_EQ(taps, 0);

    answer(28003, ok()); // one still pending: the mask stays
    EXPECT_TRUE(mask());
    answer(28004, ok());
    EXPECT_FALSE(mask());
    h.tap({160, 240});
    EXPECT_EQ(taps, 1);
}

TEST_F(RequestPath, AReplyForAnUnrecordedCodeStillClearsPanelAndMask)
{
    app::showReconnectPanel(app());
    app::connectionMask(app());
    send(4090, /*silent=*/true);
    answer(4090, ok());
    EXPECT_FALSE(panel());
    EXPECT_FALSE(mask());
}

TEST_F(RequestPath, PanelAppearsAfterTenSecondsOfSilence)
{
    send(28003);
    h.advance(9.9);
    EXPECT_TRUE(mask());
    EXPECT_FALSE(panel());
    h.advance(0.2);
    ASSERT_TRUE(panel());
    EXPECT_FALSE(mask()); // the mask leaves when it shows the panel
    EXPECT_EQ(panel()->getZOrder(), app::kReconnectPanelZOrder);
    EXPECT_EQ(panel()->touchHandler()->priority, app::kRequestTouchPriority);
    auto menu = std::dynamic_pointer_cast<host::Menu>(panelButton(1)->parentPtr());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->touchPriority(), app::kReconnectMenuPriority);
}

TEST_F(RequestPath, TheMaskTimerIsNotRestartedByLaterRequests)
{
    send(28003);
    h.advance(6);
    send(28004);
    h.advance(4.2);
    EXPECT_TRUE(panel());
}

TEST_F(RequestPath, PostAgainRepostsEveryPendingRecordUnderAFreshMask)
{
    send(28003);
    send(28004);
    h.advance(10.2);
    ASSERT_TRUE(panel());
    tapNode(panelButton(app::kPostAgainButtonTag));
    EXPECT_FALSE(panel());
    EXPECT_EQ(postsOf(28003), 2u);
    EXPECT_EQ(postsOf(28004), 2u);
    ASSERT_TRUE(mask());
    // The first reply to come is taken and clears the record; the other attempt's reply, to the
    // same request id, changes nothing and reaches no handler.
    auto& replies = handle(28, 3);
    answer(28003, ok({{"n", 1}}));
    answer(28003, ok({{"n", 2}}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["n"], 1);
    EXPECT_TRUE(mask());
    answer(28004, ok());
    EXPECT_FALSE(mask());
    // The fresh mask brings its own 10 s: no panel while nothing is pending.
    h.advance(11);
    EXPECT_FALSE(panel());
}

// Every attempt carries a request id; a re-post sends its record's id again, a new request (or a
// silent one) a fresh one.
TEST_F(RequestPath, RePostsReuseTheirRecordsRequestId)
{
    auto idOf = [](const host::net::HttpRequest& post) {
        std::vector<std::string> ids;
        for (const auto& header : post.headers) {
            if (header.name == host::net::kRequestIdHeader) {
                ids.push_back(header.value);
            }
        }
        EXPECT_EQ(ids.size(), 1u) << post.body;
        return ids.empty() ? std::string() : ids.front();
    };
    send(28003);
    send(28004);
    send(4090, /*silent=*/true);
    h.advance(10.2);
    ASSERT_TRUE(panel());
    tapNode(panelButton(app::kPostAgainButtonTag));
    const auto& posts = h.http().posts();
    ASSERT_EQ(posts.size(), 5u);
    std::vector<std::string> ids;
    for (const auto& post : posts) {
        ids.push_back(idOf(post));
        EXPECT_EQ(ids.back().size(), 32u);
    }
    EXPECT_EQ(ids[3], ids[0]); // 28003 again
    EXPECT_EQ(ids[4], ids[1]); // 28004 again
    EXPECT_EQ(app().state<app::HttpRequestState>().pending.at(28003).requestId, ids[0]);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[2], ids[0]);
    EXPECT_NE(ids[2], ids[1]);
    EXPECT_EQ(posts[3].body, posts[0].body); // the body as it was
    answer(28003, ok());
    answer(28004, ok());
    send(28003);
    EXPECT_NE(idOf(h.http().posts().back()), ids[0]); // a new request of the same code
}

TEST_F(RequestPath, BackToLoginForgetsPendingRecordsAndReturnsToTheLoginScreen)
{
    app().state<app::Session>().playerKey = "old";
    app().state<data::EquipsDataInDb>().list.push_back({});
    send(28003);
    h.advance(10.2);
    ASSERT_TRUE(panel());
    tapNode(panelButton(app::kBackToLoginButtonTag));

    const auto& channel = dynamic_cast<host::native::LocalChannelBridge&>(app().native().channel());
    ASSERT_FALSE(channel.calls().empty());
    EXPECT_EQ(channel.calls().back().kind, host::native::LocalChannelBridge::CallKind::logout);
    EXPECT_TRUE(app().state<app::HttpRequestState>().pending.empty());
    EXPECT_EQ(app().state<app::Session>().playerKey, "");
    EXPECT_EQ(app().state<app::Win01bData>().Music_Table.at("interface", 2), "card_cross.mp3");

    ASSERT_TRUE(h.runUntil([&] { return running() && running()->getName() == "loadScene"; }, 120));
    EXPECT_TRUE(app().state<app::Session>().switchAccount);
    EXPECT_TRUE(app().state<data::EquipsDataInDb>().list.empty());
    send(28003);
    EXPECT_EQ(postsOf(28003), 2u);
}

// A reply whose request was forgotten (the road back to login, a screen's silent request of the
// session being left) changes nothing: no handler, the panel and the mask as they were.
TEST_F(RequestPath, RepliesOfForgottenRequestsReachNoHandler)
{
    auto& replies = handle(28, 3);
    auto& silentReplies = handle(28, 5);
    send(28003);
    send(28005, /*silent=*/true);
    app::clearPendingRequests(app());
    app::showReconnectPanel(app());
    answer(28003, ok());
    answer(28005, ok());
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(silentReplies.empty());
    EXPECT_TRUE(panel());

    // A silent request of the running session is answered as ever.
    send(28005, /*silent=*/true);
    answer(28005, ok());
    EXPECT_EQ(silentReplies.size(), 1u);
}

// A request sent again under an earlier id (the role login's repeat) is answered once.
TEST_F(RequestPath, RepeatsUnderOneIdAreTakenOnce)
{
    auto& replies = handle(28, 5);
    for (int i = 0; i < 3; ++i) {
        app::sendGameRequest(app(), app::GameCall::of("Player", "getMiniInfo"), 28005, true, {}, "0123456789abcdef");
    }
    for (const auto& post : h.http().posts()) {
        EXPECT_EQ(host::net::requestIdOf(post), "0123456789abcdef");
    }
    for (int i = 0; i < 3; ++i) {
        answer(28005, ok({{"n", i}}));
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["n"], 0);
}

// A screen that waited in vain for a silent request shows the panel on its behalf: the re-post
// reaches that request too, under its first id, and its reply is taken once.
TEST_F(RequestPath, APanelShownForASilentRequestPostsItAgain)
{
    auto& replies = handle(28, 5);
    send(28005, /*silent=*/true);
    app::showReconnectPanelFor(app(), 28005);
    ASSERT_TRUE(panel());
    tapNode(panelButton(app::kPostAgainButtonTag));
    ASSERT_EQ(postsOf(28005), 2u);
    const auto& posts = h.http().posts();
    EXPECT_EQ(host::net::requestIdOf(posts[1]), host::net::requestIdOf(posts[0]));
    EXPECT_TRUE(mask());
    answer(28005, ok({{"n", 1}}));
    answer(28005, ok({{"n", 2}}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(mask());
    EXPECT_TRUE(app().state<app::HttpRequestState>().pending.empty());
    // Unanswered again, the panel comes back by itself.
    send(28005, /*silent=*/true);
    app::showReconnectPanelFor(app(), 28005);
    tapNode(panelButton(app::kPostAgainButtonTag));
    h.advance(app::kReplyWaitSeconds + 0.2);
    EXPECT_TRUE(panel());
}

TEST_F(RequestPath, PendingRecordsDoNotSurviveAnyReturnToLogin)
{
    send(28003);
    app::BackToLoadingScene(app());
    send(28003);
    EXPECT_EQ(postsOf(28003), 2u);
}

TEST_F(RequestPath, AFailingLogoutStepIsReportedAndTheLoginScreenStillComes)
{
    int later = 0;
    auto& steps = app().state<app::LogoutSteps>();
    steps.add("stopFightTimer", app::LogoutPhase::StopTimers, [] { throw app::ScriptError("fight timer broke"); });
    steps.add("resetTaskRewardType", app::LogoutPhase::ResetState, [&] { ++later; });
    app::BackToLoadingScene(app());
    bool reached = false;
    EXPECT_NO_THROW(reached = h.runUntil([&] { return running() && running()->getName() == "loadScene"; }, 120));
    ASSERT_TRUE(reached);
    EXPECT_EQ(h.countLines("fight timer broke"), 1u);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(app().state<app::Session>().switchAccount);
}

TEST_F(RequestPath, LogoutStepsRunByPhaseInRegistrationOrderAndANameKeepsItsPlace)
{
    std::vector<std::string> ran;
    auto& steps = app().state<app::LogoutSteps>();
    const auto step = [&](const char* name) { return [&ran, name] { ran.emplace_back(name); }; };
    steps.add("reset1", app::LogoutPhase::ResetState, step("reset1"));
    steps.add("detach", app::LogoutPhase::DetachNodes, step("detach"));
    steps.add("stop1", app::LogoutPhase::StopTimers, step("stop1"));
    steps.add("store", app::LogoutPhase::WithStore, step("store"));
    steps.add("reset2", app::LogoutPhase::ResetState, step("reset2"));
    steps.add("stop2", app::LogoutPhase::StopTimers, step("stop2"));
    steps.add("reset1", app::LogoutPhase::ResetState, step("reset1 again")); // replaced in place
    app().state<data::EquipsDataInDb>().list.emplace_back();
    app().modules().exec("win01b");
    auto& login = app().state<app::LoginGlobals>();
    login.curSelectTeamId = 3;
    login.loginCardCode = 4004001;
    app::BackToLoadingScene(app());
    // The store's own steps go at once (the login module's among them), the rest after the delay.
    EXPECT_EQ(ran, std::vector<std::string>{"store"});
    EXPECT_EQ(login.curSelectTeamId, 0);
    EXPECT_EQ(login.loginCardCode, 0);
    EXPECT_FALSE(app().state<data::EquipsDataInDb>().list.empty());
    ASSERT_TRUE(h.runUntil([&] { return running() && running()->getName() == "loadScene"; }, 120));
    EXPECT_EQ(ran, (std::vector<std::string>{"store", "stop1", "stop2", "detach", "reset1 again", "reset2"}));
    EXPECT_TRUE(app().state<data::EquipsDataInDb>().list.empty());
}

TEST_F(RequestPath, ARecordLeftWithoutMaskStillRaisesThePanel)
{
    send(28003);
    auto next = showScreen("homeScene"); // the mask stays behind on the old screen
    EXPECT_FALSE(mask());
    h.advance(10.2);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->getParent(), next.get());

    // Another code's reply takes the panel down; the record still waits and asks again.
    send(4090, /*silent=*/true);
    answer(4090, ok());
    EXPECT_FALSE(panel());
    h.advance(10.2);
    EXPECT_TRUE(panel());
}

TEST_F(RequestPath, TransportFailureKeepsTheRecordPending)
{
    send(28003);
    ASSERT_TRUE(h.http().fail(28003, host::net::HttpOutcome::ConnectFailed));
    h.frames(1);
    EXPECT_EQ(app().state<app::HttpRequestState>().pending.count(28003), 1u);
    EXPECT_TRUE(mask());
    send(28003);
    EXPECT_EQ(postsOf(28003), 1u);
    h.advance(10.2);
    EXPECT_TRUE(panel());
}

class RequestPathOffScreen : public ::testing::Test {
protected:
    AppHarness h;
};

TEST_F(RequestPathOffScreen, ARecordWithNoScreenToAskOnIsDropped)
{
    h.app().modules().exec("httpPost");
    app::sendRequest(h.app(), "game.test:1/ZUDudIzozev/api?", app::Form({{"c", "Task"}}).body(), 28003);
    h.advance(10.2);
    EXPECT_TRUE(h.app().state<app::HttpRequestState>().pending.empty());
    app::sendRequest(h.app(), "game.test:1/ZUDudIzozev/api?", app::Form({{"c", "Task"}}).body(), 28003);
    EXPECT_EQ(h.http().posts().size(), 2u);
}

TEST_F(RequestPath, NoTimeoutMaskNeverShowsThePanel)
{
    auto m = app::connectionMask(app(), /*noTimeout=*/true);
    ASSERT_TRUE(m);
    EXPECT_FALSE(app::connectionMask(app())); // one mask per scene
    h.advance(12);
    EXPECT_TRUE(mask());
    EXPECT_FALSE(panel());
    app::delConnectionMask(app());
    EXPECT_FALSE(mask());
}

} // namespace
} // namespace apptest
