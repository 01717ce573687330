/*
 * Turns a time of day into a running clock. The text is parsed to seconds of the day, the local
 * time into the current day is taken off it, and the difference is a fixed shift that the returned
 * function adds to each reading of the system clock. A text that cannot be read travels up as an
 * empty optional until clockFromEnvironment words it as a failure.
 */
#include "devserver/clock_option.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace devserver {

namespace {

std::int64_t systemMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Two digits from `at` up to `limit` (exclusive); nothing otherwise.
std::optional<int> twoDigits(std::string_view text, std::size_t at, int limit)
{
    if (text.size() < at + 2 || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') {
        return std::nullopt;
    }
    const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> secondsOfDay(std::string_view clock)
{
    // The length is tested first because the colons are read by index below: clock[2] exists for
    // both lengths, clock[5] only for eight characters.
    if (clock.size() != 5 && clock.size() != 8) {
        return std::nullopt;
    }
    const auto hours = twoDigits(clock, 0, 24);
    const auto minutes = twoDigits(clock, 3, 60);
    if (!hours || !minutes || clock[2] != ':') {
        return std::nullopt;
    }
    int seconds = 0;
    if (clock.size() == 8) {
        const auto s = twoDigits(clock, 6, 60);
        if (!s || clock[5] != ':') {
            return std::nullopt;
        }
        seconds = *s;
    }
    return *hours * 3600 + *minutes * 60 + seconds;
}

} // namespace

int localUtcOffsetMinutes(std::int64_t nowMs)
{
    const std::time_t t = static_cast<std::time_t>(nowMs / 1000);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

long long localSecondsOfDay(std::int64_t nowMs)
{
    constexpr std::int64_t kDayMs = 86'400'000;
    const std::int64_t localMs = nowMs + std::int64_t{localUtcOffsetMinutes(nowMs)} * 60'000;
    // A remainder takes the sign of its left side, so a day is added and taken off again to keep
    // moments before 1970 within 0 to 86399.
    return (((localMs % kDayMs) + kDayMs) % kDayMs) / 1000;
}

Result<std::optional<std::function<std::int64_t()>>> clockFromEnvironment()
{
    const char* at = std::getenv("DEVSERVER_CLOCK_AT");
    if (at == nullptr || *at == '\0') {
        return std::optional<std::function<std::int64_t()>>();
    }
    auto clock = clockAt(at);
    if (!clock) {
        return Failure{std::string("DEVSERVER_CLOCK_AT=") + at + " is no time of day (HH:MM or HH:MM:SS)"};
    }
    return std::optional<std::function<std::int64_t()>>(std::move(*clock));
}

std::optional<std::int64_t> shiftToTimeOfDay(std::string_view clock, std::int64_t nowMs, int utcOffsetMinutes)
{
    const auto target = secondsOfDay(clock);
    if (!target) {
        return std::nullopt;
    }
    constexpr std::int64_t kDayMs = 86'400'000;
    const std::int64_t localMs = nowMs + std::int64_t{utcOffsetMinutes} * 60'000;
    const std::int64_t intoDay = ((localMs % kDayMs) + kDayMs) % kDayMs;
    // Negative when the time has already passed today: "12:20" asked for at 18:00 gives 44,400,000
    // - 64,800,000 = -20,400,000 ms.
    return std::int64_t{*target} * 1000 - intoDay;
}

std::optional<std::function<std::int64_t()>> clockAt(std::string_view clock)
{
    const std::int64_t now = systemMs();
    const auto shift = shiftToTimeOfDay(clock, now, localUtcOffsetMinutes(now));
    if (!shift) {
        return std::nullopt;
    }
    // The shift is worked out once, so the clock runs on past midnight instead of returning to the
    // chosen time.
    return std::function<std::int64_t()>([s = *shift] { return systemMs() + s; });
}

} // namespace devserver
