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
// config_item_pack.dat rows whose `reward` is the pack's item code; money, gold and friend-point
// rows (item types 1 to 3) are paid, item rows (4 and 5) added to the held items, the others only
// reported.

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"

namespace devserver {

void registerBagOperations(HandlerRegistry& handlers);

// The role's card pieces ({id, pieceCode, num}), seeded from game/Card.pieceInfo.json the first
// time; the bag, the composition and the secret market's purchases share them.
nlohmann::json& heldPieces(ServerContext& ctx, nlohmann::json& doc);

} // namespace devserver
