#pragma once
// The friend screens' pop-ups: a layout laid over a parent under a tag, swallowing every touch
// below it, with its own menus taking touches before its swallowing layer.

#include <string>

#include "host/engine/node.h"

namespace app {
class App;
}

namespace social {

inline constexpr int kPopupTouchPriority = -128;

// The pop-up's root; null when the layout does not build. Its menus take touches one step before
// its layer.
host::NodePtr openModalPopup(app::App& app, host::Node& parent, const std::string& layout, int tag, int z = 100,
                             int priority = kPopupTouchPriority);
// Removes the child with that tag; nothing when absent.
void closeChild(host::Node* parent, int tag);

} // namespace social
