#pragma once
// Attribute sets (`statSet`): the stat rows that apply to one battle unit added up by group and
// count, and the values the battle uses derived from the sum: maximum hit points, damage and
// defence after their percentages, and rates from ratings on a diminishing curve. The combat
// manager gives each combat card one.
//
// The stat rows (`Repository.Stats`) are not among the data files the game loads; a set looks
// rows up through the table it is given, and a set given none finds no row (`addStat` answers
// false), so a card keeps a set without computed values.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/net/byte_stream.h"

namespace legacy {

inline constexpr std::array<std::string_view, 33> kStatNames{
    "Vigour",       "HP",         "HPPct",         "MaxHP",       "MaxHPPct",     "CritRating", "CritRate",
    "ToughRating",  "ToughRate",  "DodgeRating",   "DodgeRate",   "HitRating",    "HitRate",    "PhyDamage",
    "PhyDamagePct", "PhyDefense", "PhyDefensePct", "SplDamage",   "SplDamagePct", "SplDefense", "SplDefensePct",
    "Heal",         "HealPct",    "HealScalePct",  "DeriveHPPct", "Block",        "BlockRate",  "Sunder",
    "SunderRate",   "KillRate",   "AntiKillRate",  "CombatPower", "Initiative"};

// One number per stat name (a stat row, a sum or the derived values).
using StatRow = std::map<std::string, double, std::less<>>;
StatRow zeroRow();

// The stat rows by id (`Repository.Stats`); nothing for an id without a row.
using StatTable = std::function<std::optional<StatRow>(std::int64_t id)>;

// floor(100 × ln(1 − R′(1 − k)/200) / ln k + base) with R′ = max(R, 0), k = 1.033048.
std::int64_t rateCurve(double rating, double base);

// The 16 derived values that travel, in stream order.
inline constexpr std::array<std::string_view, 16> kStreamStats{
    "MaxHP",    "PhyDamage",    "PhyDefense", "SplDamage", "SplDefense", "Heal",      "HealScalePct", "DeriveHPPct",
    "KillRate", "AntiKillRate", "CritRate",   "ToughRate", "HitRate",    "DodgeRate", "BlockRate",    "SunderRate"};

class StatSet {
public:
    // A set with all 33 sums at 0, looking rows up in `table` (none: no row is found).
    StatSet() : StatSet(StatTable{}) {}
    explicit StatSet(StatTable table);

    // Adds row × factor to the sum; nothing for an absent row.
    void addStatToSum(const std::optional<StatRow>& row, double factor);
    // The derived values, also kept in `stat()`.
    const StatRow& calculateStat();
    // Counts `change` more of row `id` in `group` (never below 0) and adds row × change to the
    // sum; false (nothing changed) for an id without a row. Recalculates unless told not to.
    bool addStat(const std::string& group, std::int64_t id, std::int64_t change, bool recalculate = true);
    // Takes every row of the group back from the sum and drops the group; raises
    // "remove stat error!" and the id for a row that has gone (the rows before it stay taken).
    bool removeStatGroup(const std::string& group, bool recalculate = true);

    // The 16 derived values as 32-bit integers; reading overwrites those 16 only and needs the
    // derived values to exist (a RecordError otherwise).
    void writeStream(host::net::ByteStream& out) const;
    void readStream(host::net::ByteStream& in);

    const StatRow& sum() const { return sum_; }
    // Empty until the first calculation.
    const std::optional<StatRow>& stat() const { return stat_; }
    std::optional<double> derived(std::string_view name) const;
    // Count of each row id in a group; nothing for an absent group.
    const std::map<std::int64_t, std::int64_t>* group(const std::string& name) const;

private:
    StatTable table_;
    StatRow sum_;
    std::optional<StatRow> stat_;
    std::map<std::string, std::map<std::int64_t, std::int64_t>> groups_;
};

} // namespace legacy
