#pragma once
// The strip of the five-star warning (layout "GUI_fenjietips"): the cards or pieces of equipment
// the player is about to give up, one small cell (layout "Gui12.4") each, in a horizontal scroll
// view so that twenty picks stay inside the pop-up.

#include <memory>
#include <string_view>
#include <vector>

#include "host/engine/scroll_view.h"
#include "host/engine/texture.h"

namespace app {
class App;
}

namespace host {
class Node;
}

namespace ui {

inline constexpr const char* kWarningStripCellLayout = "Gui12.4";
inline constexpr std::string_view kWarningStripCellMembers[] = {"bar", "iconSprite", "levelLabel"};
inline constexpr host::Size kWarningStripView{244, 68};
inline constexpr double kWarningStripStep = 61;
inline constexpr double kWarningStripCellWidth = 58;
inline constexpr int kWarningStripPriority = -131;

struct WarningStripCell {
    host::TexturePtr frame; // the star frame; null keeps the layout's
    host::TexturePtr icon;
    long long level = 0;
};

// Adds the strip to `holder`: each cell shows its frame with the icon inside it and "LV." and the
// level; the cell's own icon slot stays hidden.
std::shared_ptr<host::ScrollView> addWarningStrip(app::App& app, host::Node& holder,
                                                  const std::vector<WarningStripCell>& cells);

} // namespace ui
