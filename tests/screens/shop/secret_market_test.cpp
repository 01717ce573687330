// The secret market's rules: the goods order, the refresh ladder to its last row, the texts at
// their boundaries, the restock countdown at 0 and past, the tier gates and the purchase checks.

#include "screens/shop/secret_market.h"

#include <gtest/gtest.h>

#include "data/repository.h"
#include "host/native/data_file.h"

namespace shop {
namespace {

using nlohmann::json;

void fillLadder(data::Repository& repo)
{
    auto table = host::native::parseDataFile("ID\ttype\tgold\n"
                                             "1\t1\t10\n"
                                             "2\t1\t20\n"
                                             "3\t1\t40\n"
                                             "4\t2\t20\n"
                                             "5\t2\t40\n"
                                             "6\t3\t50\n",
                                             "data/config_secret_goods_refresh.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    repo.insertRows("Secret_goods_refresh", std::move(table).value());
}

// The goods lists as home keeps them: read from the reply once.
data::SecretGoodsLists goodsOf(const json& lists)
{
    auto read = data::fromJson<data::SecretMarket>(json{{"marketSecretInfo", lists}});
    if (!read) {
        throw std::runtime_error(read.error());
    }
    return read->marketSecretInfo.value_or(data::SecretGoodsLists{});
}

TEST(SecretMarket, TheListIsSortedByIdInPlaceAndEntriesReadNumbersOrText)
{
    auto goods = goodsOf({{"1", {{{"id", 5}}, {{"id", "2"}, {"goodsNum", "3"}, {"buyFlag", true}}, {{"id", 3}}}},
                          {"2", json::object()}});
    auto* list = sortedGoodsList(goods, "1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((*list)[0].id, 2);
    EXPECT_EQ((*list)[2].id, 5);
    EXPECT_EQ(&goods["1"], list) << "sorted in place, where the store holds it";
    const auto first = goodsAt(list, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 2);
    EXPECT_EQ(first->goodsNum, 3);
    EXPECT_TRUE(first->buyFlag);
    EXPECT_FALSE(goodsAt(list, 3));
    EXPECT_EQ(sortedGoodsList(goods, "4"), nullptr);
    ASSERT_NE(sortedGoodsList(goods, "2"), nullptr) << "the server's {} is an empty list";
    EXPECT_FALSE(goodsAt(sortedGoodsList(goods, "2"), 0));
    EXPECT_FALSE(goodsAt(nullptr, 0));
}

// The goods come from a reply: an entry that is no record, or a figure no whole number holds (a
// cast of it was undefined), makes the reply unreadable, and the error names the entry.
TEST(SecretMarket, AMalformedEntryMakesTheReplyUnreadable)
{
    struct Case {
        json lists;
        std::string names;
    } cases[] = {
        {{{"1", {{{"id", 1e300}}}}}, "marketSecretInfo.1[0].id"},
        {{{"1", {{{"id", 1}}, {{"goodsNum", -1e300}}}}}, "marketSecretInfo.1[1].goodsNum"},
        {{{"1", {{{"costNum", 1e19}}}}}, "marketSecretInfo.1[0].costNum"},
        {{{"1", {{{"id", "x"}}}}}, "marketSecretInfo.1[0].id"},
        {{{"1", {7}}}, "marketSecretInfo.1[0]"},
        {{{"1", "goods"}}, "marketSecretInfo.1"},
        {json::array({1, 2}), "marketSecretInfo"},
    };
    for (const auto& c : cases) {
        const auto read = data::fromJson<data::SecretMarket>(json{{"marketSecretInfo", c.lists}});
        ASSERT_FALSE(read.ok()) << c.lists.dump();
        EXPECT_NE(read.error().find(c.names), std::string::npos) << read.error();
    }
    const auto steps = data::fromJson<data::SecretMarket>(json{{"marketSecretRefreshInfo", {{"1", 1.5}}}});
    EXPECT_FALSE(steps.ok()) << "a ladder step is a row id";
}

TEST(SecretMarket, TheRefreshPriceClimbsTheLadderToItsLastRow)
{
    data::Repository repo;
    fillLadder(repo);
    const auto& ladder = *repo.table("Secret_goods_refresh");
    using Steps = data::SecretRefreshSteps;
    struct Case {
        Steps steps;
        std::string type;
        std::optional<long long> price;
        Steps stepsAfter;
    } cases[] = {
        {{{"1", 1}}, "1", 20, {{"1", 1}}},             // the next step's gold
        {{{"1", 2}}, "1", 40, {{"1", 2}}},             //
        {{{"1", 3}}, "1", 40, {{"1", 3}}},             // the last step of its type: its own gold
        {{{"2", 5}}, "2", 40, {{"2", 5}}},             // the next row is of another type
        {{{"3", 6}}, "3", 50, {{"3", 6}}},             // the last row of the table
        {{}, "2", 40, {{"2", 4}}},                     // no step: the first row of the type is stored
        {{{"1", 2}}, "3", 50, {{"1", 2}, {"3", 6}}},   // the other types' steps stay
        {{}, "4", std::nullopt, {}},                   // no ladder for the type
        {{{"1", 99}}, "1", std::nullopt, {{"1", 99}}}, // a step the table lacks
    };
    for (auto& c : cases) {
        EXPECT_EQ(refreshPrice(c.steps, c.type, ladder), c.price) << c.type;
        EXPECT_EQ(c.steps, c.stepsAfter) << c.type;
    }
}

TEST(SecretMarket, TextsAtTheirBoundaries)
{
    EXPECT_EQ(restockTimeText(3600 + 120 + 5), "01:02:05");
    EXPECT_EQ(restockTimeText(100 * 3600), "100:00:00");
    EXPECT_EQ(restockTimeText(59), "00:00:59");
    EXPECT_EQ(restockTimeText(0), "00:00:00");
    EXPECT_EQ(restockTimeText(-5), "00:00:00");
    EXPECT_EQ(goodsCountText(1), ":1");
    EXPECT_EQ(goodsCountText(9999), ":9999");
    EXPECT_EQ(goodsCountText(10000), ":1;");
    EXPECT_EQ(goodsCountText(15000), ":2;");
    EXPECT_EQ(goodsCountText(0), std::nullopt);
    EXPECT_EQ(purseText(100000), "100000");
    EXPECT_EQ(purseText(100001), "10W");
    EXPECT_EQ(purseText(0), "0");
}

TEST(SecretMarket, TheCountdownReloadsOnceAtZeroAndOnceForATimeAlreadyPast)
{
    // Ticking down to exactly 0 brings one reload.
    RestockGuard guard;
    long long remaining = 2;
    EXPECT_FALSE(guard.dueOnDraw(remaining));
    EXPECT_FALSE(guard.tick(remaining));
    EXPECT_EQ(remaining, 1);
    EXPECT_TRUE(guard.tick(remaining));
    EXPECT_EQ(remaining, 0);
    // The reply still says 0 (a server clock behind ours): no second reload, drawn or ticked.
    EXPECT_FALSE(guard.dueOnDraw(0));
    EXPECT_FALSE(guard.tick(remaining));
    // A reply with time to come arms it again.
    EXPECT_FALSE(guard.dueOnDraw(30));
    EXPECT_TRUE(guard.dueOnDraw(0));

    // A reply whose time is already past: due at the draw, not counted down for ever.
    RestockGuard past;
    EXPECT_TRUE(past.dueOnDraw(-40));
    long long behind = -40;
    EXPECT_FALSE(past.tick(behind));
    EXPECT_FALSE(past.dueOnDraw(-40));
}

TEST(SecretMarket, RefreshGatesAndTickets)
{
    EXPECT_TRUE(refreshAllowed("1", 0));
    EXPECT_FALSE(refreshAllowed("2", 7));
    EXPECT_TRUE(refreshAllowed("2", 8));
    EXPECT_FALSE(refreshAllowed("3", 9));
    EXPECT_TRUE(refreshAllowed("3", 10));
    EXPECT_TRUE(refreshAllowed(kHonourMarket, 0));

    std::map<long long, data::HeldItem> items;
    items[7] = {.id = 7, .itemCode = 19, .num = 3};
    bool found = false;
    EXPECT_FALSE(ticketRefreshAllowed(items, 1, found)) << "no ticket held";
    items[8] = {.id = 8, .itemCode = kRefreshTicket, .num = 0};
    EXPECT_FALSE(ticketRefreshAllowed(items, 2, found)) << "a ticket stack of 0";
    EXPECT_EQ(ticketCount(items, 2), 0);
    items[8].num = 2;
    EXPECT_TRUE(ticketRefreshAllowed(items, 2, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(ticketCount(items, 2), 2);
    EXPECT_EQ(ticketCount(items, 0), 0) << "no held items counted";
    // Kept for the visit: with the ticket gone, the press goes out and the server decides.
    items.erase(8);
    EXPECT_TRUE(ticketRefreshAllowed(items, 1, found));
    EXPECT_FALSE(ticketRefreshAllowed(items, 0, found)) << "an empty bag still refuses";
}

TEST(SecretMarket, PurchaseChecksVipThenCurrencyAndHonourEqualToThePriceBuys)
{
    const SecretPurse purse{.vipLevel = 5, .money = 100, .gold = 50, .soul = 10, .honour = 30};
    struct Case {
        SecretGoods goods;
        SecretBuyCheck check;
    } cases[] = {
        {{.vipLvl = 6, .costType = kCostGold, .costNum = 1}, SecretBuyCheck::VipTooLow},
        {{.vipLvl = 5, .costType = kCostGold, .costNum = 50}, SecretBuyCheck::Send},
        {{.costType = kCostGold, .costNum = 51}, SecretBuyCheck::NoGold},
        {{.costType = kCostMoney, .costNum = 100}, SecretBuyCheck::Send},
        {{.costType = kCostMoney, .costNum = 101}, SecretBuyCheck::NoMoney},
        {{.costType = kCostSoul, .costNum = 11}, SecretBuyCheck::NoSoul},
        {{.costType = kCostHonour, .costNum = 9999}, SecretBuyCheck::Send}, // not the secret shop's to check
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkSecretBuy(c.goods, purse), c.check) << c.goods.costType << " " << c.goods.costNum;
    }
    EXPECT_TRUE(honourCovers({.costNum = 30}, purse));
    EXPECT_FALSE(honourCovers({.costNum = 31}, purse));
}

} // namespace
} // namespace shop
