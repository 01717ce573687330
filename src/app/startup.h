#pragma once
// Start-up: the entry module, the core modules in their fixed order, the `initialize` one-shot that
// puts up the loading scene and hands over to the login screen, and the deferred loader that runs
// the rest of the modules two per frame after the first data load.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/scheduler.h"

namespace app {

class App;

// Modules the entry module loads before the core modules (the shared utilities, the sharing
// wrapper); not run through the error hook.
inline constexpr std::array<std::string_view, 2> kEntryPreludeModules{"utils", "socialShare"};

inline constexpr std::array<std::string_view, 15> kCoreModules{
    "httpPost", "ResourceCache", "define", "filterWord", "global",     "unlock", "formatStr",   "connection",
    "scene",    "translate",     "Error",  "initialize", "repository", "push",   "LoadingTips",
};

// The deferred list: 32 entries, `gui36` twice.
inline constexpr std::array<std::string_view, 32> kDeferredModules{
    "NetAbstract",    "NetSingleUnit",
    "NetMultiUnit",   "card",
    "cardPiece",      "item",
    "doSwitch",       "gui04",
    "gui06",          "combatUnion",
    "backHandle",     "combatProcedure",
    "freshGuider",    "multiModelRoom",
    "gui_room_opera", "AnalyticsTracker",
    "equipment",      "popAward",
    "gui36",          "class",
    "arenaProcedure", "netCbtProcedure",
    "combat",         "win04b",
    "gui36",          "LoadFlash",
    "ItemCache",      "win08a",
    "win02a",         "gui_packet",
    "gui31",          "gui_randomshop",
};

// Loader steps the loading bar counts: the list length halved, rounded up.
constexpr int getModuleStepCount()
{
    return static_cast<int>((kDeferredModules.size() + 1) / 2);
}

inline constexpr double kInitializeDelay = 0.1;
inline constexpr int kLoadSceneTag = 200;

struct StartupResult {
    std::vector<std::string> ran;            // core modules that ran through
    std::optional<std::string> failedModule; // the core module whose error stopped the start-up
};

// The entry module: prelude, random seed from the clock, then the core modules under the error
// hook; an error stops at that module.
StartupResult runStartup(App& app);

// The deferred loader's state: not started, loading (ticks 1..16), finishing (17), ended (18).
struct ModuleLoader {
    int position = 0; // attempted entries, up to 34
    int ticks = 0;
    std::optional<host::TimerId> tick;
    bool ended = false;
};

// Starts the deferred loader (once per run; later calls do nothing while it runs or after it ended).
void initGameModules(App& app);

// Forgets every loaded module so that each would run again, then logs out of the channel.
void cleanLoadedModules(App& app);

// Module bodies of this part of the core.
void defineModule(App& app);
void globalModule(App& app);
void initializeModule(App& app);
void resourceCacheModule(App& app);
void sceneModule(App& app);

} // namespace app
