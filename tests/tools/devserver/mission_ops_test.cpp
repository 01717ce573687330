// The dev server's campaign requests: the fight key every entry issues (fight_ops.h, over the
// mission operations' answer) and the finish checks, the records by chapter, and sweeps that check
// stars, stamina and gold and spend them.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

class MissionOps : public testing::Test {
protected:
    void SetUp() override
    {
        Options o;
        o.fixtureDir = test::shippedFixtures();
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        ports = *started;
        test::postForm(ports.platform, "/ZOZovu/index?", "op=loginPlatform&name=tester&pass=1&uuid=d");
        json role = test::postForm(ports.platform, "/ZOZovu/index",
                                   "op=loginPlayer&pType=1&name=tester&pass=1&serverId=1&uuid=d");
        key = role["result"].get<std::string>();
        userId = server.context().state.session(key)->userId;
    }
    json mission(const std::string& m, const std::string& params)
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Mission&m=" + m + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
    std::string key;
    std::int64_t userId = 0;
};

TEST_F(MissionOps, EveryEntryIssuesAFreshFightKeyKeptForTheFinish)
{
    const json first = mission("enter", "{missionCode:200101}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    const auto key1 = first["result"]["missionFightKey"].get<std::string>();
    EXPECT_TRUE(first["result"]["missionBonusInfo"].contains("a"));
    EXPECT_EQ(first["result"]["missionFriendCardInfo"].size(), 2u);
    const json second = mission("enter", "{missionCode:200101}");
    const auto key2 = second["result"]["missionFightKey"].get<std::string>();
    EXPECT_NE(key2, key1);
    const auto finish = [this](const std::string& key) {
        return mission("finish", "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'" + key +
                                     "'}")["errorCode"];
    };
    EXPECT_EQ(finish(key1), 7001) << "the later entry's key replaced it";
    EXPECT_EQ(finish(key2), 0);
    EXPECT_EQ(finish(key2), 7001) << "a finished fight is closed";
    EXPECT_TRUE(mission("enterEssence", "{missionCode:300101}")["result"].contains("missionEssenceBonusInfo"));
    EXPECT_TRUE(mission("enterActivity", "{missionCode:400001}")["result"].contains("missionActivityBonusInfo"));
}

TEST_F(MissionOps, RefusalsAndBadParams)
{
    EXPECT_EQ(mission("enter", "{missionCode:200203}")["errorCode"], 9001) << "beyond the top mission";
    EXPECT_EQ(mission("finish",
                      "{missionCode:200101,friendId:0,costTime:30,rank:'a',star:3,missionFightKey:'x'}")["errorCode"],
              7001)
        << "a refused entry opens no fight";
    EXPECT_EQ(mission("enter", "{missionCode:'x'}")["errorCode"], 1001);
    EXPECT_EQ(mission("getInfoByGc", "{}")["errorCode"], 1001);
    EXPECT_EQ(mission("sweep", "{missionCode:200102,friendId:0,tenFlag:2}")["errorCode"], 1001);
    EXPECT_EQ(mission("sweep", "{missionCode:200103,friendId:0,tenFlag:0}")["errorCode"], 9004) << "two stars";
    EXPECT_EQ(mission("sweep", "{missionCode:200202,friendId:0,tenFlag:0}")["errorCode"], 9001) << "not cleared";
    EXPECT_EQ(mission("sweep", "{missionCode:200102,friendId:0,tenFlag:1}")["errorCode"], 2001) << "60 stamina";
}

TEST_F(MissionOps, RecordsComeByChapterAndSweepsSpendTicketsThenGold)
{
    const json records = mission("getInfoByGc", "{groupCode:2001}");
    ASSERT_EQ(records["result"]["missionSpInfo"].size(), 4u);
    EXPECT_EQ(records["result"]["missionSpInfo"][0], (json{{"missionCode", 200101}, {"state", 3}}));
    EXPECT_EQ(mission("getInfoByGc", "{groupCode:2002}")["result"]["missionSpInfo"].size(), 1u);
    EXPECT_TRUE(mission("getInfoByGc", "{groupCode:2003}")["result"]["missionSpInfo"].empty());
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(mission("sweep", "{missionCode:200101,friendId:0,tenFlag:0}")["errorCode"], 0);
    }
    const json paid = mission("sweep", "{missionCode:200101,friendId:0,tenFlag:0}");
    ASSERT_EQ(paid["errorCode"], 0) << paid.dump();
    EXPECT_EQ(paid["result"]["missionSweepNum"], 0);
    EXPECT_EQ(paid["result"]["playerMiniInfo"]["gold"], 378);
    EXPECT_EQ(paid["result"]["playerMiniInfo"]["power"], 48 - 6 * 5);
    EXPECT_EQ(paid["result"]["missionEndBonusInfo"].size(), 2u);
}

} // namespace
} // namespace devserver
