#include "host/net/posix_tcp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/net/varint_frame.h"
#include "loopback_peer.h"
#include "tcp_test_support.h"

namespace host::net {
namespace {

using test::LoopbackListener;
using test::pollUntil;
using test::receiveSome;
using test::sendAll;
using test::TcpRecorder;

class PosixTcpClientTest : public ::testing::Test {
protected:
    void SetUp() override { client.setEvents(recorder.events()); }
    void TearDown() override
    {
        if (peer >= 0) {
            ::close(peer);
        }
    }

    // Connects the client to the listener and accepts the server end.
    void connectPeer()
    {
        ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
        peer = listener.accept();
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(pollUntil(client, [&] { return !recorder.log.empty(); }));
        ASSERT_EQ(recorder.log, std::vector<std::string>{"up"});
        recorder.log.clear();
        EXPECT_TRUE(client.isConnected());
    }

    bool waitForLog(std::size_t entries)
    {
        return pollUntil(client, [&] { return recorder.log.size() >= entries; });
    }

    LoopbackListener listener;
    PosixTcpClient client;
    TcpRecorder recorder;
    int peer = -1;
};

TEST_F(PosixTcpClientTest, FramesEachSendAndReportsEachInboundFrame)
{
    connectPeer();
    // A 300-byte payload takes the two-byte prefix 0xAC 0x02; an empty one the single byte 0.
    const std::string payload = std::string("\0\x80\xFFlogin", 8) + std::string(292, 'p');
    ASSERT_TRUE(client.send(payload));
    ASSERT_TRUE(client.send(""));
    const std::string expected = std::string("\xAC\x02", 2) + payload + std::string(1, '\0');
    std::string received;
    while (received.size() < expected.size()) {
        const std::string part = receiveSome(peer);
        ASSERT_FALSE(part.empty());
        received += part;
    }
    EXPECT_EQ(received, expected);

    // Several frames in one write, an empty one among them.
    ASSERT_TRUE(sendAll(peer, makeFrame("one") + makeFrame("") + makeFrame(std::string(70000, 'b'))));
    ASSERT_TRUE(waitForLog(3));
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0], "one");
    EXPECT_EQ(recorder.messages[1], "");
    EXPECT_EQ(recorder.messages[2], std::string(70000, 'b'));
}

TEST_F(PosixTcpClientTest, JoinsFramesArrivingByteByByte)
{
    connectPeer();
    const std::string stream = makeFrame(std::string(200, 'x')) + makeFrame("tail");
    for (char byte : stream) {
        ASSERT_TRUE(sendAll(peer, std::string_view(&byte, 1)));
        client.poll();
    }
    ASSERT_TRUE(waitForLog(2));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"msg:" + std::string(200, 'x'), "msg:tail"}));
}

TEST_F(PosixTcpClientTest, QueuesWhatTheSocketCannotTakeYet)
{
    connectPeer();
    std::string big(8 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    ASSERT_TRUE(client.send(big));
    EXPECT_GT(client.unsentBytes(), 0u); // the peer reads nothing yet
    ASSERT_TRUE(client.send("end"));

    const std::string expected = makeFrame(big) + makeFrame("end");
    std::string received;
    for (int i = 0; i < 20000 && received.size() < expected.size(); ++i) {
        client.poll();
        received += receiveSome(peer, 10, 1 << 20);
    }
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
    EXPECT_EQ(client.unsentBytes(), 0u);
}

TEST_F(PosixTcpClientTest, BadLengthPrefixDisconnectsWithBadFrame)
{
    struct Case {
        const char* name;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"oversize", varintBytes(kMaxFrameLength + 1)},
        {"huge", varintBytes(UINT32_MAX)},
        {"six-byte varint", std::string("\x80\x80\x80\x80\x80\x01", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connectPeer();
        ASSERT_TRUE(sendAll(peer, makeFrame("before") + c.prefix + "garbage"));
        ASSERT_TRUE(waitForLog(2));
        EXPECT_EQ(recorder.log, (std::vector<std::string>{"msg:before", "down:" + std::to_string(kBadFrame)}));
        EXPECT_FALSE(client.isConnected());
        EXPECT_FALSE(client.send("x"));
        // The server end sees the connection close.
        EXPECT_EQ(receiveSome(peer), "");
        ::close(peer);
        peer = -1;
        recorder.log.clear();
        recorder.messages.clear();
    }
}

TEST_F(PosixTcpClientTest, PeerCloseReportsPeerClosedOnce)
{
    connectPeer();
    ASSERT_TRUE(sendAll(peer, makeFrame("last words")));
    ::close(peer);
    peer = -1;
    ASSERT_TRUE(waitForLog(2));
    for (int i = 0; i < 20; ++i) {
        client.poll();
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"msg:last words", "down:" + std::to_string(kPeerClosed)}));
}

TEST_F(PosixTcpClientTest, WriteToAVanishedPeerReportsBrokenPipe)
{
    connectPeer();
    ::close(peer);
    peer = -1;
    // Without polling in between, keep writing: the first write draws a reset, a later one EPIPE.
    for (int i = 0; i < 200 && client.isConnected(); ++i) {
        client.send("ping");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(client.isConnected());
    ASSERT_TRUE(waitForLog(2));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"pipe", "down:" + std::to_string(kIoError)}));
}

TEST_F(PosixTcpClientTest, ClosingFromTheBrokenPipeHandlerReportsALocalClose)
{
    TcpEvents events = recorder.events();
    events.onBrokenPipe = [this] {
        recorder.log.push_back("pipe");
        client.disconnect();
    };
    client.setEvents(events);
    connectPeer();
    ::close(peer);
    peer = -1;
    for (int i = 0; i < 200 && client.isConnected(); ++i) {
        client.send("ping");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(waitForLog(2));
    for (int i = 0; i < 20; ++i) {
        client.poll();
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"pipe", "down:" + std::to_string(kClosedLocally)}));
}

TEST_F(PosixTcpClientTest, LocalDisconnectReportsOnceAndDropsWhatWasQueued)
{
    connectPeer();
    ASSERT_TRUE(sendAll(peer, makeFrame("unread")));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it reach the client's socket
    client.disconnect();
    client.disconnect();
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.send("late"));
    for (int i = 0; i < 20; ++i) {
        client.poll();
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"down:" + std::to_string(kClosedLocally)}));
    EXPECT_EQ(receiveSome(peer), "");
}

TEST_F(PosixTcpClientTest, ReconnectClosesTheOldConnectionFirst)
{
    connectPeer();
    const int oldPeer = peer;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
    peer = listener.accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(waitForLog(2));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"down:" + std::to_string(kClosedLocally), "up"}));
    EXPECT_EQ(receiveSome(oldPeer), "");
    ::close(oldPeer);
}

TEST_F(PosixTcpClientTest, SendWhileConnectingGoesOutOnceUp)
{
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(client.send("early"));
    peer = listener.accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(waitForLog(1));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"up"});
    EXPECT_EQ(receiveSome(peer), makeFrame("early"));
}

TEST(PosixTcpClient, RefusedConnectionFailsOnce)
{
    test::RefusingPort refusing;
    PosixTcpClient client;
    TcpRecorder recorder;
    client.setEvents(recorder.events());
    if (client.connect("127.0.0.1", refusing.port())) {
        ASSERT_TRUE(pollUntil(client, [&] { return !recorder.log.empty(); }));
    }
    for (int i = 0; i < 20; ++i) {
        client.poll();
    }
    // Refused at once (connect answers false, nothing follows) or later, as one failure.
    EXPECT_TRUE(recorder.log.empty() || recorder.log == std::vector<std::string>{"failed"});
    EXPECT_FALSE(client.isConnected());
}

TEST(PosixTcpClient, UnansweredConnectFailsAfterTheTimeout)
{
    test::UnansweredPort unanswered;
    PosixTcpOptions options;
    options.connectTimeout = std::chrono::milliseconds(200);
    PosixTcpClient client(options);
    TcpRecorder recorder;
    client.setEvents(recorder.events());
    ASSERT_TRUE(client.connect("127.0.0.1", unanswered.port()));
    ASSERT_TRUE(pollUntil(
        client, [&] { return !recorder.log.empty(); }, 3000));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"failed"});
    EXPECT_FALSE(client.send("x"));
}

// A server that accepts and then falls silent: with a read-idle limit the connection ends with its
// own code; bytes that keep coming, even a frame's worth at a time, keep it up.
TEST(PosixTcpClient, ReadIdleLimitEndsASilentConnection)
{
    LoopbackListener listener;
    PosixTcpClient client(PosixTcpOptions{.readIdleLimit = std::chrono::milliseconds(250)});
    TcpRecorder recorder;
    client.setEvents(recorder.events());
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(pollUntil(client, [&] { return !recorder.log.empty(); }));

    const std::string frame = makeFrame("slow but alive");
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        ASSERT_TRUE(sendAll(peer, frame.substr(i, 4)));
        for (int round = 0; round < 20; ++round) { // 20 ms or more between pieces
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(client.isConnected()) << "after byte " << i;
    }
    ASSERT_TRUE(pollUntil(
        client, [&] { return recorder.log.size() >= 3; }, 3000));
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"up", "msg:slow but alive", "down:" + std::to_string(kReadIdle)}));
    EXPECT_EQ(receiveSome(peer), "") << "the client closed its end";
    ::close(peer);
}

TEST_F(PosixTcpClientTest, NoReadIdleLimitByDefault)
{
    connectPeer();
    ASSERT_FALSE(pollUntil(
        client, [&] { return !recorder.log.empty(); }, 250));
    EXPECT_TRUE(client.isConnected());
}

TEST(PosixTcpClient, BadAddressFailsAtOnce)
{
    PosixTcpClient client;
    TcpRecorder recorder;
    client.setEvents(recorder.events());
    EXPECT_FALSE(client.connect("127.0.0.1", 0));
    EXPECT_FALSE(client.connect("127.0.0.1", -5));
    EXPECT_FALSE(client.connect("127.0.0.1", 65536));
    EXPECT_FALSE(client.connect("", 8701));
    EXPECT_FALSE(client.send("x"));
    client.poll();
    EXPECT_TRUE(recorder.log.empty());
}

TEST(PosixTcpClient, DestroyedWithEventsPendingReportsNothing)
{
    LoopbackListener listener;
    TcpRecorder recorder;
    int peer = -1;
    {
        PosixTcpClient client;
        client.setEvents(recorder.events());
        ASSERT_TRUE(client.connect("127.0.0.1", listener.port()));
        peer = listener.accept();
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(sendAll(peer, makeFrame("never seen")));
    }
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(receiveSome(peer), "");
    ::close(peer);
}

} // namespace
} // namespace host::net
