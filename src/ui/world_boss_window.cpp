/*
 * Places two daily windows on the current local day and compares the server time with them.
 */
#include "ui/world_boss_window.h"

namespace ui {

namespace {

struct Window {
    int start; // seconds of the day
    int end;
};

// The ends are exclusive, so the extra second makes 12:30:00 the last open second.
constexpr Window kWindows[] = {
    {12 * 3600 + 15 * 60, 12 * 3600 + 30 * 60 + 1},
    {21 * 3600, 21 * 3600 + 15 * 60 + 1},
};
constexpr long long kAboutToOpenSeconds = 299;

} // namespace

WorldBossState checkWorldBossOpenState(const host::native::WallClock& clock, long long serverTime, bool openFlag)
{
    const auto local = clock.localTimeAt(serverTime * 1000);
    if (!local) {
        return WorldBossState::Closed;
    }
    // Subtracting the time of day gives local midnight in server seconds. For the 12:15:00 start,
    // 299 seconds earlier is 12:10:01, and the strict comparison makes 12:10:02 the first second
    // that counts as about to open.
    const long long midnight = serverTime - local->secondsOfDay();
    for (const auto& window : kWindows) {
        const long long start = midnight + window.start;
        const long long end = midnight + window.end;
        if (start - kAboutToOpenSeconds < serverTime && serverTime < start) {
            return WorldBossState::AboutToOpen;
        }
        if (start < serverTime && serverTime < end && openFlag) {
            return WorldBossState::Open;
        }
    }
    return WorldBossState::Closed;
}

} // namespace ui
