#pragma once
// The activities hub's game requests answered in code over the role's own activity state, seeded
// from game/activity_state.json (the role's level and login days, each list's tiers with what it
// needs and the pack rows it grants, and the tiers claimed): the level and total login lists and
// their claims (a tier once, once reached), the growth fund (bought once by a VIP 4 role for 1500
// gold of the state's own purse, each payout once its level is reached), and `Player.getPrompt`:
// the prompts of the fixture with each activity's flag set while something of it can be claimed.

#include "devserver/handlers.h"

namespace devserver {

void registerActivityOperations(HandlerRegistry& handlers);

} // namespace devserver
