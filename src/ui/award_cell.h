#pragma once
// The reward pop-up's cell look by reward kind: name, icon and frame of the cell layout
// "Popup_award_item" (its node 1 holds the frame 1, the icon 2, the name 3 and the count 4).

#include "ui/reward_look.h"

namespace app {
class App;
}

namespace ui {

inline constexpr const char* kAwardCellLayout = "Popup_award_item";

struct AwardCellStyle {
    double nameScale = 1;
    double countScale = 0.3;
    double cardCountRaise = kCardCountRaise;
};

// Fills the four nodes under `holder` for the entry; nodes the layout lacks are skipped.
void fillAwardCell(app::App& app, host::Node& holder, const RewardEntry& entry, const AwardCellStyle& style);

} // namespace ui
