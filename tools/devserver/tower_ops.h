#pragma once
// The tower's game requests (controller Tower) answered from the role's progress, seeded from
// game/tower_progress.json: the climb and resets (`getInfo`), the fight of the next floor computed
// here from the seed's duel values, the sweep of one floor, the reset along its gold ladder, and
// the daily and first-clear claims in floor order.

#include "devserver/handlers.h"

namespace devserver {

void registerTowerOperations(HandlerRegistry& handlers);

} // namespace devserver
