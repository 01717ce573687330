/*
 * Links star counts with level caps and reads exp needs from `CardExp`, where a column name is a
 * prefix followed by the star count. A failed lookup travels up as a Result error through every
 * function that depends on it, so callers test ok() before they use the value.
 */
#include "data/card_levels.h"

#include <cmath>

namespace data {

namespace {

Result<double> expColumn(const Repository& repository, double level, double quality, const char* prefix)
{
    const Record* row = repository.find("CardExp", level);
    if (row == nullptr) {
        return fail("CardExp has no row for level " + formatNumber(level));
    }
    return row->number(prefix + formatNumber(quality));
}

} // namespace

std::size_t getCardsNum(const std::map<long long, HeldCard>& held)
{
    return held.size();
}

double getCurrMaxLevel(double quality)
{
    return quality * 20 + 20;
}

// The inverse of getCurrMaxLevel: quality 2 gives cap 60, and 60 gives 2 again.
double getCurrMaxQuality(double maxLevel)
{
    return (maxLevel - 20) / 20;
}

Result<double> getExpWithLevel(const Repository& repository, double level, double quality)
{
    return expColumn(repository, level, quality, "LevelupExp");
}

Result<double> getTotalExpWithLevel(const Repository& repository, double level, double quality)
{
    return expColumn(repository, level, quality, "OfferExp");
}

std::vector<double> getLevelHpAtkDef(const LevelFigures& card)
{
    if (card.level && *card.level == 0) {
        return {0, 0, 0, 0, 0};
    }
    return {card.HP, card.Attack, card.Speed};
}

std::vector<double> getFinalHpAtkDef(const LevelFigures& card)
{
    auto all = getLevelHpAtkDef(card);
    // Cuts the five zeros of level 0 to three, so callers can index 0 to 2 in both cases.
    all.resize(3);
    return all;
}

Result<double> getCardOfferExp(const Repository& repository, const OfferCard& card)
{
    const Record* row = repository.find("Card", static_cast<double>(card.ID));
    if (row == nullptr) {
        return fail("Card has no row for code " + std::to_string(card.ID));
    }
    auto scale = row->number("OfferExpScale");
    if (!scale.ok()) {
        return fail(scale.error());
    }
    auto offer = getTotalExpWithLevel(repository, card.Level, card.NowQuality);
    if (!offer.ok()) {
        return fail(offer.error());
    }
    // With exp 100, an offer of 200 and a scale of 0.5, this is (70 + 200) × 0.5 = 135.
    return std::floor((card.exp * 0.7 + offer.value()) * scale.value());
}

Result<LevelReached> getLevelWithCardTotalExp(const Repository& repository, double totalExp, double level,
                                              double quality)
{
    const double cap = getCurrMaxLevel(quality);
    // The need for leaving `level` stands in the row of the level above. Even a card at its cap
    // reads row cap + 1, so that row must exist.
    auto need = getExpWithLevel(repository, level + 1, quality);
    if (!need.ok()) {
        return fail(need.error());
    }
    // Only an exact match returns the bare flag. A capped card with more exp than this enters the
    // loop and gets its level and figures filled in too.
    if (level == cap && totalExp == need.value()) {
        return LevelReached{true, std::nullopt, std::nullopt, std::nullopt};
    }
    LevelReached out;
    double rest = totalExp;
    double next = need.value();
    // The comparison is strict, so exp equal to the need stays at the level with `rest` equal to
    // `next`. With needs of 100 then 150, a total of 220 at level 1 gives level 2, rest 120 and
    // next 150.
    while (need.value() < rest) {
        rest -= need.value();
        level += 1;
        // Past the cap the walk stops at the cap's need; the cap's own row is the last one read.
        if (level > cap) {
            auto capNeed = getExpWithLevel(repository, cap + 1, quality);
            if (!capNeed.ok()) {
                return fail(capNeed.error());
            }
            level = cap;
            // Setting both to the same need reports a full level and drops the surplus.
            rest = next = capNeed.value();
            out.capped = true;
            break;
        }
        need = getExpWithLevel(repository, level + 1, quality);
        if (!need.ok()) {
            return fail(need.error());
        }
        next = need.value();
    }
    out.level = level;
    out.rest = std::floor(rest);
    out.next = next;
    return out;
}

} // namespace data
