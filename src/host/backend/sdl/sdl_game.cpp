/*
 * Opens the back-end, connects the hooks to it, then hands control to the drive hook or runs the
 * frames itself, with a screenshot at the end if one is wanted. The back-end lives in an inner
 * block, so it is closed before the settings are flushed. A failed screenshot or flush turns the
 * result into 1, whatever the drive hook returned.
 */
#include "host/backend/sdl/sdl_game.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "host/store/settings_store.h"

namespace host {

namespace {

constexpr int kFirstSceneFrames = 600; // ten seconds of fixed steps

} // namespace

int runSdlGame(Director& director, SdlGameOptions options, const SdlGameHooks& hooks,
               const std::function<void(SdlBackend&)>& setup)
{
    // A drive hook takes precedence: with one set, the screenshot option is ignored.
    const bool screenshot = !options.screenshot.empty() && !hooks.drive;
    if (screenshot || hooks.drive) {
        // Fixed steps make the game time reached depend on the number of frames, not on the
        // machine's speed.
        options.window.fixedStep = true;
    }
    if (screenshot) {
        // A negative count would run without limit and never reach the screenshot, so at least one
        // frame is asked for.
        options.frames = std::max(options.frames, 1);
        // Without a display the picture can still be drawn onto a surface.
        if (!options.window.offscreen && !displayAvailable()) {
            options.window.offscreen = true;
        }
    }
    int code = 0;
    {
        SdlBackend backend(director);
        if (auto failed = backend.open(options.window)) {
            spdlog::error("cannot open the window: {}", *failed);
            return 1;
        }
        for (Pollable* p : hooks.pollables) {
            backend.addPollable(p);
        }
        backend.bindLifeEvents(hooks.lifeEvents);
        backend.setErrorHandler(hooks.onError);
        backend.setFrameStats(hooks.frameStats);
        backend.decodePicturesAhead(hooks.textures);
        if (setup) {
            setup(backend);
        }
        if (hooks.drive) {
            code = hooks.drive(backend);
        } else {
            backend.run(options.frames);
        }
        if (screenshot) {
            // The first scene comes some frames into the run (the start-up's one-shot steps): a
            // picture taken before it would be black.
            for (int extra = 0;
                 director.runningScene() == nullptr && extra < kFirstSceneFrames && !backend.quitRequested(); ++extra) {
                backend.frame();
            }
            if (auto failed = backend.saveScreenshot(options.screenshot)) {
                spdlog::error("screenshot not written: {}", *failed);
                code = 1;
            }
        }
    }
    if (hooks.settings != nullptr) {
        if (auto failed = hooks.settings->flush()) {
            spdlog::error("settings not saved: {}", *failed);
            code = 1;
        }
    }
    return code;
}

} // namespace host
