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

namespace app {
class App;
}

namespace campaign {

inline constexpr std::string_view kCampaignStateModule = "campaignState";

// The player's campaign progress as the campaign's replies leave it (home's among them): free
// sweeps left, the challenge pools by key, the elite missions by code, the open chapter's stage
// records and claimed star rewards, the support cards offered, the figures before the last
// fight's merge and the reward lists of the last enter, finish or sweep reply (per wave, then
// flat), as sent. A return to the login screen clears it with the player store.
struct CampaignProgress {
    long long missionSweepNum = 0;
    std::map<std::string, data::MissionPool> missionChapNum;
    std::map<long long, data::EssenceRecord> missionEssenceInfo;
    std::vector<data::StageRecord> missionSpInfo;
    std::vector<data::StarBonusRecord> missionStarBonusInfo;
    std::vector<data::SupportCandidate> missionFriendCardInfo;
    std::optional<long long> friendCardSize; // unset until a reply offers a support card
    long long NowExp = 0;
    long long NowLevel = 0;
    long long NowPower = 0;
    nlohmann::json missionBonusInfo = nlohmann::json::object();
    nlohmann::json missionEndBonusInfo = nlohmann::json::array();
};

CampaignProgress& campaignProgress(app::App& app);

void campaignStateModule(app::App& app);

} // namespace campaign
