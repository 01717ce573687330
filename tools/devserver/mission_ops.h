#pragma once
// The campaign's game requests (controller Mission) answered from the role's progress, seeded from
// game/mission_progress.json: the map information, a chapter's stage records, the star chests and
// their claims, the elite list, records and purchase, the stage entries (the fight key is added over
// them by fight_ops.h), the server-side fight of the instant path, and the sweeps.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"
#include "devserver/result.h"

namespace devserver {

void registerMissionOperations(HandlerRegistry& handlers);

// A won campaign stage in the role's campaign: its best stars kept, and the stage after it (the
// next row of the Mission table, or the first of the next chapter) opened when it was the newest.
// Answers the newest open stage after the win (0 when the role never entered a stage).
long long recordStageWin(ServerContext& ctx, std::int64_t userId, long long code, long long stars);

// A won elite stage: its best stars kept in the role's elite list. Answers that list (the states
// the elite page rebuilds from), empty when the role never entered a stage.
nlohmann::json recordEliteWin(ServerContext& ctx, std::int64_t userId, long long code, long long stars);

// The activity stages the role is offered (`missionActivityInfo`: {code, challengeNum,
// challengeLimit}), as the activity list answers them.
Result<nlohmann::json> activityStages(ServerContext& ctx);

} // namespace devserver
