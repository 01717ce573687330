/*
 * Runs a table of local times through the open-state check, once with its flag set and once
 * without, to pin the exact second at which each state changes.
 */
#include "ui/world_boss_window.h"

#include <chrono>

#include <gtest/gtest.h>

namespace ui {
namespace {

// Seconds of a local time on 2026-06-01 at UTC-3 (the windows follow the phone's time of day).
constexpr int kOffsetMinutes = -3 * 60;
// Subtracting the negative offset moves local time forward to UTC: 12:15:00 becomes 15:15:00.
long long localSeconds(int hour, int minute, int second)
{
    using namespace std::chrono;
    const long long midnight = duration_cast<seconds>(sys_days{year{2026} / 6 / 1}.time_since_epoch()).count();
    return midnight + hour * 3600 + minute * 60 + second - kOffsetMinutes * 60;
}

TEST(WorldBossWindow, EdgesOfBothWindows)
{
    struct Case {
        int h, m, s;
        WorldBossState open, notOpen;
    };
    using S = WorldBossState;
    // The notice starts 298 s before the hour given, the starting second itself is Closed, and the
    // closing second is still Open. The flag matters only inside a window; the notice shows either
    // way.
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
    // Must use the same offset as localSeconds, or every case shifts.
    const host::native::FakeWallClock clock(0, kOffsetMinutes);
    for (const auto& c : cases) {
        const long long t = localSeconds(c.h, c.m, c.s);
        EXPECT_EQ(checkWorldBossOpenState(clock, t, true), c.open) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(checkWorldBossOpenState(clock, t, false), c.notOpen) << c.h << ":" << c.m << ":" << c.s;
    }
}

} // namespace
} // namespace ui
