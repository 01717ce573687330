#pragma once
// Double-tap guards: a button or a whole menu is disabled for a moment after a tap. The enabling
// again is an action on the item or menu itself, so it goes when the node is removed with cleanup.

#include "host/engine/menu.h"

namespace ui {

inline constexpr double kGuardSeconds = 0.5;

// Disables the item, tints it (90, 90, 90) when `grey`, and after the seconds enables it again
// tinted white, greyed or not. Nothing for an absent item.
void MenuItemDisableSec(host::MenuItem* item, double seconds = kGuardSeconds, bool grey = false);
// Disables the menu and enables it again after the seconds.
void MenuDisableSec(host::Menu& menu, double seconds = kGuardSeconds);

} // namespace ui

namespace ui {

// The short press bounce of the screens' buttons: to 0.55 and back to 0.5, 0.1 s each. Nothing for
// an absent item.
void pressBounce(host::MenuItem* item);

} // namespace ui
