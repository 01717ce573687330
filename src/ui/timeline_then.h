#pragma once
// Steps that follow an animation: a layout timeline run on its root with a call once it ends.

#include <functional>
#include <string>

#include "host/engine/node.h"

namespace ui {

// Runs `timeline` on a layout root and calls `then` once when it ends (the root's one end
// callback is taken for it); at once when the root has no such timeline, so a chain never stops.
void playTimelineThen(const host::NodePtr& root, const std::string& timeline, std::function<void()> then);

} // namespace ui
