#pragma once
// The earlier level-up design's handlers that the evolution module registers: the level-up
// screen's material button and hook (which this module, loaded later, takes over), and the earlier
// growth screens' buttons, whose screens (the earlier card picker, evolution screen and stage map)
// are reached by name and traced until built.

#include <string_view>
#include <vector>

#include "app/entry_points.h"
#include "app/open_screen.h"

namespace app {
class App;
}

namespace cards {

// `Win07aFilterCondition`: the earlier card picker's filters; the level-up's is the one used here.
enum class Win07aFilterCondition : int {
    kLevelUpSelectInArmy = 1,
};

// `win07a_init` (model, filter, uid): the earlier card picker on `bagScene`, whose module the home
// area lists with no body.
inline constexpr std::string_view kEarlierPickerModule = "win07a";
struct Win07aInit {
    static constexpr std::string_view name = "win07a_init";
    static constexpr std::string_view module = kEarlierPickerModule;
    using Signature = void(int model, int filter, long long uid);
};
// The earlier evolution screen (`win07g_init` (uid, 0)) on `advanceScene`.
struct AdvanceSceneArguments {
    long long uid = 0;
    int from = 0;
};
inline constexpr app::ScreenKey<AdvanceSceneArguments> kAdvanceScene{"advanceScene"};
inline constexpr const char* kEarlierEvolutionModule = "win07g";
// `win07g_init(uid, 0)` through its module, which opens `advanceScene` when it can.
struct Win07gOpen {
    static constexpr std::string_view name = "win07g_init";
    static constexpr std::string_view module = kEarlierEvolutionModule;
    using Signature = void(long long uid);
};

// `gui15Exit`: the earlier design's exit routine, which nothing on this screen needs.
void gui15Exit(app::App& app);
// `menuhomepageSelector07_13`: the earlier level-up confirmation over this module's selection.
void confirmEarlierLevelUp(app::App& app);

void evolveLegacyHandlers(app::App& app);

} // namespace cards
