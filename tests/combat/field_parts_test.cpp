// The small rules of the field's pieces.

#include <gtest/gtest.h>

#include "combat/combat_init.h"

namespace combat {
namespace {

TEST(FieldParts, BallHalfSideFollowsTheStar)
{
    // Stars 4 to 6 each add a tenth of the base 15, so star 5 gives 15 * 1.2 = 18. Star 7 falls
    // back to 15 instead of growing further.
    const std::pair<double, double> cases[] = {{1, 15}, {3, 15}, {4, 16.5}, {5, 18}, {6, 19.5}, {7, 15}};
    for (const auto& [star, half] : cases) {
        EXPECT_EQ(ballHalfSide(star), half) << star;
    }
}

TEST(FieldParts, WeakPointSitsOnACircleOfRadius52)
{
    EXPECT_EQ(weakPointOffset(0), std::nullopt);
    EXPECT_EQ(weakPointOffset(9), std::nullopt);
    EXPECT_EQ(weakPointOffset(std::nullopt), std::nullopt);
    // Position 1 lies 45 degrees below the x axis: 52 * cos 45 = 36.77. Position 2 is one turn of
    // 45 degrees further, on the axis itself.
    const auto lowerRight = weakPointOffset(1);
    ASSERT_TRUE(lowerRight);
    EXPECT_NEAR(lowerRight->x, 36.77, 0.005);
    EXPECT_NEAR(lowerRight->y, -36.77, 0.005);
    const auto right = weakPointOffset(2);
    EXPECT_NEAR(right->x, 52, 1e-12);
    EXPECT_NEAR(right->y, 0, 1e-12);
}

TEST(FieldParts, SpeedUpCapByVipAndLevel)
{
    struct Case {
        std::optional<int> vip;
        int level;
        int asked;
        int allowed;
    };
    // A missing or negative VIP level holds the cap at 2 even at level 30. Otherwise level 10 or
    // VIP 4 is enough for 4, and VIP 7 for 6; a request below the cap is kept.
    const Case cases[] = {
        {std::nullopt, 30, 6, 2},
        {-1, 30, 6, 2},
        {0, 9, 6, 2},
        {0, 10, 6, 4},
        {4, 1, 6, 4},
        {6, 1, 6, 4},
        {7, 1, 6, 6},
        {7, 1, 4, 4},
        {0, 1, 2, 2},
    };
    for (const Case& c : cases) {
        PlayerFacts player;
        player.vipLevel = c.vip;
        player.level = c.level;
        EXPECT_EQ(checkSUN(player, c.asked), c.allowed) << c.vip.value_or(-99) << " " << c.level;
    }
}

} // namespace
} // namespace combat
