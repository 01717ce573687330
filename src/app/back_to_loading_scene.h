#pragma once
// The road back to the login screen (the reconnect panel's second button, a long stay in the
// background): a fresh player store, and 0.1 s later the screens' own state reset, the shared
// bars detached and the login screen built afresh. The data tables, the loaded modules and the
// scene table stay as they are.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class App;

inline constexpr double kBackToLoginDelay = 0.1;

// When a logout step runs: at once with the player store's rebuild, or after the delay, first
// what stops timers, then what detaches nodes, then (after the held equipment is cleared) what
// resets run-long state.
enum class LogoutPhase { WithStore, StopTimers, DetachNodes, ResetState };

// The steps of the road back that belong to the areas: each module registers its own by name when
// it loads. They run by phase, in registration order within one; a name registered again keeps
// its place and takes the new step. A step that fails is reported and the road goes on.
class LogoutSteps {
public:
    using Step = std::function<void()>;

    void add(std::string name, LogoutPhase phase, Step step);
    // The step registered under that name, or null.
    const Step* find(std::string_view name) const;
    // The names of one phase, in the order they run.
    std::vector<std::string> namesOf(LogoutPhase phase) const;
    // Runs one phase's steps, each under the error hook.
    void run(App& app, LogoutPhase phase) const;

private:
    struct Entry {
        std::string name;
        LogoutPhase phase;
        Step step;
    };
    std::vector<Entry> steps_;
};

// Replaces the player store by the logout rebuild and runs the steps that go with it (the login
// module's `curSelectTeamId` and `loginCardCode`).
void dofilewin01b(App& app);

void BackToLoadingScene(App& app);

} // namespace app
