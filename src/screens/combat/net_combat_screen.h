#pragma once
// The team battle in the application: the module `netCbtProcedure` (the entry `netCbtBegin` the
// loading scene calls for battle type 1, the shot notices of the long connection) and the battle
// scene "netCombatScene" (slot 34), on which the battle of the combat library runs with the
// room's seats, the shared generator of the team mode's state and the relay of every own shot.

#include <optional>

#include "combat/net_cbt_procedure.h"
#include "host/engine/node.h"
#include "host/util/result.h"

namespace app {

class App;

void netCombatScene_init(App& app, host::Scene& scene);
void netCbtProcedureModule(App& app);

// Starts the team battle on the built "netCombatScene" from the team mode's seats and the battle
// inputs (the room's line-up in `army.ranks[0]`, `memPos`, `status`; the mission), taking a
// rejoin snapshot when one is given.
host::Status startTeamBattle(App& app, std::optional<combat::ShotSnapshot> rejoin);
// The running team battle's procedure; null outside one.
combat::NetCbtProcedure* runningTeamBattle(App& app);

} // namespace app
