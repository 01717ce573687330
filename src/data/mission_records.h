#pragma once
// The records of the campaign's progress (screens/campaign/campaign_state.h): challenge pools,
// elite mission states, stage records, claimed star rewards and the support cards an entry reply
// offers.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

// A challenge pool of `missionChapNum` ("2" the elite missions, "3" to "6" the activity pools).
struct MissionPool {
    static constexpr std::string_view kJsonName = "missionChapNum";
    long long sysNum = 0;        // free challenges left today
    long long buyedAllNum = 0;   // bought and not yet used
    long long buyedTodayNum = 0; // purchases today
    nlohmann::json extra = nlohmann::json::object();
    long long available() const { return sysNum + buyedAllNum; }
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("sysNum", s.sysNum, kCount);
        v("buyedAllNum", s.buyedAllNum, kCount);
        v("buyedTodayNum", s.buyedTodayNum, kCount);
    }
};

// One elite mission of `missionEssenceInfo`: the player's state of it and the fields the stage
// list's elite tab shows.
struct EssenceRecord {
    static constexpr std::string_view kJsonName = "missionEssence";
    long long code = 0;
    long long star = 0;
    long long challengeNum = 0;
    long long challengeLimit = 0;
    bool firstFlag = false; // the first-clear drops are still to be won
    std::string name;
    std::string subName;
    long long challengeType = 0;
    long long powerCost = 0;
    long long lvlLimit = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("code");
        v("code", s.code);
        v("star", s.star, kCount);
        v("challengeNum", s.challengeNum, kCount);
        v("challengeLimit", s.challengeLimit, kCount);
        v("firstFlag", s.firstFlag);
        v("name", s.name);
        v("subName", s.subName);
        v("challengeType", s.challengeType);
        v("powerCost", s.powerCost, kCount);
        v("lvlLimit", s.lvlLimit, kCount);
    }
};

// A stage record of a chapter (`missionSpInfo`, `missionEssenceSpInfo`): `state` is the stars
// earned, 0 to 3.
struct StageRecord {
    static constexpr std::string_view kJsonName = "missionSp";
    long long missionCode = 0;
    long long state = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("missionCode");
        v("missionCode", s.missionCode);
        v("state", s.state);
    }
};

// A claimed star reward: `bonusCode` is the `Mission_starbonus` row's ID.
struct StarBonusRecord {
    static constexpr std::string_view kJsonName = "missionStarBonus";
    long long bonusCode = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("bonusCode");
        v("bonusCode", s.bonusCode);
    }
};

// One support card an entry reply offers (`missionFriendCardInfo`), in server order. The id is kept
// as the reply gives it (a number or a text such as an NPC's), as text.
struct SupportCandidate {
    static constexpr std::string_view kJsonName = "missionFriendCard";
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

} // namespace data
