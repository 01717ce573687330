/*
 * Checks the core helper functions and the random draw. The helpers are called directly with edge
 * values, while the draws need an App, whose team-mode state may hold a generator of its own.
 * Three tests cover the draw: with no generator set, with a seeded one, and with a recording one
 * that shows which arguments arrive.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core_globals.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "combat/seeded_random.h"

namespace {

TEST(CoreFunctions, GetMaxTreatsAMissingSideAsTheOther)
{
    EXPECT_EQ(app::getMax(std::nullopt, 5), 5);
    EXPECT_EQ(app::getMax(5, std::nullopt), 5);
    EXPECT_EQ(app::getMax(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(app::getMax(-2, -7), -2);
    EXPECT_EQ(app::getMin(3, 3), 3);
    EXPECT_EQ(app::getMin(2.5, -1), -1);
}

TEST(CoreFunctions, GetDataId)
{
    // Below 99999 the first number is multiplied by 10000 before the second is added: 12 and 5
    // give 120000 + 5. The pair 99998 and 99999 pins both sides of the change.
    struct Case {
        long long a, b, want;
    } cases[] = {
        {12, 5, 120005},     {99998, 1, 999980001},
        {99999, 7, 90007}, // from 99999 on: rounded down to a multiple of 10000
        {123456, 7, 120007}, {500000, 3, 500003},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::getDataId(c.a, c.b), c.want) << c.a << ", " << c.b;
    }
}

TEST(CoreFunctions, SplitGivesMaximalRunsWithoutEmptyPieces)
{
    EXPECT_EQ(app::split(",,a,b;;c,", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(app::split("", ","), std::vector<std::string>{});
    EXPECT_EQ(app::split(",,,", ","), std::vector<std::string>{});
    // With no separators there is nothing to cut at, so the text comes back as one piece.
    EXPECT_EQ(app::split("abc", ""), std::vector<std::string>{"abc"});
    // Separators and text are taken by UTF-8 character, not by byte.
    EXPECT_EQ(app::split("中，文，字", "，"), (std::vector<std::string>{"中", "文", "字"}));
}

TEST(CoreFunctions, FreshDataResetKeepsStagesOnlyWithTheFlag)
{
    app::FreshData f;
    // Moves each field away from its fresh value, so a reset has something to clear; it runs again
    // before the second reset because the first already cleared the map part.
    auto fill = [&] {
        f.needFreshMap = false;
        f.info31010 = nlohmann::json{{"map", 1}};
        f.needFreshStage["3"] = false;
        f.info22010["3"] = {data::StageRecord{.missionCode = 200301, .state = 1}};
    };
    fill();
    f.reset(true);
    EXPECT_TRUE(f.needFreshMap);
    EXPECT_FALSE(f.info31010);
    EXPECT_EQ(f.needFreshStage.size(), 1u);
    EXPECT_EQ(f.info22010.size(), 1u);
    fill();
    f.reset();
    EXPECT_TRUE(f.needFreshMap);
    EXPECT_TRUE(f.needFreshStage.empty());
    EXPECT_TRUE(f.info22010.empty());
}

TEST(CoreFunctions, LowMemoryRule)
{
    // The limit is exclusive: 399 is low, 400 is not. Zero and negative amounts do not count as
    // low.
    EXPECT_TRUE(app::lowMemoryFor(399, 1));
    EXPECT_FALSE(app::lowMemoryFor(400, 1));
    EXPECT_FALSE(app::lowMemoryFor(100, 2)); // only a handheld applies the rule
    EXPECT_FALSE(app::lowMemoryFor(0, 1));
    EXPECT_FALSE(app::lowMemoryFor(-5, 1));
}

TEST(GetNetRD, DrawsWithinItsThreeForms)
{
    apptest::AppHarness h;
    auto& a = h.app();
    std::set<long long> seen;
    // With 400 even draws from three values, the chance of missing one is about 1 in 10^70, so the
    // check on the whole set below is in practice not random.
    for (int i = 0; i < 400; ++i) {
        const double r = app::getNetRD(a);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        const long long n = app::getNetRD(a, 3).value();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
        seen.insert(n);
        const long long ab = app::getNetRD(a, -2, 2).value();
        EXPECT_GE(ab, -2);
        EXPECT_LE(ab, 2);
    }
    EXPECT_EQ(seen, (std::set<long long>{1, 2, 3}));
    EXPECT_EQ(app::getNetRD(a, 7, 7), 7);
    // An empty interval gives nothing and raises nothing.
    EXPECT_EQ(app::getNetRD(a, 0), std::nullopt);
    EXPECT_EQ(app::getNetRD(a, 5, 4), std::nullopt);
}

// With the team battle's seeded generator set, an empty interval still steps it: the draw after
// it is the one the generator gives third.
TEST(GetNetRD, AnEmptyIntervalStepsTheSeededGenerator)
{
    apptest::AppHarness h;
    auto& a = h.app();
    a.state<app::TeamModeState>().netCRD = combat::GetRandomLCG(123);
    EXPECT_EQ(app::getNetRD(a, 0, 100), 78);
    EXPECT_EQ(app::getNetRD(a, 5, 4), std::nullopt);
    EXPECT_EQ(app::getNetRD(a, 0, 100), 48);
    // A draw from 0 to 100 could agree by chance; comparing the state also pins how far the
    // generator has stepped.
    EXPECT_EQ(combat::seededState(a.state<app::TeamModeState>().netCRD), 3734670382u);
}

TEST(GetNetRD, DelegatesToTheSharedGeneratorWithItsArguments)
{
    apptest::AppHarness h;
    auto& a = h.app();
    std::vector<std::tuple<bool, double, double>> calls;
    a.state<app::TeamModeState>().netCRD = [&](bool whole, double lo, double hi) {
        calls.emplace_back(whole, lo, hi);
        // Returning the upper bound makes it visible in the result: 6 for the one-argument form,
        // which asks for 1 to 6.
        return whole ? hi : 0.25;
    };
    EXPECT_EQ(app::getNetRD(a), 0.25);
    EXPECT_EQ(app::getNetRD(a, 6), 6);
    EXPECT_EQ(app::getNetRD(a, 3, 9), 9);
    EXPECT_EQ(calls, (std::vector<std::tuple<bool, double, double>>{{false, 0, 1}, {true, 1, 6}, {true, 3, 9}}));
}

} // namespace
