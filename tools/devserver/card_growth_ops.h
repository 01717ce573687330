#pragma once
// The card level-up's feed (controller Card, method strengthen), the evolve step and the soul
// level-up (upShift) answered from the role's cards,
// seeded on first use from the held cards of game/Player.getInfo.json and kept in its progress: the
// target gains the materials' exp, rolling over its levels, and the materials are removed.
//
// The server's own rule, simpler than the client's tables: a material gives 300 × its level,
// level L needs 50 × L to finish, the cap is the card's `maxLvl` when its record carries one,
// else 99.

#include "devserver/handlers.h"

namespace devserver {

void registerCardGrowthOperations(HandlerRegistry& handlers);

} // namespace devserver
