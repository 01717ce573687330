#pragma once
// The market, VIP and recharge rules that need no screen: the VIP-level limit of the lucky bags,
// the quantity steps, the purchase checks, the bag expansions, the recharge rows and their double
// rule, the VIP progress and the levels a player may pick, and which gift pack a level sells.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/market_records.h"
#include "screens/shop/shop_entries.h"

namespace shop {

inline constexpr long long kNoLimitRemaining = 99;

// The goods columns the market reads (`Repository.Goods`).
struct GoodsRow {
    long long id = 0;
    long long itemCode = 0;
    long long moneyType = 0; // 1 money; anything else is gold
    long long moneyValue = 0;
    long long num = 1;
    long long buyNumLimit = 0;
    long long buyLimitType = 0;
    std::string buyLimitInfo;
    long long vipLvlLimit = 0;
    long long itemBuyType = 0;
    std::string desc;
};

// Items 520 to 522 are limited by VIP level: `buyLimitInfo` holds "level:count" pairs, any
// non-digit between them. A level matches only as a whole number, so level 1 never reads 11's.
struct VipLimit {
    long long remaining = kNoLimitRemaining;
    bool limited = false;
};
bool isVipLimitedItem(long long itemCode);
std::optional<long long> vipLevelCount(std::string_view buyLimitInfo, long long vipLevel);
VipLimit vipLimit(const GoodsRow& goods, long long buyNum, long long vipLevel);

// The quantity pop-up's steps: the new count and the tip to show, if any.
enum class CountTip { None, AtCap, AtOne };
struct CountStep {
    long long count = 1;
    CountTip tip = CountTip::None;
};
CountStep addCount(long long count, long long step, long long buyNumLimit, long long remaining);
CountStep subCount(long long count, long long step);

// A purchase's check before anything is sent.
enum class BuyCheck { Send, NoCount, NoMoney, NoGold, VipTooLow };
struct Balance {
    long long money = 0;
    long long gold = 0;
    long long vipLevel = 0;
};
// The quantity pop-up's confirm: a count below 1 is refused (nothing is sent with `num:0`).
BuyCheck checkQuantityBuy(const GoodsRow& goods, long long count, const Balance& balance);
// A VIP tab row, bought one at a time: the price first, then the level.
BuyCheck checkVipTabBuy(const GoodsRow& goods, const Balance& balance);
// A bag expansion costs 50 gold.
BuyCheck checkBagExpansion(const Balance& balance);

// The market tab's rows: the normal goods, then the three bag expansions.
struct MarketRowKind {
    bool expansion = false;
    std::size_t goods = 0; // 0-based position in the normal goods
    BagKind bag = BagKind::Cards;
};
std::size_t marketRowCount(std::size_t normalGoods);
std::optional<MarketRowKind> marketRowKind(std::size_t normalGoods, long long n);

// The recharge tab. `Repository.Recharge` rows by ID, the month card's product in the rate map.
inline constexpr std::string_view kMonthCardProduct = "com.qelvyra.tolvaremund.month";
inline constexpr long long kMonthCardPrice = 30;
struct RechargeRow {
    long long id = 0;
    long long code = 0;
    long long cost = 0;
    long long normal = 0;
    long long reward = 0;
    long long firstReward = 0;
    long long ifDouble = 0;
};
// One entry of the recharge rate map (`canalPayRateInfo`, by package code as text): a package's
// multiplier, or the month card's product id. Any other value is neither, not an unreadable reply.
struct PayRate {
    std::optional<double> rate;
    bool monthCard = false;
    static data::Result<PayRate> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
    {
        PayRate out;
        if (v.is_number()) {
            out.rate = v.get<double>();
        } else if (v.is_string()) {
            out.monthCard = v.get_ref<const std::string&>() == kMonthCardProduct;
        }
        return out;
    }
    static nlohmann::json form() { return 1; }
};
using PayRates = std::map<std::string, PayRate>;
// Package rows plus the month-card row.
std::size_t rechargeRowCount(const PayRates& rateMap);
// The package's multiplier from the rate map (by its code as text); none when absent or not a
// number.
std::optional<double> rateOf(const PayRates& rateMap, long long code);
bool isDoubled(const RechargeRow& row, const PayRates& rateMap);
long long rechargeBonus(const RechargeRow& row, const PayRates& rateMap);
// What a package row shows: the badge, and whether the bonus line is left out.
struct RechargeLook {
    bool badge = false;
    bool oneLine = false;
};
RechargeLook rechargeLook(const RechargeRow& row, const PayRates& rateMap);
// The quick charge's rows: the unbroken run of IDs from 1.
std::size_t unbrokenRun(const std::vector<long long>& ids);

// The VIP screen.
inline constexpr long long kVipLevels = 15;
struct VipProgress {
    long long currentPicture = 0; // the levels whose pictures show
    long long nextPicture = 0;
    long long toGo = 0; // needgold - totalGold, shown for the middle levels
    double percent = 0; // the bar, 0 to 100
    enum class Text { FirstLevel, SecondLevel, Top, ToGo } text = Text::ToGo;
};
VipProgress vipProgress(long long vipLevel, long long totalGold, long long needGold);
// The level list lets a player pick up to four levels above the own.
bool canPickLevel(long long vipLevel, long long level);
// The pack of a level: the goods row of `itemBuyType` 1 whose `vipLvlLimit` is the level, and
// the market row of that level (not the row at the level's place); none when either lacks it.
std::optional<GoodsRow> packGoods(const std::vector<GoodsRow>& goods, long long level);
const data::MarketRow* packMarketRow(const std::vector<data::MarketRow>& vipRows, long long level);
// The gift pack buy's check and the panel's bought state.
BuyCheck checkPackBuy(long long level, std::optional<long long> price, const Balance& balance);
bool packBought(const data::MarketRow* row, long long level, long long vipLevel);

// "a,b" cut at every comma; the privileges text starts with a blank line.
std::string privilegesText(std::string_view desckey);
std::string detailsText(std::string_view desc);

} // namespace shop
