// The platform and the game server over real loopback HTTP, as the client's login road uses them.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "devserver/envelope.h"
#include "devserver/fixtures.h"
#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// Each HTTP test starts its own server on loopback, logs in through the platform port to obtain a
// key, then sends that key as `k` to the game port or to the platform's team calls and checks the
// JSON envelope. Further tests drive the server object directly for refused hosts, broken seeds,
// taken ports and broken fixtures, and one tests the fixture store without a server. The injected
// clock is this constant, so `serverTime` and log times can be compared exactly. Its 500 ms tail
// would expose a reply rounded to whole seconds.
constexpr std::int64_t kClock = 1700000000500;

class HttpServers : public testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs against ports
    // that were never filled in.
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        o.logFile = logDir.path() + "/requests.jsonl";
        o.clockMs = [] { return kClock; };
        // The port numbers come from the start's result, so tests must use `ports` and not assume
        // fixed numbers.
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
    }

    json post(int port, const std::string& path, const std::string& body) { return test::postForm(port, path, body); }

    // Callers pass the path with or without a trailing "?"; both forms must reach the same
    // operation, since login uses "index?" and "index" in turn.
    json platform(const std::string& path, const std::string& body)
    {
        return post(ports.platform, "/ZOZovu/" + path, body);
    }
    json game(const std::string& body) { return post(ports.game, "/ZUDudIzozev/api?", body); }

    // Own-account platform login, then role login in area 1: the login key.
    std::string loginKey(const std::string& name = "tester", const std::string& pass = "1")
    {
        // The checks in this helper are EXPECT because ASSERT returns without a value and can't be
        // used in a function that returns a string.
        json login = platform("index?", "op=loginPlatform&name=" + name + "&pass=" + pass + "&uuid=d");
        EXPECT_EQ(login["errorCode"], 0) << login.dump();
        json role = platform("index", "op=loginPlayer&pType=1&name=" + name + "&pass=" + pass + "&serverId=1&uuid=d");
        EXPECT_EQ(role["errorCode"], 0) << role.dump();
        // A refused login may carry something other than a string, on which `get<std::string>`
        // would throw. The empty string returned instead lets a caller stop with its own
        // assertion.
        return role["result"].is_string() ? role["result"].get<std::string>() : std::string();
    }

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the request log lies in this folder.
    test::ScratchDir logDir{"devserver-http"};
    DevServer server;
    Ports ports;
};

TEST_F(HttpServers, PlatformLoginListsRolesAndAreasOnTheGameServer)
{
    EXPECT_GT(ports.platform, 0);
    EXPECT_GT(ports.game, 0);
    EXPECT_GT(ports.team, 0);
    json reply = platform("index?", "op=loginPlatform&name=tester&pass=1&uuid=dev");
    EXPECT_EQ(reply["errorCode"], 0);
    EXPECT_EQ(reply["serverTime"], kClock);
    ASSERT_TRUE(reply["serverInfo"].is_array());
    // Without this check an empty area list would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(reply["serverInfo"].empty());
    for (const auto& area : reply["serverInfo"]) {
        EXPECT_EQ(area["areaHost"], "127.0.0.1");
        EXPECT_EQ(area["areaPort"], ports.game);
        EXPECT_TRUE(area.contains("areaId") && area.contains("areaName") && area.contains("areaState"));
    }
    // The seeded tester has exactly one role, in area 1, which is why `loginKey` can log in there
    // without registering first.
    ASSERT_EQ(reply["result"].size(), 1u);
    EXPECT_EQ(reply["result"][0]["serverId"], 1);
    // Only a channel login is expected to carry a `platform` object; compare
    // ChannelLoginCarriesPlatformCredentials.
    EXPECT_FALSE(reply.contains("platform"));
}

TEST_F(HttpServers, RoleLoginKeyOpensTheGameServer)
{
    std::string key = loginKey();
    ASSERT_FALSE(key.empty());

    json daily = game("c=Task&m=getDailyInfo&params={}&k=" + key);
    EXPECT_EQ(daily["errorCode"], 0) << daily.dump();
    EXPECT_TRUE(daily["result"]["taskDailyInfo"].is_array());
    EXPECT_EQ(daily["serverTime"], kClock);

    // The player record is made to name the logged-in role, whatever the fixture says.
    json info = game("c=Player&m=getInfo&params={}&k=" + key);
    EXPECT_EQ(info["errorCode"], 0);
    // The id must appear both as a number and as a string, and the two must agree.
    EXPECT_EQ(info["result"]["playerInfo"]["userId"], 10001);
    EXPECT_EQ(info["result"]["playerInfo"]["userId_Str"], "10001");
}

TEST_F(HttpServers, GetWithTheQueryIsAnsweredLikeAPost)
{
    std::string key = loginKey();
    httplib::Client cli("127.0.0.1", ports.game);
    cli.set_read_timeout(5);
    // A client may escape the braces of the literal in the URL; they are decoded again.
    auto res = cli.Get(("/ZUDudIzozev/api?c=Task&m=getDailyInfo&params=%7B%7D&k=" + key).c_str());
    // The result is false when no HTTP answer came at all, and dereferencing it then would be
    // invalid, so this has to be a fatal check.
    ASSERT_TRUE(res);
    json reply = json::parse(res->body);
    EXPECT_EQ(reply["errorCode"], 0) << reply.dump();
    EXPECT_TRUE(reply["result"].contains("taskDailyInfo"));
}

TEST_F(HttpServers, WrongMissingOrReplacedKeyIsASessionExpiry)
{
    std::string first = loginKey();
    // Three ways of having no valid key: an unknown one, an empty one and no `k` field. All must
    // give the same code and the same message.
    for (const std::string body : {"c=Task&m=getDailyInfo&params={}&k=nope",
                                   "c=Task&m=getDailyInfo&params={}&k=", "c=Task&m=getDailyInfo&params={}"}) {
        json reply = game(body);
        EXPECT_EQ(reply["errorCode"], codes::kSessionExpired) << body;
        EXPECT_EQ(reply["result"], "会话已过期");
    }
    // A second role login replaces the first key.
    std::string second = loginKey();
    // A role has one live key at a time. The order matters: the second login must come before the
    // first key is tried again, since that login is what ends it.
    EXPECT_NE(first, second);
    EXPECT_EQ(game("c=Task&m=getDailyInfo&params={}&k=" + first)["errorCode"], codes::kSessionExpired);
    EXPECT_EQ(game("c=Task&m=getDailyInfo&params={}&k=" + second)["errorCode"], 0);
}

TEST_F(HttpServers, UnknownRequestsAndBadParamsAreClearErrors)
{
    std::string key = loginKey();
    json unknown = game("c=Nope&m=nothing&params={}&k=" + key);
    EXPECT_EQ(unknown["errorCode"], codes::kBadRequest);
    // The message must name the request as `c` and `m` joined by a dot, the same form that fixture
    // files use, so a reader can tell which one is lacking.
    EXPECT_NE(unknown["result"].get<std::string>().find("Nope.nothing"), std::string::npos);

    // Since `c` and `m` also form a fixture's file name, a `c` made of dots must be refused with
    // the same code as an unknown request.
    json traversal = game("c=..&m=secret&params={}&k=" + key);
    EXPECT_EQ(traversal["errorCode"], codes::kBadRequest);

    // The value opened by the quote runs on to the end of the body, so `&k=` becomes part of
    // `params` and no key is left. The session error, not a params error, shows that the key is
    // checked first.
    json bad = game("c=Task&m=getDailyInfo&params={code:'1&k=" + key);
    EXPECT_EQ(bad["errorCode"], codes::kSessionExpired); // the open quote swallowed the key

    // Here the braces and quotes are balanced and the key is readable, so the request gets as far
    // as the params reader, which finds nothing after the colon.
    json badParams = game("c=Task&m=getDailyInfo&params={code:}&k=" + key);
    EXPECT_EQ(badParams["errorCode"], codes::kBadParams);
    EXPECT_NE(badParams["result"].get<std::string>().find("params: expected a value"), std::string::npos);

    json noMethod = game("c=Task&params={}&k=" + key);
    EXPECT_EQ(noMethod["errorCode"], codes::kBadRequest);

    json unknownOp = platform("index", "op=hack");
    EXPECT_EQ(unknownOp["errorCode"], codes::kBadRequest);
}

TEST_F(HttpServers, HandlersInCodeWinOverFixtures)
{
    std::string key = loginKey();
    // Registered while the server is already running and after the login, and for a request that a
    // shipped fixture also answers; the handler must win from the next request on.
    server.onGame("Task", "getDailyInfo", [](const GameRequest& req, ServerContext&) {
        return okEnvelope({{"echo", req.params}, {"userId", req.session.userId}});
    });
    json reply = game("c=Task&m=getDailyInfo&params={code:'7',list:'1,2'}&k=" + key);
    EXPECT_EQ(reply["errorCode"], 0);
    // The comma inside the quotes does not split the value: `list:'1,2'` arrives as the one string
    // "1,2". The quoted 7 stays a string too.
    EXPECT_EQ(reply["result"]["echo"], json({{"code", "7"}, {"list", "1,2"}}));
    EXPECT_EQ(reply["result"]["userId"], 10001);
    // The handler passes no time of its own, yet the reply must still carry the injected clock.
    EXPECT_EQ(reply["serverTime"], kClock);
}

TEST_F(HttpServers, PlatformRefusals)
{
    // A wrong password for a known account; an unknown name becomes a new account.
    EXPECT_EQ(platform("index", "op=loginPlatform&name=tester&pass=bad&uuid=d")["errorCode"], codes::kWrongPassword);
    // The first platform login with an unknown name creates the account but no role, so the list
    // is empty here and has one entry after the registration below.
    json fresh = platform("index", "op=loginPlatform&name=new@dev&pass=1&uuid=d");
    EXPECT_EQ(fresh["errorCode"], 0);
    EXPECT_TRUE(fresh["result"].empty());

    // No role yet in area 1: the role login is refused, the registration creates one.
    json noRole = platform("index", "op=loginPlayer&name=new@dev&pass=1&serverId=1&uuid=d");
    EXPECT_EQ(noRole["errorCode"], codes::kUnknownUser);
    json reg = platform("index", "op=registerPlayer&name=new@dev&pass=1&serverId=1&uuid=d");
    EXPECT_EQ(reg["errorCode"], 0);
    ASSERT_TRUE(reg["result"].is_string());
    EXPECT_EQ(platform("index", "op=loginPlatform&name=new@dev&pass=1")["result"].size(), 1u);

    // Closed (state 3) and unknown areas.
    EXPECT_EQ(platform("index", "op=registerPlayer&name=new@dev&pass=1&serverId=3")["errorCode"], codes::kAreaNotOpen);
    // An area that does not exist gets the same code as a closed one, even though the account and
    // password are right.
    EXPECT_EQ(platform("index", "op=loginPlayer&name=tester&pass=1&serverId=99")["errorCode"], codes::kAreaNotOpen);
    EXPECT_EQ(platform("index", "op=loginPlayer&name=tester&pass=x&serverId=1")["errorCode"], codes::kWrongPassword);
}

TEST_F(HttpServers, ChannelLoginCarriesPlatformCredentials)
{
    // A channel login sends `p1` to `p3` in place of a name and password, and the reply has to
    // supply the credentials for the steps that follow.
    json reply = platform("index", "op=loginPlatform&pType=5&p1=chanUser&p2=x&p3=y&uuid=d");
    ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
    ASSERT_TRUE(reply["platform"].is_object());
    std::string username = reply["platform"]["username"];
    std::string userid = reply["platform"]["userid"];
    EXPECT_FALSE(reply["platform"]["accessToken"].get<std::string>().empty());
    // The client saves username and userid as its account and password for the role login.
    json reg =
        platform("index", "op=registerPlayer&pType=5&name=" + username + "&pass=" + userid + "&serverId=2&uuid=d");
    EXPECT_EQ(reg["errorCode"], 0) << reg.dump();

    // The same login with none of the channel's fields must fail the platform check, not create an
    // account.
    EXPECT_EQ(platform("index", "op=loginPlatform&pType=3&uuid=d")["errorCode"], codes::kPlatformCheck);
}

TEST_F(HttpServers, TeamServerChoiceNoticeAndReceipt)
{
    std::string key = loginKey();
    // The key was issued for the game server but is accepted on the platform port as well, so both
    // servers must look it up in the same sessions.
    json idle = platform("getMostIdleServer?", "k=" + key);
    EXPECT_EQ(idle["errorCode"], 0);
    EXPECT_EQ(idle["result"]["host"], "127.0.0.1");
    EXPECT_EQ(idle["result"]["port"], ports.team);
    json join = platform("quikJoin?", "k=" + key + "&instanceId=3001");
    EXPECT_EQ(join["result"]["port"], ports.team);
    EXPECT_EQ(join["result"]["teamId"], 0);
    EXPECT_EQ(platform("getMostIdleServer?", "k=bad")["errorCode"], codes::kSessionExpired);

    json notice = platform("area?", "op=openTip");
    EXPECT_EQ(notice["errorCode"], 0);
    EXPECT_EQ(notice["serverTime"], kClock);

    // The outcome is the bare number in `result`: 0 when a receipt is present, 1 when it is empty.
    EXPECT_EQ(platform("AsPayCallBack?", "platformUserId=50000&billNo=1&isSandbox=1&receipt=abc")["result"], 0);
    EXPECT_EQ(platform("AsPayCallBack?", "platformUserId=50000&billNo=1&isSandbox=1&receipt=")["result"], 1);
}

TEST_F(HttpServers, ResourceServerGivesTheManifestAndThePackageItDescribes)
{
    httplib::Client cli("127.0.0.1", ports.platform);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    auto manifest = cli.Get("/client/otherRes.json");
    ASSERT_TRUE(manifest);
    ASSERT_EQ(manifest->status, 200);
    // `at(0)` throws on an empty list, so a manifest without packages fails the test at this
    // point.
    const json listed = json::parse(manifest->body)["packages"].at(0);
    EXPECT_EQ(listed["number"], 1);
    auto package = cli.Get("/client/otherResStr_1.zip");
    ASSERT_TRUE(package);
    ASSERT_EQ(package->status, 200);
    // The size in the manifest must equal the bytes actually served, so a changed package needs
    // its manifest entry updated with it.
    EXPECT_EQ(package->body.size(), listed["size"].get<std::size_t>());
    // Every ordinary zip file begins with the letters PK, so this tells a real archive from an
    // error page.
    EXPECT_EQ(package->body.substr(0, 2), "PK");

    // A package number that isn't there, a path whose `%2F` decodes to slashes leading out of the
    // folder towards the seed accounts, and a file of another kind: each must be a plain 404.
    for (const char* path : {"/client/otherResStr_9.zip", "/client/..%2Fplatform%2Faccounts.json", "/client/a.txt"}) {
        auto missing = cli.Get(path);
        ASSERT_TRUE(missing) << path;
        EXPECT_EQ(missing->status, 404) << path;
    }
}

TEST_F(HttpServers, LogRecordsRequestsWithSecretsMasked)
{
    std::string key = loginKey();
    game("c=Task&m=getDailyInfo&params={}&k=" + key);
    game("c=Task&m=getDailyInfo&params={}&k=wrong");

    auto entries = server.logEntries();
    // `loginKey` makes two platform requests and the lines above two game requests, which gives
    // four. The check is fatal because the entries are indexed next.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].server, "platform");
    EXPECT_EQ(entries[0].path, "/ZOZovu/index");
    EXPECT_EQ(entries[0].op, "loginPlatform");
    // Only the secret's value is replaced; the name and uuid stay readable, and the field order is
    // kept.
    EXPECT_EQ(entries[0].body, "op=loginPlatform&name=tester&pass=***&uuid=d");
    EXPECT_EQ(entries[1].op, "loginPlayer");
    EXPECT_EQ(entries[2].server, "game");
    EXPECT_EQ(entries[2].c, "Task");
    EXPECT_EQ(entries[2].m, "getDailyInfo");
    EXPECT_EQ(entries[2].code, 0);
    EXPECT_EQ(entries[2].body, "c=Task&m=getDailyInfo&params={}&k=***");
    // A refused request is logged as well, with the code it was answered with.
    EXPECT_EQ(entries[3].code, codes::kSessionExpired);
    EXPECT_EQ(entries[3].timeMs, kClock);

    // The file holds the same entries as JSON lines, and neither key nor password anywhere.
    std::ifstream in(logDir.path() + "/requests.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    EXPECT_EQ(all.find(key), std::string::npos);
    EXPECT_EQ(all.find("pass=1"), std::string::npos);
    // This was the key of the refused request: a key is masked whether or not it was valid.
    EXPECT_EQ(all.find("wrong"), std::string::npos);
    std::istringstream lines(all);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        json j = json::parse(line);
        EXPECT_TRUE(j.contains("time") && j.contains("server") && j.contains("code") && j.contains("body"));
        ++count;
    }
    EXPECT_EQ(count, 4);
}

TEST_F(HttpServers, LogMasksSecretKeysInsideParams)
{
    const std::string key = loginKey();
    // The reply is not looked at; only the log matters. All the secret values share the prefix
    // "canary", so one search of the file covers every one of them.
    game("c=Player&m=changePassword&params={oldPsw:'canary-old',newPsw:'canary-new',loginKey:'canary-lk',id:7}&k=" +
         key);
    game("c=Task&m=getDailyInfo&params=%7Bpassword%3A'canary-enc'%7D&k=" + key);

    std::ifstream in(logDir.path() + "/requests.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("canary"), std::string::npos) << text.str();
    const auto entries = server.logEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].body, "c=Player&m=changePassword&params={oldPsw:***,newPsw:***,loginKey:***,id:7}&k=***");
    // The braces and colon were sent percent-encoded but are logged decoded, so masking must work
    // on the decoded text or the password would slip past it.
    EXPECT_EQ(entries[3].body, "c=Task&m=getDailyInfo&params={password:***}&k=***");
}

TEST(DevServerStart, RefusesNonLoopbackHostsAndBrokenSeeds)
{
    DevServer server;
    // Binding to all interfaces, a private network address, a host name, the IPv6 loopback and an
    // empty host are all refused. The same server object is reused, so a refused start must leave
    // it able to try again.
    for (const char* host : {"0.0.0.0", "192.168.1.2", "example.com", "::1", ""}) {
        Options o;
        o.host = host;
        auto r = server.start(o);
        ASSERT_FALSE(r.ok()) << host;
        EXPECT_NE(r.error().find("loopback"), std::string::npos) << r.error();
    }
    EXPECT_TRUE(isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(isLoopbackHost("127.1.2.3"));
    EXPECT_TRUE(isLoopbackHost("localhost"));

    test::ScratchDir dir("devserver-seed");
    // An account entry without a name. The start must fail and its error must mention the lacking
    // field.
    dir.write("platform/accounts.json", R"([{"pass": "1"}])");
    Options o;
    o.fixtureDir = dir.path();
    auto r = server.start(o);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("name"), std::string::npos) << r.error();
    EXPECT_FALSE(server.running());

    // The game tables are read once: from the folder of the start that succeeds.
    Options shipped;
    shipped.fixtureDir = test::shippedFixtures();
    // This is the object whose earlier starts all failed, so none of them may leave state behind
    // that blocks a good start or fixes the tables to the wrong folder.
    auto started = server.start(shipped);
    ASSERT_TRUE(started.ok()) << started.error();
    EXPECT_NE(server.context().gameTables().table("Mission"), nullptr);
    EXPECT_EQ(server.context().tables.error(), "");
}

TEST(DevServerStart, PortInUseFailsAndLeavesNothingListening)
{
    DevServer first;
    Options o;
    o.fixtureDir = test::shippedFixtures();
    auto taken = first.start(o);
    ASSERT_TRUE(taken.ok()) << taken.error();
    EXPECT_FALSE(first.start(o).ok()); // already running

    DevServer second;
    Options clash = o;
    // Only the platform port clashes. `clash` is a copy, so `o` keeps its own port settings for
    // the restart below.
    clash.platformPort = taken->platform;
    auto r = second.start(clash);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("platform server"), std::string::npos) << r.error();
    EXPECT_FALSE(second.running());
    // The failed start must not report a game port, as if one server of the set had stayed up.
    EXPECT_EQ(second.ports().game, 0);

    // Once stopped, a server starts again on fresh ports.
    first.stop();
    auto again = first.start(o);
    ASSERT_TRUE(again.ok()) << again.error();
    httplib::Client cli("127.0.0.1", again->platform);
    cli.set_read_timeout(5);
    auto res = cli.Post("/ZOZovu/area?", "op=openTip", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["errorCode"], 0);
}

// A fixture is parsed once and again only when it was edited; a broken edit is an error, not the
// earlier reading.
TEST(Fixtures, AFileIsReadOnceAndAgainWhenItChanges)
{
    test::ScratchDir dir("devserver-fixture-edit");
    dir.write("game/A.b.json", R"({"errorCode": 0, "result": 1})");
    FixtureStore store(dir.path());
    ASSERT_TRUE(store.envelope("game/A.b.json").ok());
    EXPECT_EQ(store.envelope("game/A.b.json").value()["result"], 1);
    // Two calls for the envelope, one reading: the second was answered from the parsed copy.
    EXPECT_EQ(store.readings("game/A.b.json"), 1U);
    // The new text is one byte longer than the old, so the file differs in size even if both
    // writes fall on the same timestamp.
    dir.write("game/A.b.json", R"({"errorCode": 0, "result": 22})");
    EXPECT_EQ(store.envelope("game/A.b.json").value()["result"], 22);
    EXPECT_EQ(store.readings("game/A.b.json"), 2U);
    dir.write("game/A.b.json", R"({"errorCode": 0, "result": [)");
    EXPECT_FALSE(store.document("game/A.b.json").ok());
    // Deleting the file must be noticed too; an earlier good reading may not stand in for it.
    std::filesystem::remove(std::filesystem::path(dir.path()) / "game/A.b.json");
    EXPECT_FALSE(store.document("game/A.b.json").ok()) << "a removed fixture is missing";
}

TEST(DevServerStart, BrokenFixtureIsAnErrorEnvelopeNotACrash)
{
    test::ScratchDir dir("devserver-broken");
    dir.write("game/Task.getDailyInfo.json", "{\"errorCode\": 0, \"result\": [");
    // The brackets balance, 10000 opening and 10000 closing, so this is well-formed JSON whose
    // only trouble is its depth. Reading it with unbounded recursion could exhaust the stack.
    dir.write("game/Deep.nest.json", std::string(10000, '[') + std::string(10000, ']'));
    DevServer server;
    Options o;
    o.fixtureDir = dir.path();
    o.typeTableFile = test::shippedTypeTable();
    // The start succeeds although both fixtures are bad: they only matter once a request asks for
    // them.
    auto ports = server.start(o);
    ASSERT_TRUE(ports.ok()) << ports.error();
    // The scratch folder holds no seed accounts, so one is put straight into the state, with a
    // role in area 1 to match the login that follows.
    server.state().addAccount({"a", "b", "", {Role{0, 1, "n"}}});
    auto session = server.state().loginRole("a", "b", 1);
    ASSERT_TRUE(session.ok());

    httplib::Client cli("127.0.0.1", ports->game);
    cli.set_read_timeout(5);
    // Both requests go to the same server, so the second also shows that it still answers after
    // the first broken fixture.
    for (const std::string cm : {"c=Task&m=getDailyInfo", "c=Deep&m=nest"}) {
        auto res =
            cli.Post("/ZUDudIzozev/api?", cm + "&params={}&k=" + session->key, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << cm;
        json reply = json::parse(res->body);
        EXPECT_EQ(reply["errorCode"], codes::kSystemError) << cm;
    }
}

} // namespace
} // namespace devserver
