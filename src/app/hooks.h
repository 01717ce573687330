#pragma once
// Functions of later modules that the core calls by their game names. A module sets them when its
// body runs; a later setting replaces an earlier one (the module that ran last wins). An unset hook
// is skipped with a debug trace.

#include <functional>

namespace app {

// How the loading bar is advanced: `updateLoadingProgress` (), (true) and (false, true).
enum class LoadingProgress { Step, First, Complete };

struct Hooks {
    // Login module.
    std::function<void()> win01b_init;
    std::function<void(LoadingProgress)> updateLoadingProgress;
    std::function<void()> LoginToGame;
    std::function<void()> EnterGameScene;
    // Sharing set-up.
    std::function<void()> initSocialShare;
};

} // namespace app
