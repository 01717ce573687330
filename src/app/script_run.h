#pragma once
// Scripted headless runs: a small text file of player steps, run against the game on the virtual
// clock, printing what the screen shows and the game's traces.
//
//   # a comment
//   account NAME PASSWORD   save an own account, as the account screen does
//   tap HANDLER             tap the first visible button bound to HANDLER
//   tap-text TEXT           tap the first visible label showing TEXT (rows of lists)
//   wait SECONDS            let the game run that long (virtual time)
//   show                    print the texts the screen shows
//   battle MISSION SECONDS  fight the campaign mission with automatic shots, from the loading
//                           screen to the result reply, for at most SECONDS of game time

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "host/util/result.h"

namespace app {
class App;
}

namespace host {
class HeadlessBackend;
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
struct ScriptBattleOutcome {
    static constexpr std::string_view name = "scriptBattleOutcome";
    static constexpr std::string_view module = "combatProcedure";
    using Signature = std::string();
};

struct Step {
    enum class Kind { Account, Tap, TapText, Wait, Show, Battle };
    Kind kind = Kind::Show;
    std::string first;  // account name, handler, text, mission
    std::string second; // password (never printed)
    double seconds = 0;
    int line = 0;
};

// The steps of a script; an error names the line and what is wrong with it.
host::Result<std::vector<Step>> parseScript(std::string_view text);

// Runs the steps; false when a tap found no button (the run goes on).
bool runScript(app::App& app, host::HeadlessBackend& backend, const std::vector<Step>& steps, std::ostream& out);

} // namespace gamescript
