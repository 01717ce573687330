#include "host/native/lcg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host::native {
namespace {

// The step computed the slow way, in 64 bits.
std::uint64_t referenceStep(std::uint64_t state)
{
    return (state * 134775813ull + 1ull) % 4294967296ull;
}

TEST(RandomLcg, FirstValuesFromKnownSeeds)
{
    EXPECT_EQ(randomLCG(0), 1u);
    EXPECT_EQ(randomLCG(1), 134775814u);
    EXPECT_EQ(randomLCG(134775814u), 3698175007u);
    EXPECT_EQ(randomLCG(0xFFFFFFFFu), 4160191484u); // wraps without overflow trouble
    EXPECT_EQ(randomLCG(7, 134775813u, 1u), randomLCG(7));

    for (const std::uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 2463534242u}) {
        std::uint32_t state = seed;
        std::uint64_t expected = seed;
        for (int i = 0; i < 1000; ++i) {
            state = randomLCG(state);
            expected = referenceStep(expected);
            ASSERT_EQ(state, expected) << "seed " << seed << " step " << i + 1;
        }
    }
}

TEST(RandomLcg, GeneratorScalesTheAdvancedState)
{
    const std::uint32_t seed = 12345;
    LcgGenerator whole(seed);
    LcgGenerator real(seed);
    std::uint64_t state = seed;
    for (int i = 0; i < 200; ++i) {
        state = referenceStep(state);
        // whole numbers: state mod (high - low + 1) + low
        EXPECT_EQ(whole.draw(true, 3, 10), static_cast<double>(state % 8 + 3));
        EXPECT_DOUBLE_EQ(real.draw(false, 0, 1), static_cast<double>(state) / 4294967296.0);
    }

    LcgGenerator scaled(99);
    const double expected = static_cast<double>(referenceStep(99)) / 4294967296.0 * (20.0 - 5.0) + 5.0;
    EXPECT_DOUBLE_EQ(scaled.nextReal(5, 20), expected);
}

TEST(RandomLcg, WholeNumberDrawsStayInTheirBounds)
{
    LcgGenerator generator(2024);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 500; ++i) {
        const std::int64_t n = generator.nextInt(1, 6).value();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        sawLow = sawLow || n == 1;
        sawHigh = sawHigh || n == 6;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);

    // Equal bounds give the bound; an empty range gives nothing (not-a-number through draw); every
    // one of them advances the state.
    LcgGenerator odd(5);
    EXPECT_EQ(odd.nextInt(4, 4), 4);
    EXPECT_EQ(odd.nextInt(9, 2), std::nullopt);
    EXPECT_TRUE(std::isnan(odd.draw(true, 3, 2)));
    EXPECT_EQ(odd.draw(false, 7, 7), 7);
    EXPECT_EQ(odd.state(), randomLCG(randomLCG(randomLCG(randomLCG(5)))));
}

// The published figures of the seeded generator: seed 123 gives 78, 8.060884685255587 and 48 with
// the states 3692523112, 346212361 and 3734670382; seeds a multiple of 2^32 apart agree.
TEST(RandomLcg, SeededFigures)
{
    LcgGenerator g(123);
    EXPECT_EQ(g.draw(true, 0, 100), 78);
    EXPECT_EQ(g.state(), 3692523112u);
    EXPECT_EQ(g.draw(false, 0, 100), 8.060884685255587);
    EXPECT_EQ(g.state(), 346212361u);
    EXPECT_EQ(g.draw(true, 0, 100), 48);
    EXPECT_EQ(g.state(), 3734670382u);

    LcgGenerator minusOne(static_cast<std::uint32_t>(-1));
    LcgGenerator wrapped(4294967295u);
    minusOne.nextReal();
    wrapped.nextReal();
    EXPECT_EQ(minusOne.state(), 4160191484u);
    EXPECT_EQ(wrapped.state(), 4160191484u);

    // Two-value draws alternate: the lowest bit of the state flips at every step.
    LcgGenerator two(77);
    auto last = two.nextInt(1, 2);
    for (int i = 0; i < 50; ++i) {
        const auto next = two.nextInt(1, 2);
        ASSERT_NE(next, last);
        last = next;
    }
    // The whole signed range is a span of 2^64 values, drawn without overflow.
    LcgGenerator wide(9);
    EXPECT_EQ(wide.nextInt(INT64_MIN, INT64_MAX), static_cast<std::int64_t>(randomLCG(9)) + INT64_MIN);
}

} // namespace
} // namespace host::native
