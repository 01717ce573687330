#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/battle_random.h"
#include "combat/seeded_random.h"
#include "host/native/lcg.h"

namespace combat {
namespace {

constexpr std::uint64_t kRecordedFold = 13175153924348290958ULL;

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

// The runtime generator's draws are the battle's own arithmetic, not a standard library's: a
// recorded sequence holds them on every machine, and where the library is the one the project
// builds with they match its distributions draw for draw.
TEST(BattleRandom, RuntimeDrawsArePortableAndMatchTheBuildsLibrary)
{
    struct Range {
        long long low, high;
    };
    const Range ranges[] = {{1, 1},          {1, 6},          {0, 99},
                            {-5, 5},         {1, 1'000'000},  {0, 4294967294},
                            {0, 4294967295}, {0, 4294967296}, {-(1LL << 40), 1LL << 40}};
    std::mt19937 ordinary(2024);
    BattleRandom random(ordinary, nullptr);
    std::uint64_t fold = 0;
    for (int i = 0; i < 200; ++i) {
        for (const auto& r : ranges) {
            const auto drawn = random.whole(r.low, r.high);
            ASSERT_TRUE(drawn);
            ASSERT_GE(*drawn, r.low);
            ASSERT_LE(*drawn, r.high);
            fold = fold * 1099511628211ULL ^ static_cast<std::uint64_t>(*drawn);
        }
        const double real = random.real();
        ASSERT_GE(real, 0);
        ASSERT_LT(real, 1);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        fold = fold * 1099511628211ULL ^ bits;
    }
    EXPECT_EQ(fold, kRecordedFold);

#if defined(__GLIBCXX__)
    std::mt19937 mine(77);
    std::mt19937 theirs(77);
    BattleRandom drawn(mine, nullptr);
    for (int i = 0; i < 500; ++i) {
        for (const auto& r : ranges) {
            std::uniform_int_distribution<long long> dist(r.low, r.high);
            ASSERT_EQ(*drawn.whole(r.low, r.high), dist(theirs)) << r.low << ".." << r.high << " at " << i;
        }
        std::uniform_real_distribution<double> dist(0.0, 1.0);
        ASSERT_EQ(drawn.real(), dist(theirs)) << i;
    }
#endif
}

} // namespace
} // namespace combat

namespace combat {
namespace {

// testRandom writes the three figures of a generator seeded with 123, twice.
TEST(SeededRandom, TestRandomWritesTheSeededFigures)
{
    std::vector<std::string> lines;
    testRandom([&](const std::string& line) { lines.push_back(line); });
    const std::vector<std::string> figures{"78", "8.060884685255587", "48"};
    std::vector<std::string> twice = figures;
    twice.insert(twice.end(), figures.begin(), figures.end());
    EXPECT_EQ(lines, twice);
    // A generator is the state alone: a copy goes on from the same place.
    SharedDraw g = GetRandomLCG(123);
    EXPECT_EQ(seededState(g), 123u);
    SharedDraw copy = g;
    EXPECT_EQ(g(true, 0, 100), copy(true, 0, 100));
    EXPECT_EQ(seededState(SharedDraw{}), std::nullopt);
    EXPECT_EQ(seededState(GetRandomLCG(-1)), 4294967295u);
}

} // namespace
} // namespace combat
