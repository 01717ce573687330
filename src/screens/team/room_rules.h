#pragma once
// The team room's rules without a screen: the seats and battle cards a start hands out, the
// badge of each seat, the mission header's badges and the team power of the current line-up.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "proto/team_msg.pb.h"

namespace team {

namespace pb = com::vekt::velin::network::proto;

// `assignTeamSeats`' result: the player's seats and the battle cards k = 1..4 (slot k + 1).
struct TeamSeats {
    long long myIDPos = 0; // the player's member position
    long long myPos1 = 0;  // battle slots 2..5; with one member the member's index (1)
    std::optional<long long> myPos2;
    bool cardsSet = false; // false with one member: rankA is left as it was
    std::vector<pb::CardDTO> rankA;
    std::vector<int> memPos;
    std::vector<int> status;
};

// Sorts `team.memberDTO` by position (in place, ties keep their order), then seats the player
// `userId`. The player's index is taken after the sort, so that every client hands out the same
// cards. Nothing (and no sort) when the player is not a member.
std::optional<TeamSeats> assignTeamSeats(pb::TeamDTO& team, long long userId);

// Sorts the members by position ascending, ties in the order held.
void sortMembers(pb::TeamDTO& team);

// The badge of seat `seat` (1..4): seat - 1 followed by ":".
std::string seatBadge(int seat);

// The mission header's badges: the type badge 1..3 (1 for type 4, 3 for type 1, else 2) and the
// turn badge 1..3 (the row's `turn`, held to 1..3).
int missionTypeBadge(long long missionType);
int turnBadge(long long turn);

// The room's team power: ceil(sum over the four slots of ceil(hp x 1.5 + attack + attack / 150
// x speed + 0.5)).
long long teamPower(const std::array<double, 4>& hp, const std::array<double, 4>& attack,
                    const std::array<double, 4>& speed);

} // namespace team
