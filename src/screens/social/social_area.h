#pragma once
// The friend and invitation screens' lists for the registries (app/screen_area.h); only the
// composition includes it.

#include "app/screen_area.h"

namespace app {

ScreenArea socialArea();

} // namespace app
