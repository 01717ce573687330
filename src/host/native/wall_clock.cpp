/*
 * Turns epoch milliseconds into calendar fields, by a fixed offset from UTC or by the system's
 * time zone. Both ways round down to whole seconds, let the C library split them and end in
 * fromTm(); a failed split gives nothing.
 */
#include "host/native/wall_clock.h"

#include <ctime>

namespace host::native {

namespace {

// Plain division rounds towards zero; this rounds down. So -1 ms becomes second -1, which is
// 23:59:59 on 31 December 1969 in UTC, and not second 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

LocalTime fromTm(const std::tm& tm)
{
    // std::tm counts years from 1900 and months from 0; its weekday already starts at Sunday as 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

std::optional<LocalTime> localTimeWithOffset(std::int64_t epochMilliseconds, int utcOffsetMinutes)
{
    // The offset is added first and the sum split as UTC, so the system's zone plays no part.
    const std::int64_t seconds = floorDiv(epochMilliseconds, 1000) + std::int64_t{utcOffsetMinutes} * 60;
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) {
        return std::nullopt;
    }
    return fromTm(tm);
}

std::int64_t SystemWallClock::nowMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemWallClock::monotonicMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

std::optional<LocalTime> SystemWallClock::localTimeAt(std::int64_t epochMilliseconds) const
{
    if (utcOffsetMinutes_) {
        return localTimeWithOffset(epochMilliseconds, *utcOffsetMinutes_);
    }
    const auto t = static_cast<std::time_t>(floorDiv(epochMilliseconds, 1000));
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return std::nullopt;
    }
    return fromTm(tm);
}

std::optional<LocalTime> FakeWallClock::localTimeAt(std::int64_t epochMilliseconds) const
{
    if (localUnavailable_) {
        return std::nullopt;
    }
    return localTimeWithOffset(epochMilliseconds, utcOffsetMinutes_);
}

} // namespace host::native
