#pragma once
// Time source of the frame loop: real time under a window, virtual time in headless runs.

#include <chrono>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since the clock was made.
    virtual double seconds() const = 0;
};

class VirtualClock final : public Clock {
public:
    double seconds() const override { return now_; }
    void advance(double dt) { now_ += dt; }

private:
    double now_ = 0.0;
};

class SteadyClock final : public Clock {
public:
    double seconds() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A service the frame loop polls once per frame, on the main thread, to deliver its ready callbacks.
class Pollable {
public:
    virtual ~Pollable() = default;
    virtual void poll() = 0;
};

} // namespace host
