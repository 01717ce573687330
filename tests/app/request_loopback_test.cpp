// Real requests through the curl client to the dev server on loopback: the role login gives the
// key, a game request's handler receives its result, typed text arrives exactly as typed, and
// the key shows in no log.

#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/http_request.h"
#include "app/module_list.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "daily_info_request.h"
#include "player_info_request.h"
#include "devserver/envelope.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/net/http_client.h"
#include "loopback_test_support.h"

namespace {

using apptest::DailyInfo;
using apptest::GetDailyInfo;
using apptest::GetPlayerInfo;
using nlohmann::json;

// The requests of these runs, declared as the screens that send them will declare them.
struct LoginPlatform {
    // The two numbers are slot and method, and the code on the wire is slot times 1000 plus
    // method: {1, 5} travels as 1005, and a reply marked 1005 finds its handler the same way back.
    static constexpr app::RequestCode code{1, 5};
    using Reply = std::vector<nlohmann::json>; // the roles; their record comes with the login screens
    app::PlatformCall call() const
    {
        return {"index", app::Form({{"op", "loginPlatform"}, {"name", "tester"}, {"pass", "1"}})};
    }
};
struct GetMiniInfo {
    static constexpr app::RequestCode code{4, 90};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "getMiniInfo"); }
};
// Carries one typed string to the server and expects nothing back but success, which is why its
// reply record has no fields.
struct Rename {
    static constexpr app::RequestCode code{4, 20};
    struct Reply {
        static constexpr std::string_view kJsonName = "rename";
        // Visits no field, so the empty object that the test's own server handler returns is
        // enough to decode this reply.
        template <class Self, class V>
        static void visit(Self&, V&)
        {}
    };
    std::string nickName;
    app::GameCall call() const
    {
        return app::GameCall::of("Player", "rename", app::Params().text("nickName", nickName));
    }
};

using RequestLoopback = apptest::LoopbackTest;
using apptest::LoginPlayer;

TEST_F(RequestLoopback, HandlerReceivesTheResultOfARealRequest)
{
    // Logging in first fills the session's player key, which the game request carries as k and
    // which the log checks below search for.
    logIn();
    std::optional<DailyInfo> daily;
    app->state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo& result) { daily = result; });
    app::send(*app, GetDailyInfo{});
    app::send(*app, GetDailyInfo{}); // pending: dropped
    EXPECT_TRUE(app->director().runningScene()->getChildByTag(app::kConnectionMaskTag));
    ASSERT_TRUE(waitFor([&] { return daily.has_value(); }));
    // These frames run before the server's log is counted, so that a second request, had it gone
    // out, would have time to show up as served.
    backend->frames(5);
    int served = 0;
    for (const auto& e : server.logEntries()) {
        // The log holds every call the server took, the login among them, so entries are picked by
        // both c and m before counting.
        served += e.c == "Task" && e.m == "getDailyInfo" ? 1 : 0;
    }
    EXPECT_EQ(served, 1);
    // Fatal on purpose: the lines below index entries 1 and 2, which exist only when the list has
    // three.
    ASSERT_EQ(daily->taskDailyInfo.size(), 3u);
    EXPECT_EQ(daily->taskDailyInfo[1].taskCode, 1002);
    EXPECT_EQ(daily->taskDailyInfo[2].state, 2);
    EXPECT_FALSE(app->director().runningScene()->getChildByTag(app::kConnectionMaskTag));
    EXPECT_TRUE(app->state<app::HttpRequestState>().pending.empty());

    // What the server logged: the form as built, the key masked; the key is in no line of ours.
    const std::string key = app->state<app::Session>().playerKey;
    bool logged = false;
    for (const auto& e : server.logEntries()) {
        EXPECT_EQ(e.body.find(key), std::string::npos);
        // The whole body is compared, so the order c, m, params, k and the three stars in place of
        // the key are both part of what is checked.
        logged = logged || e.body == "c=Task&m=getDailyInfo&params={}&k=***";
    }
    EXPECT_TRUE(logged);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find("pass=1"), std::string::npos) << line;
    }
}

// Routing hands the decoded update to the handler and stops there; the store changes because the
// handler calls updateDataCache. The flag is set after the merge, so the wait cannot end on a
// store still half filled.
TEST_F(RequestLoopback, PlayerInformationMergesIntoTheStore)
{
    logIn();
    bool done = false;
    app->state<app::SceneFuc>().on<GetPlayerInfo>([&](const data::StoreUpdate& update) {
        app::updateDataCache(*app, update);
        done = true;
    });
    app::send(*app, GetPlayerInfo{});
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto& store = app->state<app::Win01bData>();
    ASSERT_TRUE(store.playerInfo);
    EXPECT_EQ(store.playerInfo->nickName, "测试玩家");
    EXPECT_EQ(store.cardsize, 19);
    EXPECT_EQ(store.playerHoldFateCardInfo.at("a").size(), 4u);
    EXPECT_EQ(store.itemsize, 5);
}

// Runs without logIn(), since a platform login needs no player key. The handler keeps just the
// roles; the area list reaches the store by way of the reply path, which reads it from the same
// envelope.
TEST_F(RequestLoopback, PlatformLoginFillsTheAreaList)
{
    std::optional<std::vector<json>> roles;
    app->state<app::SceneFuc>().on<LoginPlatform>([&](const std::vector<json>& result) { roles = result; });
    app::send(*app, LoginPlatform{}, {.bPost = true});
    ASSERT_TRUE(waitFor([&] { return roles.has_value(); })) << dump();
    EXPECT_FALSE(roles->empty());
    const auto& areas = app->state<app::Win01bData>().serverInfo;
    ASSERT_FALSE(areas.empty());
    EXPECT_FALSE(areas[0].areaName.empty());
}

TEST_F(RequestLoopback, MiniInfoOfTheSamePlayerIsMergedOverTheRecord)
{
    logIn();
    int merged = 0;
    // One lambda serves both requests, and the counter tells which has landed: 1 after the full
    // record, 2 after the mini one.
    auto merge = [&](const data::StoreUpdate& update) {
        app::updateDataCache(*app, update);
        ++merged;
    };
    app->state<app::SceneFuc>().on<GetPlayerInfo>(merge);
    app->state<app::SceneFuc>().on<GetMiniInfo>(merge);
    app::send(*app, GetPlayerInfo{});
    ASSERT_TRUE(waitFor([&] { return merged == 1; }));
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->power, 48);
    // The role's stamina rises on the server; the mini record brings it over the one kept.
    const auto session = server.context().state.session(app->state<app::Session>().playerKey);
    ASSERT_TRUE(session);
    // Changes the role behind the client's back, from 48 to 50, so the new value can reach the
    // store only through the next reply.
    server.context().state.editProgress(session->userId, [](nlohmann::json& doc) { doc["power"] = 50; });
    app::send(*app, GetMiniInfo{}, {.silent = true});
    ASSERT_TRUE(waitFor([&] { return merged == 2; }));
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->power, 50);
    // The mini reply is merged over the record instead of replacing it, so the name brought by the
    // first request is still there.
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->nickName, "测试玩家");
}

TEST_F(RequestLoopback, TypedTextArrivesExactlyAsTyped)
{
    logIn();
    // The lock lets the server's handler write these vectors and the test read them, whichever
    // thread the handler runs on.
    std::mutex mu;
    std::vector<json> seen;
    std::vector<std::size_t> fields;
    // Records what the server holds after parsing: the decoded params and the number of form
    // fields. Comparing decoded values shows that escaping and unescaping cancel out.
    server.onGame("Player", "rename", [&](const devserver::GameRequest& req, devserver::ServerContext&) {
        std::lock_guard<std::mutex> lock(mu);
        seen.push_back(req.params);
        fields.push_back(req.form.size());
        return devserver::okEnvelope(json::object());
    });
    // Each name holds characters with a meaning in JSON or in a form body: quotes, commas, colons,
    // &, =, %, +, # and a backslash. Unescaped, "}&k=stolen" would close the params early and add
    // a second k field.
    const std::vector<std::string> names = {"a'b", "x',gold:9,y:'", "}&k=stolen", "50%+#1 二", "back\\slash"};
    int replies = 0;
    app->state<app::SceneFuc>().on<Rename>([&](const Rename::Reply&) { ++replies; });
    // Names go out one at a time because all share one code: a second send while the first is
    // pending would be dropped.
    for (const auto& name : names) {
        app::send(*app, Rename{name}, {.bPost = true});
        const int before = replies;
        ASSERT_TRUE(waitFor([&] { return replies > before; })) << name;
    }
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_EQ(seen.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(seen[i], (json{{"nickName", names[i]}}));
        // The four fields are c, m, params and k; a fifth would mean that part of a name had been
        // read as a field of its own.
        EXPECT_EQ(fields[i], 4u);
    }
}

TEST_F(RequestLoopback, ErrorRepliesShowTheirTextAndKeepTheStore)
{
    // A game request with a key the server does not know: code 1005, "会话已过期".
    app->state<app::Session>().playerKey = "not-a-key";
    bool called = false;
    app->state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo&) { called = true; });
    app::send(*app, GetDailyInfo{});
    // The wait watches the pending records, not the handler, because an error reply does not call
    // a handler that takes only the record.
    ASSERT_TRUE(waitFor([&] { return app->state<app::HttpRequestState>().pending.empty(); }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(app->state<app::Win01bData>().playerInfo);
    bool tipShown = false;
    // The tip may sit at any depth below the scene, so the whole tree is searched for its text.
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        tipShown = tipShown || n.describe().find("会话已过期") != std::string::npos;
    });
    EXPECT_TRUE(tipShown);
}

TEST_F(RequestLoopback, TransportFailureLeavesTheRecordForThePanel)
{
    app->state<app::Session>().otherSeverIp = "127.0.0.1:1"; // nothing listens there
    app->state<app::Session>().playerKey = "k";
    app::send(*app, GetDailyInfo{});
    // Two different counts meet here. The client's count of running transfers drops to 0 when the
    // connection fails, while the request record stays, because no reply has ended it. That record
    // is what the reconnect panel later posts again.
    ASSERT_TRUE(waitFor([&] { return app->http().pending() == 0; }));
    EXPECT_EQ(app->state<app::HttpRequestState>().pending.count(28003), 1u);
    bool traced = false;
    for (const auto& line : lines) {
        traced = traced || line.find("request 28003 failed") != std::string::npos;
    }
    EXPECT_TRUE(traced);
}

} // namespace
