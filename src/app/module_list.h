#pragma once
// The one registration list of module bodies by their game names.

#include <string_view>
#include <vector>

namespace app {

class App;

// Registers every built module with the App's registry; a name listed twice or out of order is a
// programming error and throws std::logic_error.
void registerModules(App& app);

// Names the list registers, in list order.
std::vector<std::string_view> registeredModuleNames();

} // namespace app
