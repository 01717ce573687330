#pragma once
// The tower's records in the player's data: the climb (`towerInfo`), the resets used
// (`towerResetInfo`), the last fight (`towerFightInfo`) and the last sweep (`towerSweepInfo`).
// Home's activity route stores the first two before the activity board opens; the tower screen
// replaces each whole from every reply that carries it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace campaign {

struct TowerInfo {
    static constexpr std::string_view kJsonName = "towerInfo";
    long long layerNow = 0;   // floors cleared in this climb; the next fight is on layerNow + 1
    long long layerEver = 0;  // the highest floor ever cleared
    long long dailyBonus = 0; // above 0 once today's reward is claimed
    long long firstBonus = 0; // the highest floor whose first-clear reward is claimed
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("layerNow", s.layerNow);
        v("layerEver", s.layerEver);
        v("dailyBonus", s.dailyBonus);
        v("firstBonus", s.firstBonus);
    }
};

// A reward a tower reply grants: its type (1 money, 2 gold, 6 card ...), data id and count.
struct TowerReward {
    static constexpr std::string_view kJsonName = "towerReward";
    long long type = 0;
    long long code = 0;
    double num = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("type", s.type);
        v("code", s.code);
        v("num", s.num);
    }
};

// One side's unit in a round of a fight the server computed.
struct TowerUnit {
    static constexpr std::string_view kJsonName = "towerUnit";
    double hurt = 0;
    double fc = 0;
    long long position = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("hurt", s.hurt);
        v("fc", s.fc);
        v("position", s.position);
    }
};

// A round: the units by slot ("1" to "4") and, in round 2, the two team values.
struct TowerRound {
    static constexpr std::string_view kJsonName = "towerRound";
    long long round = 0;
    std::map<std::string, TowerUnit> monsterMap;
    std::map<std::string, TowerUnit> userCardMap;
    double totalHurt_m = 0;
    double totalHurt_u = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("round", s.round);
        v("monsterMap", s.monsterMap);
        v("userCardMap", s.userCardMap);
        v("totalHurt_m", s.totalHurt_m);
        v("totalHurt_u", s.totalHurt_u);
    }
};

// The fight's outcome, played back as it came.
struct TowerFightInfo {
    static constexpr std::string_view kJsonName = "towerFightInfo";
    bool success = false;
    std::vector<TowerRound> tsl;
    std::vector<TowerReward> bl;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("success", s.success);
        v("tsl", s.tsl);
        v("bl", s.bl);
    }
};

// One sweep step's rewards.
struct TowerSweepInfo {
    static constexpr std::string_view kJsonName = "towerSweepInfo";
    std::vector<TowerReward> bl;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bl", s.bl);
    }
};

struct TowerRecords {
    TowerInfo towerInfo;
    long long towerResetInfo = 0;
    TowerFightInfo towerFightInfo;
    TowerSweepInfo towerSweepInfo;
};

} // namespace campaign
