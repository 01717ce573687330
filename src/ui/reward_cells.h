#pragma once
// Reward cells that screens lay out themselves: a layer whose children are 1 the frame, 2 the icon,
// 3 the name label and 4 the count label, filled for one reward.

#include <optional>

#include <nlohmann/json.hpp>

#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "ui/reward_look.h"

namespace app {
class App;
}

namespace ui {

inline constexpr double kCellCountScale = 0.35;
inline constexpr double kCellTapFactor = 2;

// Fills the cell for the reward (`itemType`, `itemCode`, `num`) with tap targets on the icon; the
// count only when `showCount`. Colours absent mean white. A missing reward sets only the colours.
void showItemPackData_itemType(app::App& app, host::Node& cell, const std::optional<nlohmann::json>& reward,
                               bool showCount, std::optional<host::Color3B> nameColour,
                               std::optional<host::Color3B> countColour);
// The same by the record's `type`, without tap targets.
void showItemPackData_type(app::App& app, host::Node& cell, const std::optional<nlohmann::json>& reward, bool showCount,
                           std::optional<host::Color3B> nameColour, std::optional<host::Color3B> countColour);

// The same look with tap targets, on the nodes given (for a cell layout that tags them otherwise),
// without colours or count. True when the reward is a card, whose count sits higher.
bool fillRewardNodes(app::App& app, const RewardCellNodes& cell, const nlohmann::json& reward);

} // namespace ui
