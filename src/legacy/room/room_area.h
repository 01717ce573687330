#pragma once
// The old team-room flow's lists for the registries: its screens and modules.

#include "app/screen_area.h"

namespace legacy {

app::ScreenArea legacyRoomArea();

} // namespace legacy
