#pragma once
// The campaign's game requests (controller Mission) answered from the role's progress, seeded from
// game/mission_progress.json: the map information, a chapter's stage records, the star chests and
// their claims, the elite list, records and purchase, the stage entries (the fight key is added over
// them by fight_ops.h), the server-side fight of the instant path, and the sweeps.

#include "devserver/handlers.h"

namespace devserver {

void registerMissionOperations(HandlerRegistry& handlers);

} // namespace devserver
