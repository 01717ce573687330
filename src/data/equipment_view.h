#pragma once
// Equipment views: a held piece (or an equipment code that is not held) joined with its
// `Equipment` row and its ability score; the best piece for a slot; a piece's attribute lines.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/view_trace.h"

namespace data {

// The EquipIntensify cost column of each equipment type 1 to 6.
inline constexpr std::array<std::string_view, 6> intensifyCostType = {"armConCost",     "fistConCost", "ringConCost",
                                                                      "clothesConCost", "jadeConCost", "shoesConCost"};
// The cost column of a type, or nothing outside 1 to 6.
std::optional<std::string_view> intensifyCostColumn(long long type);

struct EquipView {
    long long ID = 0;        // the held piece's id; 0 when not held
    long long EquipCode = 0; // 0 when not held
    long long Level = 0;     // strengthening level
    long long HoldCardId = 0;
    long long position = 0; // fighting position of the wearer; 0 when not worn
    std::string rank;       // line-up letter of the held record; empty when not held
    double tone = 0;
    long long ability = 0;
    Record localData; // the Equipment row
};

// floor((baseHp × 1.5 + A + A / 150 × baseSpeed) × rate + 0.5), A the sum of the attacks, rate
// 1 at level 0 and 1 + StatsRate / 10000 of the EquipIntensify row of the level otherwise.
long long getEquipAbility(const Repository& repository, long long level, const Record& row);

// Nothing for no record or a missing Equipment row (with a debug line).
std::optional<EquipView> getEquipmentData(const Repository& repository, const HeldEquip* held, const ViewTrace& trace);
// A code that is not held: ability at level 0, held fields 0.
std::optional<EquipView> getCommonEquipmentData(const Repository& repository, std::optional<long long> code,
                                                const ViewTrace& trace);
// The view of the last entry with that id; nothing stands for the empty record.
std::optional<EquipView> getEquipmentDataWithID(const Repository& repository, const std::vector<HeldEquip>& list,
                                                long long id, const ViewTrace& trace);
std::vector<EquipView> getAllEquipmentData(const Repository& repository, const std::vector<HeldEquip>& list,
                                           const ViewTrace& trace);
std::vector<EquipView> getAllEquipmentByType(const Repository& repository, const std::vector<HeldEquip>& list,
                                             long long type, const ViewTrace& trace);
// Removes the first view whose ID is id; gives the list back.
std::vector<EquipView>& filterHoldedEquip(long long id, std::vector<EquipView>& list);
// The best piece of a type for a fighting position among the unworn ones and the one worn there:
// higher qualification, then higher ability, then higher ID.
std::optional<EquipView> getAutoEquipmentData(const Repository& repository, const std::vector<HeldEquip>& list,
                                              long long position, long long type, const ViewTrace& trace);

struct AttributeLines {
    std::vector<std::string> labels;
    std::vector<std::string> values;
};
// The row's non-zero figures at a level (texts 3 to 9 of "gui_equipment"); nothing for no row or
// no level.
std::optional<AttributeLines> getAttributeAttack(const Repository& repository, const TranslateTable& texts,
                                                 const Record* row, std::optional<long long> level);

} // namespace data
