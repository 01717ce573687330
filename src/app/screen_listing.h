#pragma once
// What is on screen as text: one line per node (Node::describe()), indented by depth. Used by the
// headless run and by tests that read a screen.

#include <string>

#include "host/engine/node.h"

namespace app {

std::string describeTree(const host::Node& root, bool includeHidden = true);

} // namespace app
