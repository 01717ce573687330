#include "host/native/lcg.h"

#include <gtest/gtest.h>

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
        const std::int64_t n = generator.nextInt(1, 6);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        sawLow = sawLow || n == 1;
        sawHigh = sawHigh || n == 6;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);

    // Degenerate ranges give the low bound and still advance the state.
    LcgGenerator odd(5);
    EXPECT_EQ(odd.nextInt(4, 4), 4);
    EXPECT_EQ(odd.nextInt(9, 2), 9);
    EXPECT_EQ(odd.state(), randomLCG(randomLCG(5)));
}

} // namespace
} // namespace host::native
