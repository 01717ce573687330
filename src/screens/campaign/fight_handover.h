#pragma once
// What the campaign's preparation and result screens hand each other and the battle beside what
// the other campaign screens share: the support pick, the line-up, the battle's life, today's
// stamina purchases and the activity board's records. One App state for the run
// (`FightHandover`), built by the module `campaignState`. The mission
// (`activityAble`, `curGkID`, `curSweepType`) lives in `CampaignGlobals`, the reward tally, the
// stars and the fight key in `gui06Table` (fight_reward_tally.h), and the support candidates, the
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
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/fight_reward_tally.h"
#include "screens/campaign/tower_records.h"

namespace app {
class App;
}

namespace campaign {

using data::SupportCandidate;

// `gui05Data`: the chosen support.
struct SupportPick {
    std::optional<long long> friendTag; // row from 1
    std::optional<std::string> friendName;
    std::string friendId;
    bool npcFlag = false;
    double friendCardAttack = 0;
    int friendCardAttackNature = -1; // -1: no support card

    combat::SupportChoice forBattle() const
    {
        return {.npcFlag = npcFlag,
                .friendId = friendId,
                .friendCardAttack = friendCardAttack,
                .friendCardAttackNature = friendCardAttackNature};
    }
};

// One activity stage the player holds (`missionActivityInfo`).
struct ActivityRecord {
    static constexpr std::string_view kJsonName = "activityRecord";
    long long code = 0;
    long long challengeNum = 0;
    long long challengeLimit = 0;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("code");
        v("code", s.code);
        v("challengeNum", s.challengeNum);
        v("challengeLimit", s.challengeLimit);
    }
};

// One world boss's status (`openBossData`): status 2 can be fought now.
struct BossStatus {
    static constexpr std::string_view kJsonName = "bossStatus";
    long long type = 0;
    long long status = -1;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("type", s.type);
        v("status", s.status);
    }
};

// One stamina purchase made today (`playerBuyPowerInfo`).
struct PowerPurchase {
    static constexpr std::string_view kJsonName = "powerPurchase";
    long long configId = 0;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("configId", s.configId);
    }
};

struct FightHandover {
    SupportPick gui05Data;

    // The line-up: `rank` and `nRow` of `gui06Data` (the current line-up is the home hub's
    // `index`; the line-up's number as the fight's tally keeps it is `index` of `gui06Table`).
    std::string rank = "a";
    int nRow = 0;
    combat::ArmyMgr gArmyMgr;

    // `gCombat` while the battle and its result screens last, with its `isYindao` step.
    bool combatAlive = false;
    std::optional<long long> isYindao;

    // Today's stamina purchases; unset counts as none.
    std::optional<std::vector<PowerPurchase>> playerBuyPowerInfo;

    // The activity board's data.
    std::vector<ActivityRecord> missionActivityInfo;
    TowerRecords tower; // the tower's records (tower_records.h)
    std::vector<BossStatus> openBossData;
};

// The state (the module `campaignState` builds it, campaign_state.h).
FightHandover& handover(app::App& app);
// The campaign's globals (`activityAble`, `curGkID`, `curSweepType`) and the reward tally
// `gui06Table`, of the same module.
app::CampaignGlobals& globals(app::App& app);
app::Gui06Table& gui06Table(app::App& app);

// The mission of `activityAble` and `curGkID`, as the battle takes it.
combat::MissionChoice missionChoice(const app::CampaignGlobals& g);
// The mission row of `curGkID` in its family's table; null when missing.
const data::Record* missionRow(const data::Repository& repo, const app::CampaignGlobals& g);

// The element (`attackNature`) of a card, or -1 without its row.
int cardElement(const data::Repository& repo, long long cardCode);

// floor(hp * 1.5 + attack + attack / 150 * speed + 0.5), speed first rounded to two decimals.
long long cardPower(double hp, double attack, double speed);

// The element colours of the preparation screens.
host::Color3B elementColour(int element);

// `releaseGcombat`: the battle state ends.
void releaseGcombat(app::App& app);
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
