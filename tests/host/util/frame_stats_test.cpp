// The frame figures of `game --frame-stats`: quantiles, the count over budget and the report.

#include <gtest/gtest.h>

#include "host/util/frame_stats.h"

namespace {

// The expected values fit the entry of rank ceil(q * n) in sorted order, with the rank held
// between 1 and n: {4, 1, 3, 2} at 0.5 gives rank 2, so 2 and not the average 2.5. An empty list
// gives 0.
TEST(FrameStatsTest, QuantilesAreSortedEntries)
{
    struct Case {
        std::vector<double> values;
        double q;
        double want;
    };
    std::vector<double> hundred;
    // Filled downwards so that picking without sorting would show; once sorted, rank r holds the
    // value r.
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    const Case cases[] = {
        {{}, 0.5, 0},        {{7}, 0.99, 7},      {{3, 1, 2}, 0.5, 2}, {{4, 1, 3, 2}, 0.5, 2}, {hundred, 0.5, 50},
        {hundred, 0.99, 99}, {hundred, 1.0, 100}, {hundred, 0.0, 1},   {hundred, 2.0, 100},    {hundred, -1.0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::quantile(c.values, c.q), c.want) << c.values.size() << " values, q " << c.q;
    }
}

TEST(FrameStatsTest, WholeFramesAddTheirPhasesAndOnlyLongerOnesAreOverBudget)
{
    host::FrameStats stats;
    stats.add(0.001, 0.002, 0.003);
    stats.add(0.010, 0.004, 0.003);   // 17 ms: over
    stats.add(0.0, 1.0 / 60, 0.0);    // exactly the budget: not over
    stats.add(0.0005, 0.0005, 0.030); // drawing alone over
    ASSERT_EQ(stats.frames(), 4u);
    EXPECT_DOUBLE_EQ(stats.whole()[0], 0.006);
    EXPECT_EQ(stats.overBudget(), 2u);
    const std::string report = stats.report("window");
    EXPECT_NE(report.find("frame stats: 4 frames, window"), std::string::npos) << report;
    // The drawing times in order are 0, 3, 3 and 30 ms, and rank 2 of 4 is 3 ms.
    EXPECT_NE(report.find("drawing  p50    3.0000 ms"), std::string::npos) << report;
    // Frames count from 1. The text is matched as one piece, so a line for frame 3 between these
    // two would fail the test.
    EXPECT_NE(report.find("over 16.7 ms: 2 frames\n"
                          "    frame 2: 17.0 ms (input 10.0, update 4.0, drawing 3.0)\n"
                          "    frame 4: 31.0 ms (input 0.5, update 0.5, drawing 30.0)\n"),
              std::string::npos)
        << report;
}

TEST(FrameStatsTest, TheReportNamesOnlyTheFirstFramesOverBudget)
{
    host::FrameStats stats;
    for (int i = 0; i < 8; ++i) {
        stats.add(0, 0.020, 0);
    }
    const std::string report = stats.report("window");
    // All eight frames take 20 ms and are over budget, yet the list must stop after the fifth.
    EXPECT_NE(report.find("    frame 5: "), std::string::npos) << report;
    EXPECT_EQ(report.find("    frame 6: "), std::string::npos) << report;
}

} // namespace
