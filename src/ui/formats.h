#pragma once
// The number and time formats every screen shows: dates, countdowns and short money figures.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "host/native/wall_clock.h"

namespace ui {

inline constexpr std::string_view kDefaultDateFormat = "%Y-%m-%d %H:%M:%S";

// A time in milliseconds since the epoch, in the clock's local time, through a strftime format;
// the fraction of a second is dropped. Empty when the local time cannot be had.
std::string formatDate(const host::native::WallClock& clock, long long milliseconds,
                       std::string_view format = kDefaultDateFormat);

// "hh:mm:ss" of a duration in whole seconds; the hours are taken modulo 24 (whole days are
// dropped). A negative duration (a countdown past its end) shows 00:00:00.
std::string convertTimerStr(long long seconds);

// A money or price figure: "0" for a negative number, from 100000 up the ten-thousands rounded
// down followed by "W", otherwise the number as written. The empty text for what is no number
// (a text such as "12" included, or a number that is not finite).
std::string numberToShort(double n);
std::string numberToShort(const nlohmann::json& n);

// A card's figures as its panels write them: HP and attack rounded down or up to whole numbers;
// speed rounded down to a tenth ("0.3", "110") or with two decimals ("2.50"). What is not a
// finite number writes as 0.
std::string wholeDown(double value);
std::string wholeUp(double value);
std::string tenthDown(double value);
std::string twoDecimals(double value);

} // namespace ui
