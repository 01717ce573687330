#pragma once
// What the campaign's preparation and result screens hand each other and the battle beside what
// the other campaign screens share: the support pick, the line-up, the battle's life, today's
// stamina purchases and the activity board's records. One App state for the run
// (`FightHandover`), built by the module `campaignState`. The mission
// (`activityAble`, `curGkID`, `curSweepType`) lives in `CampaignGlobals`, the reward tally, the
// stars and the fight key in `gui06Table` (campaign_entries.h), and the support candidates, the
// challenge pools and the player's figures from before the fight's reply in `win01bData`.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/battle_inputs.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"

namespace app {
class App;
}

namespace campaign {

using data::SupportCandidate;

// The mission of `activityAble` and `curGkID`, as the battle takes it.
combat::MissionChoice missionChoice(const app::CampaignGlobals& g);
// The mission row of `curGkID` in its family's table; null when missing.
const data::Record* missionRow(const data::Repository& repo, const app::CampaignGlobals& g);

// The element (`attackNature`) of a card, or -1 without its row.
int cardElement(const data::Repository& repo, long long cardCode);

// The element colours of the preparation screens.
host::Color3B elementColour(int element);

// The battle state ends without the battle module's release (the earlier defeat screen, which
// the battle module does not reach); false when it had ended.
bool endBattleState(app::App& app);

} // namespace campaign

namespace host {
class Sprite;
}

namespace campaign {

// A card's star frame on `frame`, its icon in it and its element badge beside it; nothing
// without the card's row.
void fillCardFrame(app::App& app, host::Sprite& frame, long long cardCode);

} // namespace campaign
