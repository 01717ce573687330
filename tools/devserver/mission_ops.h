#pragma once
// The campaign's game requests (controller Mission) answered from a per-player state seeded from
// game/mission_progress.json: the map information, a chapter's stage records, the star chests and
// their claims, the elite state, entry and sweep, and the elite challenge purchase.

#include "devserver/handlers.h"

namespace devserver {

void registerMissionOperations(HandlerRegistry& handlers);

} // namespace devserver
