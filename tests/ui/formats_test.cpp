/*
 * Checks the helpers that turn numbers, second counts and times into display text, mostly by
 * running tables of input and expected text. Input that cannot be shown, such as NaN, a non-number
 * or a negative time, must give a fixed fallback text, and it is tested beside the ordinary
 * values. Dates are read through a fake clock with a fixed UTC offset, so the results do not
 * depend on the time zone of the machine.
 */
#include "ui/formats.h"

#include <cstdlib>
#include <chrono>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ui {
namespace {

TEST(NumberToShort, Cases)
{
    struct Case {
        // Held as JSON because the helper is also given strings, null, booleans and arrays.
        nlohmann::json n;
        const char* text;
    };
    // From 100000 on the number is divided by 10000 and the remainder dropped: 109999 gives "10W"
    // and 123456789 gives "12345W". Smaller numbers stay as they are, negative ones become "0",
    // and whatever is not a number gives an empty text, even the string "12".
    const Case cases[] = {
        {0, "0"},
        {99999, "99999"},
        {100000, "10W"},
        {109999, "10W"},
        {110000, "11W"},
        {-5, "0"},
        {-0.5, "0"},
        {12.5, "12.5"},
        {123456789, "12345W"},
        {"12", ""},
        {nullptr, ""},
        {true, ""},
        {nlohmann::json::array(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberToShort(c.n), c.text) << c.n.dump();
    }
    // NaN is stored as a JSON number, not as null, yet it gives the same empty text as the
    // non-numbers.
    EXPECT_EQ(numberToShort(std::nan("")), "");
}

TEST(ConvertTimerStr, DropsWholeDays)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    // Only the part below a day is shown: 86400 + 3661 seconds read "01:01:01", and exactly one
    // day reads like zero.
    const Case cases[] = {
        {0, "00:00:00"},     {3600 + 120 + 5, "01:02:05"}, {86400 + 3600 + 60 + 1, "01:01:01"},
        {86400, "00:00:00"}, {86399, "23:59:59"},          {59, "00:00:59"},
        {-1, "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertTimerStr(c.seconds), c.text) << c.seconds;
    }
}

// Milliseconds of a local time on 2026-03-14 at UTC+8.
constexpr int kOffsetMinutes = 8 * 60;
long long localMillis(int hour, int minute, int second)
{
    using namespace std::chrono;
    const long long midnight = duration_cast<seconds>(sys_days{year{2026} / 3 / 14}.time_since_epoch()).count();
    // The offset is taken off to get from local time to UTC: 09:05:07 at UTC+8 is 01:05:07 UTC.
    // The factor 1000 comes last, since all terms are in seconds.
    return (midnight + hour * 3600 + minute * 60 + second - kOffsetMinutes * 60) * 1000;
}

TEST(FormatDate, LocalTimeWithTheGivenFormat)
{
    const host::native::FakeWallClock clock(0, kOffsetMinutes);
    EXPECT_EQ(formatDate(clock, localMillis(21, 0, 0), "%H"), "21");
    // Milliseconds are cut off, not rounded: 999 of them after 21:59:59 still belong to hour 21.
    EXPECT_EQ(formatDate(clock, localMillis(21, 59, 59) + 999, "%H"), "21");
    EXPECT_EQ(formatDate(clock, localMillis(22, 0, 0), "%H"), "22");
    // Without a format the full date and time are written; an explicitly empty format gives an
    // empty text instead.
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7) + 500), "2026-03-14 09:05:07");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), "%Y-%m-%d"), "2026-03-14");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), "%M:%S"), "05:07");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), ""), "");
    host::native::FakeWallClock broken;
    broken.setLocalTimeUnavailable(true);
    EXPECT_EQ(formatDate(broken, localMillis(9, 5, 7)), "");
}

TEST(CardFigures, WholeNumbersTenthsAndTwoDecimals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // A function pointer lets one table drive all four formatters.
        std::string (*format)(double);
        double value;
        const char* text;
    };
    // Down means towards minus infinity, so -10.4 becomes "-11" and -0.25 becomes "-0.3". A result
    // of minus zero, as from rounding -0.5 up, must lose its sign. Tenths drop a zero decimal (110
    // stays "110"), whereas twoDecimals rounds to nearest and keeps both places.
    const Case cases[] = {
        {wholeDown, 219.99, "219"},
        {wholeDown, -10.4, "-11"},
        {wholeDown, -0.0, "0"},
        {wholeDown, nan, "0"},
        {wholeUp, 100.2, "101"},
        {wholeUp, 45, "45"},
        {wholeUp, -0.5, "0"},
        {wholeUp, inf, "0"},
        // Tenths are counted whole, so that 0.3 and 101.5 stay what they are.
        {tenthDown, 0.3, "0.3"},
        {tenthDown, 101.56, "101.5"},
        {tenthDown, 110, "110"},
        {tenthDown, -0.25, "-0.3"},
        {tenthDown, -1, "-1"},
        {tenthDown, nan, "0"},
        {twoDecimals, 2.5, "2.50"},
        {twoDecimals, 1.456, "1.46"},
        {twoDecimals, -inf, "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format(c.value), c.text) << c.value;
    }
}

} // namespace
} // namespace ui
