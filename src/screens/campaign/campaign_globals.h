#pragma once
// What the campaign screens share for the whole run: the mission being prepared, swept or played
// (`activityAble`, `curGkID`, `curSweepType`) and the stage list's flags the world map reads and writes
// (`needCon`, `indexInTop`, `scrollTime` of `gui04Table`), and the shared campaign map node
// (`mapccb`). The module `campaignState` builds them (campaign_state.h).

#include <optional>

#include "combat/battle_inputs.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"

namespace app {

// The shared campaign map node (`mapccb` of the home hub's table), kept retained between screens.
struct CampaignMapState {
    host::NodePtr mapccb;
};

} // namespace app
