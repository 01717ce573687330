// Requests sent again under the same X-Request-Id are answered as the first time and applied once.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "devserver/envelope.h"
#include "devserver/replay_cache.h"
#include "devserver/role_db.h"
#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// The fixture adds a purchase handler that counts its runs, so a test can tell a replayed answer
// from a second purchase. The mutex, the condition and holdBuys let a test keep a purchase inside
// the handler while a repeat arrives.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        // The handler is registered before the server starts, so it is in place for the first
        // request.
        server.onGame("Shop", "buy", [this](const GameRequest&, ServerContext&) {
            {
                std::unique_lock lock(mutex);
                // With holdBuys false, as it is by default, the wait returns at once. When a test
                // holds purchases, the five seconds bound the wait, so a failing test cannot hang
                // the server.
                release.wait_for(lock, std::chrono::seconds(5), [this] { return !holdBuys; });
            }
            // The running count is part of the reply, so two purchases that were really applied
            // never answer alike.
            return okEnvelope({{"bought", ++purchases}});
        });
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        // The role is logged in directly on the state and not by a request, so the request log
        // holds only what a test posts.
        auto session = server.state().loginRole("tester", "1", 1);
        ASSERT_TRUE(session.ok());
        key = session.value().key;
    }

    json post(int port, const std::string& path, const std::string& body, const std::string& id)
    {
        httplib::Client cli("127.0.0.1", port);
        // Ten seconds is longer than the handler's five-second hold, so a held purchase is still
        // answered before the client gives up.
        cli.set_read_timeout(10);
        httplib::Headers headers;
        // An empty id sends no header at all, which is the case of a client that does not ask for
        // replay.
        if (!id.empty()) {
            headers.emplace("X-Request-Id", id);
        }
        auto res = cli.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        if (!res) {
            ADD_FAILURE() << "no reply";
            return {};
        }
        return json::parse(res->body);
    }
    // The item changes the request body, so a test can send the same id with a different content.
    json buy(const std::string& id, const std::string& item = "1")
    {
        return post(ports.game, "/ZUDudIzozev/api?", "c=Shop&m=buy&params={item:" + item + "}&k=" + key, id);
    }

    DevServer server;
    Ports ports;
    std::string key;
    std::atomic<int> purchases{0};
    std::mutex mutex;
    std::condition_variable release;
    bool holdBuys = false;
};

TEST_F(ReplayTest, ARepeatedIdGetsTheFirstReplyAndIsNotAppliedAgain)
{
    const json first = buy("3f2a9c");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    EXPECT_EQ(first["result"]["bought"], 1);
    // The whole reply is compared, so a purchase run again would show both in the count and in any
    // field made anew.
    EXPECT_EQ(buy("3f2a9c"), first) << "the same reply, server time included";
    EXPECT_EQ(purchases.load(), 1);

    EXPECT_EQ(buy("7b01")["result"]["bought"], 2) << "another id is another request";
    EXPECT_EQ(buy("")["result"]["bought"], 3) << "without an id every post applies";
    EXPECT_EQ(buy("")["result"]["bought"], 4);

    // The same id for something else, or an id that is not one: refused, nothing applied.
    EXPECT_EQ(buy("3f2a9c", "2")["errorCode"], codes::kBadRequest);
    // This id is refused for its characters and the next for its length. Neither reaches the
    // handler, as the unchanged count of 4 shows.
    EXPECT_EQ(buy("bad id\x01")["errorCode"], codes::kBadRequest);
    EXPECT_EQ(buy(std::string(65, 'a'))["errorCode"], codes::kBadRequest);
    EXPECT_EQ(purchases.load(), 4);

    const auto entries = server.logEntries();
    // Five accepted posts and three refused ones make eight entries: refused and replayed requests
    // are logged as well.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].requestId, "3f2a9c");
    EXPECT_FALSE(entries[0].replayed);
    EXPECT_TRUE(entries[1].replayed);
    // The fourth post is the first one sent without an id.
    EXPECT_EQ(entries[3].requestId, "");
}

TEST_F(ReplayTest, ARepeatWhileTheFirstIsAnsweredWaitsForItsAnswer)
{
    {
        // The flag is set under the mutex because the handler reads it under the same mutex on a
        // server thread.
        std::lock_guard lock(mutex);
        holdBuys = true;
    }
    json first;
    json second;
    std::thread a([&] { first = buy("slow-1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the first is inside its handler
    std::thread b([&] { second = buy("slow-1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard lock(mutex);
        holdBuys = false;
    }
    // The notify comes after the flag is cleared, so the woken handler finds its condition true.
    // Notifying earlier could leave it waiting out its five seconds.
    release.notify_all();
    a.join();
    b.join();
    // The threads write these values, so they are read only after both joins. Had the repeat
    // entered the handler as well, the count would be 2 and the replies would differ.
    EXPECT_EQ(first["result"]["bought"], 1) << first.dump();
    EXPECT_EQ(second, first);
    EXPECT_EQ(purchases.load(), 1);
}

TEST_F(ReplayTest, IdsAreKeptApartByServer)
{
    const json game = buy("same-id");
    // The platform request uses the id a purchase has just used. With one shared set of ids it
    // would be refused as a different request, or get the purchase's reply.
    const json platform = post(ports.platform, "/ZOZovu/area?", "op=openTip", "same-id");
    EXPECT_EQ(game["errorCode"], 0);
    EXPECT_EQ(platform["errorCode"], 0) << platform.dump();
    EXPECT_FALSE(platform.contains("result") && platform["result"].is_object() &&
                 platform["result"].contains("bought"));
}

TEST(ReplayCacheTest, MemoryIsBounded)
{
    // The limits are four entries and a byte budget large enough not to matter here. Ten finished
    // requests leave id6 to id9.
    ReplayCache cache(4, 1 << 20);
    for (int i = 0; i < 10; ++i) {
        const std::string id = "id" + std::to_string(i);
        ASSERT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", id, "req")));
        cache.finish("game", id, json{{"n", i}});
    }
    EXPECT_EQ(cache.size(), 4u);
    // The newest id is checked before id0, because asking for a forgotten id claims it anew and so
    // changes what the cache holds.
    EXPECT_TRUE(std::holds_alternative<json>(cache.begin("game", "id9", "req")));
    EXPECT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", "id0", "req"))) << "forgotten";

    ReplayCache small(100, 64); // a byte budget too
    for (int i = 0; i < 10; ++i) {
        const std::string id = "b" + std::to_string(i);
        ASSERT_TRUE(std::holds_alternative<ReplayCache::Fresh>(small.begin("game", id, "req")));
        small.finish("game", id, json{{"text", std::string(30, 'x')}});
    }
    // Each reply carries 30 characters of text. Two can fit in 64 bytes but three would need at
    // least 90, so the byte budget limits the cache long before its 100 entries.
    EXPECT_LE(small.size(), 2u);
}

// The kept file holds the request ids and the replies, never a mission entry's fight key; the
// running server still answers a repeat with the whole reply.
// A mission entry's fight key is kept sealed, never in the clear, and a re-post of the entry after
// a restart gets it back (the role's open fight outlives the restart).
TEST(ReplayCacheTest, TheKeptAnswersHoldNoFightKeyInTheClear)
{
    const test::ScratchDir dir("replay-key");
    const auto file = std::filesystem::path(dir.path()) / "devserver.sqlite";
    // The fight key is a text easy to find, so a plain search of the database file tells whether
    // it was written in the clear.
    const json reply = okEnvelope({{"missionFightKey", "SECRET-FIGHT-KEY"}, {"missionInfo", 101}});
    const auto keyFile = std::filesystem::path(dir.path()) / "devserver.key";
    {
        // The block ends the first server's life: both objects are destroyed before the file is
        // read and opened again. The cache is declared after the database it keeps its answers in,
        // so it is destroyed first.
        RoleDb db;
        ASSERT_TRUE(db.open(file).ok());
        ReplayCache cache;
        ASSERT_TRUE(cache.keepIn(db, {"game"}).ok());
        ASSERT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", "plain-1", "req")));
        // A reply without a fight key is kept first, to show that it alone does not create the key
        // file.
        cache.finish("game", "plain-1", okEnvelope({{"missionInfo", 100}}));
        EXPECT_FALSE(std::filesystem::exists(keyFile)) << "no key is made (and synced) before a secret needs it";
        ASSERT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", "fight-1", "req")));
        cache.finish("game", "fight-1", reply);
        ASSERT_TRUE(std::filesystem::exists(keyFile));
        // The key file must be readable and writable by its owner and by nobody else, since
        // whoever reads it could open the sealed replies.
        EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const auto again = cache.begin("game", "fight-1", "req");
        ASSERT_TRUE(std::holds_alternative<json>(again));
        EXPECT_EQ(std::get<json>(again), reply);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("SECRET-FIGHT-KEY"), std::string::npos);
    // Finding the request id shows that the search does look at the stored rows. Without it, the
    // check above would also pass on an empty file.
    EXPECT_NE(text.find("fight-1"), std::string::npos);
    RoleDb db;
    ASSERT_TRUE(db.open(file).ok());
    ReplayCache restarted;
    ASSERT_TRUE(restarted.keepIn(db, {"game"}).ok());
    // The request text must equal that of the first claim, or the repeat would not count as the
    // same request. The answer can only come from the file, as this cache has seen no request
    // before.
    const auto kept = restarted.begin("game", "fight-1", "req");
    ASSERT_TRUE(std::holds_alternative<json>(kept));
    EXPECT_EQ(std::get<json>(kept), reply);
    // Characters added to a sealed text make it fail to open, and the failure is an empty optional
    // and not altered text.
    EXPECT_EQ(db.unseal(db.seal("x").value_or("") + "00"), std::nullopt) << "a box that does not open";
}

TEST(ReplayCacheTest, AnAbandonedClaimLetsTheRepeatAnswerAfresh)
{
    ReplayCache cache;
    ASSERT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", "x", "req")));
    // Abandoning gives up a claim that got no answer. Without it, the id would stay claimed and a
    // repeat would have nothing to be answered with.
    cache.abandon("game", "x");
    EXPECT_TRUE(std::holds_alternative<ReplayCache::Fresh>(cache.begin("game", "x", "req")));
    EXPECT_FALSE(ReplayCache::isValidId(""));
    EXPECT_TRUE(ReplayCache::isValidId("0123456789abcdef0123456789ABCDEF"));
}

} // namespace
} // namespace devserver
