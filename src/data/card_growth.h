#pragma once
// How a card grows, from the `Card` and `CardExp` tables: its figures at its first level, the exp a
// fed material gives, the walk of the exp table a feed makes and the figures the levels add. The
// client's previews and the dev server's answers both compute from here, so they agree.

#include <optional>

#include "data/record.h"
#include "data/repository.h"

namespace data {

// A card at its lowest level, from its `Card` row: stats at `minLvl` (base + (minLvl − 1) × gain
// per level). Nothing when a column is missing or not a number.
struct FirstLevelFigures {
    double level = 1;
    double maxLevel = 1;
    double hp = 0;
    double attack = 0;
    double speed = 0;
};
std::optional<FirstLevelFigures> firstLevelFigures(const Record& cardRow);

// The exp a material gives when fed: CardExp[its level][star word + "StarConExp"] × its
// `conExpPara`, rounded down when it shares the target's attack nature. 0 without a row or column.
double feedExp(const Repository& repository, double materialLevel, double materialStar, double conExpPara,
               bool sameNature);

// Where a feed leaves a card: its level and the exp it holds toward the next one.
struct LevelWalk {
    long long level = 1;
    double exp = 0;
};
// The walk from `level` (holding `exp`) with `gained` more over CardExp's star word + "StarLvlExp"
// requirements, up to `cap`; at the cap the overflow is dropped.
LevelWalk walkLevels(const Repository& repository, long long level, double exp, double star, long long cap,
                     double gained);

} // namespace data
