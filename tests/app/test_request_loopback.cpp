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
#include "app/win01b_data.h"
#include "devserver/envelope.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "loopback_support.h"

namespace {

using nlohmann::json;

using RequestLoopback = apptest::LoopbackTest;

TEST_F(RequestLoopback, HandlerReceivesTheResultOfARealRequest)
{
    logIn();
    std::optional<json> daily;
    // Slot 28 and number 3 form the code 28003 used below (28 * 1000 + 3); a reply finds its
    // handler through these two parts. The handler writes to a local, which therefore has to
    // outlive the wait.
    app->state<app::SceneFuc>().set(28, 3, [&](const json& result) { daily = result; });
    app::sendGameRequest(*app, app::GameCall::of("Task", "getDailyInfo"), 28003);
    app::sendGameRequest(*app, app::GameCall::of("Task", "getDailyInfo"), 28003); // pending: dropped
    // The mask is there as soon as the send returns, before a reply can have been handled, and
    // must be gone once the result is in.
    EXPECT_TRUE(app->director().runningScene()->getChildByTag(app::kConnectionMaskTag));
    ASSERT_TRUE(waitFor([&] { return daily.has_value(); }));
    backend->frames(5);
    // Counted from the server's own log: a single entry proves that the second send was dropped on
    // this side, and not merely that its reply was ignored.
    int served = 0;
    for (const auto& e : server.logEntries()) {
        served += e.c == "Task" && e.m == "getDailyInfo" ? 1 : 0;
    }
    EXPECT_EQ(served, 1);
    ASSERT_TRUE((*daily)["taskDailyInfo"].is_array());
    EXPECT_EQ((*daily)["taskDailyInfo"].size(), 3u);
    EXPECT_FALSE(app->director().runningScene()->getChildByTag(app::kConnectionMaskTag));
    EXPECT_TRUE(app->state<app::HttpRequestState>().pending.empty());

    // What the server logged: the form as built, the key masked; the key is in no line of ours.
    const std::string key = app->state<app::Win01bData>().playerKey;
    // One entry has to match the whole form. Empty parameters still travel as `{}`, and the key is
    // the last field, masked in the log.
    bool logged = false;
    for (const auto& e : server.logEntries()) {
        EXPECT_EQ(e.body.find(key), std::string::npos);
        logged = logged || e.body == "c=Task&m=getDailyInfo&params={}&k=***";
    }
    EXPECT_TRUE(logged);
    // Our own log lines are held to the same rule, and the password field of the login must not
    // appear in them either.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find("pass=1"), std::string::npos) << line;
    }
}

TEST_F(RequestLoopback, PlayerInformationMergesIntoTheStore)
{
    logIn();
    bool done = false;
    // The handler itself passes the result to `updateDataCache()`; without that call the store
    // would stay as it was, and the checks below would fail.
    app->state<app::SceneFuc>().set(4, 98, [&](const json& result) {
        EXPECT_FALSE(app::updateDataCache(*app, result));
        done = true;
    });
    app::sendGameRequest(*app, app::GameCall::of("Player", "getInfo"), 4098);
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto& store = app->state<app::Win01bData>();
    ASSERT_TRUE(store.playerInfo);
    EXPECT_EQ(store.playerInfo->nickName, "测试玩家");
    EXPECT_EQ(store.cardsize, 1);
    // `at()` throws when line-up "a" is missing, where `[]` could not be used on a const store.
    EXPECT_EQ(store.playerHoldFateCardInfo.at("a").size(), 1u);
    EXPECT_EQ(store.itemsize, 1);
}

TEST_F(RequestLoopback, PlatformLoginFillsTheAreaList)
{
    // The handler keeps only the roles. That `serverInfo` is filled as well shows that the area
    // list is taken from the reply before or beside the handler, not by it.
    std::optional<json> roles;
    app->state<app::SceneFuc>().set(1, 5, [&](const json& result) { roles = result; });
    app::sendPlatformRequest(*app, "index", app::Form({{"op", "loginPlatform"}, {"name", "tester"}, {"pass", "1"}}),
                             1005,
                             /*trailingQuestionMark=*/true, /*bPost=*/true);
    ASSERT_TRUE(waitFor([&] { return roles.has_value(); })) << dump();
    ASSERT_TRUE(roles->is_array());
    EXPECT_FALSE(roles->empty());
    const auto& areas = app->state<app::Win01bData>().serverInfo;
    ASSERT_FALSE(areas.empty());
    EXPECT_FALSE(areas[0].areaName.empty());
}

TEST_F(RequestLoopback, MiniInfoOfTheSamePlayerIsMergedOverTheRecord)
{
    logIn();
    int merged = 0;
    auto merge = [&](const json& result) {
        EXPECT_FALSE(app::updateDataCache(*app, result));
        ++merged;
    };
    // One handler serves both codes, 4098 and 4090, and `merged` tells which reply has been
    // handled.
    app->state<app::SceneFuc>().set(4, 98, merge);
    app->state<app::SceneFuc>().set(4, 90, merge);
    app::sendGameRequest(*app, app::GameCall::of("Player", "getInfo"), 4098);
    // The full record must be in place before the short one is requested; otherwise there would be
    // nothing to merge over and the order of the replies would be open.
    ASSERT_TRUE(waitFor([&] { return merged == 1; }));
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->power, 48);
    app::sendGameRequest(*app, app::GameCall::of("Player", "getMiniInfo"), 4090, /*silent=*/true);
    ASSERT_TRUE(waitFor([&] { return merged == 2; }));
    // Power moves from 48 to 50 while the nickname stays, so the second reply updates the record
    // and does not replace it.
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->power, 50);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->nickName, "测试玩家");
}

TEST_F(RequestLoopback, TypedTextArrivesExactlyAsTyped)
{
    logIn();
    // The game handler below runs on the server's side and the checks run in the test, so both
    // take this lock around `seen` and `fields`.
    std::mutex mu;
    std::vector<json> seen;
    std::vector<std::size_t> fields;
    server.onGame("Player", "rename", [&](const devserver::GameRequest& req, devserver::ServerContext&) {
        std::lock_guard<std::mutex> lock(mu);
        seen.push_back(req.params);
        fields.push_back(req.form.size());
        return devserver::okEnvelope(json::object());
    });
    // Each name holds characters that mean something in JSON or in a form: quotes, braces, `&`,
    // `=`, `%`, `+`, `#` and a backslash. They have to arrive as plain text of the one parameter.
    const std::vector<std::string> names = {"a'b", "x',gold:9,y:'", "}&k=stolen", "50%+#1 二", "back\\slash"};
    int replies = 0;
    app->state<app::SceneFuc>().set(4, 20, [&](const json&) { ++replies; });
    for (const auto& name : names) {
        app::sendGameRequest(*app, app::GameCall::of("Player", "rename", app::Params().text("nickName", name)), 4020,
                             /*silent=*/false, /*bPost=*/true);
        const int before = replies;
        // The names go one at a time: a second request under 4020 would be dropped while the first
        // is pending.
        ASSERT_TRUE(waitFor([&] { return replies > before; })) << name;
    }
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_EQ(seen.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(seen[i], (json{{"nickName", names[i]}}));
        // The four fields are `c`, `m`, `params` and `k`. A name that broke out of its parameter
        // could add to them or change the parsed `params` compared above.
        EXPECT_EQ(fields[i], 4u);
    }
}

TEST_F(RequestLoopback, ErrorRepliesShowTheirTextAndKeepTheStore)
{
    // A game request with a key the server does not know: code 1005, "会话已过期".
    app->state<app::Win01bData>().playerKey = "not-a-key";
    bool called = false;
    app->state<app::SceneFuc>().set(28, 3, [&](const json&) { called = true; });
    app::sendGameRequest(*app, app::GameCall::of("Task", "getDailyInfo"), 28003);
    // The handler is not called for an error, so the end of the pending record is what the test
    // waits for.
    ASSERT_TRUE(waitFor([&] { return app->state<app::HttpRequestState>().pending.empty(); }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(app->state<app::Win01bData>().playerInfo);
    bool tipShown = false;
    // The tip is looked for in the whole scene tree through each node's description, which keeps
    // the test free of where the tip is placed.
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        tipShown = tipShown || n.describe().find("会话已过期") != std::string::npos;
    });
    EXPECT_TRUE(tipShown);
}

TEST_F(RequestLoopback, TransportFailureLeavesTheRecordForThePanel)
{
    app->state<app::ServerAddress>().otherSeverIp = "127.0.0.1:1"; // nothing listens there
    app->state<app::Win01bData>().playerKey = "k";
    app::sendGameRequest(*app, app::GameCall::of("Task", "getDailyInfo"), 28003);
    // Waits on the HTTP client's own count. The app's pending record cannot serve here, because it
    // is meant to remain after a failed transport.
    ASSERT_TRUE(waitFor([&] { return app->http().pending() == 0; }));
    // The record of 28003 is still held, unlike after an error reply, which removes it.
    EXPECT_EQ(app->state<app::HttpRequestState>().pending.count(28003), 1u);
    bool traced = false;
    for (const auto& line : lines) {
        traced = traced || line.find("request 28003 failed") != std::string::npos;
    }
    EXPECT_TRUE(traced);
}

} // namespace
