#include "combat/battle_clock.h"

#include <algorithm>
#include <cmath>

namespace combat {

namespace {

// Frame times summed in ticks carry rounding (1/60 s is 1.9999... ticks); this much short of a
// whole tick still counts as the whole tick.
constexpr double kTickSlack = 1e-6;

} // namespace

BattleClock::BattleClock()
    : actions_(std::make_shared<host::ActionManager>()), scheduler_(std::make_shared<host::Scheduler>())
{
    scheduler_->setActionManager(actions_.get());
}

BattleClock::~BattleClock()
{
    scheduler_->setActionManager(nullptr);
}

long long BattleClock::ticksFor(double seconds)
{
    return static_cast<long long>(std::ceil(seconds * kTicksPerSecond - kTickSlack));
}

int BattleClock::advanceFrame(double seconds)
{
    if (!(seconds > 0)) {
        return 0;
    }
    owed_ += seconds * kTicksPerSecond;
    const auto due = static_cast<int>(std::floor(owed_ + kTickSlack));
    owed_ = std::max(0.0, owed_ - due);
    const int ran = runTicks(std::min(due, kMaxTicksPerFrame));
    if (ran < due) {
        // Held at the gate or over the cap: the time is not owed again.
        owed_ = 0;
    }
    return ran;
}

int BattleClock::runTicks(int n)
{
    int ran = 0;
    while (ran < n && mayRun()) {
        ++ticks_;
        if (tick_) {
            tick_();
        } else {
            stepScheduler();
        }
        ++ran;
    }
    return ran;
}

} // namespace combat
