#pragma once
// The one registration list of module bodies by their game names, and the explicit list of the
// modules that code names and nothing builds yet.

#include <span>
#include <string_view>
#include <vector>

namespace app {

class App;

// Registers every built module with the App's registry; a name listed twice or out of order is a
// programming error and throws std::logic_error.
void registerModules(App& app);

// Names the list registers, in list order.
std::vector<std::string_view> registeredModuleNames();

// Modules that the start-up lists or code name and nothing builds yet (sorted). `exec` traces and
// skips them; each leaves this list when its module lands. A name on neither list fails the names
// test, which reads every module name the code passes.
std::span<const std::string_view> notYetBuiltModules();
bool isNotYetBuilt(std::string_view module);

} // namespace app
