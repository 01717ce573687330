// The game server's friend and invitation answers over a role's own state: accepting up to the
// cap, every refusal code, the tiers, the rebate and entering a code.

#include <gtest/gtest.h>

#include "devserver/envelope.h"
#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// gtest builds a new fixture object for each test, so each body starts with its own DevServer and
// a newly registered role. Within one test the calls share that role's state, and their order
// matters.
class SocialOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        auto started = server.start(o);
        // A fatal failure here leaves SetUp before the result is dereferenced for the ports, and
        // gtest then skips the test body.
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        // The process id keeps the names of test processes running side by side apart. Tests
        // within one process reuse the name, each against its own server.
        key = registeredKey("social" + std::to_string(::getpid()));
    }
    // Logs the account in, then registers a player with the same form fields, and gives back the
    // result string that call() sends as k. The checks are EXPECT because ASSERT cannot be used in
    // a function that returns a value; if registration gives no string, get throws and the test
    // fails there.
    std::string registeredKey(const std::string& name)
    {
        const std::string form = "name=" + name + "&pass=6&serverId=1&uuid=d";
        EXPECT_EQ(test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
        json role = test::postForm(ports.platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form);
        EXPECT_EQ(role["errorCode"], 0) << role.dump();
        return role["result"].get<std::string>();
    }
    // The params text goes into the form body as written, so an ampersand inside it would start a
    // new field. SetUp must have filled ports and key first.
    json call(const std::string& c, const std::string& m, const std::string& params)
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?",
                              "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    }
    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(SocialOps, FriendRequestsAreRefusedWithTheirCodes)
{
    // The rows run in order against one role, with one friend and requests from 10002 and 10003
    // pending. A list is refused whole: '10002,424242' names one pending id and one that is not,
    // and answers 3007 without accepting 10002. Deleting 10002 gives 3008 because a pending
    // request is not yet a friend.
    struct Case {
        std::string m;
        std::string params;
        int code;
    } cases[] = {
        {"request", "{friendName:''}", codes::kBadParams},
        {"request", "{friendName:'老朋友'}", 3002},
        {"request", "{friendId:20001}", 3002},
        {"request", "{friendId:99999}", 3006},
        {"request", "{friendId:'1,2'}", codes::kBadParams},
        {"request", "{}", codes::kBadParams},
        {"processRequest", "{friendIdList:'10002,424242',type:1}", 3007},
        {"processRequest", "{friendIdList:'10002',type:3}", codes::kBadParams},
        {"processRequest", "{friendIdList:'',type:1}", codes::kBadParams},
        {"delete", "{friendId:'10002'}", 3008},
        {"delete", "{friendId:'x'}", codes::kBadParams},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call("Friend", c.m, c.params)["errorCode"], c.code) << c.m << " " << c.params;
    }
    EXPECT_EQ(call("Friend", "request", "{friendName:'路人甲'}")["errorCode"], 0);
    EXPECT_EQ(call("Friend", "request", "{friendName:'路人甲'}")["errorCode"], 3004) << "sent twice";
    // Still the one friend from the start: neither the refused accept of 10002 nor the request
    // just sent adds an entry.
    EXPECT_EQ(call("Friend", "friendList", "{}")["result"]["playerHoldFriendInfo"].size(), 1u) << "nothing changed";
}

TEST_F(SocialOps, AcceptingTakesEveryRequestWhileThereIsRoom)
{
    auto first = call("Friend", "processRequest", "{friendIdList:'10002,10003',type:1}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    // One friend from the start plus the two accepted makes three.
    EXPECT_EQ(first["result"]["playerHoldFriendInfo"].size(), 3u);
    EXPECT_TRUE(first["result"]["playerFriendRequestInfo"].empty());
    EXPECT_EQ(call("Friend", "processRequest", "{friendIdList:'10002',type:1}")["errorCode"], 3007)
        << "no longer pending";
    auto deleted = call("Friend", "delete", "{friendId:'10002'}");
    ASSERT_EQ(deleted["errorCode"], 0);
    EXPECT_EQ(deleted["result"]["playerHoldFriendInfo"].size(), 2u);
}

// A cap of 2 with one friend: one of the two requests fits, the other stays pending; then the full
// list refuses both an accept and a request.
TEST(SocialOpsAtTheCap, AcceptingStopsAtTheCapAndLeavesTheRestPending)
{
    test::ScratchDir dir("social-cap");
    std::filesystem::copy(test::shippedFixtures(), dir.path(), std::filesystem::copy_options::recursive);
    auto seed = json::parse(std::ifstream(std::filesystem::path(dir.path()) / "game/friend_state.json"));
    seed["friendMax"] = 2;
    dir.write("game/friend_state.json", seed.dump());
    DevServer server;
    Options o;
    o.fixtureDir = dir.path();
    // A server looks for the type table beside its fixture folder and does not start without one.
    // The scratch copy has none beside it, so the shipped table is named here.
    o.typeTableFile = test::shippedTypeTable();
    auto started = server.start(o);
    ASSERT_TRUE(started.ok()) << started.error();
    const auto ports = *started;
    const std::string form = "name=capper&pass=6&serverId=1&uuid=d";
    EXPECT_EQ(test::postForm(ports.platform, "/ZOZovu/index", "op=loginPlatform&" + form)["errorCode"], 0);
    const auto key = test::postForm(ports.platform, "/ZOZovu/index", "op=registerPlayer&pType=1&" + form)["result"]
                         .get<std::string>();
    auto call = [&](const std::string& m, const std::string& params) {
        return test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Friend&m=" + m + "&params=" + params + "&k=" + key);
    };
    // The partial accept still answers 0. Ids are taken in list order: 10002 brings the count from
    // 1 to the cap of 2, and 10003 stays pending.
    auto accepted = call("processRequest", "{friendIdList:'10002,10003',type:1}");
    ASSERT_EQ(accepted["errorCode"], 0) << accepted.dump();
    EXPECT_EQ(accepted["result"]["playerHoldFriendInfo"].size(), 2u);
    ASSERT_EQ(accepted["result"]["playerFriendRequestInfo"].size(), 1u);
    EXPECT_EQ(accepted["result"]["playerFriendRequestInfo"][0]["friendId"], 10003);
    EXPECT_EQ(call("processRequest", "{friendIdList:'10003',type:1}")["errorCode"], 3001);
    // The same request by name is answered 0 for a role with room, so the 3001 here comes from the
    // full list.
    EXPECT_EQ(call("request", "{friendName:'路人甲'}")["errorCode"], 3001);
    EXPECT_EQ(call("processRequest", "{friendIdList:'10003',type:2}")["errorCode"], 0) << "refusing still works";
}

TEST_F(SocialOps, RefusingRemovesTheRequestsWithoutAddingFriends)
{
    // Just 10003 is named, so 10002 must stay pending.
    auto refused = call("Friend", "processRequest", "{friendIdList:'10003',type:2}");
    ASSERT_EQ(refused["errorCode"], 0) << refused.dump();
    EXPECT_EQ(refused["result"]["playerHoldFriendInfo"].size(), 1u);
    ASSERT_EQ(refused["result"]["playerFriendRequestInfo"].size(), 1u);
    EXPECT_EQ(refused["result"]["playerFriendRequestInfo"][0]["friendId"], 10002);
}

TEST_F(SocialOps, TiersNeedTheirInvitedCountAndAreClaimedOnce)
{
    auto info = call("Canal", "getInviteInfo", "{}");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    EXPECT_EQ(info["result"]["playerInviteInfo"].size(), 3u);
    EXPECT_TRUE(info["result"]["playerInviteRewardInfo"].empty());
    // Row order matters, since a successful claim changes the answer to the next one. By the last
    // row tier 2 is already claimed, so kBadParams instead of 4010 shows that the quoted '2' is
    // refused for its form before the claim is looked at.
    struct Case {
        std::string params;
        int code;
    } cases[] = {
        {"{code:1}", 0},
        {"{code:1}", 4010}, // once
        {"{code:2}", 0},
        {"{code:3}", 4009}, // three invited, five needed
        {"{code:0}", codes::kBadParams},
        {"{code:5}", codes::kBadParams},
        {"{code:'2'}", codes::kBadParams},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call("Canal", "inviteReward", c.params)["errorCode"], c.code) << c.params;
    }
    auto after = call("Canal", "getInviteInfo", "{}");
    // Comparing the whole array also proves that the refused rows left no entry and that the
    // repeated claim of tier 1 was not recorded twice.
    EXPECT_EQ(after["result"]["playerInviteRewardInfo"], json::parse(R"([{"rewardCode":1},{"rewardCode":2}])"));
}

TEST_F(SocialOps, TheRebateIsClaimedOnceAndACodeEnteredOnce)
{
    auto pay = call("Canal", "invitePay", "{}");
    ASSERT_EQ(pay["errorCode"], 0) << pay.dump();
    EXPECT_EQ(pay["result"]["playerInviteInfo"][0]["firstPayState"], 2);
    EXPECT_EQ(call("Canal", "invitePay", "{}")["errorCode"], 3103);

    // The refused codes come before FRIEND88, so they are answered while the role has not yet
    // entered a code, and none of them uses up its single entry. LUCKY777 has to follow the
    // accepted code to get 4008.
    struct Case {
        std::string params;
        int code;
    } cases[] = {
        {"{inviteCode:''}", codes::kBadParams}, {"{}", codes::kBadParams},
        {"{inviteCode:'DEV001'}", 4007},        {"{inviteCode:'NOPE'}", 4006},
        {"{inviteCode:'FRIEND88'}", 0},         {"{inviteCode:'LUCKY777'}", 4008}, // one code per role
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call("Canal", "invite", c.params)["errorCode"], c.code) << c.params;
    }
}

} // namespace
} // namespace devserver
