#pragma once
// `switchScene`: the one way screens replace each other. It blocks touches, optionally plays the
// black transition, builds the new scene, purges textures on the way into and out of battles,
// switches the design size for the battle scenes, adapts the new scene to the screen and calls the
// screen's init function. Everything particular to a screen (its layout, init, design size, music
// and purge flags) comes from its entry in the screen registry (screen_registry.h).

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_registry.h"
#include "host/engine/layout_animation.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace app {

class App;

inline constexpr double kTouchLockSeconds = 0.8;
inline constexpr double kBlackFadeSeconds = 0.6;

struct SwitchOptions {
    std::string mode;            // "loading": the black transition; anything else: none
    std::optional<double> delay; // switch this many seconds later (the screens use 0.2)
    // Or: start this sequence of a layout on the running screen and switch when it ends.
    std::shared_ptr<host::LayoutAnimationManager> sequenceManager;
    std::string sequence; // usually "close"
};

// What the last opening (open_screen.h) handed over, waiting for the init of its key.
struct ScreenHandOver {
    std::string key;
    std::any arguments;
};

// The music last started and the transition's single shared state. (`MusicFiles`, the music of a
// key, is the registry's.)
struct SceneSwitchState {
    std::string g_CurrMusicFileName;
    host::ScenePtr loadingAnim; // the black overlay while it is handed over
    std::optional<host::TimerId> overlayTimer;
    unsigned long long switches = 0; // finished switches (traces and tests)
    ScreenHandOver handOver;
    std::vector<std::string> unbuiltAsked; // keys asked for whose screens are not built yet, in order
};

// Switches to the key's screen: runs its entry's module, builds its layout and calls its init. A
// key whose screen is not built yet (no init) is traced and recorded, and nothing else happens.
// Screens open each other through `openScreen` (open_screen.h).
void switchScene(App& app, const std::string& key, SwitchOptions options = {});

// True when the key's screen is not built yet, with the one trace of it and its record; for a
// screen shown another way than by a switch (a pushed scene).
bool notBuiltYet(App& app, const std::string& key);

} // namespace app
