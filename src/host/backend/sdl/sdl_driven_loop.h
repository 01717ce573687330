#pragma once
// The window's own loop driven by a script or a test: each frame is the window's frame (its events
// read, the scene updated, drawn and presented), on fixed steps of game time; each touch goes in
// as the SDL mouse event a person's mouse makes at that point of the window, pushed onto SDL's
// queue for the window's event pump to read in the next frame.

#include <functional>

#include <SDL.h>

#include "host/backend/headless/driven_loop.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/util/clock.h"

namespace host {

class SdlDrivenLoop final : public DrivenLoop {
public:
    // `window` must be open on fixed steps (SdlOptions::fixedStep).
    explicit SdlDrivenLoop(SdlBackend& window) : window_(window) {}

    // Called at the start of every frame, before the window's frame (a script's pacing).
    void setBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

    Director& director() override { return window_.director(); }
    void frame() override;
    double frameSeconds() const override { return window_.options().stepSeconds; }
    void advance(double seconds) override;
    const VirtualClock& clock() const { return clock_; }

    // A left button pressed, moved and released at the window pixel of the point. Throws when
    // SDL does not take the event.
    void touchBegan(Vec2 world) override { pushMouse(SDL_MOUSEBUTTONDOWN, world); }
    void touchMoved(Vec2 world) override { pushMouse(SDL_MOUSEMOTION, world); }
    void touchEnded(Vec2 world) override { pushMouse(SDL_MOUSEBUTTONUP, world); }

private:
    void pushMouse(Uint32 type, Vec2 world);

    SdlBackend& window_;
    VirtualClock clock_;
    std::function<void()> beforeFrame_;
    int lastX_ = 0; // where the mouse was last, for a motion's relative move
    int lastY_ = 0;
};

} // namespace host
