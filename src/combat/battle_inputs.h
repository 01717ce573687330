#pragma once
// What the screens around a battle hand it: the line-ups, the chosen line-up and supporter, the
// mission being fought, the fight clock and the drops shown per wave. Plain records; the
// application owns one of each for the run and the battle reads them.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_unit.h"
#include "host/engine/scheduler.h"

namespace data {
struct HeldCard;
}

namespace combat {

// A held card's figures as the battles take them; where it stands (position, line-up letters) is
// the caller's to set.
LineupCard battleCardOf(const data::HeldCard& card);

// `gArmyMgr`: the line-ups handed to battles, `rankA` to `rankE`, each a list by position.
struct ArmyMgr {
    std::array<std::vector<LineupCard>, 5> ranks;
    // Team battles only, by seat 1 to 4: the room position of the seat's owner, and the owner's
    // status (2 = offline).
    std::array<int, 4> memPos{};
    std::array<int, 4> status{};

    // The line-up of a letter "a".."e" (either case); nothing for another letter.
    const std::vector<LineupCard>* rank(const std::string& letter) const;
    std::vector<LineupCard>* rank(const std::string& letter);
};

// The family of the mission being prepared or fought (`activityAble`).
enum class MissionFamily { Campaign = 0, Activity = 1, Elite = 2, Team = 3 };
// Any value outside 1..3 counts as a campaign mission.
MissionFamily missionFamilyOf(int activityAble);
// The table of that family's missions.
const char* missionTableOf(MissionFamily family);

// The mission being prepared or fought.
struct MissionChoice {
    int activityAble = 0;
    long long curGkID = 0; // the mission code, the key of its row
    MissionFamily family() const { return missionFamilyOf(activityAble); }
};

// `gui04Table`'s fight clock: seconds, and the scheduler entry of its one-second timer.
struct FightClock {
    double CombatBeginTime = 0;
    double CombatEndTime = 0;
    std::optional<host::TimerId> fightTimes;
};

// `gui05Data`: the chosen supporter.
struct SupportChoice {
    bool npcFlag = false;
    std::string friendId;
    double friendCardAttack = 0;
    int friendCardAttackNature = -1; // -1 when no support card was offered
};

// `gui06Data`: the letter of the line-up chosen for the battle.
struct LineupChoice {
    std::string rank = "a";
};

// A drop shown for a wave: the code and its type (4 item, 6 card, 7 equipment, 10 card piece;
// (1, 1) for a wave that has money and nothing else).
struct DropShow {
    long long code = 0;
    int type = 0;
    bool operator==(const DropShow&) const = default;
};
// One shown drop per unit, up to this many for one reward entry: a reply's count beyond it is
// tallied, not shown (a count of 2^53 would otherwise fill the memory).
inline constexpr long long kMostDropsShown = 99;

// `gui06Table`: the battle preparation's state.
struct BattlePreparation {
    int index = 1; // the line-up chosen, 1..5
    std::string missionFightKey;
    int combatStar = 0;
    std::array<std::vector<DropShow>, 6> fighterItemShow; // waves 1..6
    std::map<int, double> fighterMoneyShow;               // wave -> money
};

// The player facts the battle reads.
struct PlayerFacts {
    int level = 1;
    std::optional<int> vipLevel; // absent when not known
    int guideStep = 0;
    bool isautoFight = false;
    std::optional<int> speedUpNum; // the speed-up level the last battle chose
    long long loginCardCode = 0;   // the starter card of the first tutorial battle
    bool yindaoSwtich = true;      // the tutorial guide is switched on
    std::string nickname;          // the player's name (the arena's versus strip)
};

} // namespace combat
