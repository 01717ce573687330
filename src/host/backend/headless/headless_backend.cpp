#include "host/backend/headless/headless_backend.h"

#include <algorithm>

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
    try {
        if (beforeFrame_) {
            beforeFrame_();
        }
        // Copy: a callback may add or remove services.
        auto services = pollables_;
        for (auto* p : services) {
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
    clock_.advance(frameSeconds_);
    try {
        director_.mainLoop(frameSeconds_, nullptr);
    } catch (const std::exception& e) {
        if (!onError_) {
            throw;
        }
        onError_(e);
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
    return done();
}

} // namespace host
