/*
 * Works out the tower's figures, floors and rewards from its arguments and the `Tower` rows,
 * keeping no state and touching no nodes. Row lookups hand out pointers into the repository, which
 * must outlive them. Countdown turns two values into a tick count and then into a side's bar at a
 * given tick. The sorted list from firstClearRows is what claimableInOrder relies on.
 */
#include "screens/tower/tower_rules.h"

#include <algorithm>
#include <cmath>

#include "data/translate.h"

namespace tower {

std::string powerFigureText(long long figure)
{
    // 100001 is already shortened, to "10:", while 100000 keeps its six digits.
    if (figure > 100000) {
        return std::to_string(figure / 10000) + ":";
    }
    return std::to_string(figure);
}

long long topFloor(const data::Repository& repo)
{
    long long top = 0;
    if (const auto* table = repo.table("Tower")) {
        for (const auto& row : table->records()) {
            top = std::max(top, static_cast<long long>(row.numberOr("layer", 0)));
        }
    }
    return top;
}

long long currentFloor(long long layerNow, long long top)
{
    return layerNow < top ? layerNow + 1 : layerNow;
}

const data::Record* floorRow(const data::Repository& repo, long long floor)
{
    return repo.find("Tower", static_cast<double>(floor));
}

std::optional<int> resetRefusal(long long layerNow, long long resetsUsed, const std::vector<app::LadderStep>& ladder,
                                long long vipLevel)
{
    if (layerNow == 0) {
        return 13;
    }
    // Must come before the ladder is indexed: a negative count or one past the last step is
    // refused here, which also covers an empty ladder.
    if (resetsUsed < 0 || resetsUsed >= static_cast<long long>(ladder.size())) {
        return 12;
    }
    if (ladder[static_cast<std::size_t>(resetsUsed)].vipLimit > vipLevel) {
        return 11;
    }
    return std::nullopt;
}

std::string resetConfirmText(const data::TranslateTable& texts, long long resetsUsed, double price)
{
    std::string text = texts.textOrEmpty("tower", 8);
    // The first reset's text names no price; confirming it still weighs the price.
    if (resetsUsed == 0) {
        return text + texts.textOrEmpty("tower", 9);
    }
    // The cast drops a fraction of the price: 50.9 reads 50.
    return text + texts.part("tower", 10, 1).value_or("") + std::to_string(static_cast<long long>(price)) +
           texts.part("tower", 10, 2).value_or("");
}

namespace {

// The element that each element restrains (1 fire, 2 water, 3 wood, 4 light, 5 dark).
constexpr long long kRestrains[] = {3, 1, 2, 5, 4};

bool restrains(long long a, long long b)
{
    // The range test guards the index; `b` needs none, as an element outside 1-5 matches no entry.
    return a >= 1 && a <= 5 && kRestrains[a - 1] == b;
}

} // namespace

int restraintCode(long long monsterNature, long long cardNature)
{
    const bool monsterWins = restrains(monsterNature, cardNature);
    const bool cardWins = restrains(cardNature, monsterNature);
    // Only light and dark restrain each other, so 4 against 5 gives 3; fire against wood (1, 3)
    // gives 1 and the reverse gives 2.
    if (monsterWins && cardWins) {
        return 3;
    }
    return monsterWins ? 1 : cardWins ? 2 : 0;
}

const char* restraintTimeline(int code)
{
    switch (code) {
    case 3:
        return "up_down";
    case 1:
        return "down";
    case 2:
        return "up";
    default:
        return "";
    }
}

namespace {

bool whole(double v)
{
    // Below 1e15 a whole double converts exactly and 100 times it still fits a long long;
    // infinities and NaN fail the test.
    return std::floor(v) == v && std::abs(v) < 1e15;
}

} // namespace

int Countdown::ticks() const
{
    const double larger = std::max(a, b);
    const double smaller = std::max(0.0, std::min(a, b));
    // Written as a negation so that NaN stops here too.
    if (!(larger > 0)) {
        return 1;
    }
    long long n = 0;
    if (whole(larger) && whole(smaller)) {
        // Whole values: the count is exact, 100 x smaller / larger rounded up.
        const auto big = static_cast<long long>(larger);
        const auto small = static_cast<long long>(smaller);
        // For 300 and 70: (7000 + 299) / 300 = 24 ticks. A smaller value of 0 gives 0 here, which
        // the clamp raises to 1.
        n = (100 * small + big - 1) / big;
    } else {
        // Not a number or infinite values stop at the first tick.
        const double r = std::ceil(100.0 * smaller / larger);
        n = r >= 1 && r <= 100 ? static_cast<long long>(r) : (r > 100 ? 100 : 1);
    }
    return static_cast<int>(std::clamp(n, 1LL, 100LL));
}

double Countdown::barAfter(double value, int tick) const
{
    if (!(value > 0)) {
        return 0;
    }
    const double larger = std::max(a, b);
    double percent = 0;
    if (whole(value) && whole(larger)) {
        const auto v = static_cast<long long>(value);
        // With value 70, larger 300 and tick 10, 7000 - 3000 leaves 4000, or 57.14 percent,
        // returned as 57.13.
        const long long left = 100 * v - static_cast<long long>(tick) * static_cast<long long>(larger);
        percent = static_cast<double>(left) / static_cast<double>(v);
    } else {
        percent = (value - tick * larger / 100.0) / value * 100.0;
    }
    return percent - 0.01 > 0 ? percent - 0.01 : 0.0;
}

double keptBar(double hurt, double fc)
{
    // The test on 0 also keeps a zero divisor out of the line below. With hurt 200 and fc 50 the
    // bar is 24.99.
    if (hurt < fc || hurt <= 0) {
        return 99.9;
    }
    return fc / hurt * 100 - 0.01;
}

std::vector<PicturePlace> picturePlaces(int units)
{
    switch (units) {
    case 1:
        return {{1, 0}};
    case 2:
        return {{0, 40}, {2, 40}};
    case 3:
        return {{0, 0}, {1, 0}, {2, 0}};
    default:
        return {};
    }
}

IconPlace sweepIconPlace(int index)
{
    // Entry 14: page 13 / 8 = 1, within 5, so x = 224 + 56 = 280 in the lower row.
    const int page = (index - 1) / 8;
    const int within = (index - 1) % 8;
    return {page * 224.0 + (within % 4) * 56.0, within < 4 ? 0 : 1};
}

double sweepContentWidth(int count)
{
    return ((count + 7) / 8) * 225.0;
}

std::vector<const data::Record*> firstClearRows(const data::Repository& repo, long long firstBonus)
{
    std::vector<const data::Record*> rows;
    if (const auto* table = repo.table("Tower")) {
        for (const auto& row : table->records()) {
            if (row.numberOr("layer", 0) > static_cast<double>(firstBonus) && row.numberOr("firstrewardid", 0) > 0) {
                rows.push_back(&row);
            }
        }
    }
    // Sorted because claimableInOrder reads only the front, whatever order the table has.
    std::stable_sort(rows.begin(), rows.end(), [](const data::Record* x, const data::Record* y) {
        return x->numberOr("layer", 0) < y->numberOr("layer", 0);
    });
    return rows;
}

bool claimableInOrder(const std::vector<const data::Record*>& rows, long long floor)
{
    // With floors 10 and 20 unclaimed, 20 is turned down until 10 leaves the list; an empty list
    // turns down every floor.
    return !rows.empty() && static_cast<long long>(rows.front()->numberOr("layer", 0)) >= floor;
}

double specialWordShift(long long layer)
{
    return layer <= 5 ? 5 : layer <= 90 ? 10 : 15;
}

int sceneryBand(long long layerNow)
{
    return layerNow >= 80 ? 2 : layerNow >= 40 ? 1 : 0;
}

bool isLineupLetter(const std::string& letter)
{
    return std::any_of(std::begin(kLineupLetters), std::end(kLineupLetters),
                       [&](const char* l) { return letter == l; });
}

} // namespace tower
