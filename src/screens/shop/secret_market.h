#pragma once
// The secret market's rules that need no screen, shared by the secret shop over home and the
// arena's honour shop: the goods entries of a market type's list and their order, the price of
// the next refresh on the ladder of `Secret_goods_refresh`, the time, count and currency texts,
// the restock countdown, the refresh gates and the purchase checks.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/market_records.h"
#include "data/player_store_records.h"

namespace data {
class Table;
}

namespace shop {

// The market types: the secret shop's three tiers and the honour shop.
inline constexpr std::string_view kHonourMarket = "4";
// The refresh ticket, and the price a `Secret_goods` row without `costNum` shows.
inline constexpr long long kRefreshTicket = 22;
inline constexpr long long kShownPriceWithoutCost = 10000;

// The cost types of goods and their currencies.
inline constexpr long long kCostMoney = 1;
inline constexpr long long kCostGold = 2;
inline constexpr long long kCostSoul = 11;
inline constexpr long long kCostHonour = 12;
// How a refresh is paid (`costType` of `Market.refreshSecret`).
inline constexpr long long kRefreshWithGold = 2;
inline constexpr long long kRefreshWithTicket = 4;

// One goods entry of a list, as home keeps it (data/market_records.h).
using SecretGoods = data::SecretGoods;

// The list of market type `type` in the stored goods, sorted by `id` in place; none when the store
// holds no list for it.
std::vector<SecretGoods>* sortedGoodsList(data::SecretGoodsLists& goods, std::string_view type);
// Entry `k` (0-based) of a sorted list, if there is one.
std::optional<SecretGoods> goodsAt(const std::vector<SecretGoods>* list, std::size_t k);

// The price of the next refresh of type `type`. A type without a ladder step gets the first row of
// that type written into `steps`; no row of the type at all gives none.
std::optional<long long> refreshPrice(data::SecretRefreshSteps& steps, std::string_view type,
                                      const data::Table& ladder);

// "hh:mm:ss" of a remaining time (hours may run past two digits); below 0 shows 00:00:00.
std::string restockTimeText(long long seconds);
// A goods count in the digit font: ":" and the count, from 10000 up ":" the ten-thousands rounded up
// and ";". Nothing for a count of 0 or less.
std::optional<std::string> goodsCountText(long long count);
// The secret shop's currency bar: the number, above 100000 the ten-thousands rounded down and "W".
std::string purseText(long long n);

// The restock countdown of one shop over the remaining seconds a reply sets (the secret shop's
// `TimeNum` of home's table, the honour shop's of the arena's). A time already past when drawn
// (0 or less) is due at once; either way one reload goes out and no second one until a draw sees a
// time still to come, so a server clock behind ours cannot loop the reload.
struct RestockGuard {
    bool asked = false;
    // On a draw: whether a reload is due now (and then marks it asked).
    bool dueOnDraw(long long remaining);
    // One tick of the 1 s timer; whether it brings the reload (the timer then stops).
    bool tick(long long& remaining);
};

// Refreshing a tier needs VIP 8 (tier 2) or 10 (tier 3); tiers 1 and the honour shop need none.
bool refreshAllowed(std::string_view type, long long vipLevel);

// The held count of the refresh ticket, as the secret shop's bar shows it (0 for none or below 1).
long long ticketCount(const std::map<long long, data::HeldItem>& items, long long itemsize);
// Whether an item refresh may go out: a ticket held with 1 or more. Once it found one the screen
// keeps `found` for the visit, so a later press goes out and the server decides.
bool ticketRefreshAllowed(const std::map<long long, data::HeldItem>& items, long long itemsize, bool& found);

// The secret shop's purchase check: the entry's VIP level, then its currency.
enum class SecretBuyCheck { Send, VipTooLow, NoMoney, NoGold, NoSoul };
struct SecretPurse {
    long long vipLevel = 0;
    long long money = 0;
    long long gold = 0;
    long long soul = 0;
    long long honour = 0;
};
SecretBuyCheck checkSecretBuy(const SecretGoods& goods, const SecretPurse& purse);
// The honour shop's: honour against the price (equal buys).
bool honourCovers(const SecretGoods& goods, const SecretPurse& purse);

// The honour shop's power figure: positions 1 to 4 of line-up "a", each by the ball power rule of
// its card (an empty position counts 1).
long long honourLineupPower(const std::map<long long, data::LineupCard>& lineupA);

} // namespace shop
