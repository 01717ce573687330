#include "ui/world_boss_window.h"

#include <ctime>

namespace ui {

namespace {

struct ClockTime {
    int hour;
    int minute;
    int second;
};

struct Window {
    ClockTime start;
    ClockTime end;
};

constexpr Window kWindows[] = {
    {{12, 15, 0}, {12, 30, 1}},
    {{21, 0, 0}, {21, 15, 1}},
};
constexpr long long kAboutToOpenSeconds = 299;

// That local date at a time of day.
long long atTimeOfDay(const std::tm& date, ClockTime at)
{
    std::tm t{};
    t.tm_year = date.tm_year;
    t.tm_mon = date.tm_mon;
    t.tm_mday = date.tm_mday;
    t.tm_hour = at.hour;
    t.tm_min = at.minute;
    t.tm_sec = at.second;
    t.tm_isdst = -1; // the wall-clock time of that day, whatever the zone's rule
    return static_cast<long long>(std::mktime(&t));
}

} // namespace

WorldBossState checkWorldBossOpenState(long long serverTime, bool openFlag)
{
    const std::time_t now = static_cast<std::time_t>(serverTime);
    std::tm date{};
    if (localtime_r(&now, &date) == nullptr) {
        return WorldBossState::Closed;
    }
    for (const auto& window : kWindows) {
        const long long start = atTimeOfDay(date, window.start);
        const long long end = atTimeOfDay(date, window.end);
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
