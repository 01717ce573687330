#pragma once
// The world boss's daily opening windows, in the phone's local time of day applied to the server
// clock: 12:15:00 to 12:30:01 and 21:00:00 to 21:15:01; the 299 s before a start count as about to
// open.

#include "host/native/wall_clock.h"

namespace ui {

enum class WorldBossState : int {
    Closed = 1,      // closed, or inside a window when the open flag is not set
    AboutToOpen = 2, // strictly within the 299 s before a window's start
    Open = 3,        // strictly between a window's start and end, with the open flag set
};

// `serverTime` in seconds (getServerTime), its time of day taken in the clock's local time.
// Closed when the local time cannot be had.
WorldBossState checkWorldBossOpenState(const host::native::WallClock& clock, long long serverTime, bool openFlag);

} // namespace ui
