/*
 * Steps the window frame by frame beside a virtual clock and turns scripted touches into queued
 * SDL mouse events. Pushing an event changes nothing in the scene until the next frame() reads it.
 */
#include "host/backend/sdl/sdl_driven_loop.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace host {

void SdlDrivenLoop::frame()
{
    if (beforeFrame_) {
        beforeFrame_();
    }
    window_.frame();
    clock_.advance(frameSeconds());
}

void SdlDrivenLoop::advance(double seconds)
{
    // The small slack absorbs rounding: 0.1 s at 1/60 s a frame stops after six frames even if
    // their sum falls a hair short. Zero or negative seconds run no frame.
    const double end = clock_.seconds() + seconds - 1e-9;
    while (clock_.seconds() < end) {
        frame();
    }
}

void SdlDrivenLoop::pushMouse(Uint32 type, Vec2 world)
{
    // A mouse gives whole window pixels.
    const Vec2 at = window_.designToWindow(world);
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    SDL_Event e{};
    e.type = type;
    const Uint32 windowId = window_.window() != nullptr ? SDL_GetWindowID(window_.window()) : 0;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.which = 0;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - lastX_;
        e.motion.yrel = y - lastY_;
    } else {
        e.button.windowID = windowId;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    // Kept for button events too, so the first motion after a press is relative to the press.
    lastX_ = x;
    lastY_ = y;
    if (SDL_PushEvent(&e) != 1) {
        throw std::runtime_error(std::string("the mouse event was not queued: ") + SDL_GetError());
    }
}

} // namespace host
