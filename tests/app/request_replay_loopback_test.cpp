// A re-post through the reconnect panel after a reply was lost on the way: the first attempt
// reached the dev server and was applied, the re-post carries the same request id, and the
// server answers it with the first reply without applying it again. A fault proxy in front of
// the platform server cuts the first reply before its first byte. A first reply that comes late,
// after the re-post's, changes nothing.

#include <gtest/gtest.h>

#include "app/http_request.h"
#include "app/session.h"
#include "host/engine/menu.h"
#include "loopback_test_support.h"
#include "player_info_request.h"
#include "support/fault_proxy.h"

namespace {

using testsupport::Fault;
using testsupport::FaultProxy;

class RequestReplayLoopback : public apptest::LoopbackTest {
protected:
    std::shared_ptr<host::MenuItem> panelButton(int tag)
    {
        auto panel = app->director().runningScene()->getChildByTag(app::kReconnectPanelTag);
        if (!panel) {
            return nullptr;
        }
        auto root = panel->getChildByTag(app::kReconnectLayoutTag);
        auto menu = root->getChildren().front()->getChildByTag(1);
        return std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag));
    }
};

TEST_F(RequestReplayLoopback, APostedAgainRoleLoginIsAnsweredWithTheFirstReplyAndAppliedOnce)
{
    auto& session = app->state<app::Session>();
    const int platformPort = std::stoi(session.PlatformSeverIp.substr(session.PlatformSeverIp.find(':') + 1));
    auto proxy = FaultProxy::forwardingTo(platformPort);
    ASSERT_NE(proxy->port(), 0);
    proxy->setFault(Fault::cutAfter(0));
    session.PlatformSeverIp = "127.0.0.1:" + std::to_string(proxy->port());

    std::vector<std::string> keys;
    app->state<app::SceneFuc>().on<apptest::LoginPlayer>([&](const std::string& key) { keys.push_back(key); });
    app::send(*app, apptest::LoginPlayer{}, {.bPost = true});
    auto served = [this](bool replayed) {
        std::vector<std::string> ids;
        for (const auto& e : server.logEntries()) {
            if (e.op == "loginPlayer" && e.replayed == replayed) {
                ids.push_back(e.requestId);
            }
        }
        return ids;
    };
    // The server applied the first attempt; its reply was cut, so the record stays pending.
    ASSERT_TRUE(waitFor([&] { return served(false).size() == 1 && proxy->finished() >= 1; })) << dump();
    backend->frames(20);
    EXPECT_TRUE(keys.empty());
    ASSERT_EQ(app->state<app::HttpRequestState>().pending.count(apptest::LoginPlayer::code.code()), 1u);

    proxy->setFault(Fault::none());
    backend->advance(app::kReplyWaitSeconds + 0.5); // virtual time: the panel comes up
    auto again = panelButton(app::kPostAgainButtonTag);
    ASSERT_TRUE(again) << dump();
    again->activate();
    ASSERT_TRUE(waitFor([&] { return !keys.empty(); })) << dump();
    backend->frames(5);

    ASSERT_EQ(keys.size(), 1u);
    const auto applied = served(false);
    const auto replayed = served(true);
    ASSERT_EQ(applied.size(), 1u);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(applied[0].size(), 32u);
    EXPECT_EQ(replayed[0], applied[0]);
    // The key handed out by the one applied login is the one the client got, and it works.
    EXPECT_TRUE(server.state().session(keys[0]).has_value());
    EXPECT_TRUE(app->state<app::HttpRequestState>().pending.empty());
}

// The first attempt is held up on its way back; the panel's re-post is answered first (the
// server replays its reply), and the first reply, coming late, reaches no handler: a merge that
// ran twice would restart whatever the handler starts (a stage entry restarted the battle under
// its own running shot).
TEST_F(RequestReplayLoopback, ALateFirstReplyAfterARepostReachesNoHandler)
{
    logIn();
    auto& session = app->state<app::Session>();
    const int gamePort = std::stoi(session.otherSeverIp.substr(session.otherSeverIp.find(':') + 1));
    auto proxy = FaultProxy::forwardingTo(gamePort);
    ASSERT_NE(proxy->port(), 0);
    proxy->setFault(Fault::delay(std::chrono::milliseconds(1500)));
    session.otherSeverIp = "127.0.0.1:" + std::to_string(proxy->port());

    int handled = 0;
    app->state<app::SceneFuc>().on<apptest::GetPlayerInfo>([&](const data::StoreUpdate&) { ++handled; });
    app::send(*app, apptest::GetPlayerInfo{});
    ASSERT_TRUE(waitFor([&] { return proxy->accepted() == 1; })) << dump();
    proxy->setFault(Fault::none());
    backend->advance(app::kReplyWaitSeconds + 0.5); // virtual time: the first reply is still held
    auto again = panelButton(app::kPostAgainButtonTag);
    ASSERT_TRUE(again) << dump();
    again->activate();
    ASSERT_TRUE(waitFor([&] { return handled == 1; })) << dump();
    // The held reply arrives after the re-post's.
    ASSERT_TRUE(waitFor([&] { return app->http().pending() == 0; })) << dump();
    backend->frames(5);
    EXPECT_EQ(handled, 1) << dump();
    EXPECT_NE(dump().find("came again: dropped"), std::string::npos) << dump();
    EXPECT_EQ(proxy->accepted(), 2u);
    EXPECT_TRUE(app->state<app::HttpRequestState>().pending.empty());
}

} // namespace
