#pragma once
// The fight reward tally `gui06Table`: the drops of a fight's waves and the end bonus of a fight or
// a sweep, folded into one record that the battle and the result screens read.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/battle_inputs.h"
#include "data/json_record.h"

namespace app {

class App;

// One reward entry of the game server.
struct MissionReward {
    static constexpr std::string_view kJsonName = "missionReward";
    long long type = 0;
    long long code = 0;
    long long num = 0;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("type", s.type);
        v("code", s.code);
        v("num", s.num, data::kCount);
    }
};

// A flat reward list (empty slots come as null) and a per-wave one (waves 1 to 6 under "a" to "f").
using FlatRewards = std::vector<std::optional<MissionReward>>;
using WaveRewards = std::map<std::string, FlatRewards>;

inline constexpr int kRewardMoney = 1;
inline constexpr int kRewardItem = 4;
inline constexpr int kRewardCard = 6;
inline constexpr int kRewardEquipment = 7;
inline constexpr int kRewardExp = 8;
inline constexpr int kRewardCardPiece = 10;
inline constexpr int kWaves = 6;

// One dropped unit a wave shows: {code, type}; {1, 1} is a money bag.
using combat::DropShow;

// The battle reads and writes its part (`combatStar`, `index`, `missionFightKey`, the shows per
// wave) through the base, so that the App hands it this record itself.
struct Gui06Table : combat::BattlePreparation {
    double fighterExp = 0;
    double fighterMoney = 0;
    std::vector<long long> fighterItem;
    std::vector<double> fighterItemnum;
    std::vector<long long> fighterEquipment;
    std::vector<double> fighterEquipmentnum;
    std::vector<long long> fighterCardpiece;
    std::vector<double> fighterCardpiecenum;
    std::vector<long long> fighterCard;
    std::vector<double> fighterCardnum;
    std::optional<WaveRewards> missionBonusInfo;
};

// `addToTally`: the count of a code already listed grows, a new code is appended.
void addToTally(std::vector<long long>& codes, std::vector<double>& counts, long long code, double count);

// `getMissionBonusInfo` over a per-wave list: starts a new fight's tally.
void getMissionBonusInfo(Gui06Table& tally, const WaveRewards& waves);
// The same over a flat list: adds to the totals, resets nothing, shows nothing.
void getMissionBonusInfo(Gui06Table& tally, const FlatRewards& rewards);

// The lists as the campaign's progress keeps them (`missionEndBonusInfo`, `missionBonusInfo`):
// each reward's record, an empty slot as null.
nlohmann::json rewardsJson(const FlatRewards& rewards);
nlohmann::json rewardsJson(const WaveRewards& waves);

} // namespace app
