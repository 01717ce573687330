#pragma once
// Wall-clock and monotonic time for the game: milliseconds since the epoch, the local time of day
// (notifications, activity windows) and a monotonic millisecond count (intervals).

#include <chrono>
#include <cstdint>
#include <optional>

namespace host::native {

struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;

    int secondsOfDay() const { return hour * 3600 + minute * 60 + second; }
};

class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t nowMilliseconds() const = 0;
    // Monotonic milliseconds from an arbitrary start; never goes back.
    virtual std::int64_t monotonicMilliseconds() const = 0;
    // The local date and time of `epochMilliseconds`; nothing when it cannot be had.
    virtual std::optional<LocalTime> localTimeAt(std::int64_t epochMilliseconds) const = 0;

    std::optional<LocalTime> localTime() const { return localTimeAt(nowMilliseconds()); }
};

// The device's clock. With a UTC offset the local time is computed with it; without one the
// system's time zone is used.
class SystemWallClock final : public WallClock {
public:
    explicit SystemWallClock(std::optional<int> utcOffsetMinutes = std::nullopt) : utcOffsetMinutes_(utcOffsetMinutes)
    {}

    std::int64_t nowMilliseconds() const override;
    std::int64_t monotonicMilliseconds() const override;
    std::optional<LocalTime> localTimeAt(std::int64_t epochMilliseconds) const override;

private:
    std::optional<int> utcOffsetMinutes_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that tests set and advance by hand; local time is UTC plus the given offset.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(std::int64_t nowMilliseconds = 0, int utcOffsetMinutes = 0)
        : now_(nowMilliseconds), utcOffsetMinutes_(utcOffsetMinutes)
    {}

    std::int64_t nowMilliseconds() const override { return now_; }
    std::int64_t monotonicMilliseconds() const override { return monotonic_; }
    std::optional<LocalTime> localTimeAt(std::int64_t epochMilliseconds) const override;

    void setNow(std::int64_t epochMilliseconds) { now_ = epochMilliseconds; }
    void setUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }
    // Moves both clocks on.
    void advance(std::int64_t milliseconds)
    {
        now_ += milliseconds;
        monotonic_ += milliseconds;
    }
    // Makes the local time unreadable, as on a device whose clock fails.
    void setLocalTimeUnavailable(bool unavailable) { localUnavailable_ = unavailable; }

private:
    std::int64_t now_ = 0;
    std::int64_t monotonic_ = 0;
    int utcOffsetMinutes_ = 0;
    bool localUnavailable_ = false;
};

// The local time of `epochMilliseconds` at a fixed offset from UTC (whole seconds, rounded down).
std::optional<LocalTime> localTimeWithOffset(std::int64_t epochMilliseconds, int utcOffsetMinutes);

} // namespace host::native
