#pragma once
// The card detail's rules that need no screen: the figures of its panel, its stars, which fates
// are lit by the line-up, which soul rows show, and the draw result's figures at the lowest level.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/card_growth.h"
#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"

namespace cards {

inline constexpr int kStarPositions = 6;

// Which of the six star positions show the lit and the dim star: 1..min(now, max) lit, now+1..max
// dim, with max cut to six.
struct StarLook {
    std::array<bool, kStarPositions> lit{};
    std::array<bool, kStarPositions> dim{};
};
StarLook starLook(double now, double max);

// The panel's level and cap: "35/60". (Its figures write with `ui::wholeUp`, `ui::wholeDown` and
// `ui::twoDecimals`.)
std::string levelText(double level, double maxLevel);

// A drawn card at its lowest level, from its `Card` row (`data::firstLevelFigures`).
using DrawFigures = data::FirstLevelFigures;
std::optional<DrawFigures> drawFigures(const data::Record& cardRow);

// `Fate_extend.cardList`: a JSON array whose first element is a whole, positive card code; its
// decimal text. Anything else (not JSON, not an array, empty, a text or fraction first) gives
// nothing, so that a malformed cell names no partner.
std::optional<std::string> firstPartner(std::string_view cardList);
// The partner families of a fate's `extendCode`: `Fate_extend` walked by ID from 1 up to the first
// gap or the first row whose code passes it. Each partner's family is its first five characters.
std::vector<std::string> fatePartners(const data::Repository& repository, long long extendCode);
// The line-up letter of the last placement of card `uid`; nothing when it stands in none.
std::optional<std::string> lineupOf(const std::vector<data::LineupPlacement>& placements, long long uid);
// The families of the cards of a line-up, fighting and fate places alike.
std::vector<std::string> lineupFamilies(const std::vector<data::LineupPlacement>& placements,
                                        const std::map<long long, data::HeldCard>& cards, const std::string& letter);
// Lit when every partner has a line-up card of its family; no partners is lit.
bool fateLit(const std::vector<std::string>& partners, const std::vector<std::string>& families);

// How many of the rows A..E the soul tab shows for n soul rows of the card's soul code.
int soulRowsShown(std::size_t soulRows);
// The row (0 = A .. 4 = E) a soul level fills: 2, 5, 7, 9, 10; nothing for other levels.
std::optional<int> soulRowOfLevel(double level);

} // namespace cards
