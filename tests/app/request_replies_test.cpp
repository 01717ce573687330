// The reply path: routing by code, the other-player filter, the server clock, error texts and
// their special roads, the tutorial failure handler, and replies that must not crash anything.

#include "request_test_support.h"

#include "daily_info_request.h"

#include "app/error_hook.h"
#include "app/error_texts.h"
#include "app/host_parts.h"
#include "app/server_time.h"
#include "data/settings_keys.h"
#include "data/translate.h"
#include "host/native/channel_bridge.h"
#include "host/native/wall_clock.h"
#include "host/store/settings_store.h"
#include "source_dir.h"

namespace apptest {
namespace {

using nlohmann::json;

// The requests these tests answer, as a screen declares them.
// The role login: `result` is the login key; its error codes reach the handler.
struct RoleLogin {
    static constexpr app::RequestCode code{1, 1};
    using Reply = std::string;
    app::PlatformCall call() const { return {"index", app::Form{{"op", "loginPlayer"}}, false}; }
};
// Reply is raw JSON, so the handler gets the result undecoded; kOpenReply gives the reason that
// such a request has to state.
struct ChannelLogin {
    static constexpr app::RequestCode code{1, 7};
    using Reply = nlohmann::json;
    static constexpr std::string_view kOpenReply = "the tests read the whole reply";
    app::PlatformCall call() const { return {"index", app::Form{{"op", "loginPlatform"}}}; }
};
// A handler is refused at compile time for a JSON reply whose request does not say why it is open.
struct UnstatedJson {
    using Reply = nlohmann::json;
};
// A refused handler would not compile and so could not be run as a test; the trait behind the
// refusal is checked here instead. ChannelLogin passes through its kOpenReply, RoleLogin because
// its reply is a plain string type.
static_assert(!app::kTypedOrStatedOpen<UnstatedJson>);
static_assert(app::kTypedOrStatedOpen<ChannelLogin> && app::kTypedOrStatedOpen<RoleLogin>);

class ReplyRouting : public RequestTest {
protected:
    void SetUp() override
    {
        RequestTest::SetUp();
        auto texts =
            data::TranslateTable::loadFile(std::filesystem::path(BALL_SOURCE_DIR) / "res/texts/translate.json");
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // empty translation table.
        ASSERT_TRUE(texts) << texts.error();
        app().state<data::TranslateTable>() = std::move(texts).value();
    }

    std::string text(long long code) { return app().state<app::ErrorDara>().text(code).value_or("<none>"); }
};

TEST_F(ReplyRouting, SuccessReachesTheSlotsHandlerWithResult)
{
    // The helper registers a handler for slot 28, method 3, and returns the list that handler
    // fills, so the size of the list is the number of calls.
    auto& daily = handle(28, 3);
    send(28003);
    answer(28003, ok({{"taskDailyInfo", {1, 2, 3}}}));
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0]["taskDailyInfo"].size(), 3u);
    EXPECT_FALSE(mask());
}

TEST_F(ReplyRouting, ErrorCodeAsTextZeroIsSuccess)
{
    auto& daily = handle(28, 3);
    // The envelope goes straight into the router, with no request sent before it: routing works
    // from the code text and does not need a pending record.
    app::onHandleHttpRequest(app(), R"({"errorCode":"0","result":{"a":1}})", "28003");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0]["a"], 1);
}

TEST_F(ReplyRouting, AreaNoticeGetsTheWholeEnvelopeEvenOnError)
{
    // Slot 1 belongs to the login screen, and a reply is routed to a slot only while its scene is
    // live.
    showScreen("loadScene");
    auto& notice = handle(1, 12);
    app::onHandleHttpRequest(app(), R"({"errorCode":1,"result":"维护中"})", "1012");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0]["errorCode"], 1);
    EXPECT_EQ(notice[0]["result"], "维护中");
    EXPECT_TRUE(tips().empty());
}

// The filter compares the mini record's userId, as text, with the userId_Str of the stored player.
// Without a stored player everything passes. When just one side has an id the reply is dropped,
// and when neither has one they count as equal: {"userId": 10001} alone has no userId_Str, so a
// mini record with gold only gets through.
TEST_F(ReplyRouting, RepliesForAnotherPlayerAreDropped)
{
    struct Case {
        const char* name;
        std::optional<json> playerInfo; // the store's record, if any
        json mini;
        bool routed;
    };
    // The 17-digit ids guard against a detour through double. At that size neighbouring doubles
    // lie 16 apart, so 76561198000000001 and 76561198000000002 would both become 76561198000000000
    // and another player's reply would pass as one's own.
    const std::vector<Case> cases = {
        {"no player record yet", std::nullopt, {{"userId", "999"}}, true},
        {"same player", json{{"userId", 10001}, {"userId_Str", "10001"}}, {{"userId", "10001"}}, true},
        {"same player, id as a number", json{{"userId", 10001}, {"userId_Str", "10001"}}, {{"userId", 10001}}, true},
        {"another player", json{{"userId", 10001}, {"userId_Str", "10001"}}, {{"userId", "10002"}}, false},
        {"mini without id", json{{"userId", 10001}, {"userId_Str", "10001"}}, {{"gold", 1}}, false},
        {"neither has an id", json{{"userId", 10001}}, {{"gold", 1}}, true},
        {"same player, a round id as a number",
         json{{"userId", 100000}, {"userId_Str", "100000"}},
         {{"userId", 100000}},
         true},
        {"same player, an id longer than a double holds",
         json{{"userId_Str", "76561198000000001"}},
         {{"userId", 76561198000000001ULL}},
         true},
        {"another player, one digit off at that length",
         json{{"userId_Str", "76561198000000001"}},
         {{"userId", 76561198000000002ULL}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = app().state<app::Win01bData>();
        // Resetting the record first keeps the player of one case from deciding the next, as some
        // cases need the store to have none.
        store.playerInfo.reset();
        if (c.playerInfo) {
            store.playerInfo = data::fromJson<data::PlayerInfo>(*c.playerInfo).value();
        }
        // Dropping the recorded replies before registering again makes the new list start empty,
        // so its size speaks for this case alone.
        received.clear();
        auto& daily = handle(28, 3);
        app::onHandleHttpRequest(app(), ok({{"playerMiniInfo", c.mini}}).dump(), "28003");
        EXPECT_EQ(daily.size(), c.routed ? 1u : 0u);
    }
}

TEST_F(ReplyRouting, UnknownCodesAreDroppedSilently)
{
    // Handlers are registered for these three slots on purpose: it is then the slot without a live
    // scene that stops the reply, not the lack of a handler.
    auto& orphan230 = handle(230, 1);
    auto& orphan66 = handle(66, 1);
    auto& unbuilt = handle(45, 1); // arenaScene: never built
    // After the three slots without a scene come 28999, a known slot with a method nobody handles,
    // and then texts that are too short, not a number, or empty.
    for (const char* code : {"230001", "66001", "45001", "28999", "12", "abc1", ""}) {
        SCOPED_TRACE(code);
        app::onHandleHttpRequest(app(), ok().dump(), code);
    }
    EXPECT_TRUE(orphan230.empty());
    EXPECT_TRUE(orphan66.empty());
    EXPECT_TRUE(unbuilt.empty());
    EXPECT_TRUE(tips().empty());
}

// A request that says its replies reach their handler whatever scene runs: only its own code
// skips the live-scene check; a neighbour of the same unbuilt slot is still dropped.
struct SceneFreeOpen {
    static constexpr app::RequestCode code{45, 1};
    // Registering a handler for this request also records its code as free of the scene check,
    // which is what reachesWithoutScene reports for 45001 below.
    static constexpr bool kReachesWithoutScene = true;
    using Reply = DailyInfo;
    app::GameCall call() const { return app::GameCall::of("Player", "openPack"); }
};
struct SceneBoundNeighbour {
    static constexpr app::RequestCode code{45, 2};
    using Reply = DailyInfo;
    app::GameCall call() const { return app::GameCall::of("Player", "other"); }
};

TEST_F(ReplyRouting, ARequestThatReachesWithoutSceneGetsItsReplyWhileItsSlotIsNotBuilt)
{
    int free = 0;
    int bound = 0;
    auto& fuc = app().state<app::SceneFuc>();
    fuc.on<SceneFreeOpen>([&](const DailyInfo&) { ++free; });
    fuc.on<SceneBoundNeighbour>([&](const DailyInfo&) { ++bound; });
    EXPECT_TRUE(fuc.reachesWithoutScene(45001));
    EXPECT_FALSE(fuc.reachesWithoutScene(45002));
    app::onHandleHttpRequest(app(), ok().dump(), "45001"); // arenaScene: never built
    app::onHandleHttpRequest(app(), ok().dump(), "45002");
    // Both replies went to the same unbuilt slot 45 and differ only in method, so the exemption is
    // shown to hold per code and not per slot.
    EXPECT_EQ(free, 1);
    EXPECT_EQ(bound, 0);
    // An error reply still goes the error road: its tip, no success handler.
    app::onHandleHttpRequest(app(), nlohmann::json{{"errorCode", 3}, {"result", nullptr}}.dump(), "45001");
    EXPECT_EQ(free, 1);
}

TEST_F(ReplyRouting, ATypedRequestGoesOutWithItsCodeAndItsHandlerGetsTheRecord)
{
    std::vector<DailyInfo> got;
    // The handler's parameter is the decoded record: the reply path turns the result into a
    // DailyInfo before it calls this.
    app().state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo& info) { got.push_back(info); });
    app::send(app(), GetDailyInfo{});
    const auto post = h.http().lastPost().value();
    EXPECT_EQ(post.requestCode, "28003");
    EXPECT_EQ(post.body, "c=Task&m=getDailyInfo&params={}&k=KEY");
    answer(28003,
           ok({{"taskDailyInfo", {{{"taskCode", 1001}}, {{"taskCode", "1002"}, {"state", 2}}}}, {"later", true}}));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].taskDailyInfo.size(), 2u);
    EXPECT_EQ(got[0].taskDailyInfo[1].taskCode, 1002); // numeric text reads as a number
    EXPECT_EQ(got[0].taskDailyInfo[1].state, 2);
    EXPECT_EQ(got[0].extra["later"], true); // fields the record does not know are kept
}

TEST_F(ReplyRouting, AReplyThatDoesNotMatchItsRecordIsReportedAndChangesNothing)
{
    int calls = 0;
    app().state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo&) { ++calls; });
    auto& router = app().state<app::ReplyRouterState>();
    // Set beforehand because a reply that is accepted clears this flag; finding it still true
    // shows that decoding failed before any state was touched.
    router.YDconnect = true;
    struct Case {
        const char* name;
        json result;
        // The path of the first value that does not fit, with list positions counted from 0: a bad
        // second entry is reported as taskDailyInfo[1].
        const char* field;
    };
    const std::vector<Case> cases = {
        {"a list that is a text", {{"taskDailyInfo", "SECRET-TEXT"}}, "result.taskDailyInfo: expected a list"},
        {"an entry that is no number",
         {{"taskDailyInfo", {{{"taskCode", 1}}, {{"taskCode", "SECRET-TEXT"}}}}},
         "result.taskDailyInfo[1].taskCode: expected a whole number"},
        {"a required field missing",
         {{"taskDailyInfo", {{{"state", 1}}}}},
         "result.taskDailyInfo[0].taskCode: missing"},
        {"a result that is no record", "SECRET-TEXT", "result: expected a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the search for this one's
        // message.
        h.clearLines();
        send(28003);
        // Had this serverTime been taken, replySeconds would be 1,800,000,000; it is checked to be
        // 0 below.
        answer(28003, json{{"errorCode", 0}, {"result", c.result}, {"serverTime", 1'800'000'000'000LL}});
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(mask()); // the request's pending state ended all the same
        EXPECT_TRUE(anyLineContains(std::string("reply 28003 does not match its record: ") + c.field));
        // The report names the place and the expected kind but not the value found, since a reply
        // can carry private text.
        EXPECT_FALSE(anyLineContains("SECRET-TEXT"));
        EXPECT_TRUE(router.YDconnect);                              // not cleared
        EXPECT_EQ(app().state<app::ServerClock>().replySeconds, 0); // not taken
    }
}

TEST_F(ReplyRouting, ALoginReplyWhoseAreaListDoesNotDecodeChangesNothing)
{
    showScreen("loadScene");
    // Two placeholder areas make a change visible: the list would shrink to one entry, or to none,
    // if the bad reply were applied even in part.
    app().state<app::Win01bData>().serverInfo.resize(2);
    auto& roles = handle(1, 5);
    // The result itself is a fine empty list; only areaId, "one" instead of a number, is wrong.
    // That is enough to refuse the whole reply, so the handler is not called either.
    app::onHandleHttpRequest(
        app(), json{{"errorCode", 0}, {"result", json::array()}, {"serverInfo", {{{"areaId", "one"}}}}}.dump(), "1005");
    EXPECT_TRUE(roles.empty());
    EXPECT_EQ(app().state<app::Win01bData>().serverInfo.size(), 2u);
    // The path has no "result." in front because serverInfo sits beside result in the envelope.
    EXPECT_TRUE(anyLineContains("serverInfo[0].areaId: expected a whole number"));
}

TEST_F(ReplyRouting, ErrorsReachAHandlerThatTakesThemAsTheirOwnAlternative)
{
    showScreen("loadScene");
    // ReplyOf holds either the login key or an ErrorReply. The parameter type of the handler
    // decides what it hears: one that takes this type gets failures too, one that takes the bare
    // string gets successes alone.
    std::vector<app::ReplyOf<RoleLogin>> got;
    app().state<app::SceneFuc>().on<RoleLogin>([&](const app::ReplyOf<RoleLogin>& r) { got.push_back(r); });
    app::onHandleHttpRequest(app(), ok("the-key").dump(), "1001");
    app::onHandleHttpRequest(app(), failed(23, "x").dump(), "1001");
    ASSERT_EQ(got.size(), 2u);
    // std::get throws when the other alternative is held, so a success stored as an error fails
    // the test here.
    EXPECT_EQ(std::get<std::string>(got[0]), "the-key");
    const auto& error = std::get<app::ErrorReply>(got[1]);
    EXPECT_EQ(error.errorCode, 23);
    EXPECT_EQ(error.result, "x");

    // A handler that takes only the reply is not called for an error.
    int successes = 0;
    app().state<app::SceneFuc>().on<RoleLogin>([&](const std::string&) { ++successes; });
    app::onHandleHttpRequest(app(), failed(23).dump(), "1001");
    app::onHandleHttpRequest(app(), ok("k").dump(), "1001");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(got.size(), 2u); // replaced: the first handler hears nothing more
}

TEST_F(ReplyRouting, MalformedRepliesChangeNothingAndCrashNothing)
{
    auto& daily = handle(28, 3);
    // Any value other than the default would do; it shows later that no malformed reply reached
    // the store.
    app().state<app::Win01bData>().cardsize = 4;
    // Five thousand lists opened and none closed: deep nesting has to be refused like other broken
    // text, without exhausting the stack.
    std::string deep(5000, '[');
    // The kinds in order: no JSON at all, JSON cut short, the deep nesting, a list instead of an
    // object, an object without errorCode, and an errorCode that is itself an object.
    for (const std::string& text :
         {std::string("not json"), std::string("{\"errorCode\":0,"), deep, std::string("[1,2]"),
          std::string("{\"result\":{}}"), std::string("{\"errorCode\":{\"x\":1}}")}) {
        // Each round can send the same code again only because the reply before it, unreadable as
        // it was, still ended the pending record.
        send(28003);
        answerText(28003, text);
        EXPECT_FALSE(mask()); // the pending state ended all the same
    }
    EXPECT_TRUE(daily.empty());
    EXPECT_EQ(app().state<app::Win01bData>().cardsize, 4);
    EXPECT_TRUE(anyLineContains("reply 28003 is not JSON"));
}

// A reply that cannot be read is a failed request to the player, in a release build too: the
// request error's text, and the code's failure watcher hears of it.
TEST_F(ReplyRouting, UnreadableRepliesTellThePlayerInEveryBuild)
{
    int calls = 0;
    app().state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo&) { ++calls; });
    std::vector<long long> watched;
    // Watchers are kept by full request code, and they get the error number alone, so a screen can
    // react to a failure without taking error replies in its handler.
    app().state<app::ReplyRouterState>().failureWatchers[28003] = [&](long long error) { watched.push_back(error); };
    // Four stages at which reading can fail: the text is not JSON, errorCode is not a number,
    // result is not a record, and a field in it has the wrong kind. All end in the same tip and
    // the same watcher code.
    for (const std::string& reply : {std::string("not json"), std::string(R"({"errorCode":"x","result":{}})"),
                                     std::string(R"({"errorCode":0,"result":[1,2]})"),
                                     std::string(R"({"errorCode":0,"result":{"taskDailyInfo":"x"}})")}) {
        SCOPED_TRACE(reply);
        // Clears the tip left by the round before; the comparison below is with a list of exactly
        // one.
        screen->removeAllChildren();
        watched.clear();
        send(28003);
        answerText(28003, reply);
        EXPECT_EQ(tips(), std::vector<std::string>{text(100)});
        EXPECT_EQ(watched, std::vector<long long>{app::kErrorReplyNotReadable});
    }
    EXPECT_EQ(calls, 0);
}

// Every request of a session the server forgot is refused with 1005: back to the login screen,
// where a new role login starts afresh. The login screen's own requests stay on it.
TEST_F(ReplyRouting, AnExpiredSessionLeadsBackToTheLoginScreen)
{
    auto login = showScreen("loadScene");
    // The last argument registers a handler that takes failures too, as the role login does, so
    // 1005 arrives there instead of being swallowed.
    auto& roleLogin = handle(1, 1, true);
    app::onHandleHttpRequest(app(), failed(1005).dump(), "1001");
    ASSERT_EQ(roleLogin.size(), 1u);
    // Half a second of virtual time gives a wrongly started return the chance to replace the scene
    // before the comparison.
    h.advance(0.5);
    EXPECT_EQ(running(), login) << "no road back from the login screen's own request";

    showScreen("renwuScene");
    handle(28, 3);
    // Two requests are left open so that the first refusal has another record to clear: 28004 must
    // be gone before its own 1005 arrives.
    send(28003);
    send(28004);
    answer(28003, failed(1005));
    EXPECT_EQ(tips(), std::vector<std::string>{"会话已过期"});
    EXPECT_TRUE(app().state<app::HttpRequestState>().pending.empty());
    EXPECT_EQ(app().state<app::Session>().playerKey, "");
    auto& later = handle(28, 4);
    answer(28004, failed(1005)); // forgotten on the way back: no second road
    EXPECT_TRUE(later.empty());
    // The pending records and the key go at once, while the login scene itself appears only after
    // further frames, hence the wait.
    ASSERT_TRUE(h.runUntil([&] { return running() && running()->getName() == "loadScene"; }, 120));
}

class ReplyRoutingInDebug : public RequestTest {
protected:
    ReplyRoutingInDebug() : RequestTest(debugOptions()) {}
    // Static because the constructor needs the options for its base class, before this object's
    // own parts exist.
    static HarnessOptions debugOptions()
    {
        HarnessOptions o;
        o.debug = 1;
        return o;
    }
};

TEST_F(ReplyRoutingInDebug, AReplyThatIsNotJsonIsReportedWithoutItsText)
{
    // The parser's reason would quote the text it stopped in: here the login key.
    for (const std::string& text : {std::string(R"({"errorCode":0,"result":{"key":"SECRET-KEY\x"}})"),
                                    std::string("{\"errorCode\":0,\"result\":{\"key\":\"SECRET-KEY\xff\"}}")}) {
        send(28003);
        answerText(28003, text);
        EXPECT_TRUE(anyLineContains("reply 28003 is not JSON"));
        EXPECT_FALSE(anyLineContains("SECRET-KEY"));
        // The last error is also kept in the settings, which outlive the log, so the key is
        // searched for there as well as in the lines and tips.
        EXPECT_EQ(app().settings().getString(data::kLastScriptError.key).find("SECRET-KEY"), std::string::npos);
        for (const auto& t : tips()) {
            EXPECT_EQ(t.find("SECRET-KEY"), std::string::npos) << t;
        }
        // Each round starts without a stored error, so the settings check speaks for its own text
        // and not for the one before.
        app::clearLastError(app());
    }
}

TEST_F(ReplyRouting, AHandlerThatRaisesIsReportedAndTheNextReplyStillRoutes)
{
    int calls = 0;
    app().state<app::SceneFuc>().on<GetDailyInfo>([&](const DailyInfo&) {
        // Counted before the throw, so the counter shows that the handler was entered even though
        // it did not finish.
        ++calls;
        throw std::runtime_error("handler broke");
    });
    send(28003);
    answer(28003, ok());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(anyLineContains("handler broke"));
    EXPECT_FALSE(mask());
    // The second request goes out only if the first record ended in spite of the exception; a
    // record left pending would drop it and the count would stay at 1.
    send(28003);
    answer(28003, ok());
    EXPECT_EQ(calls, 2);
}

TEST_F(ReplyRouting, ErrorTipsByCode)
{
    const std::string wrongPassword = app().state<data::TranslateTable>().text("connection", 11).value();
    struct Case {
        const char* name;
        int code;
        json envelope;
        std::vector<std::string> tips;
        // Passed on to handle() as its last argument: whether the handler's signature takes
        // failures, and therefore whether it is called at all.
        bool handlerGetsTheCode;
    };
    // Error 23 shows how text and handler go together. With 1001 and a handler that takes failures
    // the tip is the code's own entry in the error table; with the same code and a handler for
    // replies alone it is the connection text, as for 28003. For 2001 the tip is whatever text the
    // server sent, and nothing when there is none.
    const std::vector<Case> cases = {
        {"plain error shows its text", 28003, failed(2001), {"体力不足"}, false},
        {"wrong password elsewhere shows the connection text", 28003, failed(23), {wrongPassword}, false},
        {"code without an entry shows nothing", 28003, failed(2), {}, false},
        {"role login shows the code's own text", 1001, failed(23), {"登录密码错误"}, true},
        {"player information at login", 1002, failed(1005), {"会话已过期"}, true},
        {"receipt check without a text", 23100, failed(8), {}, true},
        {"receipt check off the shop screen", 1100, failed(8), {}, true},
        {"platform login shows the server's text", 2001, failed(3, "账号不存在啦"), {"账号不存在啦"}, false},
        {"platform login without a text", 2001, failed(3), {}, false},
        {"platform login wrong password", 3001, failed(23, "x"), {wrongPassword}, false},
        {"already friends elsewhere", 17001, failed(3002), {"好友存在"}, false},
        // A handler's signature, not its code, brings it failures.
        {"a campaign handler that takes failures", 28003, failed(2001), {"体力不足"}, true},
        {"a login handler that takes only replies", 1001, failed(23), {wrongPassword}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All these names point at one screen, so every slot in the table counts as live and each
        // tip lands where tips() looks for it.
        for (const char* key :
             {"loadScene", "signScene", "loginScene", "shopScene", "overfriendScene", "friendsScene"}) {
            app().state<app::SceneTable>().set(key, screen);
        }
        screen->removeAllChildren();
        received.clear();
        // Splits the code back into its parts: 23100 gives slot 23 and method 100, and 17001 gives
        // slot 17 and method 1.
        auto& calls = handle(c.code / 1000, c.code % 1000, c.handlerGetsTheCode);
        app::onHandleHttpRequest(app(), c.envelope.dump(), std::to_string(c.code));
        EXPECT_EQ(tips(), c.tips);
        if (c.handlerGetsTheCode) {
            ASSERT_EQ(calls.size(), 1u);
            // Registered to take failures, the helper records the bare error number, so it is
            // compared with the envelope's errorCode.
            EXPECT_EQ(calls[0], c.envelope["errorCode"]);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(ReplyRouting, ServerNotOpenAlsoAsksForTheAreaNotice)
{
    handle(28, 3);
    send(28003);
    answer(28003, failed(25));
    EXPECT_EQ(tips(), std::vector<std::string>{"服务器未开启"});
    // The test sends nothing after 28003, so a last post with code 1012 must have been sent by the
    // reply path itself.
    const auto post = h.http().lastPost().value();
    EXPECT_EQ(post.requestCode, "1012");
    EXPECT_EQ(post.url, "platform.test:2/ZOZovu/area?");
    EXPECT_EQ(post.body, "op=openTip");
    // The record of 28003 ended with its reply, so this mask belongs to the notice request, which
    // is recorded like any other that is not silent.
    EXPECT_TRUE(mask()); // not silent
}

TEST_F(ReplyRouting, TutorialFailureGoesToHandler51)
{
    auto& router = app().state<app::ReplyRouterState>();
    std::vector<app::ErrorReply> tutorial;
    // Registered per slot, not per method: while the flag is set, a failure of any request of slot
    // 28 can come here.
    app().state<app::SceneFuc>().onTutorialFailure(28, [&](const app::ErrorReply& e) { tutorial.push_back(e); });
    handle(28, 3);

    // The flag marks a tutorial request under way. It has to be set again before each reply,
    // because both outcomes, success and failure, clear it.
    router.YDconnect = true;
    app::onHandleHttpRequest(app(), failed(8001, {{"step", 3}}).dump(), "28003");
    EXPECT_FALSE(router.YDconnect);
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0].errorCode, 8001);
    EXPECT_EQ(tutorial[0].result["step"], 3);

    router.YDconnect = true;
    app::onHandleHttpRequest(app(), ok().dump(), "28003");
    EXPECT_FALSE(router.YDconnect);
    // A success clears the flag without calling the tutorial handler, so the count stays at the
    // one failure.
    EXPECT_EQ(tutorial.size(), 1u);

    // A slot without handler 51: the flag clears and nothing is called.
    showScreen("homeScene");
    // Slot 4 gets an ordinary handler and no tutorial one, while the handler of slot 28 is still
    // registered and must not be called in its place.
    handle(4, 3);
    router.YDconnect = true;
    app::onHandleHttpRequest(app(), failed(8001).dump(), "4003");
    EXPECT_FALSE(router.YDconnect);
    EXPECT_EQ(tutorial.size(), 1u);
}

TEST_F(ReplyRouting, LoginRepliesReplaceTheAreaList)
{
    showScreen("loadScene");
    handle(1, 5);
    handle(1, 6);
    // The second areaId is the text "2" and still has to come out as the number 2, because numeric
    // text is read as a number.
    json areas = json::array({{{"areaId", 1}, {"areaName", "一区"}, {"areaState", 1}},
                              {{"areaId", "2"}, {"areaName", "二区"}, {"areaState", 3}}});
    app::onHandleHttpRequest(app(), json{{"errorCode", 0}, {"result", json::array()}, {"serverInfo", areas}}.dump(),
                             "1005");
    // Held by reference, so the last size check sees the list as it stands after the two further
    // replies.
    auto& list = app().state<app::Win01bData>().serverInfo;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].areaId, 2);
    EXPECT_EQ(list[1].areaState, 3);
    // Other codes leave it; an error reply too.
    app::onHandleHttpRequest(app(), json{{"errorCode", 0}, {"serverInfo", json::array()}}.dump(), "1006");
    // An empty list is sent both times because it would be noticed: taken from either reply, it
    // would bring the size from 2 down to 0.
    app::onHandleHttpRequest(app(), json{{"errorCode", 3}, {"serverInfo", json::array()}}.dump(), "1005");
    EXPECT_EQ(list.size(), 2u);
}

TEST(ErrorTexts, TheShippedTableHasEveryCode)
{
    auto table = app::ErrorDara::loadFile(std::filesystem::path(BALL_SOURCE_DIR) / "res/texts/error_texts.json");
    ASSERT_TRUE(table) << table.error();
    // The number agrees with the list built below: 26 single codes plus ranges of 13, 24, 5, 29,
    // 14, 12, 9, 5 and 8 make 145. Adding a text to the table means changing both places.
    EXPECT_EQ(table->size(), 145u);
    std::vector<long long> codes;
    // The codes are collected in the table's own order and not sorted afterwards, so the
    // comparison also requires all() to run from the lowest code to the highest.
    for (const auto& [code, text] : table->all()) {
        codes.push_back(code);
    }
    std::vector<long long> expected = {1,  3,  4,  5,  6,  7,  10, 12,  14,  15,  16,  17,   18,
                                       19, 20, 21, 22, 23, 24, 25, 100, 101, 102, 103, 7001, 8001};
    // Both ends are included: range(3001, 3005) adds five codes.
    auto range = [&](long long a, long long b) {
        for (long long c = a; c <= b; ++c) {
            expected.push_back(c);
        }
    };
    range(1001, 1013);
    range(2000, 2023);
    range(3001, 3005);
    range(4001, 4029);
    range(5001, 5014);
    range(6001, 6012);
    range(9000, 9008);
    range(9101, 9105);
    range(20001, 20008);
    // Needed because 7001 and 8001 were listed ahead of the ranges that start at 1001.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(codes, expected);

    const std::map<long long, std::string> quoted = {{1, "系统错误"},
                                                     {20001, "系统错误"},
                                                     {103, "系统错误"},
                                                     {3, "用户不存在"},
                                                     {7, "用户未登录"},
                                                     {17, "用户已被封号"},
                                                     {21, "服务器玩家已满"},
                                                     {22, "服务器正在维护"},
                                                     {23, "登录密码错误"},
                                                     {24, "登录平台验证错误"},
                                                     {25, "服务器未开启"},
                                                     {100, "请求错误，请再试一次"},
                                                     {1004, "你的角色在别处登录，请重连"},
                                                     {1005, "会话已过期"},
                                                     {1010, "世界BOSS还未开始"},
                                                     {2001, "体力不足"},
                                                     {2006, "铜珀不足"},
                                                     {2007, "钻石不足"},
                                                     {2008, "昵称已存在"},
                                                     {2016, "订单不存在"},
                                                     {2023, "订单流水号已经存在"},
                                                     {3002, "好友存在"},
                                                     {4001, "cdkey已使用"},
                                                     {4002, "cdkey使用次数已达上限"},
                                                     {5001, "抽卡所需道具或货币不足"},
                                                     {5002, "首次抽卡已完成"},
                                                     {5003, "免费抽卡CD"},
                                                     {20003, "当前没有此关卡的队伍，请自行创建"}};
    for (const auto& [code, text] : quoted) {
        EXPECT_EQ(table->text(code), text) << code;
    }
    // A code without an entry gives an empty optional and no placeholder text, which is why error
    // 2 shows no tip.
    EXPECT_FALSE(table->text(2));
}

TEST(ErrorTexts, MalformedTablesNameTheEntry)
{
    struct Case {
        json table;
        const char* mentions;
    };
    // The rules of the table: it is an object, its keys are numbers other than 0, and its values
    // are texts that are not empty. The message has to name the offending key, so that one bad
    // entry can be found among many.
    const std::vector<Case> cases = {
        {json::array(), "expected an object"},
        {{{"x1", "a"}}, "entry \"x1\""},
        {{{"0", "a"}}, "entry \"0\""},
        {{{"5", 5}}, "entry \"5\": expected a text"},
        {{{"5", ""}}, "entry \"5\": expected a text"},
    };
    for (const auto& c : cases) {
        auto r = app::ErrorDara::fromJson(c.table, "t.json");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
    }
}

TEST(ChannelLoginReply, PlatformAccountGoesToTheProtectedStoreOnly)
{
    // Type 1 is the side that must store nothing, type 2 the side that must store the account; the
    // same reply goes to both.
    for (long long channelType : {1LL, 2LL}) {
        SCOPED_TRACE(channelType);
        host::store::SettingsStore channelSettings;
        // The bridge is built from these settings a few lines down, so the type is written before
        // that.
        channelSettings.setInteger(host::native::kChannelTypeKey, channelType);
        // The app is put together by hand here because the channel bridge and the HTTP client are
        // handed over when it is constructed.
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        // Debug output is switched on so that the search for the token and the user id covers the
        // more talkative log.
        o.debug = 1;
        app::HostParts parts;
        parts.http = std::make_unique<host::net::ScriptedHttpClient>();
        parts.native.channel = std::make_unique<host::native::LocalChannelBridge>(channelSettings);
        app::App a(o, std::move(parts));
        std::vector<std::string> lines;
        a.debug().setSink([&](const std::string& l) { lines.push_back(l); });
        a.state<app::SceneTable>().set("loadScene", host::Scene::create());
        json got;
        a.state<app::SceneFuc>().on<ChannelLogin>([&](const json& r) { got = r; });

        // The platform account lies beside result, so the handler receives the roles alone while
        // the reply path takes the account for itself.
        const json reply = {
            {"errorCode", 0},
            {"result", {{"roles", json::array()}}},
            {"platform", {{"username", "ch2_user"}, {"userid", 778899}, {"accessToken", "tok-secret"}}}};
        app::onHandleHttpRequest(a, reply.dump(), "1007");
        EXPECT_EQ(got, reply["result"]);
        if (channelType > 1) {
            EXPECT_EQ(a.secrets().get("AccountName"), "ch2_user");
            // The user id arrives as a number and is stored as text under the name Password, next
            // to the account name.
            EXPECT_EQ(a.secrets().get("Password"), "778899");
            EXPECT_EQ(a.secrets().get("accessToken"), "tok-secret");
        } else {
            EXPECT_FALSE(a.secrets().has("accessToken"));
        }
        EXPECT_FALSE(a.settings().has("accessToken"));
        for (const auto& l : lines) {
            EXPECT_EQ(l.find("tok-secret"), std::string::npos) << l;
            EXPECT_EQ(l.find("778899"), std::string::npos) << l;
        }
    }
}

TEST(ChannelLoginReply, TheUserIdIsKeptWithEveryDigit)
{
    struct Case {
        json userid;
        const char* kept;
    };
    // Numbers must become text digit by digit. A shortest-form double would turn 100000 into
    // 1e+05, and 76561198000000001 is above 2^53, so as a double it would end in 000. An id that
    // is already text stays as it is.
    const std::vector<Case> cases = {
        {100000, "100000"},
        {json(76561198000000001ULL), "76561198000000001"},
        {"u-778899", "u-778899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userid.dump());
        host::store::SettingsStore channelSettings;
        // Type 2 is a channel for which the account is stored; with type 1 there would be no
        // Password to compare.
        channelSettings.setInteger(host::native::kChannelTypeKey, 2);
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        app::HostParts parts;
        parts.http = std::make_unique<host::net::ScriptedHttpClient>();
        parts.native.channel = std::make_unique<host::native::LocalChannelBridge>(channelSettings);
        app::App a(o, std::move(parts));
        a.debug().setSink([](const std::string&) {});
        a.state<app::SceneTable>().set("loadScene", host::Scene::create());
        a.state<app::SceneFuc>().on<ChannelLogin>([](const json&) {});
        const json reply = {{"errorCode", 0},
                            {"result", json::object()},
                            {"platform", {{"username", "ch2_user"}, {"userid", c.userid}, {"accessToken", "t"}}}};
        app::onHandleHttpRequest(a, reply.dump(), "1007");
        EXPECT_EQ(a.secrets().get("Password"), c.kept);
    }
}

// The server clock on a hand-set host clock.
class ServerClockTest : public ::testing::Test {
protected:
    ServerClockTest()
    {
        auto clockPtr = std::make_unique<host::native::FakeWallClock>(1'700'000'000'000);
        // The plain pointer is taken before ownership moves into the app. It stays usable for as
        // long as the app lives, and it is how the tests move time forward.
        clock = clockPtr.get();
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        app::HostParts parts;
        parts.http = std::make_unique<host::net::ScriptedHttpClient>();
        parts.native.clock = std::move(clockPtr);
        a = std::make_unique<app::App>(o, std::move(parts));
        // Slot 28 is live only with its scene in the table; without this the replies would be
        // dropped before the clock could read them.
        a->state<app::SceneTable>().set("renwuScene", host::Scene::create());
        a->state<app::SceneFuc>().on<GetDailyInfo>([](const DailyInfo&) {});
    }
    void reply(const json& envelope) { app::onHandleHttpRequest(*a, envelope.dump(), "28003"); }

    host::native::FakeWallClock* clock = nullptr;
    std::unique_ptr<app::App> a;
};

TEST_F(ServerClockTest, ReadersFollowTheLastSuccessfulReply)
{
    // Before the first reply the seconds reading is 0, while the milli reading already falls back
    // on the device clock, with no offset yet.
    EXPECT_EQ(app::getServerTime(*a), 0);
    EXPECT_DOUBLE_EQ(app::getServerTimeMilli(*a), 1'700'000'000'000.0);
    EXPECT_FALSE(a->state<app::ServerClock>().connectionTime);

    // serverTime ending in 500 ms: seconds rounded down, the milli reading equal to it now.
    reply({{"errorCode", 0}, {"serverTime", 1'800'000'000'500LL}});
    EXPECT_EQ(app::getServerTime(*a), 1'800'000'000);
    // The reply fixes an offset of 100,000,000,500 ms between server and device. After the 250 ms
    // step below the device shows 1,700,000,000,250, and the sum gives the 1,800,000,000,750
    // expected there.
    EXPECT_DOUBLE_EQ(app::getServerTimeMilli(*a), 1'800'000'000'500.0);
    clock->advance(250);
    EXPECT_EQ(app::getServerTime(*a), 1'800'000'000); // frozen between replies
    EXPECT_DOUBLE_EQ(app::getServerTimeMilli(*a), 1'800'000'000'750.0);
    EXPECT_EQ(a->state<app::ServerClock>().connectionTime, 1'800'000'000);

    // An error reply touches nothing.
    reply({{"errorCode", 2001}, {"serverTime", 5}});
    EXPECT_EQ(app::getServerTime(*a), 1'800'000'000);

    // Without serverTime: seconds from the device clock, the offset kept.
    reply({{"errorCode", 0}});
    EXPECT_EQ(app::getServerTime(*a), 1'700'000'000);
    // The two readers part here: the seconds now come from the device clock, but the milli reading
    // still adds the offset of the last reply that carried a time.
    EXPECT_DOUBLE_EQ(app::getServerTimeMilli(*a), 1'800'000'000'750.0);
}

TEST_F(ServerClockTest, TimesBeyondAnyClockCountAsAbsent)
{
    // Sets a known offset first, so that each refused time can be seen to leave it alone.
    reply({{"errorCode", 0}, {"serverTime", 1'800'000'000'500LL}});
    // The largest 64-bit integer is about 9.22e18, so even 1e19 does not fit and converting it
    // unchecked would be undefined. The last value is the same trouble written as text.
    for (const json& huge : {json(1e300), json(-1e300), json(1e19), json("1e30")}) {
        SCOPED_TRACE(huge.dump());
        reply({{"errorCode", 0}, {"serverTime", huge}});
        EXPECT_EQ(app::getServerTime(*a), 1'700'000'000); // the device clock, as without serverTime
        EXPECT_DOUBLE_EQ(app::getServerTimeMilli(*a), 1'800'000'000'500.0);
    }
}

} // namespace
} // namespace apptest
