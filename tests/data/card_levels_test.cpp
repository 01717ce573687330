// Level caps by star count, the card-exp lookups and the older level-from-experience walk.

#include <gtest/gtest.h>

#include "data/card_levels.h"
#include "view_test_support.h"

namespace data {
namespace {

// Checks the level arithmetic and the experience lookups that rest on the sample tables. Caps,
// star counts and figures are plain calculations, while the lookups return either a value or an
// error text naming what was not found. The level walk builds on the same experience needs,
// spending a total level by level until it runs short or meets the cap.
class CardLevelsTest : public testing::SampleViewTest {};

TEST(CardLevels, CapsAndStarCountsAreInverse)
{
    // The cap is 20 + 20 × stars, and the inverse is neither rounded nor clamped: 50 gives 1.5 and
    // 10 gives -0.5.
    EXPECT_EQ(getCurrMaxLevel(0), 20);
    EXPECT_EQ(getCurrMaxLevel(1), 40);
    EXPECT_EQ(getCurrMaxLevel(5), 120);
    EXPECT_EQ(getCurrMaxQuality(20), 0);
    EXPECT_EQ(getCurrMaxQuality(40), 1);
    EXPECT_EQ(getCurrMaxQuality(120), 5);
    EXPECT_EQ(getCurrMaxQuality(50), 1.5);
    EXPECT_EQ(getCurrMaxQuality(10), -0.5);
}

TEST(CardLevels, FiguresAreTheRecordsOwnAndZeroAtLevelZero)
{
    LevelFigures card{0.0, 100, 20, 3};
    EXPECT_EQ(getFinalHpAtkDef(card), (std::vector<double>{0, 0, 0}));
    // At level 0 this list has five zeros, but otherwise three figures, so its length cannot be
    // relied on.
    EXPECT_EQ(getLevelHpAtkDef(card), (std::vector<double>{0, 0, 0, 0, 0}));
    card.level = 4;
    EXPECT_EQ(getFinalHpAtkDef(card), (std::vector<double>{100, 20, 3}));
    card.level.reset(); // absent is not level 0
    EXPECT_EQ(getLevelHpAtkDef(card), (std::vector<double>{100, 20, 3}));
    EXPECT_EQ(getCardsNum({}), 0u);
}

TEST_F(CardLevelsTest, ExpLookupsReadTheLevelsRow)
{
    EXPECT_EQ(getExpWithLevel(repo(), 10, 3).value(), 630);
    EXPECT_EQ(getTotalExpWithLevel(repo(), 10, 3).value(), 360);
    const auto noRow = getExpWithLevel(repo(), 500, 3);
    // The error names the missing level, or below the missing column, whose name ends in the star
    // count.
    ASSERT_FALSE(noRow.ok());
    EXPECT_NE(noRow.error().find("500"), std::string::npos);
    const auto noColumn = getExpWithLevel(repo(), 10, 9);
    ASSERT_FALSE(noColumn.ok());
    EXPECT_NE(noColumn.error().find("LevelupExp9"), std::string::npos);
}

TEST_F(CardLevelsTest, OfferExp)
{
    // (100 × 0.7 + OfferExp3 of level 5) × OfferExpScale 1.
    EXPECT_EQ(getCardOfferExp(repo(), OfferCard{4004001, 5, 3, 100}).value(), 280);
    EXPECT_FALSE(getCardOfferExp(repo(), OfferCard{9999901, 5, 3, 100}).ok());
}

TEST_F(CardLevelsTest, LevelFromTotalExperience)
{
    // Star count 1 (cap 40): level L needs 20 L + 10 to go on.
    struct Case {
        const char* what;
        double total, level;
        LevelReached expected;
    };
    // The need must be exceeded, not just met. In the third case 125.5 pays 50 and 70, reaches
    // level 3 and leaves 5.5, reported as 5. Starting full at the cap reports capped and leaves
    // the other fields empty.
    const Case cases[] = {
        {"short of the next level", 40, 1, {false, 1.0, 40.0, 50.0}},
        {"exactly the need does not level up", 50, 1, {false, 1.0, 50.0, 50.0}},
        {"two levels and a rest", 50 + 70 + 5.5, 1, {false, 3.0, 5.0, 90.0}},
        {"past the cap: the cap's need", 100000, 38, {true, 40.0, 830.0, 830.0}},
        {"at the cap and full", 830, 40, {true, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto got = getLevelWithCardTotalExp(repo(), c.total, c.level, 1);
        ASSERT_TRUE(got.ok()) << c.what << ": " << got.error();
        EXPECT_EQ(got->capped, c.expected.capped) << c.what;
        EXPECT_EQ(got->level, c.expected.level) << c.what;
        EXPECT_EQ(got->rest, c.expected.rest) << c.what;
        EXPECT_EQ(got->next, c.expected.next) << c.what;
    }
}

} // namespace
} // namespace data
