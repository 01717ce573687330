// The dev server's secret market and seven-day requests over the role's own progress: the market's
// first request restocks, refreshes climb the ladder and pay gold or a ticket, goods sell once; a
// task and a day reward are claimed once, a day only when its tasks are done.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

class SecretAndParkourOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        o.clockMs = [] { return 1'800'000'000'000LL; };
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        test::postForm(ports.platform, "/ZOZovu/index?", "op=loginPlatform&name=tester&pass=1&uuid=d");
        json role = test::postForm(ports.platform, "/ZOZovu/index",
                                   "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
        key = role["result"].get<std::string>();
        // The honour shop's buyer: a role of 150 honour.
        const auto session = server.context().state.session(key);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [](json& doc) { doc["honour"] = 150; });
    }
    json call(const std::string& c, const std::string& m, const std::string& params = "{}")
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?",
                              "c=" + c + "&m=" + m + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(SecretAndParkourOps, TheSecretMarketRestocksRefreshesAndSellsOnce)
{
    const json info = call("Market", "getSecretInfo");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    EXPECT_EQ(info["result"]["marketSecretRefreshTimeInfo"], 1'800'000'000'000LL + 7'200'000);
    EXPECT_EQ(info["result"]["marketSecretInfo"]["1"].size(), 6u);
    EXPECT_EQ(info["result"]["marketSecretRefreshInfo"]["1"], 1);

    const json gold = call("Market", "refreshSecret", "{costType:2,type:1}");
    ASSERT_EQ(gold["errorCode"], 0) << gold.dump();
    EXPECT_EQ(gold["result"]["playerMiniInfo"]["gold"], 360) << "step 2's 20 gold";
    EXPECT_EQ(gold["result"]["marketSecretRefreshInfo"]["1"], 2);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["result"]["playerItemDelInfo"][0]["num"], 1);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["errorCode"], 0);
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:4,type:1}")["errorCode"], 5001) << "no ticket left";
    EXPECT_EQ(call("Market", "refreshSecret", "{costType:3,type:1}")["errorCode"], 1001);

    const json bought = call("Market", "buySecret", "{code:1,type:1}");
    ASSERT_EQ(bought["errorCode"], 0) << bought.dump();
    EXPECT_EQ(bought["result"]["playerMiniInfo"]["gold"], 160);
    EXPECT_FALSE(bought["result"].contains("marketSecretRefreshInfo"));
    EXPECT_EQ(call("Market", "buySecret", "{code:1,type:1}")["errorCode"], 5005) << "sold once";
    EXPECT_EQ(call("Market", "buySecret", "{code:42,type:1}")["errorCode"], 2019);
    EXPECT_EQ(call("Market", "buySecret", "{code:7,type:4}")["errorCode"], 2007) << "500 honour, 150 held";
    EXPECT_EQ(call("Market", "buySecret", "{code:8,type:4}")["result"]["playerMiniInfo"]["honour"], 90);
}

TEST_F(SecretAndParkourOps, TasksAndDayRewardsAreClaimedOnce)
{
    const json info = call("Canal", "getParkourInfo");
    ASSERT_EQ(info["errorCode"], 0) << info.dump();
    EXPECT_EQ(info["result"]["canalActivityParkourInfo"].size(), 28u) << "four tasks on each of seven days";
    const json claim = call("Canal", "getParkourBonus", "{code:102}");
    ASSERT_EQ(claim["errorCode"], 0) << claim.dump();
    EXPECT_EQ(claim["result"]["canalActivityParkourInfo"][1]["state"], 2);
    EXPECT_EQ(claim["result"]["playerPackBonusInfo"], json::parse(R"([{"id":4},{"id":5}])")) << "pack 102's rows";
    EXPECT_EQ(call("Canal", "getParkourBonus", "{code:102}")["errorCode"], 4005) << "claimed once";
    EXPECT_EQ(call("Canal", "getParkourBonus", "{code:302}")["errorCode"], 4005) << "still in progress";

    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:4}")["errorCode"], 4005) << "day 4 is not done";
    const json day = call("Canal", "getParkourEndBonus", "{day:1}");
    ASSERT_EQ(day["errorCode"], 0) << day.dump();
    EXPECT_EQ(day["result"]["canalActivityParkourEndBonusInfo"], json::array({{{"day", 1}}}));
    EXPECT_EQ(day["result"]["playerPackBonusInfo"].size(), 4u) << "day 1's pack 10085, named by its first task";
    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:1}")["errorCode"], 4005);
    EXPECT_EQ(call("Canal", "getParkourEndBonus", "{day:8}")["errorCode"], 1001);
    EXPECT_EQ(call("Canal", "getParkourInfo")["result"]["canalActivityParkourEndBonusInfo"].size(), 1u);
}

} // namespace
} // namespace devserver
