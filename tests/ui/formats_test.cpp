#include "ui/formats.h"

#include <cstdlib>
#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ui {
namespace {

TEST(NumberToShort, Cases)
{
    struct Case {
        nlohmann::json n;
        const char* text;
    };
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
    EXPECT_EQ(numberToShort(std::nan("")), "");
}

TEST(ConvertTimerStr, DropsWholeDays)
{
    struct Case {
        long long seconds;
        const char* text;
    };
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
    return (midnight + hour * 3600 + minute * 60 + second - kOffsetMinutes * 60) * 1000;
}

TEST(FormatDate, LocalTimeWithTheGivenFormat)
{
    const host::native::FakeWallClock clock(0, kOffsetMinutes);
    EXPECT_EQ(formatDate(clock, localMillis(21, 0, 0), "%H"), "21");
    EXPECT_EQ(formatDate(clock, localMillis(21, 59, 59) + 999, "%H"), "21");
    EXPECT_EQ(formatDate(clock, localMillis(22, 0, 0), "%H"), "22");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7) + 500), "2026-03-14 09:05:07");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), "%Y-%m-%d"), "2026-03-14");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), "%M:%S"), "05:07");
    EXPECT_EQ(formatDate(clock, localMillis(9, 5, 7), ""), "");
    host::native::FakeWallClock broken;
    broken.setLocalTimeUnavailable(true);
    EXPECT_EQ(formatDate(broken, localMillis(9, 5, 7)), "");
}

} // namespace
} // namespace ui
