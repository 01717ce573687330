#pragma once
// The earlier first-design screens' modules for the module registry. Nothing in the game loads
// them; their openers reach for the legacy client object first.

#include "app/screen_area.h"

namespace legacy {

app::ScreenArea legacyScreensArea();

} // namespace legacy
