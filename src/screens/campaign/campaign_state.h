#pragma once
// The module `campaignState` (no game name of its own): it builds what the campaign screens share
// for the whole run, whichever of them loads first: the mission in play (`CampaignGlobals`), the
// map node kept between screens (`CampaignMapState`), the reward tally (`gui06Table`), what the
// preparation and result screens hand each other (`FightHandover`) and the map's tables that the
// stage list reads (`gui03Table`, `gui03Data`, the chapter lists) and the player's progress
// (`CampaignProgress`). Every campaign module, and the
// battle's, names it first among its needs; it needs the stage map tables (`win04b`).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/mission_records.h"
#include "screens/campaign/campaign_entries.h"

namespace app {
class App;
}

namespace campaign {

void campaignStateModule(app::App& app);

} // namespace campaign
