#pragma once
// The seven-day goals' game requests answered in code over the role's own progress, seeded from
// game/Canal.getParkourInfo.json (its `result`: the progress entries of the seven days' tasks and
// the day rewards claimed): `Canal.getParkourInfo` gives both lists, `Canal.getParkourBonus`
// claims a claimable task once (state 1 to 2), `Canal.getParkourEndBonus` claims a day's reward
// once when every task of that day is done.

#include "devserver/handlers.h"

namespace devserver {

void registerParkourOperations(HandlerRegistry& handlers);

} // namespace devserver
