#pragma once
// The world boss's game requests (controller Boss) answered from one boss state per role, seeded
// from game/boss_progress.json: the boss and its cooldown (`index`), the health, hits and ranking
// (`refresh`), an attack of three rounds computed from the seed's card values, inspiration,
// cooldown clearing, the announcement and the end result. The cooldown runs on the server clock.

#include "devserver/handlers.h"

namespace devserver {

void registerBossOperations(HandlerRegistry& handlers);

} // namespace devserver
