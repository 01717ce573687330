/*
 * Turns a fixed table of clock times over three days into delays in seconds and queues each with
 * the host's notification manager. pushModule runs reSchedulePush, which cancels by the shared
 * identifier before its loop adds anything; cancelling later would remove the new reminders as
 * well. pushDelay decides which entries are left out.
 */
#include "app/local_notifications.h"

#include <array>

#include "app/application.h"
#include "data/translate.h"
#include "host/native/native_services.h"

namespace app {

namespace {

constexpr int kMealText = 22;      // the meal-time call
constexpr int kWorldBossText = 23; // the world boss five minutes ahead

constexpr std::array<PushEntry, 12> kSchedule{{
    {kMealText, 11, 0, 0},
    {kMealText, 11, 0, 1},
    {kMealText, 11, 0, 2},
    {kMealText, 17, 0, 0},
    {kMealText, 17, 0, 1},
    {kMealText, 17, 0, 2},
    {kWorldBossText, 12, 10, 0},
    {kWorldBossText, 20, 55, 0},
    {kWorldBossText, 12, 10, 1},
    {kWorldBossText, 20, 55, 1},
    {kWorldBossText, 12, 10, 2},
    {kWorldBossText, 20, 55, 2},
}};

constexpr long long kSecondsPerDay = 86400;

} // namespace

std::span<const PushEntry> pushSchedule()
{
    return kSchedule;
}

std::optional<long long> pushDelay(const PushEntry& entry, const host::native::LocalTime& now)
{
    const long long target = entry.hour * 3600LL + entry.minute * 60LL;
    const long long diff = target - now.secondsOfDay();
    // At 12:00 an 11:00 entry has diff -3600: for day 0 it is dropped, for day 1 it gives -3600 +
    // 86400 = 82800 s.
    if (diff < 0 && entry.day == 0) {
        return std::nullopt;
    }
    const long long delay = diff + entry.day * kSecondsPerDay;
    // Catches an entry of today that falls due this very second, where diff is 0.
    if (delay <= 0) {
        return std::nullopt;
    }
    return delay;
}

void reSchedulePush(App& app)
{
    auto& manager = app.native().notifications();
    manager.cancel(kPushIdentifier);
    const auto& texts = app.state<data::TranslateTable>();
    for (const auto& entry : kSchedule) {
        // Read again for each entry, so a delay counts from the moment it is queued; a failed
        // reading skips that entry alone.
        const auto now = app.native().clock().localTime();
        if (!now) {
            app.debug().echo("Warning! no time");
            continue;
        }
        if (const auto delay = pushDelay(entry, *now)) {
            manager.notification(texts.textOrEmpty("login", static_cast<std::size_t>(entry.loginText)), *delay, 0,
                                 kPushIdentifier);
        }
    }
}

void pushModule(App& app)
{
    reSchedulePush(app);
}

} // namespace app
