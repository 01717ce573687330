#pragma once
// The bag's state-changing requests answered from the role's progress, beside the card growth's
// state (its cards, money and items, seeded from game/Player.getInfo.json): selling cards
// (Card.sell) and equipment (Equip.sell, over the equipment state), opening packs
// (Player.openPack, the rows of config_item_pack.dat) and composing a card from its pieces
// (Card.pieceCompose, the counts of config_card_piece.dat; the pieces seeded from
// game/Card.pieceInfo.json, which Card.pieceInfo then answers from the same state). The held items
// (Player.getItemInfo) are answered from the same state.
//
// The server's own prices, simpler than the client's tables: a card sells for 1000 + 100 × its
// level, a piece of equipment for 500 × (its strengthen level + 1). A pack's rows are the
// config_item_pack.dat rows whose `code` is the pack's item code; money rows (item type 1) are
// paid, the others only reported.

#include "devserver/handlers.h"

namespace devserver {

void registerBagOperations(HandlerRegistry& handlers);

} // namespace devserver
