#pragma once
// The stamina refresh: one stamina point rises every 300 s after `recentRisePower`, and the client
// asks for the player's mini record when the next point is due.
//
// At most one refresh timer exists, and only while stamina is below its maximum: each call
// replaces the timer an earlier call armed, so chained refreshes never multiply the requests.

#include <functional>
#include <memory>
#include <optional>

#include "data/player_store_records.h"
#include "host/engine/scheduler.h"

namespace ui {

inline constexpr long long kStaminaRiseSeconds = 300;

class StaminaTimer {
public:
    StaminaTimer() = default;
    StaminaTimer(const StaminaTimer&) = delete;
    StaminaTimer& operator=(const StaminaTimer&) = delete;
    ~StaminaTimer() { cancel(); }

    // `RecentRisePower`: with `serverTime` in seconds; `send` sends the silent mini-record
    // request. Full stamina: nothing armed, nothing sent. A point due already: sent at once.
    // Otherwise one timer for the rest of the 300 s, which sends when it fires.
    void RecentRisePower(const std::shared_ptr<host::Scheduler>& scheduler, long long serverTime,
                         const data::PlayerInfo& player, std::function<void()> send);
    void cancel();
    bool armed() const { return timer_.has_value(); }

private:
    std::weak_ptr<host::Scheduler> scheduler_;
    std::optional<host::TimerId> timer_;
};

} // namespace ui
