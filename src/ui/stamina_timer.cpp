/*
 * Keeps one pending stamina request, dropping the old timer before it decides whether to send now,
 * wait or do nothing.
 */
#include "ui/stamina_timer.h"

namespace ui {

void StaminaTimer::RecentRisePower(const std::shared_ptr<host::Scheduler>& scheduler, long long serverTime,
                                   const data::PlayerInfo& player, std::function<void()> send)
{
    cancel();
    if (player.power >= player.powerMax || !send) {
        return;
    }
    // The record is in milliseconds: 800000 at server time 1000 gives 200 seconds elapsed and a
    // delay of 100.
    const long long elapsed = serverTime - player.recentRisePower / 1000;
    if (elapsed >= kStaminaRiseSeconds) {
        send();
        return;
    }
    if (!scheduler) {
        return;
    }
    scheduler_ = scheduler;
    const double delay = static_cast<double>(kStaminaRiseSeconds - elapsed);
    timer_ = scheduler->scheduleOnce(
        [this, send = std::move(send)](double) {
            // Cleared before send(), so a new timer armed from inside send() is not wiped
            // afterwards.
            timer_.reset();
            send();
        },
        delay);
}

void StaminaTimer::cancel()
{
    if (timer_) {
        if (auto scheduler = scheduler_.lock()) {
            scheduler->unschedule(*timer_);
        }
        timer_.reset();
    }
}

} // namespace ui
