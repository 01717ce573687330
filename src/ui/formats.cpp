/*
 * Turns times and figures into display text without keeping any state. Each function deals with
 * unusable input before formatting, answering with an empty text or a zero according to the
 * function, so callers can show the result directly.
 */
#include "ui/formats.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"
#include "data/value.h"

namespace ui {

std::string formatDate(const host::native::WallClock& clock, long long milliseconds, std::string_view format)
{
    const auto time = clock.localTimeAt(milliseconds / 1000 * 1000);
    if (!time) {
        return {};
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0.
    local.tm_year = time->year - 1900;
    local.tm_mon = time->month - 1;
    local.tm_mday = time->day;
    local.tm_wday = time->weekday;
    local.tm_hour = time->hour;
    local.tm_min = time->minute;
    local.tm_sec = time->second;
    const std::string fmt(format);
    if (fmt.empty()) {
        return {};
    }
    // strftime gives 0 both for "too small" and for an empty result; grow a few times, then stop.
    std::vector<char> buffer(64 + fmt.size() * 4);
    // The default format has 17 characters, so its first buffer is 132 bytes, then 528, 2112 and
    // 8448. The limit ends the loop for a format that expands to nothing.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), fmt.c_str(), &local);
        if (n > 0) {
            return std::string(buffer.data(), n);
        }
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

std::string convertTimerStr(long long seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    // For example 90061 seconds, a day and 1:01:01, gives 25 % 24 = 1 and shows "01:01:01".
    const long long hours = seconds / 3600 % 24;
    const long long minutes = seconds % 3600 / 60;
    const long long secs = seconds % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, secs);
    return text;
}

std::string numberToShort(double n)
{
    // Must come first: NaN fails both comparisons below, and infinity would pass the second.
    if (!std::isfinite(n)) {
        return {};
    }
    if (n < 0) {
        return "0";
    }
    // 99999 is written in full; 123456 becomes "12W".
    if (n >= 100000) {
        return data::formatNumber(std::floor(n / 10000)) + "W";
    }
    return data::formatNumber(n);
}

std::string numberToShort(const nlohmann::json& n)
{
    return n.is_number() ? numberToShort(n.get<double>()) : std::string();
}

// (+ 0.0 so that a figure just below or above zero writes "0", not "-0".)
std::string wholeDown(double value)
{
    return std::isfinite(value) ? data::formatNumber(std::floor(value) + 0.0) : "0";
}

std::string wholeUp(double value)
{
    return std::isfinite(value) ? data::formatNumber(std::ceil(value) + 0.0) : "0";
}

// Rounds towards minus infinity: 2.57 gives "2.5" and -0.25 gives "-0.3".
std::string tenthDown(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    // Down to a tenth, in tenths so that 0.3 stays 0.3.
    const long long tenths = data::wholeNumberClamped(std::floor(std::round(value * 1e6) / 1e5));
    // The sign is split off because -3 / 10 is 0 and would lose it, while -3 % 10 would put a
    // minus after the point.
    const long long t = tenths < 0 ? -tenths : tenths;
    const std::string sign = tenths < 0 ? "-" : "";
    if (t % 10 == 0) {
        return sign + std::to_string(t / 10);
    }
    return sign + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Rounds to the nearest hundredth, unlike tenthDown: 2.499 gives "2.50".
std::string twoDecimals(double value)
{
    char out[64];
    std::snprintf(out, sizeof out, "%.2f", std::isfinite(value) ? value : 0.0);
    return out;
}

} // namespace ui
