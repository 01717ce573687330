#pragma once
// What the campaign's preparation and result screens hand each other and the battle: the mission,
// the support candidates and the pick, the line-up, the reward tally the result screens read, the
// player's figures from before the fight's reply, and the challenge pools and activity records of
// the activity board. One App state for the run (`FightHandover`), built by the first of these
// screens' modules that runs.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/battle_inputs.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/win01b_data.h"

namespace app {
class App;
}

namespace campaign {

// One support card an entry reply offers (`missionFriendCardInfo`), in the server's order.
struct SupportCandidate {
    static constexpr std::string_view kJsonName = "supportCandidate";
    std::string friendId;
    std::string friendName;
    long long friendLvl = 0;
    long long cardCode = 0;
    long long lvl = 0;
    double attack = 0;
    bool npcFlag = false;
    bool friendFlag = false;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("friendId", s.friendId);
        v("friendName", s.friendName);
        v("friendLvl", s.friendLvl);
        v("cardCode", s.cardCode);
        v("lvl", s.lvl);
        v("attack", s.attack);
        v("npcFlag", s.npcFlag);
        v("friendFlag", s.friendFlag);
    }
};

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

// A challenge pool of `missionChapNum`.
struct ChallengePool {
    static constexpr std::string_view kJsonName = "challengePool";
    long long sysNum = 0;
    long long buyedAllNum = 0;
    long long buyedTodayNum = 0;
    nlohmann::json extra = nlohmann::json::object();
    long long available() const { return sysNum + buyedAllNum; }

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("sysNum", s.sysNum);
        v("buyedAllNum", s.buyedAllNum);
        v("buyedTodayNum", s.buyedTodayNum);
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

// The reward tally of the fight the result screens read (the `fighter*` fields of `gui06Table`):
// parallel lists of ids and counts in order of first appearance.
struct FightTally {
    double fighterMoney = 0;
    double fighterExp = 0;
    std::vector<long long> fighterItem, fighterItemnum;
    std::vector<long long> fighterEquipment, fighterEquipmentnum;
    std::vector<long long> fighterCard, fighterCardnum;
    std::vector<long long> fighterCardpiece, fighterCardpiecenum;
};

struct FightHandover {
    // The mission (`activityAble`, `curGkID`) and the sweep kind (`curSweepType`).
    int activityAble = 0;
    long long curGkID = 0;
    int curSweepType = 0;

    // The entry reply's support candidates; `friendCardSize` stays as it was for an empty list.
    std::vector<SupportCandidate> missionFriendCardInfo;
    std::optional<long long> friendCardSize;
    SupportPick gui05Data;

    // The line-up: `rank` and `nRow` of `gui06Data`, `index` of `gui06Table` and of the home hub.
    std::string rank = "a";
    int nRow = 0;
    int index = 1;
    int homeIndex = 1;
    combat::ArmyMgr gArmyMgr;
    std::string missionFightKey;
    nlohmann::json missionBonusInfo;

    // Filled by the fight's result reply.
    int combatStar = 0;
    FightTally tally;
    long long NowExp = 0;
    long long NowLevel = 0;
    long long NowPower = 0;
    // `gCombat` while the battle and its result screens last, with its `isYindao` step.
    bool combatAlive = false;
    std::optional<long long> isYindao;

    // Today's stamina purchases; unset counts as none.
    std::optional<std::vector<PowerPurchase>> playerBuyPowerInfo;

    // The activity board's data.
    std::vector<ActivityRecord> missionActivityInfo;
    std::map<std::string, ChallengePool> missionChapNum;
    long long towerLayerNow = 0;
    std::vector<BossStatus> openBossData;

    combat::MissionChoice mission() const { return {.activityAble = activityAble, .curGkID = curGkID}; }
};

// The state, built on first use.
FightHandover& handover(app::App& app);

// The mission row of `curGkID` in its family's table; null when missing.
const data::Record* missionRow(const data::Repository& repo, const FightHandover& fight);

// The element (`attackNature`) of a card, or -1 without its row.
int cardElement(const data::Repository& repo, long long cardCode);

// floor(hp * 1.5 + attack + attack / 150 * speed + 0.5), speed first rounded to two decimals.
long long cardPower(double hp, double attack, double speed);

// The element colours of the preparation screens.
host::Color3B elementColour(int element);

// `releaseGcombat`: the battle state ends.
void releaseGcombat(app::App& app);

} // namespace campaign

namespace host {
class Sprite;
}

namespace campaign {

// A card's star frame on `frame`, its icon in it and its element badge beside it; nothing
// without the card's row.
void fillCardFrame(app::App& app, host::Sprite& frame, long long cardCode);

} // namespace campaign
