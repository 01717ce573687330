// The legacy drop generator over item packages and drop rows put into a repository, rolled with
// seeded sources (GetRandomLCG) and with scripted ones.

#include "legacy/net/drop_generator.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "combat/seeded_random.h"
#include "data/repository.h"

namespace {

using legacy::DropEntry;

data::Columns row(std::initializer_list<std::pair<const std::string, data::Value>> columns)
{
    return data::Columns(columns);
}

// A source that hands out the given draws in order (0 once they run out) and records each ask.
struct Scripted {
    std::deque<double> draws;
    std::vector<std::tuple<bool, double, double>> asked;
    // The returned function keeps a pointer to this object, so the Scripted must outlive it and
    // stay where it is. Each request is recorded even after the draws run out; then a whole number
    // gives its lower bound and a real gives 0, which is below a positive rate and so makes a row
    // drop.
    legacy::RandomSource source()
    {
        return [this](bool whole, double low, double high) {
            asked.emplace_back(whole, low, high);
            if (draws.empty()) {
                return whole ? low : 0.0;
            }
            const double v = draws.front();
            draws.pop_front();
            return v;
        };
    }
};

// Rows that share an ID form one package, rolled in the order in which they were inserted. Item
// type 2 names another package through ItemID; the other types are returned as drops.
class DropGenerator : public ::testing::Test {
protected:
    void pkg(double id, double rate, double type, double itemId, double minCount, double maxCount)
    {
        repo.RepositoryInsertData("ItemPkg", row({{"ID", id},
                                                  {"ItemRate", rate},
                                                  {"ItemType", type},
                                                  {"ItemID", itemId},
                                                  {"MinCount", minCount},
                                                  {"MaxCount", maxCount}}));
    }
    void drop(double id, double pkgId, double minDrop, double maxDrop)
    {
        repo.RepositoryInsertData("Drop",
                                  row({{"ID", id}, {"ItemPkgID", pkgId}, {"MinDrop", minDrop}, {"MaxDrop", maxDrop}}));
    }

    data::Repository repo;
};

TEST_F(DropGenerator, IndependentDropsNestedPackagesAndLimits)
{
    pkg(1, 0.5, 1, 101, 2, 2); // an item, always 2
    pkg(1, 0.5, 2, 9, 0, 0);   // a nested package
    pkg(1, 0.5, 3, 0, 10, 20); // money
    pkg(9, 1.0, 6, 601, 1, 3); // the nested package's material
    drop(1, 1, 0, 0);
    drop(2, 1, 0, 1);
    drop(3, 1, 5, 0);

    // Rows 1 and 3 drop (0.1, 0.2 below 0.5); row 2 does not (0.7), so package 9 draws nothing.
    Scripted s{{0.1, 2, 0.7, 0.2, 15}};
    // Row 1 drops on 0.1 and asks for its count even though 2 is the only choice. Row 2 fails on
    // 0.7, and row 3 drops on 0.2 with count 15. That makes five requests, three for rates and two
    // for counts.
    auto out = legacy::generateItemPackage(repo, 1, s.source());
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<DropEntry>{{1, 101, 2}, {3, 0, 15}})) << "MinDrop 0, MaxDrop 0: exactly the drops";
    EXPECT_EQ(s.asked.size(), 5u) << "every row draws once, the nested rows only when their row dropped";

    // The nested row drops: its package's rows are rolled, the row itself is never returned.
    Scripted nested{{0.9, 0.1, 0.3, 2, 0.9}};
    // Row 1 fails on 0.9. Row 2 drops on 0.1, so package 9 is rolled at that point: 0.3 is below
    // its rate of 1 and the count is 2. Only then does row 3 draw its 0.9 and fail.
    out = legacy::generateItemPackage(repo, 1, nested.source());
    EXPECT_EQ(*out, (std::vector<DropEntry>{{6, 601, 2}}));

    // MaxDrop 1 with three drops: two removals at drawn positions leave one.
    Scripted trim{{0.1, 2, 0.1, 0.1, 1, 0.1, 15, 1, 2}};
    // The rows give item 101, material 601 and money 15, in that order. The last two draws are
    // positions counted from 1: removing position 1 takes the item, and position 2 of the
    // remaining two is the money, which leaves the material.
    out = legacy::generateItemPackage(repo, 2, trim.source());
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0], (DropEntry{6, 601, 1}));

    // MinDrop 5 with nothing dropped: five weighted picks; a pick of the nested row rolls package 9.
    Scripted top{{0.9, 0.9, 0.9, 0.1, 2, 0.5, 0.1, 3, 0.9, 11, 0.1, 2, 0.2, 2}};
    // The first three draws drop nothing. The rates are equal, so each row has a third of the
    // pick: 0.1 and 0.2 choose the first, 0.5 the nested one and 0.9 the money. The nested pick
    // then draws 0.1 and 3 for package 9. All five stay, because MaxDrop 0 sets no upper limit.
    out = legacy::generateItemPackage(repo, 3, top.source());
    EXPECT_EQ(*out, (std::vector<DropEntry>{{1, 101, 2}, {6, 601, 3}, {3, 0, 11}, {1, 101, 2}, {1, 101, 2}}));

    EXPECT_FALSE(legacy::generateItemPackage(repo, 77, s.source())) << "a drop the table lacks";
    EXPECT_FALSE(legacy::generateItem(repo, 77, s.source()));
}

TEST_F(DropGenerator, ZeroRatesGiveNothingWhateverMinDropSays)
{
    pkg(1, 0, 1, 101, 1, 1);
    pkg(1, 0, 0, 4004001, 1, 1);
    drop(1, 1, 3, 0);
    // A draw of 0 is the lowest there is and still does not drop a row of rate 0, so the
    // comparison must be strictly below. The picks for MinDrop 3 have no weight to choose from,
    // and the result is an empty list, not a missing one.
    Scripted s{{0.0, 0.0, 0.0, 0.0, 0.0}};
    const auto out = legacy::generateItemPackage(repo, 1, s.source());
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->empty());
}

TEST_F(DropGenerator, TheSameSeedGivesTheSameDrops)
{
    for (int i = 0; i < 6; ++i) {
        pkg(1, 0.4, i % 2, 100 + i, 1, 5);
    }
    pkg(2, 1.0, 1, 200, 4, 4);
    drop(1, 1, 4, 5);
    drop(2, 2, 0, 0);
    // Each call needs a source of its own from the same seed. Sharing one would let the second
    // call carry on where the first stopped and give other drops.
    const auto a = legacy::generateItemPackage(repo, 1, combat::GetRandomLCG(20240611));
    const auto b = legacy::generateItemPackage(repo, 1, combat::GetRandomLCG(20240611));
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, *b);
    EXPECT_GE(a->size(), 1u);
    EXPECT_LE(a->size(), 5u);
    // A row whose MinCount equals its MaxCount always gives that count.
    for (long long seed : {1LL, 2LL, 3LL}) {
        // Package 2 has one row of rate 1, so it drops for each seed, and its count can only be 4.
        const auto c = legacy::generateItemPackage(repo, 2, combat::GetRandomLCG(seed));
        ASSERT_EQ(c->size(), 1u);
        EXPECT_EQ((*c)[0].count, 4);
    }
}

TEST(DropDefaultSource, WholeNumbersAndRealsStayInTheirRange)
{
    // Whole numbers include both ends, so 3 and 5 are valid; reals exclude the upper end. The
    // fixed engine seed makes the 200 rounds repeatable.
    std::mt19937 engine(7);
    const auto rd = legacy::defaultDropSource(engine);
    for (int i = 0; i < 200; ++i) {
        const double w = rd(true, 3, 5);
        EXPECT_TRUE(w == 3 || w == 4 || w == 5) << w;
        const double r = rd(false, 0, 1);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

TEST_F(DropGenerator, ReadGoodsNamesTheFirstCardOrItemOfTheDropFollowingNestedPackages)
{
    // Package 1: money, then package 2 (money only), then package 3 (an item, then a card).
    pkg(1, 1, 3, 0, 50, 50);
    pkg(1, 1, 2, 2, 1, 1);
    pkg(1, 1, 2, 3, 1, 1);
    pkg(2, 1, 3, 0, 10, 10);
    pkg(3, 1, 1, 101, 1, 1);
    pkg(3, 1, 0, 4004001, 1, 1);
    // Package 4 names itself; package 5 starts with a card.
    pkg(4, 1, 2, 4, 1, 1);
    pkg(5, 1, 0, 4004002, 1, 1);
    drop(1, 1, 0, 0);
    // Package 4 leads back to itself, so following it must stop and give nothing instead of going
    // round for ever.
    drop(2, 4, 0, 0);
    drop(3, 5, 0, 0);
    drop(4, 2, 0, 0);
    struct Case {
        double drop;
        std::optional<legacy::Goods> goods;
    };
    // readGoods takes no random source, so rates play no part. Drop 1 passes over the money, finds
    // nothing in package 2 and stops at item 101 in package 3, before the card behind it. Drop 4
    // reaches money alone, and drop 9 does not exist.
    for (const Case& c :
         {Case{1, legacy::Goods{legacy::kItemReward, 101}}, Case{3, legacy::Goods{legacy::kCardReward, 4004002}},
          Case{2, std::nullopt}, Case{4, std::nullopt}, Case{9, std::nullopt}}) {
        const auto goods = legacy::readGoods(repo, static_cast<std::int64_t>(c.drop));
        ASSERT_EQ(goods.has_value(), c.goods.has_value()) << c.drop;
        if (goods) {
            EXPECT_EQ(goods->itemType, c.goods->itemType) << c.drop;
            EXPECT_EQ(goods->dataId, c.goods->dataId) << c.drop;
        }
    }
}

} // namespace

namespace {

// The default source is random, but the output is fixed: both rows have rate 1 and equal minimum
// and maximum counts, so the exact log lines can be counted.
TEST(TestDrop, ListsTheDropWithTheDefaultSource)
{
    apptest::AppHarness h(apptest::debugHarnessOptions());
    auto& repo = h.app().state<app::RepositoryState>().repository;
    repo.RepositoryInsertData("ItemPkg", row({{"ID", 1.0},
                                              {"ItemRate", 1.0},
                                              {"ItemType", 1.0},
                                              {"ItemID", 101.0},
                                              {"MinCount", 2.0},
                                              {"MaxCount", 2.0}}));
    repo.RepositoryInsertData("ItemPkg", row({{"ID", 1.0},
                                              {"ItemRate", 1.0},
                                              {"ItemType", 3.0},
                                              {"ItemID", 0.0},
                                              {"MinCount", 50.0},
                                              {"MaxCount", 50.0}}));
    repo.RepositoryInsertData("Drop", row({{"ID", 5.0}, {"ItemPkgID", 1.0}, {"MinDrop", 0.0}, {"MaxDrop", 0.0}}));
    legacy::testDrop(h.app(), 5);
    EXPECT_EQ(h.countLines("drop size:2"), 1u);
    EXPECT_EQ(h.countLines("drop item:101, count:2"), 1u);
    EXPECT_EQ(h.countLines("drop 银子:0, count:50"), 1u);
    legacy::testDrop(h.app(), 6);
    EXPECT_EQ(h.countLines("drop size:0"), 1u) << "a drop the table lacks lists nothing";
}

} // namespace
