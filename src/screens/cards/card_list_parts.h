#pragma once
// The card list's parts beside its opening and rows (card_list.cpp): the sort button, the material
// panel's buttons and five-star warning, the card detail of a row, and the modes no screen opens
// (sale, pieces, the older selections) with the module's leftover handlers.

#include <cstddef>

#include "data/card_piece_view.h"

namespace app {
class App;
}
namespace host {
class Node;
}

namespace cards {

// `TTmenuhomepageSelector13_10`.
void sortButton(app::App& app, host::Node& sender);
// `TTmenuhomepageSelector11_15` and `_16`.
void clearMaterials(app::App& app, host::Node& sender);
void confirmMaterials(app::App& app, host::Node& sender);
// The card detail of row `row` pushed over the list.
void openCardDetail(app::App& app, std::size_t row);
// A piece row of `kCardPieceList`.
void fillPieceRow(app::App& app, host::Node& row, const data::FragmentView& piece, std::size_t n);
// A tap in a mode no screen opens.
void otherModeSelected(app::App& app, std::size_t row);
// The sale, the piece replies, the card-info pop-up's buttons and the leftover handlers.
void cardListLeftovers(app::App& app);

} // namespace cards
