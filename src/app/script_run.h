#pragma once
// Scripted runs: a small text file of player steps, run against the game on the virtual clock,
// headless or in the window (whose own event loop then reads the touches), printing what the
// screen shows and the game's traces.
//
//   # a comment
//   account NAME PASSWORD   save an own account, as the account screen does
//   tap HANDLER             tap the first visible button bound to HANDLER
//   tap-text TEXT           tap the first visible label showing TEXT (rows of lists)
//   tap-member NAME         tap the first visible node a layout stored under NAME (buttons
//                           without a handler name, such as a list row's)
//   wait SECONDS            let the game run that long (virtual time)
//   wait-scene KEY [SEC]    run until the scene KEY (or one of KEY|KEY2|...) is on screen; the
//                           script stops, failed, when it is not there within SEC seconds (30
//                           by default)
//   wait-member NAME [SEC]  the same for a visible node a layout stored under NAME
//   wait-text TEXT [SEC]    the same for a visible label showing TEXT (a last word that is a
//                           number is the seconds)
//   show                    print the running scene and the texts it shows (no traces)
//   screenshot FILE         write the current frame as a PNG
//   auto-shots on|off       the battles shoot by themselves (the player's aim stands aside)
//   drag X1 Y1 X2 Y2 [SEC]  a touch pressed at X1 Y1, moved to X2 Y2 over SEC seconds (0.2 by
//                           default) and released, in design coordinates, through the touch input
//   wait-turn [SEC]         run until this phone's ball is up for its shot in a team or arena
//                           battle; failed as wait-scene is after SEC (30 by default); when the
//                           battle is over instead, the script goes on at its next wait-scene
//   background SECONDS      the game goes to the background (its long connection closes, as
//                           the platform closes it) and runs no frames for SECONDS of real time,
//                           then comes back to the foreground
//   battle MISSION SECONDS  fight the campaign mission with automatic shots, from the loading
//                           screen to the result reply, for at most SECONDS of game time
//   check-bars              the top bar of the running screen shows the money and gold of the
//                           player record (the server's last word); FAILED, and the run goes on,
//                           when it does not
//   check-card              every card figure the running screen shows (its level, HP, attack,
//                           speed, power) is the player record's card's; FAILED, and the run goes
//                           on, when one differs or the screen shows no card
//   tap-hole [SEC]          run until the tutorial guide's mask shows a hole, then tap the hole's
//                           centre through the touch input; the script stops, failed, when no hole
//                           is shown within SEC seconds (30 by default), when the hole lies over
//                           no enabled button or row of a list, or when the tap leaves the same
//                           step shown for SEC
//   tap-bubble [SEC]        the same for a talk bubble of the guide, tapped in the screen's middle
//                           once its text is shown (a bubble takes a tap anywhere)
//   shoot-boss [SEC]        run until the player's ball is up in a solo battle and shoot it at the
//                           boss by a drag away from it (the tutorial battles wait for the
//                           player's own shots); failed as wait-scene is after SEC
//   shoot-partner [SEC]     the same, shot at the partner ball the guided stage marks (slot 3, or
//                           slot 2 when slot 3 shoots): its guide goes on when a shot ball meets
//                           a partner's
//   wait-guide-end [SEC]    run until the tutorial is over: the player's tutorial step is the
//                           last one (its closing bubble alone is not the end); failed as
//                           wait-scene is after SEC

#include <array>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/geometry.h"
#include "host/util/result.h"

namespace app {
class App;
}

namespace host {
class DrivenLoop;
}

namespace gamescript {

// The battle module's part of the `battle` step (and of `game --battle`): start the mission's
// battle on the loading screen, with automatic shots or fought by hand; and the outcome so far
// (empty while it is still being fought).
struct ScriptBattle {
    static constexpr std::string_view name = "scriptBattle";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = void(long long mission, bool automatic);
};
// The `auto-shots` step: the battles from now on (and the running one) shoot by themselves, as
// the `battle` step's do.
struct ScriptAutoShots {
    static constexpr std::string_view name = "scriptAutoShots";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = void(bool on);
};
// The `wait-turn` step's look at the running battle: -1 when no team or arena battle is being
// fought, 1 when this phone's ball is up for its shot, 0 otherwise.
struct ScriptTurnUp {
    static constexpr std::string_view name = "scriptTurnUp";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = int();
};
// The `check-bars` step's look at the top bar: empty when it agrees with the player record, else
// what differs.
struct ScriptCheckBars {
    static constexpr std::string_view name = "scriptCheckBars";
    static constexpr std::string_view module = "win02a";
    using Signature = std::string();
};
// The `shoot-boss` and `shoot-partner` steps' aim: when this phone's ball is up in a solo battle,
// the drag (from x, y, to x, y on the battle's screen) that pulls it away from the target, so that
// it flies at it.
enum class AimTarget { Boss, Partner };
struct ScriptAimAt {
    static constexpr std::string_view name = "scriptAimAt";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = std::optional<std::array<double, 4>>(AimTarget target);
};
struct ScriptBattleOutcome {
    static constexpr std::string_view name = "scriptBattleOutcome";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = std::string();
};

// What the running scene's guide mask shows, for the guide steps of a script; nothing without a
// mask.
struct GuideShown {
    std::string guide; // empty for a mask of no catalogue step (the blocker)
    std::string step;
    std::optional<host::Rect> hole; // the hole the player is led to (a battle hint's has none)
    bool bubble = false;            // a talk bubble, which takes a tap anywhere
    bool bubbleReady = false;       // its entrance is over and its text shown
    bool operator==(const GuideShown&) const = default;
};
struct ScriptGuideShown {
    static constexpr std::string_view name = "scriptGuideShown";
    static constexpr std::string_view module = "freshGuider";
    using Signature = std::optional<GuideShown>();
};
// The tutorial step of the player record that marks the tutorial finished.
inline constexpr long long kLastGuideStep = 15;

struct Step {
    enum class Kind {
        Account,
        Tap,
        TapText,
        TapMember,
        Wait,
        WaitScene,
        WaitMember,
        WaitText,
        Show,
        Screenshot,
        AutoShots,
        Battle,
        Drag,
        WaitTurn,
        Background,
        CheckBars,
        CheckCard,
        TapHole,
        TapBubble,
        ShootBoss,
        ShootPartner,
        WaitGuideEnd
    };
    Kind kind = Kind::Show;
    std::string first;  // account name, handler, text, member, scene key, file, mission
    std::string second; // password (never printed)
    double seconds = 0;
    std::array<double, 4> points{}; // drag: from x, y, to x, y
    int line = 0;
};

// The steps of a script; an error names the line and what is wrong with it.
host::Result<std::vector<Step>> parseScript(std::string_view text);

inline constexpr double kDefaultWaitSeconds = 30;
inline constexpr double kDefaultDragSeconds = 0.2;

// Writes the current frame to a PNG; gives the reason when it cannot.
using ScreenshotWriter = std::function<std::optional<std::string>(const std::filesystem::path&)>;

// Runs the steps; false when a tap found no button (the run goes on), a screenshot was not
// written, a check-bars step found the top bar wrong or a check-card step a card, and when a wait
// or guide step failed (the run stops there).
bool runScript(app::App& app, host::DrivenLoop& backend, const std::vector<Step>& steps, std::ostream& out,
               const ScreenshotWriter& screenshot = {});

} // namespace gamescript
