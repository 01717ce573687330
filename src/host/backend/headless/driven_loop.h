#pragma once
// What a test driver or a script runs on: a back-end's frames and the touch input a player's
// touches go in by. The headless back-end hands touches straight to the touch dispatch; the
// window's loop takes them in as the mouse events a person's mouse makes.

#include "host/engine/director.h"

namespace host {

class DrivenLoop {
public:
    virtual ~DrivenLoop() = default;

    virtual Director& director() = 0;
    // One frame of the back-end.
    virtual void frame() = 0;
    // The game time one frame advances by.
    virtual double frameSeconds() const = 0;
    // Frames until at least `seconds` of game time have passed.
    virtual void advance(double seconds) = 0;

    // A touch at a point in world design units, taken in before the next frame's update.
    virtual void touchBegan(Vec2 world) = 0;
    virtual void touchMoved(Vec2 world) = 0;
    virtual void touchEnded(Vec2 world) = 0;
};

} // namespace host
