#pragma once
// What the campaign screens share for the whole run: the mission being prepared, swept or played
// (`activityAble`, `curGkID`, `curSweepType`) and the stage list's flags the world map reads and writes
// (`needCon`, `indexInTop`, `scrollTime` of `gui04Table`), and the shared campaign map node
// (`mapccb`). The module `campaignState` builds them (campaign_state.h).

#include <optional>

#include "combat/battle_inputs.h"
#include "host/engine/node.h"

namespace app {

// The family of the mission being prepared or played, as the battle knows it.
using combat::MissionFamily;

struct CampaignGlobals {
    int activityAble = 0; // MissionFamily
    long long curGkID = 0;
    int curSweepType = 0; // 0 no sweep, 1 single sweep, 2 ten-times sweep
    bool needCon = true;  // true: the next enter event rebuilds the screen, the next exit releases it
    long long indexInTop = 0;
    double scrollTime = 0; // the millisecond clock at the last scroll of a drop strip
};

// The shared campaign map node (`mapccb` of the home hub's table), kept retained between screens.
struct CampaignMapState {
    host::NodePtr mapccb;
};

} // namespace app
