#pragma once
// The older fate request: `Card.fate` with `masterCardId` and `viceCardId` (no slot position),
// answered over the role's progress: its held cards (the "cards" part the card growth operations
// keep, seeded from game/Player.getInfo.json) and its bonds ("oldBonds", pairs of master and vice
// ids). A bond needs two different held cards, a vice in no line-up and no other bond, and a
// master with fewer than five bonds; the reply gives the held cards (the vice's `fateFlag` set)
// and the bonds.

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"

namespace devserver {

// True for the older form (a `masterCardId` and no `position`).
bool isOldFateRequest(const GameRequest& req);
nlohmann::json oldFate(const GameRequest& req, ServerContext& ctx);

} // namespace devserver
