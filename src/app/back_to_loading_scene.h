#pragma once
// The road back to the login screen (the reconnect panel's second button, a long stay in the
// background): a fresh player store, and 0.1 s later the screens' own state reset, the shared
// bars detached and the login screen built afresh. The data tables, the loaded modules and the
// scene table stay as they are.

#include <functional>

namespace app {

class App;

inline constexpr double kBackToLoginDelay = 0.1;

// The steps that belong to screens built elsewhere; each module sets its own when it loads. An
// unset step is skipped (the home hub's ticker step writes its warning itself).
struct LogoutSteps {
    std::function<void()> stopFightTimer;       // the stage list's fight clock (`gui04Table`)
    std::function<void()> stopBottomTicker;     // the home hub's bottom ticker timer
    std::function<void()> removeTopDown;        // the shared top and bottom bars
    std::function<void()> rebuildHomeHub;       // `win02aTable`
    std::function<void()> resetEquipmentScreen; // `guiEquipmentTable`
    std::function<void()> resetTaskRewardType;  // `drawRewardOfTaskType` = 0
};

// Replaces the player store by the logout rebuild and resets `curSelectTeamId` and
// `loginCardCode`.
void dofilewin01b(App& app);

void BackToLoadingScene(App& app);

} // namespace app
