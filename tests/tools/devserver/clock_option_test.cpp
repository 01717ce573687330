// `--clock-at`: the shift that puts the server clock at a time of day, and the texts it refuses.

#include <gtest/gtest.h>

#include "devserver/clock_option.h"

namespace {

// 2026-12-30 08:30:15.250 at UTC+8 (00:30:15.250 UTC).
constexpr std::int64_t kNow = 1798561815250LL;

TEST(ClockOption, ShiftsToTheTimeOfTheSameLocalDay)
{
    struct Case {
        const char* clock;
        int offsetMinutes;
        std::int64_t localSecondsAfter; // the shifted clock's local time, seconds of day
    };
    const Case cases[] = {
        {"12:20", 8 * 60, 12 * 3600 + 20 * 60},  // later today: forwards
        {"08:00:05", 8 * 60, 8 * 3600 + 5},      // earlier today: backwards, whole seconds
        {"00:00", 8 * 60, 0},                    // the day's start
        {"23:59:59", 8 * 60, 86399},             // its last second
        {"12:20", 0, 12 * 3600 + 20 * 60},       // at UTC the day is the same one
        {"12:20", -5 * 60, 12 * 3600 + 20 * 60}, // behind UTC it is the day before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        const auto shift = devserver::shiftToTimeOfDay(c.clock, kNow, c.offsetMinutes);
        ASSERT_TRUE(shift);
        const std::int64_t local = kNow + *shift + std::int64_t{c.offsetMinutes} * 60'000;
        EXPECT_EQ(local % 86'400'000, c.localSecondsAfter * 1000);
        const std::int64_t unshifted = kNow + std::int64_t{c.offsetMinutes} * 60'000;
        EXPECT_EQ(local / 86'400'000, unshifted / 86'400'000) << "the same local day";
    }
}

TEST(ClockOption, RefusesWhatIsNoTimeOfDay)
{
    for (const char* clock : {"", "12", "12:2", "1220", "24:00", "12:60", "12:20:60", "12:20:5", "ab:cd", "12-20",
                              "12:20 ", " 12:20", "-1:20", "12:20:05:00"}) {
        EXPECT_FALSE(devserver::shiftToTimeOfDay(clock, kNow, 480)) << '"' << clock << '"';
    }
    EXPECT_FALSE(devserver::clockAt("noon"));
    ASSERT_TRUE(devserver::clockAt("12:20"));
}

} // namespace
