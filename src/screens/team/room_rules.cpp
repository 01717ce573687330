/*
 * Turns a team message into battle seating, and computes badges and a power total from plain
 * values. Seating reorders the caller's message in place, finds the player in the new order, then
 * reads cards and slots from fixed tables chosen by member count. No state is kept between calls.
 */
#include "screens/team/room_rules.h"

#include <algorithm>
#include <cmath>

#include "data/json_record.h"

namespace team {

void sortMembers(pb::TeamDTO& team)
{
    auto* members = team.mutable_memberdto();
    std::stable_sort(members->begin(), members->end(),
                     [](const pb::MemberDTO& a, const pb::MemberDTO& b) { return a.position() < b.position(); });
}

std::optional<TeamSeats> assignTeamSeats(pb::TeamDTO& team, long long userId)
{
    const auto& held = team.memberdto();
    const bool member = std::any_of(held.begin(), held.end(), [userId](const auto& m) { return m.userid() == userId; });
    if (!member) {
        return std::nullopt;
    }
    sortMembers(team);
    const auto& members = team.memberdto();
    const int n = members.size();
    int index = 0;
    // Needs no bound: membership was checked above, and sorting only reorders the members.
    while (members[index].userid() != userId) {
        ++index;
    }
    TeamSeats seats;
    seats.myIDPos = members[index].position();
    seats.myPos1 = index + 1;
    // (member, card) of battle card k, and the slots of member i, by member count.
    std::vector<std::pair<int, int>> cards;
    std::vector<std::pair<long long, long long>> own;
    switch (n) {
    case 4:
        cards = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        own = {{2, 0}, {3, 0}, {4, 0}, {5, 0}};
        break;
    // Both tables follow the sorted order and must agree: with three members the first fields two
    // cards and holds slots 2 and 3. The second has card 3, so slot 4, and gets myPos2 = 0, which
    // is set, not empty.
    case 3:
        cards = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
        own = {{2, 3}, {4, 0}, {5, 0}};
        break;
    case 2:
        cards = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        own = {{2, 3}, {4, 5}};
        break;
    default:
        return seats; // one member (or more than four): no battle cards
    }
    seats.cardsSet = true;
    for (const auto& [m, c] : cards) {
        const auto& dto = members[m];
        // A copy, so filling in the position leaves the team message alone; a member short of
        // cards yields a blank card.
        pb::CardDTO card = c < dto.carddto_size() ? dto.carddto(c) : pb::CardDTO{};
        // The ball is named by its place in its owner's line-up; a card sent without one is
        // taken at its place in the member's list.
        if (!card.has_position()) {
            card.set_position(c + 1);
        }
        seats.rankA.push_back(card);
        seats.memPos.push_back(dto.position());
        seats.status.push_back(dto.status());
    }
    seats.myPos1 = own[static_cast<std::size_t>(index)].first;
    seats.myPos2 = own[static_cast<std::size_t>(index)].second;
    return seats;
}

std::string seatBadge(int seat)
{
    return std::to_string(seat - 1) + ":";
}

int missionTypeBadge(long long missionType)
{
    if (missionType == 4) {
        return 1;
    }
    return missionType == 1 ? 3 : 2;
}

int turnBadge(long long turn)
{
    // Clamped before narrowing, so a huge value gives 3 rather than a wrapped int.
    return static_cast<int>(std::clamp(turn, 1LL, 3LL));
}

long long teamPower(const std::array<double, 4>& hp, const std::array<double, 4>& attack,
                    const std::array<double, 4>& speed)
{
    double sum = 0;
    for (std::size_t i = 0; i < hp.size(); ++i) {
        // Rounded up per slot: hp 100, attack 150, speed 10 gives 310.5, so 311. An all-zero slot
        // still adds 1.
        sum += std::ceil(hp[i] * 1.5 + attack[i] + attack[i] / 150 * speed[i] + 0.5);
    }
    return data::wholeNumberClamped(std::ceil(sum));
}

} // namespace team
