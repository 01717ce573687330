#pragma once
// The pictures of equipment cells, and the quality frames, backgrounds and corner flags that
// cells of every kind (items, gems, currencies too) use; a piece's attribute labels and stars.

#include <optional>
#include <string>
#include <vector>

#include "data/view_trace.h"
#include "host/engine/node.h"
#include "host/engine/texture.h"

namespace ui {

// The equipment icon, or the ball placeholder when it is missing.
host::TexturePtr getEquipSpriteFrame(host::TextureCache& textures, std::string_view icon, const data::ViewTrace& trace);

// The quality frame of a tone ("pnl_656.png" for 1, 2 and any other value).
std::string equipBorderName(double tone);
host::TexturePtr getEquipBorder(host::TextureCache& textures, double tone);
// The background of a tone 1 to 6; nothing otherwise.
std::optional<std::string> equipBgName(double tone);
// Null, with a debug line, for a tone outside 1 to 6.
host::TexturePtr getEquipBg(host::TextureCache& textures, double tone, const data::ViewTrace& trace);

// The corner flag of a cell: a card fragment (type 10) or item type 4 of sub-type 3 or 4.
std::optional<std::string> getItemTypeFlagIconName(long long itemType, long long subType);
inline constexpr int kItemTypeFlagTag = 101;
// Adds the flag (its background "bg_806.png" and the flag) with tag 101 to the frame's parent,
// at the frame's upper right corner, scaled with the frame. Null when the type has no flag.
host::NodePtr setItemTypeFlagByBar(host::TextureCache& textures, host::Node& frame, long long itemType,
                                   long long subType);
// The same flag added to `parent`, at the upper right of the frame within it.
host::NodePtr setCardpieceTypeFlagByBar(host::TextureCache& textures, const host::Node& frame, host::Node& parent,
                                        long long itemType, long long subType);

// Label children 1 to 3 take the labels and value children 4 to 6 the values: all six are hidden
// (and tinted with the quality colour when `useColour`), then the first three of each shown.
void setEquipAttacks(host::Node& node, const std::vector<std::string>& labels, const std::vector<std::string>& values,
                     int colourIndex, bool useColour);
// Replaces the node's children by n stars 38 points apart, centred on the node.
void showEquipStars(host::TextureCache& textures, host::Node& node, int n);

} // namespace ui
