#include <gtest/gtest.h>

#include "combat/battle_random.h"
#include "host/native/lcg.h"

namespace combat {
namespace {

TEST(BattleRandom, AnEmptyRangeSelectsNothingAndStillDraws)
{
    std::mt19937 ordinary(5);
    std::mt19937 twin(5);
    BattleRandom random(ordinary, nullptr);
    EXPECT_EQ(random.whole(1, 0), std::nullopt);
    EXPECT_EQ(random.whole(0), std::nullopt);
    twin();
    twin();
    EXPECT_EQ(ordinary, twin); // one draw each
    for (int i = 0; i < 100; ++i) {
        const auto drawn = random.whole(3, 5);
        ASSERT_TRUE(drawn);
        EXPECT_GE(*drawn, 3);
        EXPECT_LE(*drawn, 5);
        const double r = random.real();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(BattleRandom, TheSharedGeneratorDrawsTheSameSequenceAcrossAnEmptyRange)
{
    host::native::LcgGenerator lcg(123);
    SharedDraw shared = [&](bool whole, double low, double high) { return lcg.draw(whole, low, high); };
    std::mt19937 ordinary(1);
    BattleRandom random(ordinary, &shared);
    EXPECT_EQ(random.whole(0, 100), 78);
    EXPECT_EQ(random.whole(5, 4), std::nullopt); // advances: the real draw below is the third
    host::native::LcgGenerator replay(123);
    replay.draw(true, 0, 100);
    replay.draw(true, 0, 100);
    EXPECT_EQ(random.real(), replay.draw(false, 0, 1));
    EXPECT_EQ(lcg.state(), replay.state());
    std::mt19937 untouched(1);
    EXPECT_EQ(ordinary, untouched);
    // A team battle's two-value draws alternate.
    const auto a = random.whole(1, 2);
    const auto b = random.whole(1, 2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
}

} // namespace
} // namespace combat
