#pragma once
// The feature gates as the screens call them: the unlock table, the texts and the player record of
// this run, and the floating tip on the running scene (module `unlock`).

#include "data/unlock_gates.h"

namespace app {
class App;
}

namespace ui {

// What the gates read in this run; a closed gate's tip shows on the running scene.
data::GateContext gates(app::App& app);

// The home screen's padlocks, on the home scene's root layer; nothing while the home scene is not
// built.
void mainInterfaceAddLock(app::App& app);

} // namespace ui
