/*
 * Copies piece entries, in their order, into held-piece records; an empty list gives an empty
 * result.
 */
#include "screens/gear/bag_requests.h"

namespace gear {

std::vector<data::HeldCardPiece> heldPieces(const std::vector<BagPieceEntry>& entries)
{
    std::vector<data::HeldCardPiece> held;
    held.reserve(entries.size());
    for (const auto& e : entries) {
        held.push_back({e.id, e.pieceCode, e.num});
    }
    return held;
}

} // namespace gear
