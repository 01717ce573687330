/*
 * Opens and closes the SDL window or offscreen surface, and runs the frame that ties input,
 * services, the director and drawing together. open() builds a chain of SDL subsystem, window or
 * surface, SDL renderer and SdlRenderer, and close() takes it down from the other end. isOpen()
 * looks only at the last link, so frame() does nothing before open() succeeds or after close().
 * run() repeats frame(), which takes its step from nextStep() and waits in pace(). The view is
 * worked out afresh for each coordinate conversion, so a resized window leaves no stale state.
 */
#include "host/backend/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "host/engine/texture.h"
#include "host/util/quiet_stream.h"

namespace host {

namespace {

bool isStandInDriver(const char* name)
{
    return name != nullptr && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

} // namespace

SdlBackend::SdlBackend(Director& director) : director_(director) {}

SdlBackend::~SdlBackend()
{
    close();
}

std::optional<std::string> SdlBackend::open(const SdlOptions& options)
{
    // Closing comes before the checks, so refused options also leave the back-end closed, and a
    // second open() never stacks on the first.
    close();
    options_ = options;
    // Written as !(x > 0) rather than x <= 0 so that a NaN scale or step is refused too.
    if (options.frameSize.width < 1 || options.frameSize.height < 1 || !(options.scale > 0) ||
        !(options.stepSeconds > 0)) {
        return "the frame size, scale and step must be positive";
    }
    // A 640x960 frame at scale 0.5 gives 320x480; at scale 0.0001 both sides round to 0 and are
    // refused below.
    const int w = static_cast<int>(std::lround(options.frameSize.width * options.scale));
    const int h = static_cast<int>(std::lround(options.frameSize.height * options.scale));
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        return "the window would be " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    }
    // The IME shows its own candidate list; SDL draws none.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Offscreen drawing needs the event queue but no video driver, so it works without a display.
    const unsigned wanted = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(wanted) != 0) {
        return std::string("SDL did not start: ") + SDL_GetError();
    }
    // Set only once SDL has started, so close() quits exactly what this call began.
    subsystems_ = wanted;

    if (options.offscreen) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface_) {
            sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        }
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_.reset(
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
        if (window_) {
            // Tries the accelerated renderer with vsync, then without it, then the software one;
            // each step runs only if those before it gave nothing.
            if (!options.software) {
                const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
                sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
                if (!sdlRenderer_ && vsync != 0) {
                    sdlRenderer_.reset(
                        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
                }
            }
            if (!sdlRenderer_) {
                sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
            }
        }
    }
    if (!sdlRenderer_) {
        // The text is built before close(), whose own SDL calls could replace the error.
        std::string why = std::string("no window or renderer: ") + SDL_GetError();
        close();
        return why;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_.get(), &info);
    spdlog::info("drawing with the {} renderer{} at {}x{}", info.name != nullptr ? info.name : "?",
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? " (vsync)" : "", w, h);

    SdlRendererConfig rc;
    rc.resourceRoot = options.resourceRoot;
    rc.font = options.font;
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get(), rc);
    director_.setFrameSize(options.frameSize);
    // Text input stays off until a field takes the keyboard, so plain keys type nothing.
    SDL_StopTextInput();
    textInput_ = false;
    quit_ = false;
    // Zero means that no frame has run yet: nextStep() then gives 1/60 s and pace() starts its
    // deadline from the current time. The frame count is not reset here, so it carries on over a
    // reopening.
    lastFrameStart_ = 0;
    deadline_ = 0;
    return std::nullopt;
}

void SdlBackend::decodePicturesAhead(TextureCache* textures)
{
    // The hook left in the previous cache captures this back-end, so it is taken out before
    // another cache is remembered. Passing the same cache again just sets the hook anew.
    if (aheadTextures_ != nullptr) {
        aheadTextures_->setOnPictureFile(nullptr);
    }
    aheadTextures_ = textures;
    if (textures == nullptr) {
        return;
    }
    // The renderer is looked up when a picture is announced, not when the hook is set; an empty
    // path is dropped here, so callers need not check.
    const auto ahead = [this](const std::filesystem::path& file) {
        if (renderer_ && !file.empty()) {
            renderer_->pictures().decodeAhead(file.string());
        }
    };
    textures->setOnPictureFile(ahead);
    // Textures made before the back-end opened (the start's) are not drawn yet either.
    for (const auto& key : textures->cachedKeys()) {
        if (const TexturePtr t = textures->textureForKey(key)) {
            ahead(t->isPlaceholder() ? t->substitute() : t->file());
        }
    }
}

void SdlBackend::close()
{
    // The order matters: the hook goes first because it reaches into renderer_, then each object
    // before the one it was made from, and the SDL subsystem last. Calling this when nothing is
    // open is harmless. Services, callbacks and the quit flag are kept.
    decodePicturesAhead(nullptr);
    if (textInput_) {
        SDL_StopTextInput();
        textInput_ = false;
    }
    renderer_.reset();
    sdlRenderer_.reset();
    surface_.reset();
    window_.reset();
    if (subsystems_ != 0) {
        SDL_QuitSubSystem(subsystems_);
        subsystems_ = 0;
    }
    touch_ = TouchSource::None;
    field_.reset();
    textInputRect_.reset();
}

void SdlBackend::removePollable(Pollable* p)
{
    // Erases every entry equal to `p`, so a service added twice is gone after one call; an unknown
    // pointer changes nothing.
    std::erase(pollables_, p);
}

void SdlBackend::requestQuit()
{
    if (quit_) {
        return;
    }
    // Set before the callback, so a callback that itself asks to quit returns at once instead of
    // recursing.
    quit_ = true;
    if (onQuit_) {
        onQuit_();
    }
}

void SdlBackend::frame()
{
    if (!isOpen()) {
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    // nextStep() measures from the previous frame's start, so lastFrameStart_ may be overwritten
    // only after this call.
    const double dt = nextStep();
    lastFrameStart_ = start;

    // A callback that throws is reported and the frame goes on with its next step.
    auto guarded = [this](auto&& step) {
        // Only std::exception is caught; anything else thrown leaves frame() even when a handler
        // is set.
        try {
            step();
        } catch (const std::exception& e) {
            if (!onError_) {
                throw;
            }
            onError_(e);
        }
    };
    // Run before the events so that typing reaches the field attached now, and again after the
    // update, which may have attached, detached or moved a field.
    syncTextInput();
    // One guard covers the whole pump: a throw ends it for this frame, and the events still queued
    // are read in the next one.
    guarded([this] {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            handleEvent(e);
        }
    });
    // A quit skips the services, the drawing and the frame count, although run() still counts this
    // call.
    if (quit_) {
        return;
    }
    guarded([this] {
        // Copy: a callback may add or remove services.
        const auto services = pollables_;
        for (Pollable* p : services) {
            // An earlier poll may have removed this service, and perhaps destroyed it, so its
            // pointer is only compared until it is found in the live list. A service added during
            // the round waits for the next frame.
            if (std::find(pollables_.begin(), pollables_.end(), p) != pollables_.end()) {
                p->poll();
            }
        }
    });
    const Uint64 polled = SDL_GetPerformanceCounter();
    renderer_->beginFrame(director_.getFrameSize(), director_.designToFrame(), options_.clearColor);
    Uint64 updated = 0;
    guarded([this, dt, &updated] {
        director_.mainLoop(dt, nullptr);
        updated = SDL_GetPerformanceCounter();
        director_.drawScene(*renderer_);
    });
    // Outside the guard, so a throw that the error handler took still leaves beginFrame() matched
    // by its endFrame().
    renderer_->endFrame();
    // SDL batches the drawing and would do it in the present, which the figures leave out.
    SDL_RenderFlush(sdlRenderer_.get());
    const Uint64 drawn = SDL_GetPerformanceCounter();
    if (stats_ != nullptr) {
        const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
        updated = updated == 0 ? drawn : updated; // the update threw: no drawing
        stats_->add(static_cast<double>(polled - start) / freq, static_cast<double>(updated - polled) / freq,
                    static_cast<double>(drawn - updated) / freq);
    }
    syncTextInput();
    SDL_RenderPresent(sdlRenderer_.get());
    ++frames_;
    pace();
}

// A limit of 0 runs nothing, and so does a quit already asked for; the frame in which the quit
// arrives is counted.
int SdlBackend::run(int maxFrames)
{
    int n = 0;
    while (isOpen() && !quit_ && (maxFrames < 0 || n < maxFrames)) {
        frame();
        ++n;
    }
    return n;
}

// Frames starting 16 ms apart step by 0.016 s, while a 2 s stall steps by only 0.1 s.
double SdlBackend::nextStep()
{
    if (options_.fixedStep) {
        return options_.stepSeconds;
    }
    if (lastFrameStart_ == 0) {
        return kFrameSeconds;
    }
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    return std::clamp(elapsed, 0.0, kMaxStepSeconds);
}

void SdlBackend::pace()
{
    if (options_.fixedStep && !options_.pacedSteps) {
        return;
    }
    // Frames keep to a running deadline 1/60 s apart, so rounding of the waits does not add up;
    // vsync usually holds the frame already. A loop that fell behind starts afresh.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 step = std::max<Uint64>(1, freq / 60);
    const Uint64 now = SDL_GetPerformanceCounter();
    // With 1,000,000 ticks a second the step is 16,666. A deadline of 100,000 seen at 105,000
    // moves to 116,666, leaving 11,666 ticks and a wait of 11 ms. Only a loop more than one whole
    // step late restarts from the present.
    if (deadline_ == 0 || now > deadline_ + step) {
        deadline_ = now;
    }
    deadline_ += step;
    if (deadline_ > now) {
        const Uint64 ms = (deadline_ - now) * 1000 / freq;
        if (ms >= 1) {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
}

FrameView SdlBackend::currentView() const
{
    int w = 0, h = 0;
    if (sdlRenderer_) {
        SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h);
    }
    return FrameView::fit(director_.getFrameSize(), w, h);
}

double SdlBackend::outputPerWindow() const
{
    // Without a window, window points are taken as surface pixels. With one, the widths alone give
    // the ratio: a 640 wide window with 1280 output pixels gives 2.
    if (!window_ || !sdlRenderer_) {
        return 1.0;
    }
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &ow, &oh);
    return ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
}

Vec2 SdlBackend::windowToDesign(Vec2 windowPoint) const
{
    // Goes from window units to output pixels, to the device frame, to design units;
    // designToWindow() undoes the same steps in reverse, so a change to one needs the matching
    // change in the other.
    const Vec2 output = windowPoint * outputPerWindow();
    return director_.frameToDesign(currentView().outputToFrame(output));
}

Vec2 SdlBackend::designToWindow(Vec2 design) const
{
    const Vec2 output = currentView().designToOutput(director_.designToFrame()).apply(design);
    return output / outputPerWindow();
}

void SdlBackend::drawFrame()
{
    if (!isOpen()) {
        return;
    }
    renderer_->beginFrame(director_.getFrameSize(), director_.designToFrame(), options_.clearColor);
    // No guard here: what the scene throws while drawing reaches the caller.
    director_.drawScene(*renderer_);
    renderer_->endFrame();
}

std::optional<std::string> SdlBackend::saveScreenshot(const std::filesystem::path& png)
{
    if (!isOpen()) {
        return "no window is open";
    }
    // Drawn again because SDL does not promise the back buffer's contents after a present.
    drawFrame();
    return saveRendererPng(sdlRenderer_.get(), png);
}

std::optional<std::string> saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& png)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return std::string("the renderer has no output: ") + SDL_GetError();
    }
    // The pixels are read from the current render target, so when one is set its size replaces
    // that of the output.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    }
    SdlSurfaceHandle shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot) {
        return std::string("no memory for the screenshot: ") + SDL_GetError();
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        return std::string("the pixels cannot be read: ") + SDL_GetError();
    }
    if (IMG_SavePNG(shot.get(), png.c_str()) != 0) {
        return "cannot write " + png.string() + ": " + IMG_GetError();
    }
    return std::nullopt;
}

bool displayAvailable()
{
    if (isStandInDriver(SDL_getenv("SDL_VIDEODRIVER"))) {
        return false;
    }
    bool opened = false;
    {
        // The display libraries print their own complaints while SDL looks for a display (no
        // Wayland runtime folder, no X server); no display simply means a headless run.
        const QuietStream quiet(STDERR_FILENO);
        opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!opened) {
        return false;
    }
    // The driver SDL really chose is checked as well, and before the quit below, after which there
    // may be no current driver to ask about.
    const bool real = SDL_GetCurrentVideoDriver() != nullptr && !isStandInDriver(SDL_GetCurrentVideoDriver());
    // SDL counts subsystem starts, so this undoes only the start above and leaves video running if
    // it was already in use.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

} // namespace host
