// Attribute sets: the rate curve's boundaries, the floors of the derived values, counting rows by
// group, and the stream form.

#include "legacy/net/stat_set.h"

#include <gtest/gtest.h>

#include "legacy/net/net_unit.h"

namespace {

using legacy::StatRow;
using legacy::StatSet;

// Up to a rating of 200 the expected rate is half the rating, rounded down, so 1 gives 0. Past
// that it falls behind the half: 400 gives 196 instead of 200, and 10000 gives 3000. A negative
// rating gives 0.
TEST(RateCurve, TableOfRatings)
{
    const std::pair<double, std::int64_t> cases[] = {{0, 0},     {1, 0},      {10, 5},     {100, 50},     {200, 100},
                                                     {400, 196}, {1000, 470}, {2000, 878}, {10000, 3000}, {-50, 0}};
    for (const auto& [rating, rate] : cases) {
        EXPECT_EQ(legacy::rateCurve(rating, 0), rate) << rating;
    }
    EXPECT_EQ(legacy::rateCurve(200, 7), 107) << "the base rate adds before the floor";
}

// The rows no data file fills, as a table for the tests.
std::optional<StatRow> statsTable(std::int64_t id)
{
    // Each case changes only the names it lists, so what a test sees beyond zeroRow() comes from
    // those entries.
    StatRow row = legacy::zeroRow();
    switch (id) {
    case 1:
        row["MaxHP"] = 100;
        row["PhyDamage"] = 50;
        row["CritRating"] = 200;
        return row;
    case 2:
        // Percentages are in hundredths of a percent: -20000 is -200 %.
        row["MaxHPPct"] = -20000;
        row["PhyDamagePct"] = -20000;
        return row;
    case 3:
        row["CritRating"] = -300;
        row["CritRate"] = 12;
        return row;
    default:
        // An unknown id has no row, which makes addStat return false when it has to add one.
        return std::nullopt;
    }
}

TEST(StatSet, FreshSetDerivesTheFloors)
{
    StatSet set(statsTable);
    const auto& d = set.calculateStat();
    // MaxHP has a floor of 1, while the other values listed below may be 0.
    EXPECT_EQ(d.at("MaxHP"), 1);
    for (const char* name : {"PhyDamage", "PhyDefense", "SplDamage", "SplDefense", "Heal", "CritRate", "ToughRate",
                             "HitRate", "DodgeRate", "BlockRate", "SunderRate"}) {
        EXPECT_EQ(d.at(name), 0) << name;
    }
}

TEST(StatSet, PercentFloorsAndNegativeRatings)
{
    StatSet set(statsTable);
    ASSERT_TRUE(set.addStat("card", 1, 1));
    // The bonus sits in another group than the values it acts on, so the results hold only if
    // groups are summed before the percentages apply.
    ASSERT_TRUE(set.addStat("union", 2, 1));
    EXPECT_EQ(set.derived("MaxHP"), 10) << "a -200 % bonus keeps a tenth";
    EXPECT_EQ(set.derived("PhyDamage"), 0);
    // The rating 200 passes through the rate curve: 200 / 2 = 100.
    EXPECT_EQ(set.derived("CritRate"), 100);

    StatSet neg(statsTable);
    ASSERT_TRUE(neg.addStat("card", 3, 1));
    // The rating -300 adds 0 on the curve, and the row's own CritRate of 12 remains.
    EXPECT_EQ(neg.derived("CritRate"), 12) << "a negative rating counts as none";
}

TEST(StatSet, CountsNeverDropBelowZero)
{
    StatSet set(statsTable);
    EXPECT_TRUE(set.addStat("card", 7, -1)) << "an id not in the group: true, no row looked up";
    EXPECT_FALSE(set.addStat("card", 7, 1)) << "no such row";
    // Neither the ignored removal nor the failed lookup may leave an empty group behind.
    EXPECT_EQ(set.group("card"), nullptr);

    ASSERT_TRUE(set.addStat("card", 1, 1));
    ASSERT_TRUE(set.addStat("card", 1, 1));
    EXPECT_EQ(set.sum().at("MaxHP"), 200);
    // The count is 2 here, so taking 5 away stops at 0 instead of reaching -3.
    ASSERT_TRUE(set.addStat("card", 1, -5));
    EXPECT_EQ(set.group("card")->at(1), 0) << "a count of 0 stays in its group";
    EXPECT_EQ(set.sum().at("MaxHP"), 0);

    ASSERT_TRUE(set.addStat("union", 1, 2, false));
    // The last argument of addStat turns the recalculation off, so the floor from the previous
    // calculation still shows; two rows of 100 would give 200.
    EXPECT_EQ(set.derived("MaxHP"), 1) << "not recalculated";
    EXPECT_TRUE(set.removeStatGroup("union"));
    EXPECT_EQ(set.sum().at("MaxHP"), 0);
    EXPECT_EQ(set.group("union"), nullptr);
}

TEST(StatSet, StreamFormCarriesSixteenValues)
{
    StatSet set(statsTable);
    set.addStat("card", 1, 1);
    host::net::ByteStream out;
    set.writeStream(out);
    EXPECT_EQ(out.size(), 16u * 4u);

    StatSet other;
    EXPECT_THROW(
        {
            host::net::ByteStream in(out.bytes());
            other.readStream(in);
        },
        legacy::RecordError)
        << "a set never calculated has no derived values to overwrite";
    other.calculateStat();
    // A new stream over the same bytes starts at the beginning, however far the refused read got.
    host::net::ByteStream in(out.bytes());
    other.readStream(in);
    EXPECT_EQ(other.derived("MaxHP"), 100);
    EXPECT_EQ(other.derived("CritRate"), 100);
    EXPECT_EQ(other.sum().at("MaxHP"), 0) << "the sum stays";
}

} // namespace
