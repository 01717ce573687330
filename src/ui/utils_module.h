#pragma once
// The module bodies of the shared services: `utils` (links, guide steps, formats, guards, bars,
// stamina refresh, team-mode keys), `unlock` (the feature gates) and `gui_notice` (notice_popup.h).

namespace app {
class App;
}

namespace ui {

void utilsModule(app::App& app);
// The gates are plain functions (data/unlock_gates.h, ui/unlock_module.h): nothing to build.
void unlockModule(app::App& app);

} // namespace ui
