#pragma once
// Card level caps by star count and back, the card-exp table's experience figures, and the older
// experience maths of the first level-up screens.

#include <map>
#include <optional>
#include <vector>

#include "data/player_store_records.h"
#include "data/repository.h"

namespace data {

// The number of held cards.
std::size_t getCardsNum(const std::map<long long, HeldCard>& held);
// star count × 20 + 20.
double getCurrMaxLevel(double quality);
// (level cap − 20) / 20, not rounded: 50 gives 1.5.
double getCurrMaxQuality(double maxLevel);
// The CardExp row of `level`, column "LevelupExp" or "OfferExp" followed by the star count. An
// error names the missing row or column.
Result<double> getExpWithLevel(const Repository& repository, double level, double quality);
Result<double> getTotalExpWithLevel(const Repository& repository, double level, double quality);

// The older card display record these lookups read.
struct LevelFigures {
    std::optional<double> level; // absent is not level 0
    double HP = 0;
    double Attack = 0;
    double Speed = 0;
};
// HP, Attack and Speed as the record holds them; five zeros at level 0.
std::vector<double> getLevelHpAtkDef(const LevelFigures& card);
// The first three of getLevelHpAtkDef.
std::vector<double> getFinalHpAtkDef(const LevelFigures& card);

// The older feed record: card code, level, star count and experience.
struct OfferCard {
    long long ID = 0;
    double Level = 0;
    double NowQuality = 0;
    double exp = 0;
};
// floor((exp × 0.7 + OfferExp at Level) × OfferExpScale of the Card row).
Result<double> getCardOfferExp(const Repository& repository, const OfferCard& card);

struct LevelReached {
    bool capped = false;
    // Absent when the card was already at its cap and full (only the flag is given).
    std::optional<double> level;
    std::optional<double> rest;
    std::optional<double> next;
};
// The level reached by adding experience at a star count; overflow past the cap is discarded. An
// error names a CardExp row or column the walk needed and did not find.
Result<LevelReached> getLevelWithCardTotalExp(const Repository& repository, double totalExp, double level,
                                              double quality);

} // namespace data
