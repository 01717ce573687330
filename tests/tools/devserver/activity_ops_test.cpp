// The dev server's activities hub requests over the role's own progress: the mammon reel invests
// level after level from the purse, the total recharge pays each reached tier once, free gold
// opens once in each window of the server's day (UTC+8) and money fortune sells the VIP level's
// draws; each refuses what the role cannot do.

#include <atomic>
#include <cstdint>

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// 2027-01-15 00:00 of UTC+8, in ms.
constexpr long long kMidnight = 1'799'942'400'000;
constexpr long long kHour = 3'600'000;

// Starts a server for each test, logs in to the platform and then to a role, and keeps the key
// from the second login, which call sends with each game request.
class ActivityOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        // The server's time is whatever the test last stored in `now`, so a test moves through the
        // day by assignment.
        o.clockMs = [this] { return static_cast<std::int64_t>(now.load()); };
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        test::postForm(ports.platform, "/ZOZovu/index?", "op=loginPlatform&name=tester&pass=1&uuid=d");
        json role = test::postForm(ports.platform, "/ZOZovu/index",
                                   "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
        key = role["result"].get<std::string>();
        // The activities' purse: a role of 2000 gold at VIP 4.
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [](json& doc) {
            doc["gold"] = 2000;
            doc["vipLevel"] = 4;
        });
    }
    json call(const std::string& m, const std::string& params = "{}", const std::string& c = "Canal")
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?",
                              "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    }
    // Goes to Player instead of the default Canal. The tests read a missing entry as no prompt, so
    // value() falls back to 0.
    json prompts() { return call("getPrompt", "{rank:'a'}", "Player")["result"]["playerPromptInfo"]; }

    // Starts at 16:00, when the free gold is closed. Declared before the server, whose clock
    // callback reads it, so it is destroyed after the server.
    std::atomic<long long> now{kMidnight + 16 * kHour};
    DevServer server;
    Ports ports;
    std::string key;
};

// canalMammonInfo names the level that may be bought next: 1 at first, 2 after the first purchase
// and 0 after the third. A wrong level is refused with 1001, but once none is left the answer is
// 4005.
TEST_F(ActivityOps, TheReelTakesTheNextLevelForItsPriceUntilNoneIsLeft)
{
    EXPECT_EQ(call("getMammonInfo")["result"]["canalMammonInfo"], 1);
    EXPECT_EQ(call("mammon", "{activityId:'2'}")["errorCode"], 1001) << "not the next level";
    EXPECT_EQ(call("mammon", "{activityId:'x'}")["errorCode"], 1001);
    const json first = call("mammon", "{activityId:'1'}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    // An exact figure can be expected here only while the draw is repeatable for a new role. The
    // purse then holds 2000 - 50 + 97 = 2047.
    EXPECT_EQ(first["result"]["canalMammonResultInfo"], 97) << "between 60 and 150";
    EXPECT_EQ(first["result"]["canalMammonInfo"], 2);
    EXPECT_EQ(first["result"]["playerMiniInfo"]["gold"], 2000 - 50 + 97);
    EXPECT_EQ(prompts().value("QX0001", 0), 1);
    EXPECT_EQ(call("mammon", "{activityId:'2'}")["errorCode"], 0);
    const json last = call("mammon", "{activityId:'3'}");
    EXPECT_EQ(last["result"]["canalMammonInfo"], 0) << "every level used";
    EXPECT_EQ(call("mammon", "{activityId:'3'}")["errorCode"], 4005);
    EXPECT_FALSE(prompts().contains("QX0001"));
}

// State 1 marks a tier that can be claimed and state 2 one that was paid. Tier 2 exists but is not
// reached, hence 4005, while the unknown tier 9 gives 1001.
TEST_F(ActivityOps, ARechargeTierIsPaidOnceWhenTheTotalReachesIt)
{
    const json info = call("sumChargeInfo");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    EXPECT_EQ(info["result"]["canalSumChargeInfo"], json::parse(R"([{"id":1,"state":1}])"))
        << "60 gold recharged: only tier 1 has a record";
    EXPECT_EQ(prompts().value("QX0004", 0), 1);
    EXPECT_EQ(call("sumChargeBonus", "{activityId:2}")["errorCode"], 4005) << "300 not reached";
    EXPECT_EQ(call("sumChargeBonus", "{activityId:9}")["errorCode"], 1001);
    const json claimed = call("sumChargeBonus", "{activityId:1}");
    ASSERT_EQ(claimed["errorCode"], 0) << claimed.dump();
    EXPECT_EQ(claimed["result"]["canalSumChargeInfo"], json::parse(R"([{"id":1,"state":2}])"));
    EXPECT_EQ(claimed["result"]["playerPackBonusInfo"], json::parse(R"([{"id":4},{"id":5}])"));
    EXPECT_EQ(call("sumChargeBonus", "{activityId:1}")["errorCode"], 4005) << "claimed once";
    // The prompt goes away with the claim, since no other tier is reached.
    EXPECT_FALSE(prompts().contains("QX0004"));
}

TEST_F(ActivityOps, FreeGoldOpensOnceInEachWindowOfTheServersDay)
{
    EXPECT_EQ(call("broadGoldInfo")["result"]["canalBroadGoldInfo"], false) << "16:00";
    EXPECT_EQ(call("broadGold")["errorCode"], 4005);
    // The last minute of the first window; the check at 13:00 below shows that its end is
    // exclusive.
    now = kMidnight + 12 * kHour + 59 * 60'000;
    EXPECT_EQ(call("broadGoldInfo")["result"]["canalBroadGoldInfo"], true) << "12:59";
    EXPECT_EQ(prompts().value("QX0005", 0), 1);
    const json taken = call("broadGold");
    ASSERT_EQ(taken["errorCode"], 0) << taken.dump();
    // The purse of 2000 grows by 50.
    EXPECT_EQ(taken["result"]["playerMiniInfo"]["gold"], 2050);
    EXPECT_EQ(call("broadGold")["errorCode"], 4005) << "once a window";
    EXPECT_FALSE(prompts().contains("QX0005"));
    now = kMidnight + 13 * kHour;
    EXPECT_EQ(call("broadGoldInfo")["result"]["canalBroadGoldInfo"], false) << "13:00";
    now = kMidnight + 17 * kHour;
    EXPECT_EQ(call("broadGoldInfo")["result"]["canalBroadGoldInfo"], true) << "17:00, the second window";
    // 24 + 11 hours after midnight is 11:00 on the following day. The claim made at 12:59 the day
    // before must not block this one.
    now = kMidnight + 24 * kHour + 11 * kHour;
    EXPECT_EQ(call("broadGold")["errorCode"], 0) << "the next day's first window";
}

TEST_F(ActivityOps, MoneyFortuneSellsTheVipLevelsDrawsInOrder)
{
    EXPECT_EQ(call("drawGoldInfo")["result"]["canalDrawGoldInfo"], 1);
    EXPECT_EQ(call("drawGold", "{activityId:'2'}")["errorCode"], 1001) << "not the next draw";
    const json first = call("drawGold", "{activityId:'1'}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    // The sum is 364, the amount added to the 52000 money below; the draw costs 100 gold, from
    // 2000 to 1900.
    EXPECT_EQ(first["result"]["canalDrawGoldResultInfo"], 144 + 120 + 100) << "level 12";
    EXPECT_EQ(first["result"]["playerMiniInfo"]["gold"], 1900);
    EXPECT_EQ(first["result"]["playerMiniInfo"]["money"], 52000 + 364);
    // With the first draw above, these three make the four that VIP 4 allows.
    for (int draw = 2; draw <= 4; ++draw) {
        EXPECT_EQ(call("drawGold", "{activityId:'" + std::to_string(draw) + "'}")["errorCode"], 0) << draw;
    }
    EXPECT_EQ(call("drawGoldInfo")["result"]["canalDrawGoldInfo"], 0) << "VIP 4 allows four";
    // 0 is what drawGoldInfo now reports, yet sending it back is no valid draw: the refusal is
    // 4005, not the 1001 of a draw out of order.
    EXPECT_EQ(call("drawGold", "{activityId:'0'}")["errorCode"], 4005);
    EXPECT_FALSE(prompts().contains("QX0006"));
}

} // namespace
} // namespace devserver
