/*
 * Checks the conversion from a millisecond instant to calendar fields, and the two clocks built
 * around it. FakeWallClock moves only when a test tells it to, so its results are exact;
 * SystemWallClock reads the real time and can only be held to loose bounds.
 */
#include "host/native/wall_clock.h"

#include <gtest/gtest.h>

namespace host::native {
namespace {

// 2023-11-14 22:13:20 UTC, a Tuesday.
constexpr std::int64_t kInstant = 1700000000000;

TEST(WallClock, LocalTimeFollowsTheOffset)
{
    struct Case {
        int offsetMinutes;
        LocalTime expected;
    };
    // Fields run year, month, day, weekday, hour, minute, second. With 330 minutes, 22:13 becomes
    // 27:43, which is 03:43 on the next day, and the weekday moves from 2 to 3.
    const Case cases[] = {
        {0, {2023, 11, 14, 2, 22, 13, 20}},
        {480, {2023, 11, 15, 3, 6, 13, 20}},   // UTC+8: next day
        {-300, {2023, 11, 14, 2, 17, 13, 20}}, // UTC-5
        {330, {2023, 11, 15, 3, 3, 43, 20}},   // UTC+5:30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetMinutes);
        FakeWallClock fake(kInstant, c.offsetMinutes);
        SystemWallClock system(c.offsetMinutes);
        // Three routes to one answer; the last uses the fake clock's own current time, which is
        // kInstant.
        for (const auto& t : {fake.localTimeAt(kInstant), system.localTimeAt(kInstant), fake.localTime()}) {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->year, c.expected.year);
            EXPECT_EQ(t->month, c.expected.month);
            EXPECT_EQ(t->day, c.expected.day);
            EXPECT_EQ(t->weekday, c.expected.weekday);
            EXPECT_EQ(t->hour, c.expected.hour);
            EXPECT_EQ(t->minute, c.expected.minute);
            EXPECT_EQ(t->second, c.expected.second);
        }
    }
}

TEST(WallClock, MillisecondsRoundDownToTheSecond)
{
    // Division that truncates toward zero would turn -1 ms into second 0 of 1970. Rounding down
    // gives second -1, the last of the day before: 86399.
    const auto before = localTimeWithOffset(-1, 0); // 1969-12-31 23:59:59.999
    ASSERT_TRUE(before);
    EXPECT_EQ(before->year, 1969);
    EXPECT_EQ(before->secondsOfDay(), 86399);
    EXPECT_EQ(localTimeWithOffset(kInstant + 999, 0)->second, 20);
}

TEST(WallClock, FakeClockAdvancesAndCanLoseLocalTime)
{
    FakeWallClock clock(kInstant);
    clock.advance(1500);
    EXPECT_EQ(clock.nowMilliseconds(), kInstant + 1500);
    // The fake monotonic clock starts at 0, whatever the wall time, so it shows just the 1500
    // advanced.
    EXPECT_EQ(clock.monotonicMilliseconds(), 1500);
    clock.setNow(0); // a wall clock may be set back; the monotonic one is not
    EXPECT_EQ(clock.monotonicMilliseconds(), 1500);
    clock.setLocalTimeUnavailable(true);
    EXPECT_FALSE(clock.localTime());
}

TEST(WallClock, SystemClockIsSane)
{
    SystemWallClock clock;
    EXPECT_GT(clock.nowMilliseconds(), kInstant);
    const auto a = clock.monotonicMilliseconds();
    // Equality is allowed because both readings may fall in the same millisecond.
    EXPECT_GE(clock.monotonicMilliseconds(), a);
    EXPECT_TRUE(clock.localTime());
}

} // namespace
} // namespace host::native
