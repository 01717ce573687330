// The dev server's arena requests over the role's arena state: a challenge purchase spends its
// row's gold and adds its challenges until the gold runs out, a fight takes one, and the rank
// bonus pays once.

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver_test_support.h"

namespace devserver {
namespace {

using nlohmann::json;

// Each test starts its own server and logs in anew, so gold, challenges and the bonus begin from
// the shipped figures, whatever another test spent.
class ArenaOps : public testing::Test {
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
    json arena(const std::string& m, const std::string& params = "{}")
    {
        return test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Arena&m=" + m + "&params=" + params + "&k=" + key);
    }

    DevServer server;
    Ports ports;
    std::string key;
};

// Row 1 costs 20 of the 380 gold and lifts the challenges from 5 to 10. A well-formed id without a
// row gives 2019, while a value that is no number or is left out gives 1001.
TEST_F(ArenaOps, PurchasesSpendTheRowsGoldUntilItRunsOut)
{
    const json first = arena("buyChapNum", "{configId:1}");
    ASSERT_EQ(first["errorCode"], 0) << first.dump();
    EXPECT_EQ(first["result"]["playerMiniInfo"]["gold"], 360);
    EXPECT_EQ(first["result"]["playerMiniInfo"]["arenaChapNum"], 10);
    EXPECT_EQ(arena("buyChapNum", "{configId:9}")["errorCode"], 2019) << "no such row";
    EXPECT_EQ(arena("buyChapNum", "{configId:'x'}")["errorCode"], 1001);
    EXPECT_EQ(arena("buyChapNum", "{}")["errorCode"], 1001);
    // Starts at 1 for the purchase of row 1 above; six of row 3 bring it to 7.
    int bought = 1;
    json last;
    do {
        last = arena("buyChapNum", "{configId:3}");
        bought += last["errorCode"] == 0 ? 1 : 0;
    } while (last["errorCode"] == 0 && bought < 20);
    EXPECT_EQ(last["errorCode"], 2007) << "380 gold buys row 1 and six of row 3";
    EXPECT_EQ(bought, 7);
}

// The info maps a rank to its bonus, here 12 to 120. After the claim it is empty instead of
// holding a zero, and a second claim is refused with 4005.
TEST_F(ArenaOps, TheRankBonusPaysOnce)
{
    const json info = arena("rankBonusInfo");
    EXPECT_EQ(info["result"]["arenaRankBonusInfo"]["12"], 120);
    const json claim = arena("rankBonus");
    ASSERT_EQ(claim["errorCode"], 0) << claim.dump();
    EXPECT_EQ(claim["result"]["playerMiniInfo"]["honour"], 120);
    // The claim pays money beside the honour: 350 on top of 52000.
    EXPECT_EQ(claim["result"]["playerMiniInfo"]["money"], 52350);
    EXPECT_TRUE(claim["result"]["arenaRankBonusInfo"].empty());
    EXPECT_EQ(arena("rankBonus")["errorCode"], 4005);
    EXPECT_TRUE(arena("rankBonusInfo")["result"]["arenaRankBonusInfo"].empty());
}

TEST_F(ArenaOps, EachFightTakesAChallengeUntilNoneIsLeft)
{
    // The tester starts with 5; a loss takes one as a win does.
    for (int left = 4; left >= 0; --left) {
        // The remainder alternates the outcome: left runs 4, 3, 2, 1, 0, so success is 0, 1, 0, 1,
        // 0, three losses and two wins.
        const json r = arena("finish", "{costTime:30,success:" + std::to_string(left % 2) + ",targetId:'20057'}");
        ASSERT_EQ(r["errorCode"], 0) << r.dump();
        EXPECT_EQ(r["result"]["playerMiniInfo"]["arenaChapNum"], left);
    }
    // The sixth fight is refused even though it reports a win.
    EXPECT_EQ(arena("finish", "{costTime:30,success:1,targetId:'20057'}")["errorCode"], 4006) << "none left";
    const json info = test::postForm(ports.game, "/ZUDudIzozev/api?", "c=Player&m=getInfo&params={}&k=" + key);
    EXPECT_EQ(info["result"]["playerInfo"]["arenaChapNum"], 0) << "the player record counts the same";
    // Buying works from zero as well, and row 1 adds the same five challenges.
    EXPECT_EQ(arena("buyChapNum", "{configId:1}")["result"]["playerMiniInfo"]["arenaChapNum"], 5);
}

} // namespace
} // namespace devserver
