#pragma once
// The campaign's mission requests of the stage list (controller Mission): enter, enterActivity,
// enterEssence, getInfoByGc, getEssenceInfo, getEssenceInfoByGc, fight and sweep.

#include "devserver/handlers.h"

namespace devserver {

void registerMissionOperations(HandlerRegistry& handlers);

} // namespace devserver
