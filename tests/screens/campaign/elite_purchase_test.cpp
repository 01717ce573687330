// The elite purchase ladder and its refusals by pool, day and VIP level.

#include "screens/campaign/elite_purchase.h"

#include <gtest/gtest.h>

#include "campaign_test_support.h"

namespace app {
namespace {

// The held count is sys plus bought, while today picks the step of the ladder.
data::MissionPool pool(long long sys, long long bought, long long today)
{
    data::MissionPool p;
    p.sysNum = sys;
    p.buyedAllNum = bought;
    p.buyedTodayNum = today;
    return p;
}

// The type 2 rows stand in the table against their sort order, with a type 3 row between them, so
// a ladder built in table order or without the type filter comes out wrong.
void fillLadder(data::Repository& repo)
{
    repo.insertRows("Playervip_right", campaigntest::parsed("ID\ttype\tnum\tsort\tgold\tvipLimit\n"
                                                            "1\t2\t1\t2\t50\t1\n"
                                                            "2\t3\t4\t1\t5\t0\n"
                                                            "3\t2\t2\t1\t20\t0\n"));
}

std::vector<LadderStep> eliteLadder()
{
    data::Repository repo;
    fillLadder(repo);
    return buildEliteLadder(repo);
}

TEST(ElitePurchase, TheLadderRepeatsRowsOfTheEliteTypeInSortOrder)
{
    const auto ladder = eliteLadder();
    // Each row yields num steps: sort 1 gives 20 gold twice, sort 2 gives 50 once. The type 3 row
    // with num 4 makes a ladder of four.
    ASSERT_EQ(ladder.size(), 3U);
    EXPECT_EQ(ladder[0].gold, 20);
    EXPECT_EQ(ladder[1].gold, 20);
    EXPECT_EQ(ladder[2].gold, 50);
    EXPECT_EQ(ladder[2].vipLimit, 1);
    data::Repository repo;
    fillLadder(repo);
    EXPECT_EQ(buildPurchaseLadder(repo, 3).size(), 4U);
    EXPECT_TRUE(buildPurchaseLadder(data::Repository{}, 2).empty());
}

TEST(ElitePurchase, TheBuyButtonRefusesByHeldCountDayAndVip)
{
    const auto ladder = eliteLadder();
    struct Case {
        data::MissionPool pool;
        long long vip;
        std::optional<int> refusal;
    };
    // today is the index of the next step: 2 selects the 50 gold step with its VIP limit of 1, and
    // 3 lies past the ladder's end. The first case has a step left and VIP 5, so only the held
    // count of 3 + 2 can refuse it.
    const Case cases[] = {
        {pool(3, 2, 0), 5, 17},           // five held: no purchase, whatever else
        {pool(0, 0, 3), 5, 12},           // the fourth purchase of the day
        {pool(0, 0, 2), 0, 13},           // the third step needs VIP 1
        {pool(0, 0, 2), 1, std::nullopt}, // VIP 1 may buy it
        {pool(4, 0, 0), 0, std::nullopt}, // four held, first step: offered
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eliteBuyRefusal(c.pool, ladder, c.vip), c.refusal)
            << c.pool.sysNum << "+" << c.pool.buyedAllNum << " today " << c.pool.buyedTodayNum << " vip " << c.vip;
    }
    // nextStep takes no VIP level, so it also returns a step the player may not buy yet; past the
    // last step it is empty.
    EXPECT_EQ(nextStep(pool(0, 0, 2), ladder)->gold, 50);
    EXPECT_FALSE(nextStep(pool(0, 0, 3), ladder));
}

TEST(ElitePurchase, TheFightButtonOnAnEmptyPoolUsesItsOwnTexts)
{
    const auto ladder = eliteLadder();
    // VIP 9 does not help once the day's three steps are used. On the buy button the same two
    // pools give 12 and 13.
    EXPECT_EQ(emptyPoolRefusal(pool(0, 0, 3), ladder, 9), 15);
    EXPECT_EQ(emptyPoolRefusal(pool(0, 0, 2), ladder, 0), 16);
    EXPECT_EQ(emptyPoolRefusal(pool(0, 0, 0), ladder, 0), std::nullopt);
}

TEST(ElitePurchase, TheRequestAsksForTheElitePool)
{
    EXPECT_EQ(BuyChapNum{}.call().c, "Mission");
    EXPECT_EQ(BuyChapNum{}.call().m, "buyChapNum");
    // The 2 is the type whose rows form the elite ladder above. The parameters are compared as
    // literal text, with the key unquoted.
    EXPECT_EQ(std::get<Params>(BuyChapNum{}.call().params).literal(), "{type:2}");
    EXPECT_EQ(BuyChapNum::code.code(), 31011);
}

} // namespace
} // namespace app
