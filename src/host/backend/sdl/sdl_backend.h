#pragma once
// Runs the engine in an SDL2 window: one thread, one loop. Each frame reads the SDL events (touches,
// typing, focus, quit), polls the services, then advances and draws the director's scene and
// presents it, at 60 frames a second (vsync where the renderer offers it).
//
// Mouse and finger input become single touches in design units through the director's touch
// dispatch. Typing goes to the focused text field of the running scene (the one attached to the
// keyboard); SDL text input, and with it the IME, is on only while such a field exists. Window
// focus lost and regained are reported (and raised as background / foreground when life events
// are bound). Closing the window asks the loop to stop.
//
// An offscreen back-end draws with the software renderer onto a surface instead of a window, so
// screenshots and tests need no display.

#include <filesystem>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend/sdl/sdl_handles.h"
#include "host/backend/sdl/sdl_renderer.h"
#include "host/util/clock.h"
#include "host/util/frame_stats.h"
#include "host/engine/director.h"

namespace host {

class CursorTextField;
class TextureCache;

namespace native {
class AppLifeEvents;
}

struct SdlOptions {
    Size frameSize{640, 960}; // the device frame, in pixels
    double scale = 1.0;       // window pixels per frame pixel
    std::string title = "game";
    bool vsync = true;
    bool software = false;   // the software renderer even when a GPU one exists
    bool offscreen = false;  // no window: a software renderer over a surface
    bool hidden = false;     // the window is made but not shown
    bool fixedStep = false;  // every frame advances `stepSeconds` and no frame waits
    bool pacedSteps = false; // with fixedStep: frames still keep to 60 a second, as the window's
    double stepSeconds = 1.0 / 60;
    std::filesystem::path resourceRoot;
    std::filesystem::path font = kDefaultCjkFont;
    Color4B clearColor{0, 0, 0, 255};
};

class SdlBackend {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Longest step one frame advances by, so a stall does not jump animations far ahead.
    static constexpr double kMaxStepSeconds = 0.1;

    explicit SdlBackend(Director& director);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL, makes the window (or surface) and renderer, and sets the director's frame size.
    // Gives the reason when it cannot.
    std::optional<std::string> open(const SdlOptions& options);
    bool isOpen() const { return renderer_ != nullptr; }
    void close();

    // Services polled each frame after the events, in the order added.
    void addPollable(Pollable* p) { pollables_.push_back(p); }
    void removePollable(Pollable* p);

    // Called once when a quit is asked for (window closed, SDL_QUIT, requestQuit()).
    void setOnQuit(std::function<void()> fn) { onQuit_ = std::move(fn); }
    // Receives what a callback of the frame throws; without one the exception leaves frame().
    void setErrorHandler(std::function<void(const std::exception&)> fn) { onError_ = std::move(fn); }
    // Called when the window loses (false) or regains (true) the focus.
    void setOnFocusChanged(std::function<void(bool focused)> fn) { onFocus_ = std::move(fn); }
    // Focus lost / regained raise enter-background / enter-foreground on `events` (which must
    // outlive the back-end, or be unbound with nullptr).
    void bindLifeEvents(native::AppLifeEvents* events) { lifeEvents_ = events; }

    // The picture files of the textures `textures` holds and makes from now on are decoded ahead
    // of their first drawing, until close() (or nullptr). The cache must outlive the back-end or
    // be unset.
    void decodePicturesAhead(TextureCache* textures);

    // One frame: events, services, scheduler and actions, scene change, drawing, present.
    void frame();
    // Each frame's wall time goes here by phase: events and services, update, drawing (without
    // the present and the pacing, which wait for the display). Held, not owned; null stops it.
    void setFrameStats(FrameStats* stats) { stats_ = stats; }
    // Frames until a quit is asked for or `maxFrames` have run (no limit when negative); gives the
    // number of frames run.
    int run(int maxFrames = -1);
    void requestQuit();
    bool quitRequested() const { return quit_; }
    unsigned long long frameCount() const { return frames_; }

    // Draws the current scene once more (without advancing it or presenting it).
    void drawFrame();
    // Draws the current scene once more (without advancing it) and writes it as PNG.
    std::optional<std::string> saveScreenshot(const std::filesystem::path& png);

    // A point in window coordinates (what SDL mouse events carry) in world design units.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    // A point in world design units in window coordinates.
    Vec2 designToWindow(Vec2 design) const;

    Director& director() { return director_; }
    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_.get(); }
    const SdlOptions& options() const { return options_; }
    // The field typing goes to, if any.
    std::shared_ptr<CursorTextField> focusedField() const { return field_.lock(); }

private:
    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void focusChanged(bool focused);
    void touchBegan(Vec2 windowPoint);
    void touchMoved(Vec2 windowPoint);
    void touchEnded(Vec2 windowPoint);
    Vec2 fingerToWindow(float x, float y) const;
    void syncTextInput();
    FrameView currentView() const;
    // Window coordinates to output pixels (they differ on high-density screens).
    double outputPerWindow() const;
    double nextStep();
    void pace();

    Director& director_;
    SdlOptions options_;
    unsigned subsystems_ = 0;
    SdlWindowHandle window_;
    SdlSurfaceHandle surface_;
    SdlRendererHandle sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::vector<Pollable*> pollables_;
    std::function<void()> onQuit_;
    std::function<void(const std::exception&)> onError_;
    std::function<void(bool)> onFocus_;
    native::AppLifeEvents* lifeEvents_ = nullptr;
    TextureCache* aheadTextures_ = nullptr;
    FrameStats* stats_ = nullptr;
    bool quit_ = false;
    unsigned long long frames_ = 0;

    enum class TouchSource { None, Mouse, Finger };
    TouchSource touch_ = TouchSource::None;
    SDL_FingerID finger_ = 0;

    std::weak_ptr<CursorTextField> field_;
    bool textInput_ = false;
    std::optional<SDL_Rect> textInputRect_; // last told to the IME

    Uint64 lastFrameStart_ = 0;
    Uint64 deadline_ = 0; // when the next frame is due (performance counter)
};

// Whether a real display can be opened: SDL's video starts with a driver other than the dummy or
// offscreen one. The game runs headless when there is none.
bool displayAvailable();

// Writes what `renderer` shows now (its current target) as a PNG file.
std::optional<std::string> saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& png);

} // namespace host
