// The arena's rules without nodes: the seats, the HP coefficient, the shooter of a side's turn,
// the opponent's countdowns, the damage formula, the end test, the time label and the skip's figures.

#include "combat/arena_procedure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "combat/arena_parts.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

using namespace arena_parts;

std::map<int, LineupCard> seatsOf(const std::vector<LineupCard>& cards)
{
    std::map<int, LineupCard> seats;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int given = cards[i].position;
        // A card without a valid seat takes its place in the list: position 0 at index 2 gives
        // seat 3. When two cards land on the same seat, the later one replaces the earlier.
        const int seat = given >= 1 && given <= kSideCards ? given : static_cast<int>(i) + 1;
        if (seat <= kSideCards && cards[i].cardCode != 0) {
            seats[seat] = cards[i];
        }
    }
    return seats;
}

double arenaHpCoefficient(const data::Repository& data, const std::map<int, LineupCard>& seats)
{
    // Also the cap of the lookup: a side whose levels are all above 1000 uses the row of 1000.
    int lowest = 1000;
    for (const auto& [seat, card] : seats) {
        (void)seat;
        lowest = std::min(lowest, card.lvl);
    }
    if (seats.empty()) {
        return 1;
    }
    const data::Record* row = data.find("ArenaHPCoe", static_cast<double>(lowest));
    // The column is in percent, so 150 gives 1.5; a row without it counts as 100.
    return row != nullptr ? row->numberOr("hpCoe", 100) / 100 : 1;
}

// For example 101 HP at 1.5 is 151.5 and becomes 152, while 100 at 1.1 stays 110 although the
// binary product lies slightly above it.
double arenaHp(double hp, double coefficient)
{
    // A product such as 101 x 1.5 is not exact in binary; round it to a millionth before rounding up.
    return std::ceil(std::round(hp * coefficient * 1e6) / 1e6);
}

int pickShooter(std::map<int, bool>& ready, const std::set<int>& exists, int first)
{
    // A slot with no entry in `ready` counts as not ready.
    auto scan = [&]() -> int {
        for (int slot = first; slot < first + kSideCards; ++slot) {
            if (auto it = ready.find(slot); it != ready.end() && it->second) {
                return slot;
            }
        }
        return 0;
    };
    int slot = scan();
    if (slot == 0) {
        // All four slots become ready, empty ones included, so the second scan finds `first`.
        for (int s = first; s < first + kSideCards; ++s) {
            ready[s] = true;
        }
        slot = scan();
    }
    // Clearing the empty slot lets the side's next call move on to the following one. A slot that
    // holds a card is returned still ready; the caller has to clear it after the shot.
    if (exists.count(slot) == 0) {
        ready[slot] = false;
        return 0;
    }
    return slot;
}

// The shooter must still be marked ready here, or its ultimate is missed. With all ready,
// countdowns 3, 1, 2 and the second card shooting, they become 2, 1, 1 and the result is true; the
// shooter's 1 is not reset here.
bool enemyCountdownStep(std::map<int, int>& countdowns, const std::map<int, bool>& ready, int shooter)
{
    bool ultimate = false;
    for (auto& [slot, left] : countdowns) {
        const auto r = ready.find(slot);
        if (r == ready.end() || !r->second) {
            continue;
        }
        if (left == 1) {
            ultimate = ultimate || slot == shooter;
            continue;
        }
        left = std::max(left - 1, 0);
    }
    return ultimate;
}

int nextAttackCounter(int counter, int living)
{
    const int next = counter - 1;
    // With 3 living cards the counter runs 3, 2, 1, 3, so 0 is not returned while a card lives.
    return next <= 0 ? living : next;
}

// Attack 100 with `buffPer` 0.2 and `buffFlat` 10 starts at 130. A type 1 part of 15000 and 5
// makes it 200, and a type 2 part of 1000 and 0 after it heals 20. Restrained with defence 0.1,
// the damage is 200 x 1.2 = 240.
DamageOutcome arenaDamage(const DamageInput& in)
{
    DamageOutcome out;
    double x = in.attack * (1 + in.buffPer) + in.buffFlat;
    for (const DamagePart& part : in.parts) {
        if (part.type == 1) {
            x = x * part.para1 / 10000 + part.para2;
        } else if (part.type == 2) {
            // Healing uses the value reached so far, so the order of the parts matters; the friend
            // bonus and the element factor don't touch it.
            out.heal += x * part.para1 / 10000 + part.para2;
        }
    }
    if (in.passive) {
        x *= 1 + in.friendPer;
    }
    // Kept for the lower limit: a defence above 1.2 would push the factor under 0.1, or even below
    // 0.
    const double before = x;
    if (in.restrained) {
        x *= 1.3 - in.defence;
    }
    // The products are rounded to a millionth so that 100 x 1.3 stays 130.
    out.damage = std::floor(std::round(std::max(x, 0.1 * before) * 1e6) / 1e6);
    return out;
}

int allHpZero(int livingEnemies, const std::vector<double>& playerHp)
{
    // Tested first, so when both sides are down at once the result is 2. An empty HP list gives 1.
    if (livingEnemies <= 0) {
        return 2;
    }
    return std::any_of(playerHp.begin(), playerHp.end(), [](double hp) { return hp > 0; }) ? 0 : 1;
}

std::string timeLeftText(long long seconds)
{
    seconds = std::max(seconds, 0LL);
    // Keeps the minutes to two digits: 904 reads "15:04", and anything above 5999 reads "99:59".
    seconds = std::min(seconds, 99LL * 60 + 59);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::map<int, double> skipDamages(const std::map<int, long long>& playerPower, const std::vector<int>& enemySlots,
                                  double totalHp, const std::function<double(double, double)>& draw)
{
    static constexpr std::array<std::pair<double, double>, 4> kMine{{{1, 1}, {0.6, 0.9}, {0.4, 0.7}, {0.1, 0.3}}};
    static constexpr std::array<std::pair<double, double>, 4> kTheirs{{{0.5, 0.7}, {0.3, 0.5}, {0.2, 0.4}, {0.1, 0.3}}};
    const double base = 0.6 * totalHp;
    std::vector<std::pair<int, long long>> ranked(playerPower.begin(), playerPower.end());
    // Cards of equal power keep their slot order, because the map lists them by slot and the sort
    // is stable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::map<int, double> out;
    for (std::size_t k = 0; k < ranked.size() && k < kMine.size(); ++k) {
        // With a total HP of 1000 the base is 600: the strongest card gets 600 and the second
        // between 360 and 540. The player's draws come before the opponent's, so swapping the
        // loops would change the figures for the same random sequence.
        out[ranked[k].first] = std::floor(draw(kMine[k].first, kMine[k].second) * base);
    }
    for (std::size_t k = 0; k < enemySlots.size() && k < kTheirs.size(); ++k) {
        out[enemySlots[k]] = std::floor(draw(kTheirs[k].first, kTheirs[k].second) * base);
    }
    return out;
}

double damagePercent(double damage, double largest)
{
    // The test also avoids dividing by zero; 50 of a largest 200 gives 25.
    return largest > 0 ? damage / largest * 100 : 0;
}

} // namespace combat
