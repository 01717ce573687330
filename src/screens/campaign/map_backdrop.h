#pragma once
// The world map's area behind the support and line-up picks: the shared map node (`mapccb`)
// attached under the screen's map holder (built when none is held), its chapter overlay hidden and
// the chapter buttons of its area disabled, so that the backdrop cannot be tapped.

#include <optional>

#include "host/engine/geometry.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace campaign {

// Attaches the backdrop of `mapIndex` under `rootLayer`'s map holder unless the holder already
// shows one; moves it to `at` when given. Nothing before the world map's state exists in this run
// or without a map holder.
host::NodePtr attachMapBackdrop(app::App& app, host::Node& rootLayer, std::optional<host::Vec2> at);
// The world map's last scroll position (`finalMapX`, `finalMapY`); nothing before its state exists.
std::optional<host::Vec2> lastMapPosition(app::App& app);
// Removes and releases the shared map node (`mapccb`), if one is held.
void releaseMapBackdrop(app::App& app);

} // namespace campaign
