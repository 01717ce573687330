#pragma once
// What the other screen areas use of the card screens (the partner hub, the line-ups, the card
// list and growth, the card detail), without their screens or state.

#include <optional>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"

namespace cards {

// `win08aMode`: where the card detail's card comes from and who opened it; the back rule reads it.
enum Win08aMode : int {
    kJustDisplay = 1,
    kSelect = 2,
    kCulling = 3,
    kEquip = 4,
    kReplace = 5,
    kOthers = 6,
    kChoukainfo = 7,
    kjinhuainfo = 8,
    kbuzhenDisply = 9,
    khomeCardDisplay = 10,
    kJustTose = 11,
    showdeatil = 12,
    kPieceinfo = 13,
};

// The card detail switched to (the modes whose opener is replaced: the home card, the
// breakthrough, the piece reveal, the draw result). `drawResult`: the shop's draw result, shown
// from the card table (`gui18_init` with the card code in `id`).
struct CardDetailArguments {
    long long id = 0;
    int mode = 0;
    std::optional<nlohmann::json> extra;
    bool drawResult = false;
};
inline constexpr app::ScreenKey<CardDetailArguments> kCardDetailScene{"liebiaoScene"};

// True for the modes whose detail replaces its opener; the others are pushed over it.
bool switchedDetailMode(int mode);

} // namespace cards
