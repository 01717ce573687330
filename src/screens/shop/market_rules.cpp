/*
 * Decides what the market, VIP and recharge screens may show, count and sell, working from the
 * rows and balances passed in and keeping no state between calls. A purchase check answers with
 * the first reason to refuse, or Send, and leaves the sending and the messages to its caller. The
 * lucky bag limit runs from vipLimit through vipLevelCount to a remaining number, the kind of cap
 * addCount takes. The bonus and the look of a recharge row both ask isDoubled, so the two agree.
 */
#include "screens/shop/market_rules.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace shop {

namespace {

// The cast matters for UTF-8 text, whose bytes can be negative as char; std::isdigit is undefined
// for such values.
bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Empty pieces are kept: "a,,b" gives three items and an empty text gives one empty item, so the
// result has at least one entry.
std::vector<std::string> splitCommas(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        out.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return out;
        }
        start = comma + 1;
    }
}

} // namespace

bool isVipLimitedItem(long long itemCode)
{
    return itemCode >= 520 && itemCode <= 522;
}

// Scans left to right and returns the first matching pair: "1:2,11:5" gives 2 for level 1 and 5
// for level 11, and none for level 3.
std::optional<long long> vipLevelCount(std::string_view info, long long vipLevel)
{
    std::size_t i = 0;
    while (i < info.size()) {
        if (!digit(info[i])) {
            ++i;
            continue;
        }
        // A whole run of digits, then a colon and the count's digits.
        long long level = 0;
        const std::size_t levelStart = i;
        while (i < info.size() && digit(info[i])) {
            // Nine digits are plenty for a level or a count; longer runs stop growing.
            level = i - levelStart < 9 ? level * 10 + (info[i] - '0') : level;
            ++i;
        }
        // Digits without a following ":digit" are no pair. The scan goes on from the current
        // place, which is past the run, so the loop still advances; the size test must come first
        // because info[i + 1] is read.
        if (i + 1 >= info.size() || info[i] != ':' || !digit(info[i + 1])) {
            continue;
        }
        ++i;
        long long count = 0;
        const std::size_t countStart = i;
        while (i < info.size() && digit(info[i])) {
            count = i - countStart < 9 ? count * 10 + (info[i] - '0') : count;
            ++i;
        }
        if (level == vipLevel) {
            return count;
        }
    }
    return std::nullopt;
}

// With "3:5", level 3 and 2 already bought, 3 remain. A limited item without an entry for the
// level keeps the default of 99 but is still marked limited.
VipLimit vipLimit(const GoodsRow& goods, long long buyNum, long long vipLevel)
{
    VipLimit out;
    if (!isVipLimitedItem(goods.itemCode)) {
        return out;
    }
    out.limited = true;
    if (auto count = vipLevelCount(goods.buyLimitInfo, vipLevel)) {
        out.remaining = *count - buyNum;
    }
    return out;
}

// The cap is remaining when buyNumLimit is 0, otherwise buyNumLimit itself. From 5, a step of 10
// with 12 remaining stops at 12 with the AtCap tip; landing exactly on the cap gives the tip too.
// A count already at or above buyNumLimit stays as it is, without a tip.
CountStep addCount(long long count, long long step, long long buyNumLimit, long long remaining)
{
    if (buyNumLimit == 0) {
        if (remaining <= count + step) {
            return {remaining, CountTip::AtCap};
        }
        return {count + step, CountTip::None};
    }
    if (buyNumLimit > count) {
        if (count + step >= buyNumLimit) {
            return {buyNumLimit, CountTip::AtCap};
        }
        return {count + step, CountTip::None};
    }
    return {count, CountTip::None};
}

CountStep subCount(long long count, long long step)
{
    if (count <= step) {
        // One step of 1 from 1, or of 10 from 10 or less, stops at 1.
        return {1, CountTip::AtOne};
    }
    // From 11, a step of 10 lands on 1 by plain subtraction and so shows no tip.
    return {count - step, CountTip::None};
}

BuyCheck checkQuantityBuy(const GoodsRow& goods, long long count, const Balance& balance)
{
    if (count < 1) {
        return BuyCheck::NoCount;
    }
    const long long total = goods.moneyValue * count;
    if (goods.moneyType == 1 && total > balance.money) {
        return BuyCheck::NoMoney;
    }
    if (goods.moneyType == 2 && total > balance.gold) {
        return BuyCheck::NoGold;
    }
    return BuyCheck::Send;
}

// The order decides the message: a player short of both gold and level hears about the gold. A
// price equal to the balance passes.
BuyCheck checkVipTabBuy(const GoodsRow& goods, const Balance& balance)
{
    if (goods.moneyType == 1 && goods.moneyValue > balance.money) {
        return BuyCheck::NoMoney;
    }
    if (goods.moneyType == 2 && goods.moneyValue > balance.gold) {
        return BuyCheck::NoGold;
    }
    if (goods.vipLvlLimit > balance.vipLevel) {
        return BuyCheck::VipTooLow;
    }
    return BuyCheck::Send;
}

BuyCheck checkBagExpansion(const Balance& balance)
{
    return balance.gold < kBagExpansionGold ? BuyCheck::NoGold : BuyCheck::Send;
}

std::size_t marketRowCount(std::size_t normalGoods)
{
    return normalGoods + 3;
}

// n is 1-based. With 5 normal goods, rows 1 to 5 map to goods 0 to 4, rows 6, 7 and 8 are the bag
// expansions, and row 9 is none. Values below 1 are turned away before the unsigned cast, where
// they would wrap to huge indexes.
std::optional<MarketRowKind> marketRowKind(std::size_t normalGoods, long long n)
{
    if (n < 1) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(n - 1);
    if (index < normalGoods) {
        return MarketRowKind{.expansion = false, .goods = index};
    }
    switch (index - normalGoods) {
    case 0:
        return MarketRowKind{.expansion = true, .bag = BagKind::Cards};
    case 1:
        return MarketRowKind{.expansion = true, .bag = BagKind::Equipment};
    case 2:
        return MarketRowKind{.expansion = true, .bag = BagKind::Items};
    default:
        return std::nullopt;
    }
}

std::size_t rechargeRowCount(const PayRates& rateMap)
{
    // Starts at 1 for the month-card row, so an entry holding that product is skipped below and
    // not counted twice.
    std::size_t rows = 1;
    for (const auto& [key, value] : rateMap) {
        rows += value.monthCard ? 0 : 1;
    }
    return rows;
}

std::optional<double> rateOf(const PayRates& rateMap, long long code)
{
    auto it = rateMap.find(std::to_string(code));
    return it != rateMap.end() ? it->second.rate : std::nullopt;
}

// Needs both a multiplier of at least 2 in the rate map and the row's own ifDouble flag; a package
// missing from the map is not doubled.
bool isDoubled(const RechargeRow& row, const PayRates& rateMap)
{
    const auto rate = rateOf(rateMap, row.code);
    return rate && *rate >= 2 && row.ifDouble == 1;
}

long long rechargeBonus(const RechargeRow& row, const PayRates& rateMap)
{
    return isDoubled(row, rateMap) ? row.firstReward : row.reward;
}

RechargeLook rechargeLook(const RechargeRow& row, const PayRates& rateMap)
{
    const bool doubled = isDoubled(row, rateMap);
    return {.badge = doubled, .oneLine = doubled || row.reward == 0};
}

// IDs 1, 2, 4 give 2, and a list without 1 gives 0. The set makes order and duplicates irrelevant.
std::size_t unbrokenRun(const std::vector<long long>& ids)
{
    const std::set<long long> held(ids.begin(), ids.end());
    std::size_t n = 0;
    while (held.count(static_cast<long long>(n) + 1) != 0) {
        ++n;
    }
    return n;
}

// At level 3 with 500 of 2000 gold, toGo is 1500 and the bar stands at 25. Pictures are clamped to
// levels 0 to 14, so at the top both show 14. Only percent is clamped; toGo turns negative once
// the total passes the threshold.
VipProgress vipProgress(long long vipLevel, long long totalGold, long long needGold)
{
    VipProgress p;
    const long long top = kVipLevels - 1;
    p.currentPicture = std::clamp(vipLevel, 0LL, top);
    p.nextPicture = std::min(p.currentPicture + 1, top);
    if (vipLevel <= 0) {
        p.text = VipProgress::Text::FirstLevel;
    } else if (vipLevel == 1) {
        p.text = VipProgress::Text::SecondLevel;
    } else if (vipLevel >= top) {
        p.text = VipProgress::Text::Top;
    }
    p.toGo = needGold - totalGold;
    // A level without a threshold counts as reached.
    p.percent = needGold <= 0 ? 100.0 : std::clamp(100.0 * static_cast<double>(totalGold) / needGold, 0.0, 100.0);
    return p;
}

bool canPickLevel(long long vipLevel, long long level)
{
    return level >= 0 && level < kVipLevels && level <= vipLevel + 4;
}

std::optional<GoodsRow> packGoods(const std::vector<GoodsRow>& goods, long long level)
{
    for (const auto& g : goods) {
        if (g.itemBuyType == 1 && g.vipLvlLimit == level) {
            return g;
        }
    }
    return std::nullopt;
}

// Points into vipRows, so the result is valid only while that vector is unchanged; packGoods
// returns a copy instead.
const data::MarketRow* packMarketRow(const std::vector<data::MarketRow>& vipRows, long long level)
{
    for (const auto& row : vipRows) {
        if (row.itemBuyType == 1 && row.vipLvlLimit == level) {
            return &row;
        }
    }
    return nullptr;
}

// Here the level is tested before the price, the reverse of checkVipTabBuy, so a player short of
// both is told about the level.
BuyCheck checkPackBuy(long long level, std::optional<long long> price, const Balance& balance)
{
    if (balance.vipLevel < level) {
        return BuyCheck::VipTooLow;
    }
    if (balance.gold < price.value_or(0)) {
        return BuyCheck::NoGold;
    }
    return BuyCheck::Send;
}

bool packBought(const data::MarketRow* row, long long level, long long vipLevel)
{
    return row != nullptr && row->buyLimit && level <= vipLevel;
}

std::string privilegesText(std::string_view desckey)
{
    // Each item brings its own line break, so "a,b" becomes a line holding one space, then a, then
    // b.
    std::string out = " ";
    for (const auto& item : splitCommas(desckey)) {
        out += "\n" + item;
    }
    return out;
}

std::string detailsText(std::string_view desc)
{
    std::string out;
    bool first = true;
    for (const auto& item : splitCommas(desc)) {
        out += (first ? "" : "\n") + item;
        first = false;
    }
    return out;
}

} // namespace shop
