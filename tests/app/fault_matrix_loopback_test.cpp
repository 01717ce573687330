// The network fault matrix at game level: a real App whose game server is the loopback fault
// proxy playing a recorded player-information reply. For every fault the request stays pending
// with the store untouched, the reconnect panel comes 10 s later on the virtual clock, and a
// re-post through it (or the road back to login) ends the wait; a reply cut at any byte changes
// nothing in the player store.

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/http_request.h"
#include "app/player_store_app.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "host/engine/menu.h"
#include "loopback_test_support.h"
#include "player_info_request.h"
#include "support/fault_proxy.h"
#include "source_dir.h"

namespace {

using apptest::GetPlayerInfo;
using std::chrono::milliseconds;
using testsupport::Fault;
using testsupport::FaultProxy;

// The dev server's player information as one Content-Length reply.
std::string recordedReply()
{
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
    const std::string body = nlohmann::json::parse(in).dump();
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class FaultMatrixLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        apptest::LoopbackTest::SetUp();
        // Frames wait less for the loopback than the fixture's: the cut loop runs a thousand.
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
        reply = recordedReply();
        proxy = FaultProxy::serving(reply, /*afterRequest=*/true);
        ASSERT_NE(proxy->port(), 0);
        app->state<app::Session>().otherSeverIp = "127.0.0.1:" + std::to_string(proxy->port());
        app->state<app::Session>().playerKey = "KEY";
        app->state<app::SceneFuc>().on<GetPlayerInfo>([this](const data::StoreUpdate& update) {
            app::updateDataCache(*app, update);
            ++merged;
        });
    }

    const data::Win01bData& store() { return app->state<app::Win01bData>(); }
    bool pending() { return app->state<app::HttpRequestState>().pending.count(GetPlayerInfo::code.code()) == 1; }
    host::NodePtr panel() { return app->director().runningScene()->getChildByTag(app::kReconnectPanelTag); }
    std::shared_ptr<host::MenuItem> panelButton(int tag)
    {
        auto p = panel();
        if (!p) {
            return nullptr;
        }
        auto menu = p->getChildByTag(app::kReconnectLayoutTag)->getChildren().front()->getChildByTag(1);
        return std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag));
    }

    // Sends the request under `fault` and waits until the client has its failure (or, for a
    // stall, until the proxy holds the connection): the store is as it was, the record pending.
    void sendFailing(const Fault& fault, bool stalls = false)
    {
        ++tried;
        proxy->setFault(fault);
        const std::size_t accepted = proxy->accepted();
        app::send(*app, GetPlayerInfo{});
        if (stalls) {
            ASSERT_TRUE(waitFor([&] { return proxy->accepted() > accepted; })) << fault.describe();
        } else {
            ASSERT_TRUE(waitFor([&] { return app->http().pending() == 0; })) << fault.describe() << dump();
        }
        backend->frames(2);
        EXPECT_EQ(merged, 0) << fault.describe();
        EXPECT_FALSE(store().playerInfo) << fault.describe();
        EXPECT_TRUE(store().playerHoldCardInfo.empty()) << fault.describe();
        EXPECT_TRUE(pending()) << fault.describe();
    }

    // The panel 10 s after the request, on the virtual clock; through it again without the fault.
    void retryThroughThePanel(const std::string& what)
    {
        advance(app::kReplyWaitSeconds - 0.5);
        EXPECT_FALSE(panel()) << what;
        advance(1);
        auto again = panelButton(app::kPostAgainButtonTag);
        ASSERT_TRUE(again) << what << dump();
        proxy->setFault(Fault::none());
        again->activate();
        ASSERT_TRUE(waitFor([&] { return merged == 1; })) << what << dump();
        ASSERT_TRUE(store().playerInfo) << what;
        EXPECT_EQ(store().playerInfo->nickName, "测试玩家") << what;
        EXPECT_FALSE(pending()) << what;
        EXPECT_FALSE(panel()) << what;
        forget();
    }

    // Frames until `done`, for at most 20 s of real time (far above a loaded machine's pauses).
    // The frames waiting on the loopback take almost no virtual time: on a loaded machine the
    // thousands of them would otherwise run the 10 s panel clock out before the test looks.
    bool waitFor(const std::function<bool()>& done)
    {
        const double frameSeconds = backend->frameSeconds();
        backend->setFrameSeconds(1e-6);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool met = true;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                met = false;
                break;
            }
            backend->frame();
        }
        backend->setFrameSeconds(frameSeconds);
        return met;
    }

    // Virtual time only: these frames need no loopback.
    void advance(double seconds)
    {
        backend->setBeforeFrame({});
        backend->advance(seconds);
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    }

    // Back to a store with nothing merged, for the next fault.
    void forget()
    {
        app->state<app::Win01bData>() = data::Win01bData{};
        app::clearPendingRequests(*app);
        merged = 0;
    }

    std::string reply;
    std::unique_ptr<FaultProxy> proxy;
    int merged = 0;
    int tried = 0;
};

TEST_F(FaultMatrixLoopback, EveryFaultEndsInThePanelAndARetryThroughItMerges)
{
    const std::size_t bodyAt = reply.find("\r\n\r\n") + 4;
    const Fault failing[] = {
        Fault::refuse(),    Fault::resetAfter(0),    Fault::resetAfter(bodyAt / 2),    Fault::resetAfter(bodyAt + 10),
        Fault::cutAfter(0), Fault::cutAfter(bodyAt), Fault::cutAfter(reply.size() - 1)};
    for (const Fault& fault : failing) {
        sendFailing(fault);
        retryThroughThePanel(fault.describe());
    }
    sendFailing(Fault::stall(), /*stalls=*/true);
    retryThroughThePanel("stall");

    // Slices and a trickle deliver the whole reply: merged at once, no panel.
    for (const Fault& fault : {Fault::slices(7), Fault::slices(11, milliseconds(0)), Fault::trickle(milliseconds(1))}) {
        ++tried;
        proxy->setFault(fault);
        app::send(*app, GetPlayerInfo{});
        ASSERT_TRUE(waitFor([&] { return merged == 1; })) << fault.describe() << dump();
        EXPECT_EQ(store().playerInfo->nickName, "测试玩家") << fault.describe();
        EXPECT_FALSE(pending()) << fault.describe();
        forget();
    }
    std::cout << "game-level fault matrix: " << tried << " faults tried\n";
}

TEST_F(FaultMatrixLoopback, TheRoadBackToLoginEndsAStalledRequest)
{
    sendFailing(Fault::stall(), /*stalls=*/true);
    advance(app::kReplyWaitSeconds + 0.5);
    auto back = panelButton(app::kBackToLoginButtonTag);
    ASSERT_TRUE(back) << dump();
    back->activate();
    EXPECT_FALSE(pending());
    EXPECT_EQ(app->state<app::Session>().playerKey, "");
    // The switch's transition runs on the virtual clock.
    ASSERT_TRUE(backend->runUntil([&] { return app->director().runningScene()->getName() == "loadScene"; }, 600))
        << dump();
    advance(app::kReplyWaitSeconds + 1);
    EXPECT_FALSE(panel()); // nothing left to wait for
    EXPECT_EQ(merged, 0);
}

// A reply cut after every byte offset: never merged, the store as it was, the record pending.
TEST_F(FaultMatrixLoopback, AReplyCutAtAnyByteChangesNothing)
{
    // Whole, the reply merges: so a cut one that does not is refused for being cut.
    proxy->setFault(Fault::cutAfter(reply.size()));
    app::send(*app, GetPlayerInfo{});
    ASSERT_TRUE(waitFor([&] { return merged == 1; })) << dump();
    forget();
    for (std::size_t at = 0; at < reply.size(); ++at) {
        sendFailing(Fault::cutAfter(at));
        if (HasFailure()) {
            return;
        }
        forget();
    }
    std::cout << "game-level fault matrix: reply cut at each of " << tried << " offsets\n";
}

} // namespace
