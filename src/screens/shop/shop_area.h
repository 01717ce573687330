#pragma once
// The shop's lists for the registries (app/screen_area.h); only the composition includes it.

#include "app/screen_area.h"

namespace app {

ScreenArea shopArea();

} // namespace app
