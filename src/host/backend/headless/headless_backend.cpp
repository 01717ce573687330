/*
 * Steps the engine frame by frame on a virtual clock. A frame runs the input hook and the polled
 * services, then moves the clock, runs the director's loop and calls the draw hook. These three
 * stages catch exceptions separately, so with an error handler set a failure in one still lets the
 * next run. The other stepping methods repeat frame() until a count, a time or a condition is met.
 */
#include "host/backend/headless/headless_backend.h"

#include <algorithm>
#include <chrono>

namespace host {

HeadlessBackend::HeadlessBackend(Director& director, double frameSeconds)
    : director_(director), frameSeconds_(frameSeconds)
{}

void HeadlessBackend::removePollable(Pollable* p)
{
    std::erase(pollables_, p);
}

void HeadlessBackend::frame()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    try {
        if (beforeFrame_) {
            beforeFrame_();
        }
        start = Clock::now();
        // Copy: a callback may add or remove services.
        auto services = pollables_;
        for (auto* p : services) {
            // An earlier service may have removed this one and freed it, so the copied pointer is
            // looked up in the live list before use.
            if (std::find(pollables_.begin(), pollables_.end(), p) != pollables_.end()) {
                p->poll();
            }
        }
    } catch (const std::exception& e) {
        if (!onError_) {
            throw;
        }
        onError_(e);
    }
    const Clock::time_point polled = Clock::now();
    // Left at the clock's epoch, start would make the input phase count all the time since then.
    if (start == Clock::time_point{}) {
        start = polled; // the input hook threw
    }
    clock_.advance(frameSeconds_);
    try {
        director_.mainLoop(frameSeconds_, nullptr);
    } catch (const std::exception& e) {
        if (!onError_) {
            throw;
        }
        onError_(e);
    }
    const Clock::time_point updated = Clock::now();
    if (draw_) {
        try {
            draw_();
        } catch (const std::exception& e) {
            if (!onError_) {
                throw;
            }
            onError_(e);
        }
    }
    if (stats_ != nullptr) {
        const std::chrono::duration<double> input = polled - start;
        const std::chrono::duration<double> update = updated - polled;
        const std::chrono::duration<double> draw = Clock::now() - updated;
        stats_->add(input.count(), update.count(), draw.count());
    }
}

void HeadlessBackend::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        frame();
    }
}

void HeadlessBackend::advance(double seconds)
{
    // The slack absorbs rounding in the summed frame times: 60 frames of 1/60 s may add up to just
    // under 1.0, and a 61st would run.
    const double end = clock_.seconds() + seconds - 1e-9;
    while (clock_.seconds() < end) {
        frame();
    }
}

bool HeadlessBackend::runUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        frame();
    }
    // Checked once more so that a condition met by the last frame counts.
    return done();
}

} // namespace host
