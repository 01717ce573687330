#pragma once
// The team mode's lists for the registries (app/screen_area.h); only the composition includes it.

#include "app/screen_area.h"

namespace app {

ScreenArea teamArea();

} // namespace app
