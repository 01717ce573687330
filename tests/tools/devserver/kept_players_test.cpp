// A dev server given a data folder keeps its players, their sessions and its answered requests
// there: a restart on the same folder finds them again. Without a folder it keeps nothing.

#include <atomic>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <httplib.h>

#include "devserver/envelope.h"
#include "devserver/kept_files.h"
#include "devserver/role_db.h"
#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

Options keptIn(const test::ScratchDir& dir)
{
    Options o;
    o.fixtureDir = test::shippedFixtures();
    o.dataDir = dir.path() + "/devserver";
    return o;
}

// Every byte of every file below `dir`, to look for what must not be written there.
std::string allBytes(const std::filesystem::path& dir)
{
    std::string out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            out.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

// SQLite's file change counter (header bytes 24-27): it moves with every commit that writes.
std::string changeCounter(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string header(28, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    return in ? header.substr(24) : std::string();
}

// A game request posted under an X-Request-Id, and its reply.
json postWithId(int port, const std::string& body, const std::string& id)
{
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(10);
    auto res = cli.Post("/ZUDudIzozev/api?", httplib::Headers{{"X-Request-Id", id}}, body,
                        "application/x-www-form-urlencoded");
    return res ? json::parse(res->body) : json();
}

TEST(KeptPlayers, ARestartWithNothingKeptWritesNothing)
{
    // Each commit waits on the disk; a start that changes nothing must not make one.
    test::ScratchDir dir("devserver-kept-idle");
    const auto file = std::filesystem::path(keptIn(dir).dataDir) / kDatabaseFile;
    {
        DevServer server;
        ASSERT_TRUE(server.start(keptIn(dir)).ok());
    }
    const auto before = changeCounter(file);
    ASSERT_FALSE(before.empty());
    for (int i = 0; i < 2; ++i) {
        DevServer server;
        ASSERT_TRUE(server.start(keptIn(dir)).ok());
        EXPECT_TRUE(server.state().account("tester").has_value());
    }
    EXPECT_EQ(changeCounter(file), before);
}

TEST(KeptPlayers, ARegisteredPlayerComesBackWhereTheyLeftAfterARestart)
{
    test::ScratchDir dir("devserver-kept-players");
    std::string key;
    std::int64_t userId = 0;
    {
        DevServer server;
        ASSERT_TRUE(server.start(keptIn(dir)).ok());
        ASSERT_TRUE(server.state().loginPlatform("newcomer", "s3cret-pass").ok());
        auto session = server.state().registerRole("newcomer", "s3cret-pass", 1);
        ASSERT_TRUE(session.ok());
        key = session->key;
        userId = session->userId;
        ASSERT_TRUE(server.state().changeRole(userId, [](Role& r) { r.guideStep = 3; }));
        server.state().editProgress(userId, [](json& p) { p["gold"] = 77; });
        // A seeded player's progress is kept too.
        auto tester = server.state().loginRole("tester", "1", 1);
        ASSERT_TRUE(tester.ok());
        server.state().editProgress(tester->userId, [](json& p) { p["gold"] = 5; });
    }
    {
        DevServer server;
        ASSERT_TRUE(server.start(keptIn(dir)).ok());
        auto role = server.state().role(userId);
        ASSERT_TRUE(role.has_value());
        EXPECT_EQ(role->guideStep, 3);
        EXPECT_EQ(role->serverId, 1);
        EXPECT_EQ(server.state().progress(userId)["gold"], 77);
        auto session = server.state().session(key);
        ASSERT_TRUE(session.has_value()) << "the login key still opens the session";
        EXPECT_EQ(session->userId, userId);
        EXPECT_FALSE(server.state().loginRole("newcomer", "wrong", 1).ok());
        auto again = server.state().loginRole("newcomer", "s3cret-pass", 1);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->userId, userId);
        EXPECT_FALSE(server.state().session(key).has_value()) << "a new login replaces the old key";
        auto tester = server.state().account("tester");
        ASSERT_TRUE(tester.has_value());
        EXPECT_EQ(server.state().progress(tester->roles.at(0).userId)["gold"], 5);
        // A new player gets a new id, not one of the kept ones.
        auto other = server.state().registerRole("tester", "1", 2);
        ASSERT_TRUE(other.ok());
        EXPECT_NE(other->userId, userId);
    }
    const std::string kept = allBytes(dir.path());
    EXPECT_EQ(kept.find("s3cret-pass"), std::string::npos) << "passwords are kept as hashes only";
    EXPECT_EQ(kept.find(key), std::string::npos) << "login keys are kept as hashes only";

    DevServer inMemory;
    Options o;
    o.fixtureDir = test::shippedFixtures();
    ASSERT_TRUE(inMemory.start(o).ok());
    EXPECT_FALSE(inMemory.state().account("newcomer").has_value()) << "no folder, nothing kept";
}

TEST(KeptPlayers, ARepostAfterARestartIsAnsweredNotApplied)
{
    test::ScratchDir dir("devserver-kept-replies");
    std::atomic<int> purchases{0};
    // A purchase changes the role, so its answer is kept beside the change.
    const auto buyHandler = [&purchases](const GameRequest& req, ServerContext& ctx) {
        ctx.state.editProgress(req.session.userId, [](json& p) { p["gold"] = p.value("gold", 0) + 1; });
        return okEnvelope({{"bought", ++purchases}});
    };
    std::string body;
    json first;
    {
        DevServer server;
        server.onGame("Shop", "buy", buyHandler);
        auto ports = server.start(keptIn(dir));
        ASSERT_TRUE(ports.ok());
        auto session = server.state().loginRole("tester", "1", 1);
        ASSERT_TRUE(session.ok());
        body = "c=Shop&m=buy&params={item:1}&k=" + session->key;
        first = postWithId(ports->game, body, "a41f");
        ASSERT_EQ(first["errorCode"], 0) << first.dump();
    }
    DevServer server;
    server.onGame("Shop", "buy", buyHandler);
    auto ports = server.start(keptIn(dir));
    ASSERT_TRUE(ports.ok());
    EXPECT_EQ(postWithId(ports->game, body, "a41f"), first);
    EXPECT_EQ(purchases.load(), 1) << "applied once over the restart";
    const json next = postWithId(ports->game, body, "b52e");
    EXPECT_EQ(next["errorCode"], 0) << "the kept session still answers: " << next.dump();
    EXPECT_EQ(purchases.load(), 2);
}

TEST(KeptPlayers, WhatDoesNotReadStopsTheStartNamingIt)
{
    struct Case {
        const char* file;
        const char* bytes;
    };
    // An earlier version's files, taken into a new database, and the database itself.
    const Case cases[] = {
        {"devserver/sessions.json", "[{"},
        {"devserver/roles/10001.json", R"({"userId": 10001})"},
        {"devserver/devserver.sqlite", "not a database, but long enough to look like a header of one"},
    };
    for (const auto& c : cases) {
        test::ScratchDir dir("devserver-kept-broken");
        dir.write(c.file, c.bytes);
        DevServer server;
        auto started = server.start(keptIn(dir));
        ASSERT_FALSE(started.ok()) << c.file;
        const std::string name = std::filesystem::path(c.file).filename().string();
        EXPECT_NE(started.error().find(name), std::string::npos) << started.error();
    }
}

// A data folder of an earlier version (one JSON file a player) is taken into the database at the
// first start, and the players are found there from then on.
TEST(KeptPlayers, PlayersKeptAsFilesByAnEarlierVersionComeIntoTheDatabase)
{
    test::ScratchDir dir("devserver-kept-files");
    dir.write("devserver/accounts/6f6c64.json", R"({"name": "old", "platformUserId": "50007",
        "passwordHash": ")" + *hashPassword("pw") + R"("})");
    dir.write("devserver/roles/10042.json", R"({"account": "old", "userId": 10042, "serverId": 1,
        "nickName": "老玩家", "fresh": true, "guideStep": 6, "progress": {"gold": 9}})");
    dir.write("devserver/replies.json", R"([{"key": "game\nold-1", "fingerprint": 7, "reply": {"errorCode": 0}}])");
    for (int start = 0; start < 2; ++start) {
        DevServer server;
        auto started = server.start(keptIn(dir));
        ASSERT_TRUE(started.ok()) << started.error();
        auto role = server.state().role(10042);
        ASSERT_TRUE(role.has_value()) << "start " << start;
        EXPECT_EQ(role->guideStep, 6);
        EXPECT_TRUE(server.state().loginRole("old", "pw", 1).ok());
        if (start == 0) {
            EXPECT_EQ(server.state().progress(10042)["gold"], 9);
            // From now on the database is read: a change there outlives the files.
            server.state().editProgress(10042, [](json& p) { p["gold"] = 10; });
            dir.write("devserver/roles/10042.json", "[");
        } else {
            EXPECT_EQ(server.state().progress(10042)["gold"], 10);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/devserver/devserver.sqlite"));
    EXPECT_EQ(std::filesystem::status(dir.path() + "/devserver/devserver.sqlite").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "owner-only";
}

// A commit waits on the disk: a request that changed nothing writes nothing, its answer included;
// a repeat of it after a restart is answered anew from the kept state, which it did not change.
TEST(KeptPlayers, AnAnswerThatChangedNothingIsNotCommitted)
{
    test::ScratchDir dir("devserver-kept-reads");
    const auto file = std::filesystem::path(keptIn(dir).dataDir) / kDatabaseFile;
    std::atomic<int> looks{0};
    const auto setUp = [&looks](DevServer& server) {
        server.onGame("Shop", "look", [&looks](const GameRequest&, ServerContext&) {
            return okEnvelope({{"looked", ++looks}});
        });
        server.onGame("Shop", "buy", [](const GameRequest& req, ServerContext& ctx) {
            ctx.state.editProgress(req.session.userId, [](json& p) { p["gold"] = p.value("gold", 0) + 1; });
            return okEnvelope({{"gold", ctx.state.progress(req.session.userId)["gold"]}});
        });
    };
    std::string look;
    std::string buy;
    json bought;
    {
        DevServer server;
        setUp(server);
        auto ports = server.start(keptIn(dir));
        ASSERT_TRUE(ports.ok());
        auto session = server.state().loginRole("tester", "1", 1);
        ASSERT_TRUE(session.ok());
        look = "c=Shop&m=look&k=" + session->key;
        buy = "c=Shop&m=buy&k=" + session->key;
        ASSERT_EQ(postWithId(ports->game, look, "warm-up")["errorCode"], 0); // the role's first figures are kept
        const auto before = changeCounter(file);
        const json first = postWithId(ports->game, look, "look-1");
        ASSERT_EQ(first["result"]["looked"], 2) << first.dump();
        EXPECT_EQ(postWithId(ports->game, look, "look-1"), first) << "a repeat while running is answered as before";
        EXPECT_EQ(postWithId(ports->game, look + "&params={x:1}", "look-1")["errorCode"], codes::kBadRequest)
            << "the id stays taken";
        EXPECT_EQ(postWithId(ports->game, "c=Shop&m=nothing&k=" + session->key, "look-2")["errorCode"],
                  codes::kBadRequest);
        EXPECT_EQ(changeCounter(file), before) << "neither a read nor a refusal commits";

        const auto gold = server.state().progress(session->userId).value("gold", 0);
        bought = postWithId(ports->game, buy, "buy-1");
        ASSERT_EQ(bought["result"]["gold"], gold + 1) << bought.dump();
        EXPECT_NE(changeCounter(file), before);
    }
    DevServer server;
    setUp(server);
    auto ports = server.start(keptIn(dir));
    ASSERT_TRUE(ports.ok());
    EXPECT_EQ(postWithId(ports->game, look, "look-1")["result"]["looked"], 3) << "answered anew";
    EXPECT_EQ(postWithId(ports->game, buy, "buy-1"), bought) << "the change's answer outlives the restart";
    const auto tester = server.state().account("tester");
    ASSERT_TRUE(tester.has_value());
    EXPECT_EQ(server.state().progress(tester->roles.at(0).userId)["gold"], bought["result"]["gold"]) << "bought once";
}

} // namespace
} // namespace devserver
