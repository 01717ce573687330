// The dev server's tower requests over the seeded role (floor 11 reached, reset since): the fight
// computed from the duel values with its second round, the sweep's gap, the reset's ladder and
// gold, the claims in floor order, and the refusals of each.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// Starts a dev server on the shipped fixtures for each test, logs in as the seeded role and plays
// tower requests against it over HTTP. SetUp leaves the role key that later calls send, so it must
// finish before a request goes out. Requests change the role's floor, gold and claims on the
// server, so the steps inside a test depend on their order, while a new fixture object gives the
// next test its own server.
class TowerOps : public testing::Test {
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
    }
    json tower(const std::string& m, const std::string& params = "{}")
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Tower&m=" + m + "&params=" + params + "&k=" + key);
    }
    // The conversion to int throws when the reply carries no numeric errorCode, so a malformed
    // reply fails the test instead of passing as 0.
    int code(const std::string& m, const std::string& params = "{}") { return tower(m, params)["errorCode"]; }
    // Climbs from the floor after layerNow, read once, up to and including the given floor. With
    // layerNow 5, fightUpTo(9) fights 6, 7, 8 and 9; a floor already passed means no fight. An
    // ASSERT here returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop too.
    void fightUpTo(int floor)
    {
        for (int f = tower("getInfo")["result"]["towerInfo"]["layerNow"].get<int>() + 1; f <= floor; ++f) {
            const json reply = tower("fight", "{layer:" + std::to_string(f) + ",rank:'a'}");
            ASSERT_EQ(reply["errorCode"], 0) << f;
            ASSERT_EQ(reply["result"]["towerFightInfo"]["success"], true) << f;
        }
    }

    DevServer server;
    Ports ports;
    std::string key;
};

TEST_F(TowerOps, FightsAreComputedRoundByRound)
{
    const json reply = tower("getInfo");
    ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
    const json info = reply["result"];
    EXPECT_EQ(info["towerInfo"]["layerEver"], 11);
    EXPECT_EQ(info["towerResetInfo"], 0);
    const json firstReply = tower("fight", "{layer:1,rank:'a'}");
    // Indexing a const json by an absent key is undefined, so the reply's shape is asserted before
    // its fields are read.
    ASSERT_TRUE(firstReply["result"].is_object()) << firstReply.dump();
    const json first = firstReply["result"];
    EXPECT_EQ(first["towerFightInfo"]["success"], true);
    EXPECT_EQ(first["towerFightInfo"]["tsl"].size(), 1u) << "no monster stands after the duels";
    EXPECT_EQ(first["towerInfo"]["layerNow"], 1);
    EXPECT_EQ(first["towerFightInfo"]["bl"][0], (json{{"type", 1}, {"code", 0}, {"num", 100}}));
    ASSERT_NO_FATAL_FAILURE(fightUpTo(4));
    const json bossReply = tower("fight", "{layer:5,rank:'e'}");
    ASSERT_EQ(bossReply["errorCode"], 0) << bossReply.dump();
    const json boss = bossReply["result"]["towerFightInfo"];
    ASSERT_EQ(boss["tsl"].size(), 2u);
    EXPECT_EQ(boss["tsl"][1]["totalHurt_m"], 20 + 40); // the duel won at 2 and the unmatched 4
    EXPECT_EQ(boss["tsl"][1]["totalHurt_u"], 100 + 110);
    EXPECT_EQ(boss["success"], true);
    ASSERT_NO_FATAL_FAILURE(fightUpTo(9));
    const json lostReply = tower("fight", "{layer:10,rank:'a'}");
    ASSERT_EQ(lostReply["errorCode"], 0) << lostReply.dump();
    const json lost = lostReply["result"];
    EXPECT_EQ(lost["towerFightInfo"]["success"], false);
    EXPECT_TRUE(lost["towerFightInfo"]["bl"].empty());
    EXPECT_EQ(lost["towerInfo"]["layerNow"], 9) << "a lost floor is fought again";
}

TEST_F(TowerOps, RefusalsOfFightSweepResetAndClaims)
{
    EXPECT_EQ(code("fight", "{layer:2,rank:'a'}"), 5601) << "floor 1 is next";
    // Floor 13 is not next either, yet it gets its own code, so this refusal takes precedence over
    // the order one.
    EXPECT_EQ(code("fight", "{layer:13,rank:'a'}"), 5602);
    EXPECT_EQ(code("fight", "{layer:1,rank:'f'}"), 1001);
    EXPECT_EQ(code("fight", "{layer:'1',rank:'a}'}"), 1001);
    EXPECT_EQ(code("reset"), 5604) << "nothing climbed";
    EXPECT_EQ(code("sweep", "{layer:2}"), 5601);
    // The best floor is 11, so 11 - 5 = 6 is the last one a sweep may take.
    for (int f = 1; f <= 6; ++f) {
        ASSERT_EQ(code("sweep", "{layer:" + std::to_string(f) + "}"), 0) << f;
    }
    EXPECT_EQ(code("sweep", "{layer:7}"), 5603) << "the last five below the best are fought";
    EXPECT_EQ(code("firstBonus", "{layer:3}"), 5609) << "floor 1 first";
    EXPECT_EQ(code("firstBonus", "{layer:1}"), 0);
    EXPECT_EQ(code("firstBonus", "{layer:3}"), 0) << "floor 2 has none";
    EXPECT_EQ(code("dailyBonus"), 0);
    EXPECT_EQ(code("dailyBonus"), 5608);
    // The ladder: 50 gold, then 100 from VIP 3 (the role is VIP 0).
    EXPECT_EQ(tower("reset")["result"]["playerMiniInfo"]["gold"], 380 + 6 * 5 - 50);
    // A floor must be climbed again, or the second reset could be refused with 5604 for an empty
    // climb instead of 5606.
    ASSERT_NO_FATAL_FAILURE(fightUpTo(1));
    EXPECT_EQ(code("reset"), 5606);
}

} // namespace
} // namespace devserver
