#pragma once
// The legacy packet layer's modules for the module registry: the record classes, the item module,
// the union module and the combat module (the card module's legacy part runs inside the card
// screens' `card` module).

#include "app/screen_area.h"

namespace legacy {

app::ScreenArea legacyNetArea();

} // namespace legacy
