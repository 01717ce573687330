#pragma once
// Local notifications (module `push`): at start-up, the reminders of the next three days through
// the host's notification manager, at clock times of the device's own time zone. All carry one
// identifier, and scheduling them again replaces the earlier ones (a second start on one day
// must not leave each reminder twice).

#include <optional>
#include <span>
#include <string_view>

namespace host::native {
struct LocalTime;
}

namespace app {

class App;

inline constexpr std::string_view kPushIdentifier = "tavqe0";

struct PushEntry {
    int loginText = 0; // the `login` text shown
    int hour = 0;
    int minute = 0;
    int day = 0; // 0 today
};

// The twelve reminders in the order they are scheduled.
std::span<const PushEntry> pushSchedule();

// The delay in seconds of an entry from the local time of day `now`; nothing when the entry is
// not scheduled (its time has passed today, or the delay is not above 0).
std::optional<long long> pushDelay(const PushEntry& entry, const host::native::LocalTime& now);

// Replaces the pending reminders by the schedule from the device's local time now.
void reSchedulePush(App& app);

void pushModule(App& app);

} // namespace app
