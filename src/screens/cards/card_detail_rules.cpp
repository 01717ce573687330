/*
 * Works out what the card detail shows from values handed in: stars, figures, lit fates and soul
 * rows. Nothing here touches a scene or keeps state between calls. For fates, `lineupOf` finds the
 * letter that `lineupFamilies` takes, and `fateLit` compares those families with the partners from
 * `fatePartners`.
 */
#include "screens/cards/card_detail_rules.h"

#include <algorithm>
#include <cmath>

#include "data/card_view.h"
#include "data/value.h"
#include "host/util/json_parse.h"

namespace cards {

namespace {

std::string whole(double value)
{
    return data::formatNumber(value);
}

} // namespace

StarLook starLook(double now, double max)
{
    StarLook look;
    // Capping at the positions keeps a larger maximum from lighting stars that have no node. With
    // `now` 3 and `max` 5, stars 1 to 3 are lit, 4 and 5 dim, and any later one is neither.
    const double top = std::min(max, static_cast<double>(kStarPositions));
    for (int i = 1; i <= kStarPositions; ++i) {
        look.lit[i - 1] = i <= std::min(now, top);
        look.dim[i - 1] = i > now && i <= top;
    }
    return look;
}

std::string levelText(double level, double maxLevel)
{
    return whole(level) + "/" + whole(maxLevel);
}

std::optional<DrawFigures> drawFigures(const data::Record& row)
{
    return data::firstLevelFigures(row);
}

// Only the first entry of the JSON list counts. It must be a positive integer: a quoted number, a
// fraction or 0 gives nothing.
std::optional<std::string> firstPartner(std::string_view cardList)
{
    nlohmann::json parsed;
    if (host::parseJsonLimited(cardList, parsed) || !parsed.is_array() || parsed.empty()) {
        return std::nullopt;
    }
    const nlohmann::json& first = parsed.front();
    if (!first.is_number_integer() && !first.is_number_unsigned()) {
        return std::nullopt;
    }
    const auto code = first.get<long long>();
    if (code <= 0) {
        return std::nullopt;
    }
    return std::to_string(code);
}

std::vector<std::string> fatePartners(const data::Repository& repository, long long extendCode)
{
    std::vector<std::string> partners;
    const data::Table* table = repository.table("Fate_extend");
    if (table == nullptr) {
        return partners;
    }
    for (const data::Record* row : table->walkFromOne()) {
        const auto code = row->optionalNumber("code");
        if (!code) {
            continue;
        }
        // Stopping here relies on the walk giving codes in ascending order; a matching row after a
        // higher code would be missed.
        if (*code > static_cast<double>(extendCode)) {
            break;
        }
        if (*code != static_cast<double>(extendCode)) {
            continue;
        }
        const auto list = row->text("cardList");
        if (!list) {
            continue;
        }
        if (auto partner = firstPartner(*list)) {
            // The first five characters are what `fateLit` compares with `data::cardFamily`, so
            // both must keep the same form. Code 1234567 becomes "12345".
            partners.push_back(partner->substr(0, 5));
        }
    }
    return partners;
}

// When several placements hold the same `uid`, the last one decides.
std::optional<std::string> lineupOf(const std::vector<data::LineupPlacement>& placements, long long uid)
{
    std::optional<std::string> letter;
    for (const auto& p : placements) {
        if (p.hid == uid) {
            letter = p.rank;
        }
    }
    return letter;
}

std::vector<std::string> lineupFamilies(const std::vector<data::LineupPlacement>& placements,
                                        const std::map<long long, data::HeldCard>& cards, const std::string& letter)
{
    std::vector<std::string> families;
    for (const auto& p : placements) {
        if (p.rank != letter) {
            continue;
        }
        // A placement whose card is not among the held ones adds no family.
        if (auto it = cards.find(p.hid); it != cards.end()) {
            families.push_back(data::cardFamily(it->second.cardCode));
        }
    }
    return families;
}

// Every partner must be present, in any order. An empty partner list gives true.
bool fateLit(const std::vector<std::string>& partners, const std::vector<std::string>& families)
{
    return std::all_of(partners.begin(), partners.end(), [&](const std::string& partner) {
        return std::find(families.begin(), families.end(), partner) != families.end();
    });
}

// The steps end at the levels in `soulRowOfLevel`: 5 entries show 2 rows, and level 5 is row index
// 1, the second.
int soulRowsShown(std::size_t n)
{
    if (n == 0) {
        return 0;
    }
    if (n <= 2) {
        return 1;
    }
    if (n <= 5) {
        return 2;
    }
    if (n <= 7) {
        return 3;
    }
    if (n <= 9) {
        return 4;
    }
    return 5;
}

// Only exact levels have a row, counted from 0; level 6 gives nothing.
std::optional<int> soulRowOfLevel(double level)
{
    constexpr double kLevels[] = {2, 5, 7, 9, 10};
    for (int i = 0; i < 5; ++i) {
        if (level == kLevels[i]) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace cards
