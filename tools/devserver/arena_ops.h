#pragma once
// The arena's game requests answered from the role's arena progress, seeded from
// game/arena_progress.json: a challenge purchase (`Arena.buyChapNum`, a row of the seed's
// `Challengenum` copy: its price in gold, its challenges) and the rank bonus, its amounts read
// from game/Arena.rankBonusInfo.json, claimed once (`Arena.rankBonus`). The other arena requests
// answer from their fixtures.

#include "devserver/handlers.h"

namespace devserver {

void registerArenaOperations(HandlerRegistry& handlers);

} // namespace devserver
