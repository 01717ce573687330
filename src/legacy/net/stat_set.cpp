/*
 * Adds up counted stat rows and derives battle values from the total. addStat and removeStatGroup
 * keep the group counts and the sum in step through addStatToSum, and calculateStat turns the sum
 * into derived values. The stream methods carry only derived values, so a set filled by readStream
 * keeps its own sum and groups, and the next calculation overwrites what was read.
 */
#include "legacy/net/stat_set.h"

#include <algorithm>
#include <cmath>

#include "data/json_record.h"
#include "legacy/net/net_unit.h"

namespace legacy {

StatRow zeroRow()
{
    StatRow row;
    for (const auto name : kStatNames) {
        row.emplace(std::string(name), 0.0);
    }
    return row;
}

std::int64_t rateCurve(double rating, double base)
{
    constexpr double k = 1.033048;
    // Since k is above 1, a rating of 0 or more keeps the logarithm's argument at 1 or higher; a
    // far negative rating would push it below zero. With base 0, rating 100 gives 50 and rating
    // 400 gives 196, less than four times as much.
    const double r = std::max(rating, 0.0);
    double v = r * (1.0 - k) / 200.0;
    v = 1.0 - v;
    v = std::log(v);
    v = v / std::log(k);
    v = v * 100.0;
    v = v + base;
    return data::wholeNumberClamped(std::floor(v));
}

StatSet::StatSet(StatTable table) : table_(std::move(table)), sum_(zeroRow()) {}

void StatSet::addStatToSum(const std::optional<StatRow>& row, double factor)
{
    if (!row) {
        return;
    }
    for (const auto& [name, value] : *row) {
        sum_[name] += value * factor;
    }
}

const StatRow& StatSet::calculateStat()
{
    if (!stat_) {
        stat_ = StatRow{};
    }
    auto& d = *stat_;
    const auto s = [this](std::string_view name) {
        const auto it = sum_.find(name);
        return it == sum_.end() ? 0.0 : it->second;
    };
    d["Vigour"] = s("Vigour");
    // Percentages count in ten-thousandths: MaxHP 1000 with MaxHPPct 2500 gives 1250. The factor
    // stops at 0.1, so -10000 still leaves 100, whereas the stats below can drop to 0.
    d["MaxHP"] = std::floor(std::max(s("MaxHP"), 1.0) * std::max(s("MaxHPPct") / 10000 + 1, 0.1));
    for (const char* name : {"PhyDamage", "PhyDefense", "SplDamage", "SplDefense", "Heal"}) {
        const std::string pct = std::string(name) + "Pct";
        d[name] = std::floor(std::max(s(name), 0.0) * std::max(s(pct) / 10000 + 1, 0.0));
    }
    for (const char* name : {"HealScalePct", "DeriveHPPct", "KillRate", "AntiKillRate", "CombatPower", "Initiative"}) {
        d[name] = s(name);
    }
    static constexpr std::pair<const char*, const char*> kRates[] = {
        {"CritRate", "CritRating"},   {"ToughRate", "ToughRating"}, {"HitRate", "HitRating"},
        {"DodgeRate", "DodgeRating"}, {"BlockRate", "Block"},       {"SunderRate", "Sunder"}};
    for (const auto& [rate, rating] : kRates) {
        d[rate] = static_cast<double>(rateCurve(s(rating), s(rate)));
    }
    return d;
}

bool StatSet::addStat(const std::string& group, std::int64_t id, std::int64_t change, bool recalculate)
{
    std::int64_t count = 0;
    if (const auto g = groups_.find(group); g != groups_.end()) {
        if (const auto c = g->second.find(id); c != g->second.end()) {
            count = c->second;
        }
    }
    // Taking from a row that is not counted succeeds without asking the table.
    if (count == 0 && change <= 0) {
        return true;
    }
    const auto row = table_ ? table_(id) : std::nullopt;
    if (!row) {
        return false;
    }
    // With a count of 3, a change of -5 becomes -3, so the sum loses no more than was added. The
    // id then stays in the group with count 0.
    change = std::max(change, -count);
    groups_[group][id] += change;
    addStatToSum(row, static_cast<double>(change));
    if (recalculate) {
        calculateStat();
    }
    return true;
}

bool StatSet::removeStatGroup(const std::string& group, bool recalculate)
{
    const auto g = groups_.find(group);
    if (g == groups_.end()) {
        return true;
    }
    for (const auto& [id, count] : g->second) {
        // Rows are looked up again rather than remembered, so the table must return the values it
        // gave when they were added, or a remainder stays in the sum.
        const auto row = table_ ? table_(id) : std::nullopt;
        if (!row) {
            throw RecordError("remove stat error!" + std::to_string(id));
        }
        addStatToSum(row, -static_cast<double>(count));
    }
    groups_.erase(g);
    if (recalculate) {
        calculateStat();
    }
    return true;
}

void StatSet::writeStream(host::net::ByteStream& out) const
{
    for (const auto name : kStreamStats) {
        // Fractions are cut off, and a set never calculated writes zeros.
        out.writeInt32(static_cast<std::int32_t>(derived(name).value_or(0)));
    }
}

void StatSet::readStream(host::net::ByteStream& in)
{
    if (!stat_) {
        throw RecordError("statSet:readStream error, the set was never calculated");
    }
    for (const auto name : kStreamStats) {
        const auto v = in.readInt32();
        if (!v) {
            throw RecordError("statSet:readStream error, the packet ends inside " + std::string(name));
        }
        (*stat_)[std::string(name)] = *v;
    }
}

std::optional<double> StatSet::derived(std::string_view name) const
{
    if (!stat_) {
        return std::nullopt;
    }
    const auto it = stat_->find(name);
    if (it == stat_->end()) {
        return std::nullopt;
    }
    return it->second;
}

const std::map<std::int64_t, std::int64_t>* StatSet::group(const std::string& name) const
{
    const auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

} // namespace legacy
