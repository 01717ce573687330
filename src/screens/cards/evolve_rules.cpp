/*
 * Works out what the evolve screen shows and allows, from plain values and without touching a
 * screen. A card's table row becomes a route, the held items are counted against that route, and
 * both go into a StepInput for one of the two refusal checks, where an empty result means the step
 * may go ahead. A route's advancedLevel decides its kind: 0 is an evolution and anything else a
 * breakthrough, so no route passes both checks. The remaining functions turn figures into star
 * places, change texts, timeline names and the list of places an item comes from.
 */
#include "screens/cards/evolve_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/json_record.h"

namespace cards {

namespace {

// Must stay equal to the size of the array starPlaces returns, since its loop writes this many
// elements.
constexpr int kStarPlaces = 6;

// Slots count from 0 in code and from 1 in the column names: slot 0 of evolveItemCode reads
// evolveItemCode1.
std::string slotColumn(std::string_view stem, int slot)
{
    return std::string(stem) + std::to_string(slot + 1);
}

// A slot with a required number of 0 passes even with nothing held, so routes with fewer than four
// items need no special case.
bool enoughOf(const StepInput& in)
{
    for (int k = 0; k < 4; ++k) {
        if (in.held[static_cast<std::size_t>(k)] < in.route.itemNum[static_cast<std::size_t>(k)]) {
            return false;
        }
    }
    return true;
}

// Money before items; nothing when both suffice.
std::optional<StepRefusal> costRefusal(const StepInput& in)
{
    if (in.money >= in.cost && enoughOf(in)) {
        return std::nullopt;
    }
    return in.money < in.cost ? StepRefusal::kNoMoney : StepRefusal::kNoItems;
}

} // namespace

// A column without a number reads as 0, and the checks give that a meaning: code 0 is no further
// step, level 0 an evolution, item number 0 no requirement.
EvolveRoute routeOf(const data::Record& row)
{
    EvolveRoute r;
    r.advancedCode = static_cast<long long>(row.numberOr("advancedCode", 0));
    r.advancedLevel = row.numberOr("advancedLevel", 0);
    r.evolveMoney = row.numberOr("evolveMoney", 0);
    for (int k = 0; k < 4; ++k) {
        r.itemCode[static_cast<std::size_t>(k)] =
            static_cast<long long>(row.numberOr(slotColumn("evolveItemCode", k), 0));
        r.itemNum[static_cast<std::size_t>(k)] = row.numberOr(slotColumn("evolveItemNum", k), 0);
    }
    return r;
}

std::array<double, 4> heldCounts(const EvolveRoute& route, const std::map<long long, data::HeldItem>& items)
{
    std::array<double, 4> counts{};
    for (const auto& [id, item] : items) {
        for (std::size_t k = 0; k < 4; ++k) {
            // Code 0 marks an unused slot; its count stays 0 whatever the player holds.
            if (route.itemCode[k] != 0 && route.itemCode[k] == item.itemCode) {
                counts[k] = static_cast<double>(item.num);
                break;
            }
        }
    }
    return counts;
}

std::optional<StepRefusal> evolveRefusal(const StepInput& in)
{
    if (in.route.advancedCode == 0) {
        return StepRefusal::kNoFurtherStep;
    }
    if (in.route.advancedLevel != 0) {
        return StepRefusal::kIsBreakthrough;
    }
    return costRefusal(in);
}

std::optional<StepRefusal> breakthroughRefusal(const StepInput& in)
{
    if (in.route.advancedCode == 0) {
        return StepRefusal::kNoFurtherStep;
    }
    // Tested before the kind and the level, so a closed gate is the reason given even for a route
    // that is an evolution.
    if (!in.gateOpen) {
        return StepRefusal::kGateClosed;
    }
    if (in.route.advancedLevel == 0) {
        return StepRefusal::kIsEvolution;
    }
    // Reaching the required level is enough: at a requirement of 30, level 29 is refused and level
    // 30 goes on to the cost.
    if (static_cast<double>(in.level) < in.route.advancedLevel) {
        return StepRefusal::kLevelTooLow;
    }
    return costRefusal(in);
}

// Stars are aligned to the right. With maxStar 5 and star 3, place 0 is empty, places 1 to 3 are
// lit and places 4 and 5 are dim.
std::array<StarPlace, 6> starPlaces(double maxStar, double star)
{
    std::array<StarPlace, 6> places{};
    const int m = std::clamp(static_cast<int>(maxStar), 0, kStarPlaces);
    // Capped at the clamped maximum, so a star above maxStar lights every available place and no
    // more.
    const int s = std::clamp(static_cast<int>(star), 0, m);
    for (int i = 0; i < kStarPlaces; ++i) {
        const int fromLit = i - (kStarPlaces - m);
        places[static_cast<std::size_t>(i)] =
            fromLit < 0 ? StarPlace::kEmpty : (fromLit < s ? StarPlace::kLit : StarPlace::kDim);
    }
    return places;
}

// Growth starts after level 1: base 100 and growth 12 give 100 at level 1 and 148 at level 5.
double atLevel(double base, double growth, long long level)
{
    return base + growth * static_cast<double>(level - 1);
}

std::optional<std::string> changeText(double change, bool twoDecimals)
{
    if (change == 0) {
        return std::nullopt;
    }
    std::string figure;
    if (twoDecimals) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.2f", change);
        figure = buffer;
    } else {
        // Rounds down and not towards zero, so 2.7 becomes +2 and -2.5 becomes -3. The minus sign
        // comes with the number; only the plus has to be added.
        figure = std::to_string(data::wholeNumberClamped(std::floor(change)));
    }
    return change > 0 ? "+" + figure : figure;
}

// Stars 3 and 4 pick the timeline one number higher; every other value, not just 5, gets 6.
std::string breakthroughTimeline(double star)
{
    if (star == 3) {
        return "4";
    }
    if (star == 4) {
        return "5";
    }
    return "6";
}

std::optional<std::string> elementTimeline(double element)
{
    // The floor test rejects fractions such as 2.5, so the cast below loses nothing.
    if (element >= 1 && element <= 5 && element == std::floor(element)) {
        return std::to_string(static_cast<int>(element));
    }
    return std::nullopt;
}

std::vector<SourceRow> sourceRows(int kind, const std::string& missionid, const std::optional<std::string>& missionesc,
                                  long long topMission)
{
    std::vector<SourceRow> rows;
    if (kind < 1 || kind > 4) {
        return rows;
    }
    const auto ids = sourceIds(missionid);
    // Ids that can't be read end the list for all four kinds, even 3 and 4, whose rows carry no
    // id.
    if (!ids) {
        return rows;
    }
    const auto texts = sourceTexts(missionesc);
    if (kind == 1) {
        // Counts the groups reached so far. A topMission of 305 is group 3, so ids 1, 2, 3, 5 give
        // a count of 3 and rows for missions 101, 201 and 301. The count is used as a prefix
        // length, so the ids need to be in ascending order.
        const long long group = topMission / 100;
        std::size_t count = 0;
        for (long long id : *ids) {
            if (id < group) {
                ++count;
            } else if (id == group) {
                ++count;
                break;
            }
        }
        for (std::size_t i = 0; i < count && i < ids->size() && i < texts.size(); ++i) {
            rows.push_back({1, static_cast<int>(i) + 1, (*ids)[i] * 100 + 1, texts[i]});
        }
        return rows;
    }
    // Here the texts set the number of rows. Three texts with two ids give two rows for kind 2,
    // which needs an id for each, but three rows for kinds 3 and 4.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (kind == 2 && i >= ids->size()) {
            break;
        }
        rows.push_back({kind, static_cast<int>(i) + 1, kind == 2 ? (*ids)[i] : 0, texts[i]});
    }
    return rows;
}

// Covers the same kinds, 1 to 4, that sourceRows accepts; a new kind has to be added to both.
std::optional<int> sourceLink(int kind)
{
    switch (kind) {
    case 1:
        return 7;
    case 2:
        return 8;
    case 3:
        return 15;
    case 4:
        return 25;
    default:
        return std::nullopt;
    }
}

} // namespace cards
