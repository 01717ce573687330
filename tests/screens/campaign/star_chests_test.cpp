// Star totals, chest markers and the claim buttons' states.

#include "screens/campaign/star_chests.h"

#include <gtest/gtest.h>

#include "campaign_test_support.h"

namespace app {
namespace {

// Sets the bonus code alone, the one field these tests vary between claims.
data::StarBonusRecord claimedRow(long long bonusCode)
{
    data::StarBonusRecord r;
    r.bonusCode = bonusCode;
    return r;
}

TEST(StarChests, TheStarsReachThePositionsTheirNeedsAllow)
{
    const std::vector<StarRow> rows{{1, 1, 105, 6}, {2, 2, 106, 12}, {3, 3, 107, 18}};
    // Seven stars meet the need of 6 but not 12, so one position is reached and only its button is
    // enabled.
    const auto s = starChestState(rows, 7, {});
    EXPECT_EQ(s.Starmenuinfo, 1);
    EXPECT_EQ(s.needStar, (std::array<long long, 3>{6, 12, 18}));
    EXPECT_EQ(s.enabled, (std::array<bool, 3>{true, false, false}));
    // Claimed ones stay disabled; positions the stars do not reach stay disabled whatever the claims.
    const auto after = starChestState(rows, 13, {claimedRow(1)});
    // Thirteen stars reach 6 and 12, hence 2. Position 1 is claimed, which leaves only position 2
    // enabled.
    EXPECT_EQ(after.Starmenuinfo, 2);
    EXPECT_EQ(after.claimed, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(after.enabled, (std::array<bool, 3>{false, true, false}));
}

TEST(StarChests, ClaimedRowsOfTheSecondChapterStandForPositionsOneToThree)
{
    EXPECT_EQ(claimedPosition(4), 1);
    EXPECT_EQ(claimedPosition(5), 2);
    EXPECT_EQ(claimedPosition(6), 3);
    const std::vector<StarRow> rows{{4, 1, 108, 4}, {5, 2, 109, 8}, {6, 3, 110, 12}};
    // 24 stars exceed even the highest need of 12, so only the claims can account for the disabled
    // buttons.
    const auto s = starChestState(rows, 24, {claimedRow(4), claimedRow(5), claimedRow(6)});
    EXPECT_EQ(s.claimed, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(s.enabled, (std::array<bool, 3>{false, false, false}));
}

TEST(StarChests, AChapterKeepsItsChestUntilAllThreeAreClaimed)
{
    // The keys are group codes as text, while chestShown takes the code as a number.
    ClaimedByGroup claimed;
    claimed["2001"] = {claimedRow(1)};
    claimed["2002"] = {claimedRow(4), claimedRow(5)};
    claimed["2003"] = {claimedRow(7), claimedRow(8), claimedRow(9)};
    // One or two claims leave something to collect, so the chest stays; the three rows under 2003
    // hide it.
    EXPECT_TRUE(chestShown(claimed, 2001));
    EXPECT_TRUE(chestShown(claimed, 2002));
    EXPECT_FALSE(chestShown(claimed, 2003));
    EXPECT_TRUE(chestShown(claimed, 2004)); // missing from the reply
}

TEST(StarChests, RowsComeInIdOrderAndTheTotalCountsTheChaptersMissions)
{
    data::Repository repo;
    // The rows are inserted as 3, 1, 2 so that the order of the result proves the sorting. Row 4
    // belongs to group 2002 and must be left out, hence three rows below.
    repo.insertRows(
        "Mission_starbonus",
        campaigntest::parsed("ID\tgroupCode\tneedStar\tpackCode\tturns\n3\t2001\t12\t107\t3\n1\t2001\t4\t105\t1\n"
                             "2\t2001\t8\t106\t2\n4\t2002\t4\t108\t1\n"));
    repo.insertRows("Mission", campaigntest::parsed(campaigntest::missionRows({{1, 8}, {2, 3}})));
    const auto rows = chapterStarRows(repo, 2001);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[2].needStar, 12);
    // Three stars a mission: the 8 missions of the first chapter give 24, the 3 of the second give
    // 9.
    EXPECT_EQ(chapterStarMax(repo, 2001), 24);
    EXPECT_EQ(chapterStarMax(repo, 2002), 9);
}

} // namespace
} // namespace app
