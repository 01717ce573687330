#pragma once
// Records of the campaign's replies that the player store keeps: star records, reward entries and
// the support candidates an entry reply offers.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace data {

// A stage's stars: 0 to 3.
struct MissionStar {
    static constexpr std::string_view kJsonName = "missionStar";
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

// A reward entry: type 1 money, 4 item, 6 card, 7 equipment, 8 exp, 10 card piece.
struct MissionReward {
    static constexpr std::string_view kJsonName = "missionReward";
    long long type = 0;
    long long code = 0;
    long long num = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("type");
        v("type", s.type);
        v("code", s.code);
        v("num", s.num);
    }
};

// One support card offered by a mission-enter reply.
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
        v.require("cardCode");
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
