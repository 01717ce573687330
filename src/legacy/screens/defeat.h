#pragma once
// `win06b`: the earlier defeat screen, laid over the running scene (the battle) from
// "GUIWindow06b" and kept as `loseScene`'s root: the act's title, the player's level and
// experience bar, figures at 0, and two buttons, home and the old line-up. Loading the module
// opens it; nothing in the game loads it.

#include <memory>
#include <string_view>

namespace app {
class App;
}
namespace host {
class Node;
class ProgressTimer;
} // namespace host

namespace legacy {

inline constexpr std::string_view kDefeatModule = "win06b";
inline constexpr std::string_view kDefeatLayout = "GUIWindow06b";
inline constexpr std::string_view kDefeatLineupHandler = "menuhomepageSelector06_01";
inline constexpr std::string_view kDefeatHandlers[] = {kDefeatLineupHandler};
inline constexpr std::string_view kDefeatMembers[] = {
    "losePanel",   "loseBanner",  "titleLabel1",  "titleLabel2", "levelLabel", "moneyLabel",  "expLabel",
    "fourthLabel", "expBarImage", "percentLabel", "buttonMenu",  "homeButton", "lineupButton"};
// The bar's scale and its shift to the left of the picture.
inline constexpr double kDefeatBarScale = 0.5;
inline constexpr double kDefeatBarShift = 10;

struct DefeatState {
    std::weak_ptr<host::Node> root;
    std::weak_ptr<host::ProgressTimer> bar;
    int percent = 0;
};

void win06bModule(app::App& app);
DefeatState& defeatState(app::App& app);
// Opens the defeat screen over the running scene.
void win06bInit(app::App& app);
// The home button (`menuhomepageSelector06_15` of this screen, bound on its own button so that
// the victory screen's handler of that name stays the victory's).
void defeatHome(app::App& app);
// `menuhomepageSelector06_01`: to the old line-up screen.
void defeatLineup(app::App& app);

} // namespace legacy
