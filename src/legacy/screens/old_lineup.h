#pragma once
// `win07b`: the old line-up screen's state and logic (scene `zhengrongScene`): the five slots of
// the line-up "default" opening with the player's level, the carousel's sizes and current slot,
// the four equipment positions of the current slot with the item waiting to be worn, and the
// growth buttons that open the old level-up, evolution and strengthen screens.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/card_legacy.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kLineupModule = "win07b";
inline constexpr std::array<int, 5> kSlotOpenLevels{1, 1, 3, 10, 20};
inline constexpr double kCarouselCell = 226;

struct Win07bSlot {
    data::OlderCardRecord card;
    bool isExist = false;
};
struct EquipPosition {
    double item = 0;  // the item worn, 0 none
    std::string icon; // shown icon; empty hidden
    int quality = 0;  // the square frame's quality, counted from 0
};

struct Win07bData {
    int currIndex = 1;
    int touchButtonIndex = 1;
    bool isExecuteMenuClick = true;
    std::array<Win07bSlot, 5> inCombatCards;
    std::array<bool, 5> isOpenSlotTable{};
    double pendingItem = 0;
    bool itemMarker = false;
    std::array<EquipPosition, 4> equipment;
    std::string totalCP; // the label: floor(totalCP / 10)
};

void win07bModule(app::App& app);
Win07bData& win07bData(app::App& app);

bool slotOpen(double level, int slot);
// The carousel at scroll offset x: the five detail cells' scales and the slot at the centre.
struct CarouselState {
    std::array<double, 5> scales{};
    int current = 1;
};
CarouselState carouselAt(double x);
// The carousel moved to x: the current slot and the equipment positions follow.
void carouselScrolled(app::App& app, double x);

// `win07b_init(slot, item)`: item > 0 is an item to wear; `marker` the true of the level-4 step.
void win07b_init(app::App& app, int slot = 1, double item = 0, bool marker = false);
// The slot action (a long press or a carousel cell): an empty slot opens the card picker, a card
// its details.
void slotAction(app::App& app, int slot);
// `menuhomepageSelector08_20` / `_21`.
void previousSlot(app::App& app);
void nextSlot(app::App& app);
// `menuhomepageSelector07_50` to `_53`.
void equipButton(app::App& app, int position);
// `ItemEquipEventCallBack`.
void ItemEquipEventCallBack(app::App& app);
void refreshEquipment(app::App& app);
// `menuhomepageSelector07_33` (level-up or evolution), `_34` (strengthen), `_32` (batch re-roll),
// `_35` (the picker for the current slot).
void growthButton(app::App& app, int handler);

} // namespace legacy
