#pragma once
// The registration of module bodies by their game names: the core's own list here, the screen
// areas' lists through app/screen_area.h; and the modules that are named and that nothing builds.

#include <string_view>
#include <vector>

namespace app {

class App;

// Registers every built module with the App's registry; a name listed twice or out of order is a
// programming error and throws std::logic_error.
void registerModules(App& app);

// Names registered (the core's and the areas'), sorted.
std::vector<std::string_view> registeredModuleNames();

// Modules that are named and that nothing builds (sorted): the start-up lists' names that no module
// of the game answers to, and those an area names without a body in its own list. `exec` traces
// and skips them. A name neither built nor here fails the names test, which reads every module
// name the code passes.
std::vector<std::string_view> notYetBuiltModules();
// One of those.
bool isNotYetBuilt(std::string_view module);

} // namespace app
