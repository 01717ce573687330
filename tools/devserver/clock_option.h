#pragma once
// The server clock set to a time of day, for a person who wants the world boss's window (or any
// other time-bound screen) now: `--clock-at 12:20` starts the clock at 12:20 of today, local time,
// and it runs on from there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "devserver/result.h"

namespace devserver {

// The shift in milliseconds that moves `nowMs` to the time of day `clock` ("HH:MM" or
// "HH:MM:SS", 24-hour) of the same local day, the local time being `utcOffsetMinutes` ahead of
// UTC. Nothing for a text that is no time of day.
std::optional<std::int64_t> shiftToTimeOfDay(std::string_view clock, std::int64_t nowMs, int utcOffsetMinutes);

// The system clock moved by that shift, read at each call; nothing for a text that is no time of
// day. The local time is the machine's, as on a client that runs beside the server.
std::optional<std::function<std::int64_t()>> clockAt(std::string_view clock);

// The machine's local time ahead of UTC at that moment, in minutes, and the seconds into the local
// day that the moment is.
int localUtcOffsetMinutes(std::int64_t nowMs);
long long localSecondsOfDay(std::int64_t nowMs);

// The clock the environment asks for: DEVSERVER_CLOCK_AT holding a time of day (as --clock-at), for
// the game's embedded server, which takes no options of its own. Nothing when the variable is not
// set; an error text when it holds no time of day.
Result<std::optional<std::function<std::int64_t()>>> clockFromEnvironment();

} // namespace devserver
