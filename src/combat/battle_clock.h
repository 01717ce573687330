#pragma once
// The battle's one clock. A battle tick is one physics step (0.032 s of the field and of the
// shared action manager) and 1/120 s of the battle's own scheduler and action manager, which run
// the state poll, the wave set-up, gravity, deaths, the cut-in and every timed action of the
// battle's nodes. Frame time only decides how many ticks are due; the battle's rules never see
// it, so the same ticks and commands give the same battle whatever the frames were.

#include <functional>
#include <memory>

#include "host/engine/action.h"
#include "host/engine/scheduler.h"

namespace combat {

// Battle seconds per tick on the battle's scheduler: at the base speed two ticks a 1/60 s frame,
// as the field always took two physics steps a frame.
inline constexpr int kTicksPerSecond = 120;
inline constexpr double kTickSeconds = 1.0 / kTicksPerSecond;

class BattleClock {
public:
    using Tick = std::function<void()>;
    // The last tick every peer has confirmed (the team battle's gate); without one every due tick
    // runs.
    using Gate = std::function<long long()>;

    BattleClock();
    ~BattleClock();
    BattleClock(const BattleClock&) = delete;
    BattleClock& operator=(const BattleClock&) = delete;

    // What one tick does (the battle's step); nothing runs until it is set.
    void setTick(Tick tick) { tick_ = std::move(tick); }
    void setGate(Gate gate) { gate_ = std::move(gate); }

    // Ticks run so far.
    long long ticks() const { return ticks_; }
    // Battle time in milliseconds, whole, from the ticks (1000 / 120 ms each).
    long long millis() const { return ticks_ * 25 / 3; }
    // Whole ticks that cover `seconds` of battle time.
    static long long ticksFor(double seconds);

    // Frame time (already multiplied by the battle's speed-up) adds to the time owed; the whole
    // ticks it covers run now, at most `kMaxTicksPerFrame` (a long stall is dropped, not caught up).
    // Returns the ticks run.
    int advanceFrame(double seconds);
    // Runs `n` ticks at once (a replay, a peer's confirmed ticks); stops at the gate.
    int runTicks(int n);
    // Advances the battle's scheduler (and its action manager) by one tick; the tick function
    // calls it at its place in the tick (without a tick function every tick does only this).
    void stepScheduler() { scheduler_->update(kTickSeconds); }
    // No tick runs any more (the battle was released).
    void halt() { halted_ = true; }

    const std::shared_ptr<host::Scheduler>& scheduler() const { return scheduler_; }
    const std::shared_ptr<host::ActionManager>& actions() const { return actions_; }

    static constexpr int kMaxTicksPerFrame = 48;

private:
    bool mayRun() const { return !halted_ && (!gate_ || ticks_ < gate_()); }

    std::shared_ptr<host::ActionManager> actions_;
    std::shared_ptr<host::Scheduler> scheduler_;
    Tick tick_;
    Gate gate_;
    long long ticks_ = 0;
    bool halted_ = false;
    double owed_ = 0; // ticks owed, fractional
};

} // namespace combat
