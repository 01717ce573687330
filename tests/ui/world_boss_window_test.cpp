#include "ui/world_boss_window.h"

#include <ctime>

#include <gtest/gtest.h>

namespace ui {
namespace {

long long localSeconds(int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

TEST(WorldBossWindow, EdgesOfBothWindows)
{
    struct Case {
        int h, m, s;
        WorldBossState open, notOpen;
    };
    using S = WorldBossState;
    const Case cases[] = {
        {12, 10, 1, S::Closed, S::Closed}, // exactly 299 s before
        {12, 10, 2, S::AboutToOpen, S::AboutToOpen},
        {12, 14, 59, S::AboutToOpen, S::AboutToOpen},
        {12, 15, 0, S::Closed, S::Closed},
        {12, 15, 1, S::Open, S::Closed},
        {12, 30, 0, S::Open, S::Closed},
        {12, 30, 1, S::Closed, S::Closed},
        {20, 55, 2, S::AboutToOpen, S::AboutToOpen},
        {21, 0, 0, S::Closed, S::Closed},
        {21, 15, 0, S::Open, S::Closed},
        {21, 15, 1, S::Closed, S::Closed},
        {3, 0, 0, S::Closed, S::Closed},
    };
    for (const auto& c : cases) {
        const long long t = localSeconds(c.h, c.m, c.s);
        EXPECT_EQ(checkWorldBossOpenState(t, true), c.open) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(checkWorldBossOpenState(t, false), c.notOpen) << c.h << ":" << c.m << ":" << c.s;
    }
}

} // namespace
} // namespace ui
