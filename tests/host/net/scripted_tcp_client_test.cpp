#include "host/net/scripted_tcp_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/net/varint_frame.h"
#include "tcp_test_support.h"

namespace host::net {
namespace {

using Log = std::vector<std::string>;

class ScriptedTcpClientTest : public ::testing::Test {
protected:
    void SetUp() override { client.setEvents(recorder.events()); }

    void bringUp()
    {
        ASSERT_TRUE(client.connect("127.0.0.1", 8701));
        client.injectConnected(true);
        client.poll();
        ASSERT_EQ(recorder.log, Log{"up"});
        recorder.log.clear();
    }

    ScriptedTcpClient client;
    test::TcpRecorder recorder;
};

TEST_F(ScriptedTcpClientTest, RecordsConnectsAndAcceptedSends)
{
    EXPECT_FALSE(client.send("before connect"));
    ASSERT_TRUE(client.connect("10.0.0.1", 9000));
    EXPECT_TRUE(client.send("while connecting"));
    client.setConnectResult(false);
    EXPECT_FALSE(client.connect("10.0.0.2", 9001));
    EXPECT_FALSE(client.send("after failed connect"));

    ASSERT_EQ(client.connects().size(), 2u);
    EXPECT_EQ(client.connects()[1].host, "10.0.0.2");
    EXPECT_EQ(client.connects()[1].port, 9001);
    EXPECT_EQ(client.sent(), Log{makeFrame("while connecting")});
}

TEST_F(ScriptedTcpClientTest, InjectedEventsArriveAtTheNextPollInOrder)
{
    bringUp();
    client.injectMessage("a");
    client.injectInbound(makeFrame("b") + makeFrame("c").substr(0, 1));
    client.injectInbound(makeFrame("c").substr(1));
    EXPECT_TRUE(recorder.log.empty());
    client.poll();
    EXPECT_EQ(recorder.log, (Log{"msg:a", "msg:b", "msg:c"}));
}

TEST_F(ScriptedTcpClientTest, BadInboundPrefixEndsWithBadFrame)
{
    bringUp();
    client.injectInbound(makeFrame("ok") + varintBytes(kMaxFrameLength + 1));
    client.injectMessage("ignored after the end");
    client.poll();
    EXPECT_EQ(recorder.log, (Log{"msg:ok", "down:-3"}));
    EXPECT_FALSE(client.isConnected());
}

TEST_F(ScriptedTcpClientTest, BrokenPipeThenIoErrorUnlessTheHandlerCloses)
{
    bringUp();
    client.injectBrokenPipe();
    client.poll();
    EXPECT_EQ(recorder.log, (Log{"pipe", "down:-2"}));

    // The game's own reaction to a broken pipe is to disconnect: then the close is its own.
    recorder.log.clear();
    TcpEvents events = recorder.events();
    events.onBrokenPipe = [this] {
        recorder.log.push_back("pipe");
        client.disconnect();
    };
    client.setEvents(events);
    bringUp();
    client.injectBrokenPipe();
    client.poll();
    client.poll();
    EXPECT_EQ(recorder.log, (Log{"pipe", "down:0"}));
}

TEST_F(ScriptedTcpClientTest, ClosingBeforeTheCallerHeardOfTheConnectionReportsNothing)
{
    ASSERT_TRUE(client.connect("127.0.0.1", 8701));
    client.injectConnected(true);
    client.disconnect(); // the "up" was still queued
    client.poll();
    EXPECT_TRUE(recorder.log.empty());

    // Reconnecting while a connect is under way: the old attempt is simply dropped.
    ASSERT_TRUE(client.connect("127.0.0.1", 8701));
    ASSERT_TRUE(client.connect("127.0.0.1", 8701));
    client.injectConnected(true);
    client.poll();
    EXPECT_EQ(recorder.log, Log{"up"});
}

TEST_F(ScriptedTcpClientTest, EveryConnectionThatCameUpGoesDownExactlyOnce)
{
    bringUp();
    client.injectMessage("queued");
    client.disconnect();
    client.disconnect();
    client.injectDisconnected(kPeerClosed); // nothing left to end
    client.poll();
    client.poll();
    EXPECT_EQ(recorder.log, Log{"down:0"});

    recorder.log.clear();
    bringUp();
    client.injectDisconnected(kPeerClosed);
    client.poll();
    client.disconnect(); // after the peer's close: nothing more
    client.poll();
    EXPECT_EQ(recorder.log, Log{"down:-1"});
}

TEST_F(ScriptedTcpClientTest, HandlersMayReconnectOrSendWhileEventsAreHandedOver)
{
    TcpEvents events = recorder.events();
    events.onConnected = [this](bool ok) {
        recorder.log.push_back(ok ? "up" : "failed");
        if (ok) {
            client.send("login");
        }
    };
    events.onDisconnected = [this](int code) {
        recorder.log.push_back("down:" + std::to_string(code));
        client.connect("127.0.0.1", 8701);
    };
    client.setEvents(events);
    ASSERT_TRUE(client.connect("127.0.0.1", 8701));
    client.injectConnected(true);
    client.poll();
    client.injectDisconnected(kIoError);
    client.poll();
    client.injectConnected(true);
    client.poll();
    EXPECT_EQ(recorder.log, (Log{"up", "down:-2", "up"}));
    EXPECT_EQ(client.sent(), (Log{makeFrame("login"), makeFrame("login")}));
}

TEST(ScriptedTcpClient, AHandlerMayDestroyTheClient)
{
    auto client = std::make_unique<ScriptedTcpClient>();
    std::vector<std::string> seen;
    TcpEvents events;
    events.onMessage = [&](std::string envelope) {
        seen.push_back(envelope);
        client.reset();
    };
    client->setEvents(events);
    ASSERT_TRUE(client->connect("127.0.0.1", 8701));
    client->injectConnected(true);
    client->injectMessage("first");
    client->injectMessage("second");
    client->poll();
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

} // namespace
} // namespace host::net
