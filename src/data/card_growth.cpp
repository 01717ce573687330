/*
 * Turns `Card` and `CardExp` rows into growth figures, holding no state between calls. For a feed,
 * feedExp prices one material and walkLevels spends the gained total level by level. A missing row
 * or column gives nothing or 0, not an error.
 */
#include "data/card_growth.h"

#include <algorithm>
#include <cmath>

#include "data/card_view.h"

namespace data {

std::optional<FirstLevelFigures> firstLevelFigures(const Record& row)
{
    const char* columns[] = {"minLvl", "maxLvl", "baseHp", "adoHp", "baseAttack", "adoAttack", "baseSpeed", "adoSpeed"};
    double v[8];
    for (std::size_t i = 0; i < 8; ++i) {
        const auto n = row.optionalNumber(columns[i]);
        if (!n) {
            return std::nullopt;
        }
        v[i] = *n;
    }
    // At minLvl 5 with baseHp 100 and adoHp 10, steps is 4 and hp is 140.
    const double steps = v[0] - 1;
    return FirstLevelFigures{.level = v[0],
                             .maxLevel = v[1],
                             .hp = v[2] + steps * v[3],
                             .attack = v[4] + steps * v[5],
                             .speed = v[6] + steps * v[7]};
}

double feedExp(const Repository& repository, double materialLevel, double materialStar, double conExpPara,
               bool sameNature)
{
    const auto word = cardStarWord(materialStar);
    const auto* row = repository.find("CardExp", materialLevel);
    if (!word || row == nullptr) {
        return 0;
    }
    const double share = row->numberOr(*word + "StarConExp", 0) * conExpPara;
    return sameNature ? std::floor(share) : share;
}

LevelWalk walkLevels(const Repository& repository, long long level, double exp, double star, long long cap,
                     double gained)
{
    // Held exp counts toward the current level's need. With needs of 100 and 200 from level 1, exp
    // 30 plus gained 120 makes 150 and ends at level 2 holding 50.
    const double total = gained + exp;
    double sum = 0;
    for (long long at = level; at <= cap; ++at) {
        const double before = sum;
        sum += cardLevelExp(repository, static_cast<double>(at), star).value_or(0);
        if (sum == total) {
            return {std::min(at + 1, cap), 0};
        }
        if (sum > total) {
            return {at, at >= cap ? 0 : total - before};
        }
    }
    // Also reached when `level` starts above `cap`; max keeps that card's level.
    return {std::max(cap, level), 0};
}

} // namespace data
