/*
 * Runs CurlHttpClient against a real HTTP server on the loopback address and checks that a request
 * gets one reply, with its own code and the right outcome. A test installs a reply handler, posts,
 * and then polls the client until the replies it expects have arrived; many go on polling with
 * settle() to catch an extra one. The server answers on its own threads, so state shared with its
 * handlers is atomic or guarded by the mutex, while replies belongs to the thread that polls.
 */
#include "host/net/curl_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "loopback_peer.h"
#include "tcp_test_support.h"

namespace host::net {
namespace {

using test::pollUntil;

// A loopback HTTP server on an ephemeral port, run on its own thread for the test's length.
class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // /first and /stall block the worker that serves them, so several workers are needed: with
        // a single one, /second could not be answered while /first is held.
        server.new_task_queue = [] { return new httplib::ThreadPool(4); };
        const auto echo = [](const httplib::Request& req, httplib::Response& res) {
            // The target is the raw request line text, query included, so a test sees exactly what
            // the client sent.
            std::string text = req.method + " " + req.target;
            if (req.method == "POST") {
                text += " [" + req.get_header_value("Content-Type") + "] " + req.body;
            }
            res.set_content(text, "text/plain");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        // Answers with the decoded parameters, unlike /echo, which shows them as sent.
        server.Get("/params", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("params") + "|" + req.get_param_value("k"), "text/plain");
        });
        server.Post("/headers", [this](const httplib::Request& req, httplib::Response& res) {
            ++headerRequests;
            // An "Evil" header can only be there if a line break inside another header's value got
            // through.
            res.set_content(req.get_header_value("X-Request-Id") + "|" + req.get_header_value("X-Empty") + "|" +
                                (req.has_header("Evil") ? "evil" : "clean"),
                            "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that the request has reached the server
            // and is being held.
            ++stalled;
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
            res.set_content("late", "text/plain");
        });
        server.Get("/first", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Opened by the reply handler of the concurrency test. The time limit keeps a failed
            // test from blocking this worker for good.
            wake.wait_for(lock, std::chrono::seconds(5), [this] { return firstMayFinish; });
            res.set_content("first", "text/plain");
        });
        server.Get("/second",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("second", "text/plain"); });
        // Bound before the server thread starts, so url() has the real port by the time a test
        // body runs.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    void TearDown() override
    {
        {
            std::lock_guard lock(mutex);
            // Held /stall handlers must be let go before the server stops, or the join would wait
            // out their ten seconds. The lock is dropped before stop(), because a woken handler
            // needs the mutex to go on.
            released = true;
            wake.notify_all();
        }
        server.stop();
        // If the port check in SetUp() failed, the thread was never started, and joining it would
        // throw.
        if (thread.joinable()) {
            thread.join();
        }
    }

    // As the game builds them: host and port, no scheme.
    std::string url(const std::string& path) const { return "127.0.0.1:" + std::to_string(port) + path; }

    void record(HttpClient& client)
    {
        // replies has no lock, which works only while the client calls its handler on the thread
        // that polls.
        client.setReplyHandler([this](HttpReply reply) { replies.push_back(std::move(reply)); });
    }

    // Polls a little longer, so that a second reply for the same request would show.
    void settle(HttpClient& client)
    {
        for (int i = 0; i < 20; ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable wake;
    // Read and written under mutex, as is firstMayFinish; wake signals a change of either.
    bool released = false;
    bool firstMayFinish = false;
    std::atomic<int> stalled{0};
    std::atomic<int> headerRequests{0};
    std::vector<HttpReply> replies;
};

TEST_F(HttpServerTest, GetAppendsTheBodyToTheUrlAndPostSendsAForm)
{
    CurlHttpClient client;
    record(client);
    const std::string body = "c=Task&m=getDailyInfo&params={}&k=abc";
    // Without the fourth argument this is a GET, and the body is joined to the URL as it stands,
    // so the URL must bring its own "?". With true it is a POST with a form body. The code may be
    // a number or a string and comes back as a string.
    client.post(url("/echo?"), body, 28003);
    client.post(url("/echo"), "op=loginPlatform&name=x", "1007", true);
    ASSERT_TRUE(pollUntil(client, [&] { return replies.size() == 2; }));
    settle(client);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(client.pending(), 0u);

    // The two requests run side by side and may finish in either order, so replies are matched by
    // code.
    const HttpReply* get = replies[0].requestCode == "28003" ? &replies[0] : &replies[1];
    const HttpReply* post = get == &replies[0] ? &replies[1] : &replies[0];
    EXPECT_TRUE(get->ok());
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->text, "GET /echo?" + body);
    EXPECT_EQ(post->requestCode, "1007");
    EXPECT_TRUE(post->ok());
    EXPECT_EQ(post->text, "POST /echo [application/x-www-form-urlencoded] op=loginPlatform&name=x");
}

TEST_F(HttpServerTest, QueryTextThatNoRequestLineCanCarryStillArrivesWhole)
{
    CurlHttpClient client;
    record(client);
    // The space, the "#" and the Chinese text need escaping: a bare "#" would start a fragment and
    // cut off the rest. The "&" and "=" must stay as they are, or the server could not tell params
    // from k.
    client.post(url("/params?"), "params={name:'a b#c',city:'北京'}&k=key", 16001);
    ASSERT_TRUE(pollUntil(client, [&] { return !replies.empty(); }));
    ASSERT_TRUE(replies[0].ok()) << replies[0].error;
    EXPECT_EQ(replies[0].text, "{name:'a b#c',city:'北京'}|key");
}

TEST_F(HttpServerTest, NonSuccessStatusIsOneFailureWithStatusAndText)
{
    CurlHttpClient client;
    record(client);
    client.post(url("/missing?"), "", 4001);
    ASSERT_TRUE(pollUntil(client, [&] { return !replies.empty(); }));
    settle(client);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].outcome, HttpOutcome::HttpError);
    EXPECT_EQ(replies[0].status, 404);
    // An error status still delivers the server's text, unlike a connection that failed, which has
    // none.
    EXPECT_EQ(replies[0].text, "no such page");
    EXPECT_EQ(replies[0].requestCode, "4001");
    EXPECT_FALSE(replies[0].error.empty());
}

TEST_F(HttpServerTest, RefusedConnectionIsOneFailure)
{
    test::RefusingPort refusing;
    CurlHttpClient client;
    record(client);
    client.post("127.0.0.1:" + std::to_string(refusing.port()) + "/api?", "c=x", 1001);
    ASSERT_TRUE(pollUntil(client, [&] { return !replies.empty(); }));
    settle(client);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].outcome, HttpOutcome::ConnectFailed);
    EXPECT_EQ(replies[0].requestCode, "1001");
    // No response came, so there is no HTTP status to report and it stays 0.
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_TRUE(replies[0].text.empty());
}

TEST_F(HttpServerTest, UnansweredConnectIsAConnectTimeout)
{
    test::UnansweredPort unanswered;
    CurlHttpOptions options;
    // Shortened so that the connect limit ends the attempt. It has an outcome of its own, apart
    // from the Timeout of a server that accepts and then stays silent.
    options.connectTimeout = std::chrono::milliseconds(200);
    CurlHttpClient client(options);
    record(client);
    client.post("127.0.0.1:" + std::to_string(unanswered.port()) + "/api?", "", 1003);
    ASSERT_TRUE(pollUntil(
        client, [&] { return !replies.empty(); }, 3000));
    settle(client);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].outcome, HttpOutcome::ConnectTimeout);
}

TEST_F(HttpServerTest, StalledServerTimesOutOnce)
{
    CurlHttpOptions options;
    // The connection itself succeeds here; it is the limit on the whole request that runs out.
    options.totalTimeout = std::chrono::milliseconds(200);
    CurlHttpClient client(options);
    record(client);
    client.post(url("/stall?"), "", 57003);
    ASSERT_TRUE(pollUntil(
        client, [&] { return !replies.empty(); }, 3000));
    settle(client);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].outcome, HttpOutcome::Timeout);
    EXPECT_EQ(replies[0].requestCode, "57003");
}

TEST_F(HttpServerTest, ExtraHeadersAreSentAndMalformedOnesRefused)
{
    CurlHttpClient client;
    record(client);
    const std::string id = makeRequestId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_NE(makeRequestId(), id);
    // Fields in order: URL, body, request code, POST flag, extra headers.
    HttpRequest request{url("/headers"), "c=Shop&m=buy", "28001", true, {{kRequestIdHeader, id}, {"X-Empty", ""}}};
    client.submit(request);
    ASSERT_TRUE(pollUntil(client, [&] { return replies.size() == 1; }));
    // The value of X-Empty is empty, hence the two bars in a row.
    EXPECT_EQ(replies[0].text, id + "||clean");

    // A value that would add a header line of its own, or a name that is no token: refused
    // before anything is sent.
    for (const HttpHeader& bad : {HttpHeader{"X-Request-Id", "1\r\nEvil: yes"}, HttpHeader{"X Request", "1"},
                                  HttpHeader{"", "1"}, HttpHeader{"X-Id", std::string("1\0", 2)}}) {
        EXPECT_FALSE(isValidHeader(bad)) << bad.name;
        client.submit(HttpRequest{url("/headers"), "", "28002", true, {bad}});
    }
    // One good reply and four refusals: a refused request is still answered, through the handler
    // and with its own code.
    ASSERT_TRUE(pollUntil(client, [&] { return replies.size() == 5; }));
    settle(client);
    for (std::size_t i = 1; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].outcome, HttpOutcome::TransportError);
        EXPECT_EQ(replies[i].requestCode, "28002");
    }
    // Only the good request reached the server.
    EXPECT_EQ(headerRequests.load(), 1);
}

TEST_F(HttpServerTest, ConcurrentRequestsAreEachAnsweredOnceWithTheirOwnCode)
{
    CurlHttpClient client;
    // The server holds the first until the client has handed over the second's reply: both must
    // be in flight at once, and neither may wait for the other.
    client.setReplyHandler([this](HttpReply reply) {
        // Runs when the second reply is handed over, and only then lets the server finish the
        // first. A client that worked through its requests one by one would not get the second
        // reply while the first is held.
        if (reply.requestCode == "9002") {
            std::lock_guard lock(mutex);
            firstMayFinish = true;
            wake.notify_all();
        }
        replies.push_back(std::move(reply));
    });
    client.post(url("/first?"), "", 9001);
    client.post(url("/second?"), "", 9002);
    // Requests count as pending from the moment they are posted, before any poll.
    EXPECT_EQ(client.pending(), 2u);
    ASSERT_TRUE(pollUntil(
        client, [&] { return replies.size() == 2; }, 3000));
    settle(client);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].requestCode, "9002");
    EXPECT_EQ(replies[0].text, "second");
    EXPECT_EQ(replies[1].requestCode, "9001");
    EXPECT_EQ(replies[1].text, "first");
}

TEST_F(HttpServerTest, SameCodeTwiceGetsTwoReplies)
{
    CurlHttpClient client;
    record(client);
    // The code is a label, not a key: a second request with the same code must not replace or
    // merge with the first. The different queries make the echoed texts differ.
    client.post(url("/echo?"), "a=1", 28003);
    client.post(url("/echo?"), "a=2", 28003);
    ASSERT_TRUE(pollUntil(client, [&] { return replies.size() == 2; }));
    settle(client);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_NE(replies[0].text, replies[1].text);
}

TEST_F(HttpServerTest, DestroyingTheClientCancelsWithoutCallingBack)
{
    // Declared outside the inner block so that it can still be read once the client is gone.
    int calls = 0;
    {
        CurlHttpClient client;
        client.setReplyHandler([&](HttpReply) { ++calls; });
        client.post(url("/stall?"), "", 1);
        client.post(url("/stall?"), "", 2);
        // Waits until the server holds both requests, so the client is destroyed with work really
        // in flight.
        ASSERT_TRUE(pollUntil(client, [&] { return stalled.load() == 2; }));
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpServerTest, AHandlerMayPostAgain)
{
    CurlHttpClient client;
    std::vector<std::string> codes;
    client.setReplyHandler([&](HttpReply reply) {
        codes.push_back(reply.requestCode);
        // Only the first reply triggers a new request, so the chain ends after two. The client
        // must cope with a post() made while it is delivering a reply.
        if (reply.requestCode == "1") {
            client.post(url("/echo?"), "again", 2);
        }
    });
    client.post(url("/echo?"), "", 1);
    ASSERT_TRUE(pollUntil(client, [&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpServerTest, LogsNameTheHostAndCodeButNeverTheKey)
{
    std::ostringstream captured;
    const auto previous = spdlog::default_logger();
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    // The lowest level, so that even the most detailed messages are searched for keys.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
    {
        test::RefusingPort refusing;
        CurlHttpClient client;
        record(client);
        // The four requests cover a GET, a POST, an error status and a refused connection, with
        // keys placed in URLs and in bodies. Each key has its own number, so a leak shows where it
        // came from.
        client.post(url("/echo?"), "c=Task&k=SECRETKEY1", 28003);
        client.post(url("/echo?k=SECRETKEY2"), "op=x&k=SECRETKEY3", 1007, true);
        client.post(url("/missing?k=SECRETKEY4&"), "k=SECRETKEY5", 4001);
        client.post("127.0.0.1:" + std::to_string(refusing.port()) + "/api?k=SECRETKEY6", "k=SECRETKEY7", 1001);
        const bool done = pollUntil(client, [&] { return replies.size() == 4; });
        // Restored before the assertion, because a failing ASSERT leaves the test at once and
        // later tests would then log into a stream that no longer exists.
        spdlog::set_default_logger(previous);
        ASSERT_TRUE(done);
        for (const auto& reply : replies) {
            EXPECT_EQ(reply.error.find("SECRET"), std::string::npos);
        }
    }
    const std::string log = captured.str();
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
    // The log must still identify the request, by code and by host with port.
    EXPECT_NE(log.find("28003"), std::string::npos);
    EXPECT_NE(log.find("127.0.0.1:" + std::to_string(port)), std::string::npos);
}

TEST(HttpHostForLog, KeepsOnlyTheHost)
{
    // The port is kept; the path and the query are dropped, with or without a scheme in front.
    EXPECT_EQ(urlHostForLog("127.0.0.1:8080/ZUDudIzozev/api?c=x&k=key"), "127.0.0.1:8080");
    // The user name and password before the "@" must go as well.
    EXPECT_EQ(urlHostForLog("https://user:pw@example.org/a?k=1"), "example.org");
    EXPECT_EQ(urlHostForLog("host?k=1"), "host");
    EXPECT_EQ(urlHostForLog(""), "");
}

} // namespace
} // namespace host::net
