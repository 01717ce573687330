#include "ui/formats.h"

#include <cstdlib>
#include <ctime>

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

// Milliseconds of a local time today.
long long localMillis(int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t)) * 1000;
}

TEST(FormatDate, LocalTimeWithTheGivenFormat)
{
    EXPECT_EQ(formatDate(localMillis(21, 0, 0), "%H"), "21");
    EXPECT_EQ(formatDate(localMillis(21, 59, 59) + 999, "%H"), "21");
    EXPECT_EQ(formatDate(localMillis(22, 0, 0), "%H"), "22");
    EXPECT_EQ(formatDate(localMillis(9, 5, 7) + 500), "2026-03-14 09:05:07");
    EXPECT_EQ(formatDate(localMillis(9, 5, 7), "%Y-%m-%d"), "2026-03-14");
    EXPECT_EQ(formatDate(localMillis(9, 5, 7), "%M:%S"), "05:07");
    EXPECT_EQ(formatDate(localMillis(9, 5, 7), ""), "");
}

} // namespace
} // namespace ui
