/*
 * Pins the plain calculations behind the player info figures, with no engine or popup involved.
 * Badge names, currency texts and clock texts are checked from tables of edge values.
 * StaminaCountdown is started from the current points, the maximum, the time of the last point in
 * milliseconds and the present in seconds, and is then moved on one second per tick. The meal
 * functions work on the time of day alone.
 */
#include "ui/player_info_figures.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerInfoFigures, VipBadgesAndCurrencies)
{
    // Zero and below share one picture. From 1 to 10 the file number is 358 plus the level, from
    // 11 to 15 it is 1119 plus the level, and 20 stays at the picture of 15.
    const std::vector<std::pair<long long, std::string>> badges = {
        {-1, "pnl_1135.png"}, {0, "pnl_1135.png"},  {1, "pnl_359.png"},   {2, "pnl_360.png"},
        {10, "pnl_368.png"},  {11, "pnl_1130.png"}, {15, "pnl_1134.png"}, {20, "pnl_1134.png"},
    };
    for (const auto& [vip, name] : badges) {
        EXPECT_EQ(ui::vipBadgeName(vip), name) << vip;
    }
    // Up to and including 10000 the number is written out. Above that the whole ten thousands are
    // kept and the rest is cut off, not rounded: 99999 gives 9W.
    const std::vector<std::pair<double, std::string>> currencies = {
        {0, "0"}, {10000, "10000"}, {10001, "1W"}, {20000, "2W"}, {99999, "9W"}, {123456789, "12345W"},
    };
    for (const auto& [value, text] : currencies) {
        EXPECT_EQ(ui::currencyText(value), text) << value;
    }
    EXPECT_EQ(ui::countdownText(0), "00:00:00");
    EXPECT_EQ(ui::countdownText(3599), "00:59:59");
    EXPECT_EQ(ui::countdownText(54000), "15:00:00");
    // Hours do not wrap at a day and may take three digits: 360061 s is 100 h, 1 min and 1 s.
    EXPECT_EQ(ui::countdownText(360000 + 61), "100:01:01");
}

TEST(PlayerInfoFigures, StaminaCountdowns)
{
    // Full stamina: nothing runs.
    auto full = ui::StaminaCountdown::start(50, 50, 0, 1000);
    EXPECT_FALSE(full.running);
    EXPECT_EQ(full.fullText(), "00:00:00");

    // One point missing: the full countdown is the next-point countdown.
    auto one = ui::StaminaCountdown::start(49, 50, 1000 * 1000, 1100);
    ASSERT_TRUE(one.running);
    // The last point came at 1000 s and it is now 1100 s, so 100 of the 300 seconds for a point
    // have passed and 200 remain.
    EXPECT_EQ(one.nextPoint, 200);
    EXPECT_EQ(one.full, 200);
    one.tick();
    EXPECT_EQ(one.nextPointText(), "00:03:19");
    EXPECT_EQ(one.fullText(), "00:03:19");

    // Overdue: the first tick shows zero on the next point and restarts it at 300.
    auto overdue = ui::StaminaCountdown::start(40, 50, 0, 400);
    EXPECT_EQ(overdue.nextPoint, -100);
    // Ten points are missing: nine whole intervals of 300 after the next point, plus the -100
    // already overdue, make 2600.
    EXPECT_EQ(overdue.full, 9 * 300 - 100);
    overdue.tick();
    EXPECT_EQ(overdue.nextPointText(), "00:00:00");
    EXPECT_EQ(overdue.nextPoint, 300);
    overdue.tick();
    EXPECT_EQ(overdue.nextPointText(), "00:04:59");

    // A sum that is not positive stops at the first tick.
    auto stale = ui::StaminaCountdown::start(49, 50, 0, 10000);
    // The sum is 300 - 10000 = -9700, yet starting still reports running because a point is
    // missing. It takes a tick to notice and stop.
    ASSERT_TRUE(stale.running);
    stale.tick();
    EXPECT_FALSE(stale.running);
    EXPECT_EQ(stale.fullText(), "00:00:00");
    EXPECT_EQ(stale.nextPointText(), "00:00:00");
}

TEST(PlayerInfoFigures, MealWindows)
{
    EXPECT_TRUE(ui::inMealWindow(12));
    EXPECT_TRUE(ui::inMealWindow(18));
    EXPECT_FALSE(ui::inMealWindow(13));
    EXPECT_FALSE(ui::inMealWindow(10));
    EXPECT_EQ(ui::secondsToNextMeal(10, 0, 0), 3600);
    // Past the evening window the count runs over midnight: 4 h to the end of the day and 11 h to
    // the first window.
    EXPECT_EQ(ui::secondsToNextMeal(20, 0, 0), 15 * 3600);
    // Between the windows the target is 17:00:00, which is 3 h 29 min 45 s after 13:30:15.
    EXPECT_EQ(ui::secondsToNextMeal(13, 30, 15), 3 * 3600 + 29 * 60 + 45);
    EXPECT_EQ(ui::secondsToNextMeal(0, 0, 0), 11 * 3600);
    EXPECT_EQ(ui::secondsToNextMeal(23, 59, 59), 11 * 3600 + 1);
}

} // namespace
