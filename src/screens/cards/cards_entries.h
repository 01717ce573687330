#pragma once
// What the other screen areas use of the card screens (the partner hub, the line-ups, the card
// list and growth, the card detail), without their screens or state.

#include <string_view>
#include <vector>

#include "app/entry_points.h"
#include "data/card_lists.h"

namespace cards {

// The back button of the card list in its material mode with a choice made: a new level-up scene
// pushed over the list, which keeps the choice.
struct PushLevelUpScene {
    static constexpr std::string_view name = "gui14_init.pushed";
    static constexpr std::string_view module = "gui14";
    using Signature = void();
};

// The after-sale refresh the legacy card manager's sale notice calls. The module loaded last
// holds the name (the card list, the line-up slot picker).
struct SellCardCallback {
    static constexpr std::string_view name = "sellCardCallback";
    static constexpr std::string_view module = "gui13";
    using Signature = void();
};

// What the legacy card manager's level-up notice calls with the changed card record; the module
// loaded last holds the name (the card module declares it empty, the level-up module replaces it).
struct LevelupCardCallback {
    static constexpr std::string_view name = "levelupCardCallback";
    static constexpr std::string_view module = "gui14";
    using Signature = void(long long cardId);
};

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
struct CardPieceRequest {
    static constexpr std::string_view name = "gui_cardPiece_request";
    static constexpr std::string_view module = "gui_cardPiece";
    using Signature = void(long long pieceId);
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
