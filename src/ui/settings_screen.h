#pragma once
// The settings screen (`settingScene`, "Gui35"): seven rows under the shared bars: the music and
// sound-effect switches (kept in the settings store), the channel's user centre, the gift-code
// window, and three rows that are not open yet.

#include <memory>

#include "host/engine/node.h"
#include "host/engine/table_view.h"

namespace app {
class App;
}

namespace host {
class Scene;
}

namespace ui {

inline constexpr std::size_t kSettingsRows = 7;
inline constexpr double kMusicOnVolume = 0.9;
inline constexpr double kEffectsOnVolume = 1;

// `gui35Table`: one visit's nodes.
struct Gui35Visit {
    std::weak_ptr<host::Node> pnlMenuItems;
    std::weak_ptr<host::TableView> lvItems;
};

// The screen's init (its registry entry's).
void gui35Init(app::App& app, host::Scene& scene);
// The go button of row `n`.
void onSettingsRow(app::App& app, int n, host::Node& row);

} // namespace ui
