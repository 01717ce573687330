#pragma once
// What the other screen areas use of the tutorial guide engine (fresh_guider.h): the hooks the
// battle lends the guide's battle steps, the engine's state they sit in, and the step calls.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/guide_catalogue.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace tutorial {

// What the battle lends the guide's battle steps; the battle wiring fills it when a battle starts
// and empties it when the battle goes. A move whose hook is empty is traced and skipped.
struct GuideBattleHooks {
    std::function<void()> pausePhysics; // tempPhyLayer paused in the frame scheduler
    std::function<void()> resumePhysics;
    std::function<void()> continueTurn;                        // the procedure's doAutoCombat(7)
    std::function<void(const std::string& text)> missionBoard; // createyindaoTagSpr(1), its label 2
    std::function<void()> placeFirstWalls;                     // walls 33 at (170, 250) and 34 at (100, 280)
    std::function<void()> removeGuidedWalls;                   // walls 33 to 35 lose their forces and go
    std::function<void(int)> setFirstYinDao;
    std::function<void(int)> setYindao;
    std::function<void()> endFirstBattle;             // touch handler released, battle record dropped
    std::function<host::Node*()> rootLayer;           // where the hint layouts go
    std::function<void(double seconds)> setClickTime; // freshGuiderClickTime of the battle
};

// The catalogue step whose mask was put up last, for the scripted runs' look at the guide.
struct ShownGuideStep {
    std::string guide;
    std::string step;
    bool hint = false;
    host::WeakNodePtr mask;
};

// The engine's state, one for the run.
struct FreshGuiderState {
    std::optional<std::string> curStep;
    std::optional<std::string> curGuideName;
    host::WeakNodePtr boxNode;    // the talk bubble built last
    host::WeakNodePtr enteredBox; // the last bubble whose entrance ended
    bool selfChoiceTapped = false;
    double freshGuiderClickTime = 0; // wall-clock seconds of the last battle hint
    bool yindaoSwtich = true;        // nothing changes it while the game runs
    GuideCatalogue catalogue;
    std::map<std::string, host::Vec2, std::less<>> anchors;
    GuideBattleHooks battle;
    ShownGuideStep shown;
};

// Shows a step (see fresh_guider.h). `scene` null means the running scene. Answers true when the guide is
// "battle_fight" and the tutorial is on for a player with a user id, nothing otherwise.
std::optional<bool> freshGuider(app::App& app, const std::optional<std::string>& step, host::Node* scene,
                                const std::optional<std::string>& guideName);
// The step flag of the logged-in player; false when never written or without a player.
bool checkFreshGuider(app::App& app, std::string_view step);

// The hole anchors the list screens set before they show a step on a row.
inline constexpr std::string_view kBuzhenYDPos = "buzhenYDPos";
inline constexpr std::string_view kShengjiYDPos = "shengjiYDPos";
// A list screen sets the anchor of its row before it shows the step whose hole follows the row;
// without the guide's module there is no step to show and nothing is kept.
void setHoleAnchor(app::App& app, std::string_view name, host::Vec2 position);
} // namespace tutorial
