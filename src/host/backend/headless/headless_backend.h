#pragma once
// Runs the engine without a window on a virtual clock: fixed frames of 1/60 s unless set otherwise.

#include <exception>
#include <functional>
#include <vector>

#include "host/backend/headless/driven_loop.h"
#include "host/util/clock.h"
#include "host/util/frame_stats.h"
#include "host/engine/director.h"

namespace host {

class HeadlessBackend final : public DrivenLoop {
public:
    explicit HeadlessBackend(Director& director, double frameSeconds = 1.0 / 60);

    // Services polled at the start of each frame, in the order added.
    void addPollable(Pollable* p) { pollables_.push_back(p); }
    void removePollable(Pollable* p);
    // Called at the start of every frame, before the services (a test's scripted input).
    void setBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

    // Receives what a callback of the frame throws; without one the exception leaves frame().
    void setErrorHandler(std::function<void(const std::exception&)> fn) { onError_ = std::move(fn); }

    // Frames shorter than a microsecond are taken as one microsecond.
    void setFrameSeconds(double s) { frameSeconds_ = s > 1e-6 ? s : 1e-6; }
    double frameSeconds() const override { return frameSeconds_; }
    const VirtualClock& clock() const { return clock_; }
    Director& director() override { return director_; }

    // One frame: input hook, native callbacks, scheduler and actions, scene change.
    void frame() override;
    // Each frame's wall time goes here by phase: the services (the input hook before them is left
    // out: the scripted run waits there), then the update; nothing is drawn. Held, not owned; null
    // stops it.
    void setFrameStats(FrameStats* stats) { stats_ = stats; }
    // Called after each frame's update, its time counted as the frame's drawing: a renderer that
    // draws the frame offscreen, for the frame stats of a scripted run. Null draws nothing.
    void setDraw(std::function<void()> fn) { draw_ = std::move(fn); }
    void frames(int n);
    // Frames until at least `seconds` of virtual time have passed.
    void advance(double seconds) override;
    // Frames until `done` answers true or `maxFrames` have run; answers whether it became true.
    bool runUntil(const std::function<bool()>& done, int maxFrames);

    // Touches go straight to the director's touch dispatch.
    void touchBegan(Vec2 world) override { director_.touchDispatcher().touchBegan(world); }
    void touchMoved(Vec2 world) override { director_.touchDispatcher().touchMoved(world); }
    void touchEnded(Vec2 world) override { director_.touchDispatcher().touchEnded(world); }

private:
    Director& director_;
    double frameSeconds_;
    VirtualClock clock_;
    std::vector<Pollable*> pollables_;
    std::function<void()> beforeFrame_;
    std::function<void()> draw_;
    FrameStats* stats_ = nullptr;
    std::function<void(const std::exception&)> onError_;
};

} // namespace host
