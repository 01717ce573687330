// The network fault matrix at host level: the real HTTP and TCP clients behind the loopback fault
// proxy. Every fault gives its own outcome or disconnect code, exactly once, in bounded time; a
// reply cut anywhere is never taken for a whole one.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "devserver/server.h"
#include "host/net/curl_http_client.h"
#include "host/net/posix_tcp_client.h"
#include "host/net/varint_frame.h"
#include "support/fault_proxy.h"
#include "tcp_test_support.h"
#include "source_dir.h"

namespace host::net {
namespace {

using std::chrono::milliseconds;
using test::pollUntil;
using test::TcpRecorder;
using testsupport::Fault;
using testsupport::FaultProxy;

const std::string kEnvelope =
    R"({"errorCode":0,"result":{"playerMiniInfo":{"userId":"50000"},"gold":120},"serverTime":1700000000500})";

std::string contentLengthReply()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kEnvelope.size()) +
           "\r\nConnection: close\r\n\r\n" + kEnvelope;
}

std::string chunkedReply()
{
    const std::string first = kEnvelope.substr(0, 40);
    const std::string second = kEnvelope.substr(40);
    const auto hex = [](std::size_t n) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%zx", n);
        return std::string(buffer);
    };
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
           "Connection: close\r\n\r\n" +
           hex(first.size()) + "\r\n" + first + "\r\n" + hex(second.size()) + "\r\n" + second + "\r\n0\r\n\r\n";
}

// One request through the proxy with the given fault: its one reply.
class HttpThroughProxy {
public:
    explicit HttpThroughProxy(FaultProxy& proxy) : proxy_(proxy)
    {
        options_.connectTimeout = milliseconds(1000);
        options_.totalTimeout = milliseconds(1500); // well above a loaded machine's pauses
        options_.lowSpeedTime = std::chrono::seconds(1);
    }

    CurlHttpOptions& options() { return options_; }

    HttpReply run(const Fault& fault)
    {
        ++tried;
        proxy_.setFault(fault);
        std::vector<HttpReply> replies;
        {
            CurlHttpClient client(options_);
            client.setReplyHandler([&](HttpReply reply) { replies.push_back(std::move(reply)); });
            client.post("127.0.0.1:" + std::to_string(proxy_.port()) + "/ZUDudIzozev/api?", "c=Task&m=get&k=K", 7001,
                        true);
            EXPECT_TRUE(pollUntil(
                client, [&] { return !replies.empty(); }, 5000))
                << fault.describe() << ": no reply";
            for (int i = 0; i < 5; ++i) {
                client.poll();
            }
        } // the client closes its connections
        EXPECT_EQ(replies.size(), 1u) << fault.describe();
        EXPECT_TRUE(proxy_.waitIdle()) << fault.describe();
        return replies.empty() ? HttpReply{} : replies.front();
    }

    int tried = 0;

private:
    FaultProxy& proxy_;
    CurlHttpOptions options_;
};

void expectWhole(const HttpReply& reply, const std::string& what)
{
    EXPECT_EQ(reply.outcome, HttpOutcome::Ok) << what << ": " << reply.error;
    EXPECT_EQ(reply.text, kEnvelope) << what;
    EXPECT_EQ(reply.requestCode, "7001") << what;
}

void expectFailed(const HttpReply& reply, HttpOutcome outcome, const std::string& what)
{
    EXPECT_EQ(reply.outcome, outcome) << what << ": " << httpOutcomeName(reply.outcome) << " " << reply.error;
    EXPECT_TRUE(reply.text.empty()) << what;
    EXPECT_EQ(reply.requestCode, "7001") << what;
}

void expectCutsFail(HttpThroughProxy& http, const std::string& recorded, const std::vector<std::size_t>& offsets)
{
    for (std::size_t at : offsets) {
        const Fault fault = Fault::cutAfter(at);
        const HttpReply reply = http.run(fault);
        // A chunked reply is whole before its last empty chunk has quite arrived.
        if (reply.ok()) {
            EXPECT_EQ(reply.text, kEnvelope) << fault.describe();
            EXPECT_GT(at, recorded.size() - 6) << fault.describe();
        } else {
            expectFailed(reply, HttpOutcome::TransportError, fault.describe());
        }
    }
}

TEST(FaultMatrixTest, HttpClientUnderEveryFault)
{
    int tried = 0;
    const std::string plain = contentLengthReply();
    const std::string chunked = chunkedReply();
    for (const bool isChunked : {false, true}) {
        const std::string& recorded = isChunked ? chunked : plain;
        auto proxy = FaultProxy::serving(recorded, /*afterRequest=*/true);
        ASSERT_NE(proxy->port(), 0);
        HttpThroughProxy http(*proxy);

        expectWhole(http.run(Fault::none()), "none");
        expectFailed(http.run(Fault::refuse()), HttpOutcome::ConnectFailed, "refuse");
        expectWhole(http.run(Fault::delay(milliseconds(50))), "short delay");
        expectFailed(http.run(Fault::delay(milliseconds(2500))), HttpOutcome::Timeout, "delay past the timeout");
        expectFailed(http.run(Fault::stall()), HttpOutcome::Timeout, "stall");
        for (std::size_t at : {std::size_t{0}, std::size_t{10}, recorded.size() / 2, recorded.size() - 1}) {
            const Fault fault = Fault::resetAfter(at);
            const HttpReply reply = http.run(fault);
            EXPECT_NE(reply.outcome, HttpOutcome::Ok) << fault.describe();
            EXPECT_TRUE(reply.text.empty()) << fault.describe();
        }
        if (!isChunked) {
            // Cut after every byte of the recorded reply: a failure each time, until it is whole.
            std::vector<std::size_t> every(recorded.size());
            for (std::size_t at = 0; at < every.size(); ++at) {
                every[at] = at;
            }
            expectCutsFail(http, recorded, every);
        } else {
            // Inside the head, at and around each chunk's edges, and in the closing chunk.
            std::vector<std::size_t> edges = {0, 17, recorded.find("\r\n\r\n") + 2};
            for (std::size_t at = recorded.find("\r\n\r\n") + 4; at < recorded.size();) {
                const std::size_t lineEnd = recorded.find("\r\n", at);
                const std::size_t size = std::stoul(recorded.substr(at, lineEnd - at), nullptr, 16);
                edges.insert(edges.end(), {at + 1, lineEnd + 2, lineEnd + 2 + size, lineEnd + 3 + size});
                at = lineEnd + 4 + size;
            }
            expectCutsFail(http, recorded, edges);
        }
        expectWhole(http.run(Fault::cutAfter(recorded.size())), "cut after the last byte");
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            expectWhole(http.run(Fault::slices(seed)), Fault::slices(seed).describe());
        }
        if (!isChunked) {
            // A byte every 50 ms is below the default low-speed floor; only the floor ends it here.
            http.options().totalTimeout = milliseconds(30'000);
            expectFailed(http.run(Fault::trickle(milliseconds(50))), HttpOutcome::Timeout, "trickle");
        }
        tried += http.tried;
    }
    std::cout << "HTTP faults tried: " << tried << "\n";
}

// In front of a real server (the dev server): what it sends passes unchanged, is recorded, and the
// faults apply to it as to a recorded reply.
TEST(FaultMatrixTest, ForwardsToARealServerAndRecordsItsReply)
{
    devserver::DevServer server;
    devserver::Options options;
    options.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
    auto ports = server.start(options);
    ASSERT_TRUE(ports.ok()) << ports.error();
    auto proxy = FaultProxy::forwardingTo(ports->game);
    ASSERT_NE(proxy->port(), 0);
    HttpThroughProxy http(*proxy);

    const HttpReply whole = http.run(Fault::none());
    ASSERT_EQ(whole.outcome, HttpOutcome::Ok) << whole.error;
    EXPECT_NE(whole.text.find("\"errorCode\""), std::string::npos) << whole.text;
    const std::string recorded = proxy->lastReply();
    ASSERT_NE(recorded.find("\r\n\r\n" + whole.text), std::string::npos) << "the recording is the reply as sent";

    const std::size_t bodyStart = recorded.find("\r\n\r\n") + 4;
    for (std::size_t at : {std::size_t{0}, bodyStart / 2, bodyStart, bodyStart + whole.text.size() / 2}) {
        const Fault fault = Fault::cutAfter(at);
        expectFailed(http.run(fault), HttpOutcome::TransportError, fault.describe());
    }
    const HttpReply sliced = http.run(Fault::slices(5));
    EXPECT_EQ(sliced.outcome, HttpOutcome::Ok);
    EXPECT_EQ(sliced.text.size(), whole.text.size());
    EXPECT_EQ(server.logEntries().size(), 6u) << "every attempt reached the server";
}

// One connection through the proxy with the given fault: what the client reported.
std::vector<std::string> tcpRun(FaultProxy& proxy, const Fault& fault, PosixTcpOptions options, int& tried)
{
    ++tried;
    proxy.setFault(fault);
    PosixTcpClient client(options);
    TcpRecorder recorder;
    client.setEvents(recorder.events());
    if (!client.connect("127.0.0.1", proxy.port())) {
        return {"failed at once"};
    }
    const auto ended = [&] {
        return !recorder.log.empty() && (recorder.log.back() == "failed" || recorder.log.back().rfind("down:", 0) == 0);
    };
    EXPECT_TRUE(pollUntil(client, ended, 5000)) << fault.describe() << ": did not end";
    for (int i = 0; i < 5; ++i) {
        client.poll();
    }
    client.disconnect();
    client.poll();
    EXPECT_TRUE(proxy.waitIdle()) << fault.describe();
    return recorder.log;
}

TEST(FaultMatrixTest, TcpClientUnderEveryFault)
{
    // A payload above 127 bytes, so that the length prefix takes two bytes and cuts fall inside it.
    const std::string payload(150, 'p');
    const std::string frame = makeFrame(payload);
    ASSERT_EQ(frame.size(), payload.size() + 2);
    auto proxy = FaultProxy::serving(frame, /*afterRequest=*/false);
    ASSERT_NE(proxy->port(), 0);
    PosixTcpOptions options;
    options.connectTimeout = milliseconds(1000);
    // Far above any pause a loaded machine makes between the proxy's bytes; only the stall reaches it.
    options.readIdleLimit = milliseconds(2000);
    int tried = 0;

    const std::string message = "msg:" + payload;
    const std::string peerClosed = "down:" + std::to_string(kPeerClosed);
    const std::string ioError = "down:" + std::to_string(kIoError);
    const std::string idle = "down:" + std::to_string(kReadIdle);
    using Log = std::vector<std::string>;

    EXPECT_EQ(tcpRun(*proxy, Fault::none(), options, tried), (Log{"up", message, peerClosed}));
    const Log refused = tcpRun(*proxy, Fault::refuse(), options, tried);
    EXPECT_TRUE(refused == Log{"failed"} || refused == Log{"failed at once"}) << refused.size();
    EXPECT_EQ(tcpRun(*proxy, Fault::delay(milliseconds(80)), options, tried), (Log{"up", message, peerClosed}));
    EXPECT_EQ(tcpRun(*proxy, Fault::stall(), options, tried), (Log{"up", idle}));
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, frame.size() / 2, frame.size() - 1}) {
        const Fault fault = Fault::resetAfter(at);
        const Log log = tcpRun(*proxy, fault, options, tried);
        // A reset may come before or after the bytes before it are read, or (on a loaded machine)
        // before the connection is seen up; never a message.
        EXPECT_TRUE(log == (Log{"up", ioError}) || log == (Log{"up", peerClosed}) || log == Log{"failed"} ||
                    log == Log{"failed at once"})
            << fault.describe() << ": " << [&log] {
                   std::string all;
                   for (const auto& entry : log) {
                       all += entry + " ";
                   }
                   return all;
               }();
    }
    for (std::size_t at = 0; at < frame.size(); ++at) {
        const Fault fault = Fault::cutAfter(at);
        EXPECT_EQ(tcpRun(*proxy, fault, options, tried), (Log{"up", peerClosed})) << fault.describe();
    }
    EXPECT_EQ(tcpRun(*proxy, Fault::cutAfter(frame.size()), options, tried), (Log{"up", message, peerClosed}));
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        EXPECT_EQ(tcpRun(*proxy, Fault::slices(seed), options, tried), (Log{"up", message, peerClosed}))
            << Fault::slices(seed).describe();
    }
    // Bytes that keep coming keep the connection up; bytes slower than the idle limit do not.
    PosixTcpOptions slowPeer = options;
    slowPeer.readIdleLimit = milliseconds(2000);
    auto shortFrame = FaultProxy::serving(makeFrame("tick"), false);
    EXPECT_EQ(tcpRun(*shortFrame, Fault::trickle(milliseconds(20)), slowPeer, tried),
              (Log{"up", "msg:tick", peerClosed}));
    slowPeer.readIdleLimit = milliseconds(60);
    EXPECT_EQ(tcpRun(*shortFrame, Fault::trickle(milliseconds(250)), slowPeer, tried), (Log{"up", idle}));
    std::cout << "TCP faults tried: " << tried << "\n";
}

} // namespace
} // namespace host::net
