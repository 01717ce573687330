#pragma once
// The whole window run of the game in one call, for main(): open the back-end, let the game set
// itself up on it, run the loop, write the screenshot when one is asked for, and flush the settings
// at the end however the run ended.

#include <filesystem>
#include <functional>
#include <vector>

#include "host/backend/sdl/sdl_backend.h"

namespace host {

namespace store {
class SettingsStore;
}

struct SdlGameOptions {
    SdlOptions window;
    // When set: runs `frames` frames (at least one, and on until the first scene is on screen, for
    // at most ten seconds more) on fixed 1/60 s steps, writes this PNG and exits; without a
    // display the frame is drawn offscreen by the software renderer.
    std::filesystem::path screenshot;
    int frames = -1; // frames to run; negative runs until the window is closed
};

struct SdlGameHooks {
    std::vector<Pollable*> pollables;                   // polled each frame, in this order
    store::SettingsStore* settings = nullptr;           // flushed when the run ends
    native::AppLifeEvents* lifeEvents = nullptr;        // focus lost / regained become background / foreground
    std::function<void(const std::exception&)> onError; // what a frame's callbacks throw
    FrameStats* frameStats = nullptr;                   // each frame's wall time by phase
    TextureCache* textures = nullptr;                   // its pictures are decoded ahead of drawing
    // When set, runs the frames instead of the loop (a script on the window's own frames), on
    // fixed steps; its answer is the exit code.
    std::function<int(SdlBackend&)> drive;
};

// Gives the process exit code: 0, or 1 when the window cannot open, the screenshot cannot be
// written or the settings cannot be flushed (each reported through spdlog). `setup` runs once the
// back-end is open and before the first frame (the place to show the first scene).
int runSdlGame(Director& director, SdlGameOptions options, const SdlGameHooks& hooks,
               const std::function<void(SdlBackend&)>& setup = {});

} // namespace host
