#pragma once
// The registration of module bodies by their game names: the core's own list here, the screen
// areas' lists through app/screen_area.h; and the explicit list of the modules the start-up names
// that are not built yet.

#include <span>
#include <string_view>
#include <vector>

namespace app {

class App;

// Registers every built module with the App's registry; a name listed twice or out of order is a
// programming error and throws std::logic_error.
void registerModules(App& app);

// Names registered (the core's and the areas'), sorted.
std::vector<std::string_view> registeredModuleNames();

// Modules the start-up lists name that nothing builds yet (sorted). `exec` traces and skips them;
// each leaves this list when its module lands. A name on neither list fails the module-list test.
std::span<const std::string_view> notYetBuiltModules();
// On that list, or named by an area without a body.
bool isNotYetBuilt(std::string_view module);

} // namespace app
