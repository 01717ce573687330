#pragma once
// `switchScene`: the one way screens replace each other. It blocks touches, optionally plays the
// black transition, builds the new scene, purges textures on the way into and out of battles,
// switches the design size for the battle scenes, adapts the new scene to the screen and calls the
// screen's init function.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/engine/layout_animation.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"

namespace app {

class App;

using SceneInit = std::function<void(host::Scene& scene)>;

inline constexpr host::Size kDesignSize{320, 480};
inline constexpr host::Size kBattleDesignSize{640, 960};
inline constexpr double kTouchLockSeconds = 0.8;
inline constexpr double kBlackFadeSeconds = 0.6;

struct SwitchOptions {
    std::string mode;            // "loading": the black transition; anything else: none
    SceneInit init;              // the screen's init function
    std::optional<double> delay; // switch this many seconds later (the screens use 0.2)
    // Or: start this sequence of a layout on the running screen and switch when it ends.
    std::shared_ptr<host::LayoutAnimationManager> sequenceManager;
    std::string sequence; // usually "close"
};

// `MusicFiles` and the transition's single shared state.
struct SceneSwitchState {
    std::map<std::string, std::pair<std::string, bool>> MusicFiles; // key -> (file, loop)
    std::string g_CurrMusicFileName;
    host::ScenePtr loadingAnim; // the black overlay while it is handed over
    std::optional<host::TimerId> overlayTimer;
    unsigned long long switches = 0; // finished switches (traces and tests)
};

void switchScene(App& app, const std::string& key, SwitchOptions options = {});

// The design size of a scene key: 640 x 960 for the three battle scenes.
host::Size designSizeFor(const std::string& key);

} // namespace app
