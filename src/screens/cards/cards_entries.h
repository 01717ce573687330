#pragma once
// What the other screen areas use of the card screens (the partner hub, the line-ups, the card
// list and growth, the card detail), without their screens or state.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "app/open_screen.h"
#include "data/card_lists.h"
#include "data/card_piece_view.h"
#include "legacy/net/card_callbacks.h"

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

// The back button of the card list in its material mode with a choice made: a new level-up scene
// pushed over the list, which keeps the choice.
struct PushLevelUpScene {
    static constexpr std::string_view name = "gui14_init.pushed";
    static constexpr std::string_view module = "gui14";
    using Signature = void();
};

// The legacy card manager's notices after a sale and a level-up (legacy/net/card_callbacks.h): the
// module loaded last holds each name (the card module declares them, the card list, the line-up
// slot picker and the level-up screen replace them).
using legacy::LevelupCardCallback;
using legacy::SellCardCallback;

// What the card list hands to screens of other modules, traced until they are built.
struct AddFadeCard {
    static constexpr std::string_view name = "addFadeCard";
    static constexpr std::string_view module = "gui33";
    using Signature = void();
};
struct Gui34InitP {
    static constexpr std::string_view name = "gui34_initP";
    static constexpr std::string_view module = "gui34";
    using Signature = void(const data::SoulMaterial& record);
};
// The piece pop-up over the list, given the tapped piece's display record.
struct CardPieceRequest {
    static constexpr std::string_view name = "gui_cardPiece_request";
    static constexpr std::string_view module = "gui_cardPiece";
    using Signature = void(const data::FragmentView& piece);
};
// The piece pop-up's count after a composition (its `cardPieceData` lowered, its label rewritten).
struct PieceComposed {
    static constexpr std::string_view name = "gui_cardPieceTable.detailLayer";
    static constexpr std::string_view module = "gui_cardPiece";
    using Signature = void();
};
// `refreshCardsList`: the list reloaded and scrolled back to the row the card detail remembers.
struct RefreshCardsList {
    static constexpr std::string_view name = "refreshCardsList";
    static constexpr std::string_view module = "gui13";
    using Signature = void();
};
// The first-design level-up screen (`win07d_init`), reached only from a leftover handler.
struct Win07dInit {
    static constexpr std::string_view name = "win07d_init";
    static constexpr std::string_view module = "win07d";
    using Signature = void(long long cardId, const std::vector<long long>& materials);
};

} // namespace cards
