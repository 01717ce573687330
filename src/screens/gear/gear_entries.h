#pragma once
// What the other screen areas use of the gear screens (equipment, the bag, gems), without their
// screens or state.

#include <string_view>

#include "app/entry_points.h"
#include "app/open_screen.h"
#include "data/card_view.h"

namespace gear {

// `currAllEquips` of `equipsData` rebuilt from the held equipment (home on entering and after its
// equipment replies).
struct RebuildAllEquips {
    static constexpr std::string_view name = "equipsData.currAllEquips";
    static constexpr std::string_view module = "gui_equipment";
    using Signature = void();
};

// The gem inlay screen for a card at its fighting position 1 to 4.
struct StoneMainSceneInit {
    static constexpr std::string_view name = "StoneMainScene_Init";
    static constexpr std::string_view module = "stoneMain";
    using Signature = void(const data::CardView& card, long long position);
};

// The equipment screen, selecting a card again (the gem screen's back).
struct EquipmentSceneArguments {
    data::CardView card;
};
inline constexpr app::ScreenKey<EquipmentSceneArguments> kEquipmentScene{"equipmentScene"};

} // namespace gear
