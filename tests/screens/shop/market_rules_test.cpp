// The market, VIP and recharge rules: the lucky bags' limit by VIP level, the quantity steps and
// their tips, the purchase checks, the bag expansion's price, the recharge rows and the double
// rule, the VIP progress, the levels a player may pick and the gift pack a level sells.

#include <gtest/gtest.h>

#include "screens/shop/market_rules.h"

namespace shop {
namespace {

// Builds a goods row for the rules under test. The purchase checks below show how moneyType picks
// the purse: 2 is paid from gold, 1 from money. The id is 7 for each row built here, so a test
// that has to tell rows apart by id sets its own.
GoodsRow goods(long long itemCode, std::string limits = "", long long moneyType = 2, long long price = 100)
{
    GoodsRow g;
    g.id = 7;
    g.itemCode = itemCode;
    g.buyLimitInfo = std::move(limits);
    g.moneyType = moneyType;
    g.moneyValue = price;
    return g;
}

// A limit text is a list of level:count pairs, split by commas in some cases and by semicolons in
// others. What remains is the count of the level's own pair less what was bought: "1:2;2:4;10:12"
// at level 10 with 2 bought leaves 12 - 2 = 10.
TEST(MarketVipLimit, ALevelMatchesOnlyAsAWholeNumber)
{
    struct Case {
        long long item;
        const char* info;
        long long level;
        long long bought;
        long long remaining;
        // Set by the item code alone: 520 to 522 stay limited even when no pair matches and 99
        // remain, while 523 and 2001 ignore a pair that would match.
        bool limited;
    };
    const Case cases[] = {
        {521, "11:5,1:3", 1, 3, 0, true}, // level 1 reads its own pair, not the tail of 11's
        {521, "11:5,1:3", 11, 1, 4, true},
        {520, "11:5", 1, 0, 99, true}, // no pair for the level: 99
        {522, "1:2;2:4;10:12", 10, 2, 10, true},
        {522, "1:2;2:4;10:12", 0, 0, 99, true},
        {521, "3:", 3, 0, 99, true}, // a colon without a count is no pair
        {521, "", 5, 0, 99, true},
        {523, "1:3", 1, 0, 99, false}, // other goods are not limited by level
        {2001, "1:3", 1, 0, 99, false},
    };
    for (const auto& c : cases) {
        const auto limit = vipLimit(goods(c.item, c.info), c.bought, c.level);
        EXPECT_EQ(limit.remaining, c.remaining) << c.item << " " << c.info << " at " << c.level;
        EXPECT_EQ(limit.limited, c.limited) << c.item;
    }
}

// A buyNumLimit of 0 means the row has no limit of its own, and the remaining count is then the
// cap. Landing exactly on that cap already gives the tip, as 98 + 1 does. A count at or above a
// set limit is left as it stands: 6 with a limit of 5 stays 6 and is not pulled down.
TEST(MarketQuantity, StepsStopAtTheCapOrAtOneWithTheirTips)
{
    struct Case {
        long long count, step, buyNumLimit, remaining;
        long long expected;
        CountTip tip;
    };
    const Case adds[] = {
        {1, 1, 0, 99, 2, CountTip::None},
        {95, 10, 0, 99, 99, CountTip::AtCap}, // no limit: stops at 99
        {98, 1, 0, 99, 99, CountTip::AtCap},
        {1, 1, 0, 0, 0, CountTip::AtCap}, // a used-up lucky bag reaches 0; the confirm refuses it
        {3, 10, 5, 99, 5, CountTip::AtCap},
        {3, 1, 5, 99, 4, CountTip::None},
        {5, 1, 5, 99, 5, CountTip::None}, // at the limit: nothing, no tip
        {6, 10, 5, 99, 6, CountTip::None},
    };
    for (const auto& c : adds) {
        const auto s = addCount(c.count, c.step, c.buyNumLimit, c.remaining);
        EXPECT_EQ(s.count, c.expected) << c.count << "+" << c.step << " limit " << c.buyNumLimit;
        EXPECT_EQ(s.tip, c.tip) << c.count << "+" << c.step;
    }
    // These rows reuse Case, but subCount takes no limit, so their third and fourth columns are
    // unused. The tip comes only when the step would pass below 1: 11 - 10 lands on 1 without it,
    // 10 - 10 would give 0 and is held at 1 with AtOne.
    const Case subs[] = {
        {1, 1, 0, 0, 1, CountTip::AtOne},  {2, 1, 0, 0, 1, CountTip::None},    {10, 10, 0, 0, 1, CountTip::AtOne},
        {11, 10, 0, 0, 1, CountTip::None}, {25, 10, 0, 0, 15, CountTip::None}, {0, 1, 0, 0, 1, CountTip::AtOne},
    };
    for (const auto& c : subs) {
        const auto s = subCount(c.count, c.step);
        EXPECT_EQ(s.count, c.expected) << c.count << "-" << c.step;
        EXPECT_EQ(s.tip, c.tip) << c.count << "-" << c.step;
    }
}

TEST(MarketChecks, TheConfirmRefusesNoCountAndShortPursesBeforeSending)
{
    // The purse is chosen so that the totals meet it exactly: 3 x 100 equals the 300 gold and 2 x
    // 500 equals the 1000 money. An equal total still sends, and one more piece is refused in its
    // own currency.
    const Balance purse{.money = 1000, .gold = 300, .vipLevel = 2};
    EXPECT_EQ(checkQuantityBuy(goods(521, "", 2, 100), 0, purse), BuyCheck::NoCount);
    EXPECT_EQ(checkQuantityBuy(goods(521, "", 2, 100), 3, purse), BuyCheck::Send);
    EXPECT_EQ(checkQuantityBuy(goods(521, "", 2, 100), 4, purse), BuyCheck::NoGold);
    EXPECT_EQ(checkQuantityBuy(goods(1, "", 1, 500), 2, purse), BuyCheck::Send);
    EXPECT_EQ(checkQuantityBuy(goods(1, "", 1, 500), 3, purse), BuyCheck::NoMoney);

    // The VIP tab checks the price before the level: short of gold and level shows the shortage.
    auto pack = goods(1003, "", 2, 400);
    // Price 400 and level 3 are both out of reach here. The next steps lower the price to 300,
    // which leaves only the level to refuse, and then the level to 2, which equals the purse's own
    // and sends.
    pack.vipLvlLimit = 3;
    EXPECT_EQ(checkVipTabBuy(pack, purse), BuyCheck::NoGold);
    pack.moneyValue = 300;
    EXPECT_EQ(checkVipTabBuy(pack, purse), BuyCheck::VipTooLow);
    pack.vipLvlLimit = 2;
    EXPECT_EQ(checkVipTabBuy(pack, purse), BuyCheck::Send);

    // The expansion costs 50 gold, and holding exactly that is enough.
    EXPECT_EQ(checkBagExpansion({.gold = 50}), BuyCheck::Send);
    EXPECT_EQ(checkBagExpansion({.gold = 49}), BuyCheck::NoGold);
}

TEST(MarketRows, TheListAlwaysEndsWithTheCardEquipmentAndItemBags)
{
    EXPECT_EQ(marketRowCount(0), 3u);
    // List positions count from 1 and the bags follow the ordinary goods: with 2 goods the bags
    // are rows 3, 4 and 5, and row 6 is none; with no goods they are rows 1 to 3.
    for (std::size_t normal : {0u, 2u}) {
        const long long first = static_cast<long long>(normal) + 1;
        ASSERT_TRUE(marketRowKind(normal, first) && marketRowKind(normal, first)->expansion);
        EXPECT_EQ(marketRowKind(normal, first)->bag, BagKind::Cards);
        EXPECT_EQ(marketRowKind(normal, first + 1)->bag, BagKind::Equipment);
        EXPECT_EQ(marketRowKind(normal, first + 2)->bag, BagKind::Items);
        EXPECT_FALSE(marketRowKind(normal, first + 3));
    }
    EXPECT_FALSE(marketRowKind(2, 0));
    // The position counts from 1 but the goods index from 0, so row 2 is goods 1.
    EXPECT_EQ(marketRowKind(2, 2)->goods, 1u);
    EXPECT_FALSE(marketRowKind(2, 2)->expansion);
}

TEST(RechargeRows, TheMonthCardIsOneRowAndTheBonusFollowsTheDoubleRule)
{
    // The map as the reply's record reads it: the server writes an empty map as [].
    const auto ratesOf = [](const char* text) {
        PayRates rates;
        // A false result from readValue means the text was read. The check is an EXPECT because
        // gtest's fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(data::detail::readValue(nlohmann::json::parse(text), "canalPayRateInfo", rates)) << text;
        return rates;
    };
    const auto rates =
        ratesOf(R"({"1":1,"2":2,"3":1,"4":1,"5":1,"6":1,"7":3,"10000":"com.qelvyra.tolvaremund.month"})");
    EXPECT_EQ(rechargeRowCount(rates), 8u) << "seven packages and the month card";
    EXPECT_EQ(rechargeRowCount(ratesOf("{}")), 1u);
    EXPECT_EQ(rechargeRowCount(ratesOf("[]")), 1u);
    EXPECT_FALSE(rateOf(ratesOf(R"({"2":"2","3":null})"), 2)) << "a rate that is no number is none";

    struct Case {
        RechargeRow row;
        bool badge, oneLine;
        long long bonus;
    };
    // The first reward and the badge need both a rate of 2 and ifDouble 1; otherwise the bonus is
    // the plain reward. Package 3 has ifDouble 1 but rate 1, so it gives 196, not 1176. One line
    // is used with the badge, and also when the reward is 0.
    const Case cases[] = {
        {{.id = 2, .code = 2, .reward = 30, .firstReward = 330, .ifDouble = 1}, true, true, 330},
        {{.id = 2, .code = 2, .reward = 30, .firstReward = 330, .ifDouble = 0}, false, false, 30},
        {{.id = 3, .code = 3, .reward = 196, .firstReward = 1176, .ifDouble = 1}, false, false, 196},
        {{.id = 1, .code = 1, .reward = 0, .firstReward = 60, .ifDouble = 1}, false, true, 0},
        {{.id = 9, .code = 9, .reward = 50, .firstReward = 90, .ifDouble = 1}, false, false, 50},  // no entry
        {{.id = 8, .code = 10000, .reward = 5, .firstReward = 9, .ifDouble = 1}, false, false, 5}, // a text entry
    };
    for (const auto& c : cases) {
        const auto look = rechargeLook(c.row, rates);
        EXPECT_EQ(look.badge, c.badge) << c.row.id << "/" << c.row.ifDouble;
        EXPECT_EQ(look.oneLine, c.oneLine) << c.row.id;
        EXPECT_EQ(rechargeBonus(c.row, rates), c.bonus) << c.row.id;
    }
    // The run is counted from 1 up to the first gap: 4 is missing, so 5 and 10000 do not count.
    // Without a 1 there is no run at all.
    EXPECT_EQ(unbrokenRun({1, 2, 3, 5, 10000}), 3u);
    EXPECT_EQ(unbrokenRun({2, 3}), 0u);
}

TEST(VipScreenRules, ProgressPicturesAndTheLevelsAPlayerMayPick)
{
    // 500 - 300 leaves 200 to go, and 300 of 500 is 60 %.
    auto three = vipProgress(3, 300, 500);
    EXPECT_EQ(three.text, VipProgress::Text::ToGo);
    EXPECT_EQ(three.toGo, 200);
    EXPECT_DOUBLE_EQ(three.percent, 60);
    EXPECT_EQ(three.currentPicture, 3);
    EXPECT_EQ(three.nextPicture, 4);

    EXPECT_EQ(vipProgress(0, 0, 60).text, VipProgress::Text::FirstLevel);
    EXPECT_EQ(vipProgress(0, 0, 60).nextPicture, 1);
    EXPECT_EQ(vipProgress(1, 70, 300).text, VipProgress::Text::SecondLevel);
    const auto top = vipProgress(14, 900000, 500000);
    EXPECT_EQ(top.text, VipProgress::Text::Top);
    EXPECT_EQ(top.nextPicture, 14);
    EXPECT_DOUBLE_EQ(top.percent, 100) << "full at 100 % and above";
    EXPECT_DOUBLE_EQ(vipProgress(5, 10, 0).percent, 100) << "no threshold: no division by 0";

    struct Case {
        long long vip, level;
        bool ok;
    };
    // A player may look up to four levels above their own, with 14 as the ceiling: VIP 3 reaches 7
    // but not 8, and VIP 14 stays at 14.
    const Case picks[] = {{0, 4, true},   {0, 5, false},  {3, 7, true},    {3, 8, false},
                          {10, 14, true}, {14, 14, true}, {14, 15, false}, {2, -1, false}};
    for (const auto& c : picks) {
        EXPECT_EQ(canPickLevel(c.vip, c.level), c.ok) << c.vip << " picks " << c.level;
    }
    // Each comma becomes a line break. The privileges also start with a space and a break, which
    // the details lack; an empty piece keeps its blank line.
    EXPECT_EQ(privilegesText("a,b"), " \na\nb");
    EXPECT_EQ(privilegesText("one"), " \none");
    EXPECT_EQ(detailsText("one"), "one");
    EXPECT_EQ(detailsText("a,,b"), "a\n\nb");
}

TEST(VipPacks, ALevelsPackIsFoundByItsLevelNotByItsPlace)
{
    std::vector<GoodsRow> table;
    for (long long level : {2, 0, 1}) { // out of order on purpose
        GoodsRow g;
        g.id = 100 + level;
        g.itemBuyType = 1;
        g.vipLvlLimit = level;
        g.moneyValue = 10 * (level + 1);
        table.push_back(g);
    }
    GoodsRow normal;
    normal.id = 5;
    normal.vipLvlLimit = 1; // an ordinary row with a level is no pack
    // Placed first, so that a search by level alone would return this row for level 1 before
    // reaching pack 101.
    table.insert(table.begin(), normal);

    ASSERT_TRUE(packGoods(table, 1));
    EXPECT_EQ(packGoods(table, 1)->id, 101);
    EXPECT_FALSE(packGoods(table, 3));

    data::MarketRow r0, r2;
    r0.id = 100;
    r0.itemBuyType = 1;
    r0.buyLimit = true;
    r2.id = 102;
    r2.itemBuyType = 1;
    r2.vipLvlLimit = 2;
    // A list missing level 1's row: level 1 is not sold level 2's pack at its place.
    const std::vector<data::MarketRow> rows = {r0, r2};
    // The result points into rows itself, hence the comparison of addresses; it is valid only as
    // long as the vector is.
    EXPECT_EQ(packMarketRow(rows, 0), &rows[0]);
    EXPECT_EQ(packMarketRow(rows, 1), nullptr);
    EXPECT_EQ(packMarketRow(rows, 2), &rows[1]);

    // Bought needs the row's buyLimit and a level not above the player's own. A level without a
    // row counts as not bought.
    EXPECT_TRUE(packBought(&rows[0], 0, 2));
    EXPECT_FALSE(packBought(&rows[0], 3, 2)) << "above the own level it shows as buyable";
    EXPECT_FALSE(packBought(&rows[1], 2, 2));
    EXPECT_FALSE(packBought(nullptr, 1, 2));

    EXPECT_EQ(checkPackBuy(6, 70, {.gold = 1000, .vipLevel = 5}), BuyCheck::VipTooLow);
    EXPECT_EQ(checkPackBuy(5, 70, {.gold = 70, .vipLevel = 5}), BuyCheck::Send);
    EXPECT_EQ(checkPackBuy(5, 70, {.gold = 69, .vipLevel = 5}), BuyCheck::NoGold);
    // With no price known the gold check is skipped, so even an empty purse sends.
    EXPECT_EQ(checkPackBuy(5, std::nullopt, {.gold = 0, .vipLevel = 5}), BuyCheck::Send);
}

} // namespace
} // namespace shop
