/*
 * Joins equipment entries with their Equipment rows and derives the figures shown for them. The
 * intensify level becomes a multiplier, which scales both the single ability figure and the
 * separate attribute lines, so the two follow the same table. The list functions build on the
 * single-entry view and drop entries that have no row. The automatic choice filters those views by
 * type and position and then ranks what remains.
 */
#include "data/equipment_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/json_record.h"

namespace data {

namespace {

// StatsRate counts in ten-thousandths on top of the base, so 2500 gives a rate of 1.25. Level 0
// needs no row, and a level without one also gives 1, leaving the figures unscaled.
double intensifyRate(const Repository& repository, long long level)
{
    if (level == 0) {
        return 1;
    }
    const Record* row = repository.find("EquipIntensify", static_cast<double>(level));
    return 1 + (row == nullptr ? 0 : row->numberOr("StatsRate", 0)) / 10000;
}

// The pointer refers to the repository's own row; the view builders copy the row into localData,
// so a finished view does not depend on it.
const Record* equipmentRow(const Repository& repository, long long code, const ViewTrace& trace)
{
    const Record* row = repository.find("Equipment", static_cast<double>(code));
    if (row == nullptr) {
        trace("equipment view: no Equipment row for code " + std::to_string(code));
    }
    return row;
}

// Fractions round up, so 12.1 is shown as 13 after the plus sign.
std::string wholeFigure(double figure)
{
    return "+" + formatNumber(std::ceil(figure));
}

} // namespace

std::optional<std::string_view> intensifyCostColumn(long long type)
{
    // Types count from 1 and the array from 0, so type 6 reads index 5. The check comes before the
    // unsigned cast, where type 0 would wrap to a huge index.
    if (type < 1 || type > 6) {
        return std::nullopt;
    }
    return intensifyCostType[static_cast<std::size_t>(type - 1)];
}

// The base attack and the five elemental attacks weigh the same. With baseHp 100, two attacks of
// 150, baseSpeed 10 and a rate of 1.25, attack is 300 and base is 150 + 300 + 20 = 470; scaled to
// 587.5, it rounds to 588. The rate is applied before rounding, so no fraction is lost earlier.
long long getEquipAbility(const Repository& repository, long long level, const Record& row)
{
    const double attack = row.numberOr("baseAttack", 0) + row.numberOr("fireAttack", 0) +
                          row.numberOr("waterAttack", 0) + row.numberOr("woodAttack", 0) +
                          row.numberOr("lightAttack", 0) + row.numberOr("darkAttack", 0);
    const double base = row.numberOr("baseHp", 0) * 1.5 + attack + attack / 150 * row.numberOr("baseSpeed", 0);
    return data::wholeNumberClamped(std::floor(base * intensifyRate(repository, level) + 0.5));
}

std::optional<EquipView> getEquipmentData(const Repository& repository, const HeldEquip* held, const ViewTrace& trace)
{
    if (held == nullptr) {
        return std::nullopt;
    }
    const Record* row = equipmentRow(repository, held->code, trace);
    if (row == nullptr) {
        return std::nullopt;
    }
    EquipView v;
    v.ID = held->id;
    v.EquipCode = held->code;
    v.Level = held->level;
    v.HoldCardId = held->cardId;
    v.position = held->position;
    v.rank = held->rank;
    v.tone = row->numberOr("tone", 0);
    v.ability = getEquipAbility(repository, held->level, *row);
    v.localData = *row;
    return v;
}

// With no held entry to read, the ability is that of level 0, and the id, level and position keep
// the view's defaults.
std::optional<EquipView> getCommonEquipmentData(const Repository& repository, std::optional<long long> code,
                                                const ViewTrace& trace)
{
    if (!code) {
        return std::nullopt;
    }
    const Record* row = equipmentRow(repository, *code, trace);
    if (row == nullptr) {
        return std::nullopt;
    }
    EquipView v;
    v.tone = row->numberOr("tone", 0);
    v.ability = getEquipAbility(repository, 0, *row);
    v.localData = *row;
    return v;
}

std::optional<EquipView> getEquipmentDataWithID(const Repository& repository, const std::vector<HeldEquip>& list,
                                                long long id, const ViewTrace& trace)
{
    // Searching from the back makes the last entry win when an id occurs twice.
    const auto last = std::find_if(list.rbegin(), list.rend(), [id](const HeldEquip& e) { return e.id == id; });
    return last == list.rend() ? std::nullopt : getEquipmentData(repository, &*last, trace);
}

std::vector<EquipView> getAllEquipmentData(const Repository& repository, const std::vector<HeldEquip>& list,
                                           const ViewTrace& trace)
{
    std::vector<EquipView> out;
    for (const HeldEquip& held : list) {
        if (auto view = getEquipmentData(repository, &held, trace)) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

std::vector<EquipView> getAllEquipmentByType(const Repository& repository, const std::vector<HeldEquip>& list,
                                             long long type, const ViewTrace& trace)
{
    std::vector<EquipView> out;
    for (const HeldEquip& held : list) {
        // The type compared is the one on the held entry, not a column of its Equipment row.
        if (held.type != type) {
            continue;
        }
        if (auto view = getEquipmentData(repository, &held, trace)) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

// Changes the caller's list in place and returns that same list. At most one view goes, the first
// with the id; the rest keep their order, and an unknown id changes nothing.
std::vector<EquipView>& filterHoldedEquip(long long id, std::vector<EquipView>& list)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const EquipView& v) { return v.ID == id; });
    if (it != list.end()) {
        list.erase(it);
    }
    return list;
}

// Picks the best piece of a type for a position among those at position 0 and the one already
// there. Pieces at other positions stay out, so the choice never takes one from them. The piece
// already in place is returned when it still ranks best.
std::optional<EquipView> getAutoEquipmentData(const Repository& repository, const std::vector<HeldEquip>& list,
                                              long long position, long long type, const ViewTrace& trace)
{
    std::vector<EquipView> candidates;
    std::optional<EquipView> worn;
    for (EquipView& v : getAllEquipmentByType(repository, list, type, trace)) {
        if (v.position == 0) {
            candidates.push_back(std::move(v));
        } else if (v.position == position) {
            // Should several entries claim the position, the last one in the list is kept.
            worn = std::move(v);
        }
    }
    if (worn) {
        candidates.push_back(std::move(*worn));
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    // True means that a ranks ahead of b, which is why min_element below yields the best piece.
    // Qualification decides first: 5 with ability 300 beats 4 with ability 900. Ability comes
    // next, and the higher id settles a full tie.
    const auto better = [](const EquipView& a, const EquipView& b) {
        const double qa = a.localData.numberOr("qualification", 0);
        const double qb = b.localData.numberOr("qualification", 0);
        if (qa != qb) {
            return qa > qb;
        }
        if (a.ability != b.ability) {
            return a.ability > b.ability;
        }
        return a.ID > b.ID;
    };
    return *std::min_element(candidates.begin(), candidates.end(), better);
}

// Labels and values are parallel lists: add appends to both, so an index matches across them.
// Figures of 0 get no line. A missing level yields nothing, whereas level 0 yields the unscaled
// figures.
std::optional<AttributeLines> getAttributeAttack(const Repository& repository, const TranslateTable& texts,
                                                 const Record* row, std::optional<long long> level)
{
    if (row == nullptr || !level) {
        return std::nullopt;
    }
    const double rate = intensifyRate(repository, *level);
    AttributeLines out;
    const auto add = [&out](std::string label, std::string value) {
        out.labels.push_back(std::move(label));
        out.values.push_back(std::move(value));
    };
    if (const double hp = row->numberOr("baseHp", 0); hp != 0) {
        add("HP:", wholeFigure(hp * rate));
    }
    // The order here is tied to the text table: index i takes text 3 + i, so fireAttack at index 1
    // takes text 4 and darkAttack takes 8. Reordering the columns would put the wrong labels on
    // the figures.
    static constexpr std::array<const char*, 6> kAttacks = {"baseAttack", "fireAttack",  "waterAttack",
                                                            "woodAttack", "lightAttack", "darkAttack"};
    for (std::size_t i = 0; i < kAttacks.size(); ++i) {
        if (const double figure = row->numberOr(kAttacks[i], 0); figure != 0) {
            add(texts.textOrEmpty("gui_equipment", 3 + i), wholeFigure(figure * rate));
        }
    }
    // Speed keeps two decimals instead of rounding up: 10 at a rate of 1.25 reads +12.50.
    if (const double speed = row->numberOr("baseSpeed", 0); speed != 0) {
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "+%.2f", speed * rate);
        add(texts.textOrEmpty("gui_equipment", 9), buffer.data());
    }
    return out;
}

} // namespace data
