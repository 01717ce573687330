#pragma once
// What a screen area (a folder under src/screens/, and src/ui/ for the shared windows) gives the
// registries: its rows of the scene list (each key with its layout, request slot, design size and
// flags, and for a screen it builds the init, module and layout members), its modules by their game
// names and the other layouts whose members its code asks for.
// Each area has one function that returns its lists (`<area>_area.h` in its folder); the game's
// composition above the areas (src/game/screen_areas.cpp) names the areas, and the screen and
// module registries join their lists. The app includes no area: a new screen edits only its area.

#include <span>
#include <string_view>
#include <vector>

#include "app/screen_registry.h"

namespace app {

class App;

// A module by its game name. A null body: a module that the area's code asks for by name and
// that is not built yet (`exec` traces and skips it).
struct ModuleEntry {
    std::string_view name;
    void (*body)(App& app) = nullptr;
};

// An area's own lists, each sorted (screens by key, modules by name).
struct ScreenArea {
    std::string_view name;
    std::span<const ScreenEntry> screens;   // its scene keys; a row without an init is not built yet
    std::span<const ModuleEntry> modules;   // the modules the area defines or names
    std::span<const LayoutMembers> layouts; // its layouts that are no screen of their own
};

// The areas, in no particular order; defined by the composition, above the areas.
std::span<const ScreenArea> screenAreas();

// The areas' lists joined, sorted by key or name (a repeat stays, for the test to name).
std::vector<ScreenEntry> joinedScreens();
std::vector<ModuleEntry> joinedModules();

} // namespace app
