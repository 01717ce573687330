/*
 * Holds the secret market's rules apart from its drawing: goods order, refresh prices and
 * permissions, restock timing, purchase checks and the short number texts. The functions work on
 * the data handed to them. Some also change it: the goods are sorted in place, a refresh step once
 * found is stored, and a countdown is lowered by its guard.
 */
#include "screens/shop/secret_market.h"

#include <algorithm>
#include <cstdio>

#include "data/json_record.h"
#include "data/table.h"
#include "ui/small_services.h"

namespace shop {

namespace {

std::string asText(const data::Record& row, const char* column)
{
    return row.textOr(column, "");
}

} // namespace

// Sorts the stored list itself and returns a pointer into the map, so later readers see the same
// order. Entries with equal ids keep their order. An unknown type gives null, which goodsAt
// accepts.
std::vector<SecretGoods>* sortedGoodsList(data::SecretGoodsLists& goods, std::string_view type)
{
    auto it = goods.find(std::string(type));
    if (it == goods.end()) {
        return nullptr;
    }
    std::stable_sort(it->second.begin(), it->second.end(),
                     [](const SecretGoods& a, const SecretGoods& b) { return a.id < b.id; });
    return &it->second;
}

// Counts k from 0 and returns a copy, so changes to it do not reach the list.
std::optional<SecretGoods> goodsAt(const std::vector<SecretGoods>* list, std::size_t k)
{
    if (list == nullptr || k >= list->size()) {
        return std::nullopt;
    }
    return (*list)[k];
}

// Prices the step after the current one. If a type owns rows 5 to 7, step 5 costs the gold of row
// 6, while step 7 keeps the price of row 7 because row 8 is missing or of another type.
std::optional<long long> refreshPrice(data::SecretRefreshSteps& steps, std::string_view type, const data::Table& ladder)
{
    const std::string key(type);
    std::optional<long long> step;
    if (auto it = steps.find(key); it != steps.end()) {
        step = it->second;
    }
    if (!step) {
        // Without a stored step, the first ladder row of the type is the start. It is stored for
        // later calls if its ID is a whole number; otherwise there is no price.
        for (const auto& row : ladder.records()) {
            if (asText(row, "type") == key) {
                step = data::wholeNumberIn(row.numberOr("ID", 0));
                if (step) {
                    steps[key] = *step;
                }
                break;
            }
        }
    }
    if (!step) {
        return std::nullopt;
    }
    const data::Record* current = ladder.get(static_cast<double>(*step));
    if (current == nullptr) {
        return std::nullopt;
    }
    const data::Record* next = ladder.get(static_cast<double>(*step + 1));
    const data::Record* priced = next != nullptr && asText(*next, "type") == asText(*current, "type") ? next : current;
    return static_cast<long long>(priced->numberOr("gold", 0));
}

// Negative times count as 0, and 3725 seconds give 01:02:05. Hours are not wrapped at a day.
std::string restockTimeText(long long seconds)
{
    const long long s = std::max(seconds, 0LL);
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return out;
}

// The colon and semicolon follow 9 in ASCII, so in a font starting at 0 they pick the two glyphs
// after the digits. Counts from 10000 are rounded up to ten thousands: 10000 gives :1; and 10001
// gives :2;.
std::optional<std::string> goodsCountText(long long count)
{
    if (count <= 0) {
        return std::nullopt;
    }
    if (count >= 10000) {
        return ":" + std::to_string((count + 9999) / 10000) + ";";
    }
    return ":" + std::to_string(count);
}

// Exactly 100000 is still written out. Above that the rest is cut off, so 123456 becomes 12W.
std::string purseText(long long n)
{
    return n > 100000 ? std::to_string(n / 10000) + "W" : std::to_string(n);
}

// Returns true once per run-out: asked blocks repeats until a positive time is seen again.
bool RestockGuard::dueOnDraw(long long remaining)
{
    if (remaining > 0) {
        asked = false;
        return false;
    }
    if (asked) {
        return false;
    }
    asked = true;
    return true;
}

// Going from 1 to 0 clears asked, so that tick reports the restock as due. Later ticks at 0 stay
// quiet.
bool RestockGuard::tick(long long& remaining)
{
    if (remaining > 0) {
        --remaining;
        if (remaining > 0) {
            return false;
        }
        asked = false;
    }
    return dueOnDraw(remaining);
}

bool refreshAllowed(std::string_view type, long long vipLevel)
{
    if (type == "2") {
        return vipLevel >= 8;
    }
    if (type == "3") {
        return vipLevel >= 10;
    }
    return true;
}

// The first ticket entry in id order decides; further entries are not added up.
long long ticketCount(const std::map<long long, data::HeldItem>& items, long long itemsize)
{
    if (itemsize <= 0) {
        return 0;
    }
    for (const auto& [id, item] : items) {
        if (item.itemCode == kRefreshTicket) {
            return item.num >= 1 ? item.num : 0;
        }
    }
    return 0;
}

bool ticketRefreshAllowed(const std::map<long long, data::HeldItem>& items, long long itemsize, bool& found)
{
    if (itemsize <= 0) {
        return false;
    }
    for (const auto& [id, item] : items) {
        if (item.itemCode == kRefreshTicket) {
            if (item.num < 1) {
                return false;
            }
            found = true;
        }
    }
    return found;
}

// The VIP level is tested before the purse. Cost types outside the three cases pass without a
// balance check; honour has its own test in honourCovers.
SecretBuyCheck checkSecretBuy(const SecretGoods& goods, const SecretPurse& purse)
{
    if (goods.vipLvl > purse.vipLevel) {
        return SecretBuyCheck::VipTooLow;
    }
    switch (goods.costType) {
    case kCostMoney:
        return purse.money >= goods.costNum ? SecretBuyCheck::Send : SecretBuyCheck::NoMoney;
    case kCostGold:
        return purse.gold >= goods.costNum ? SecretBuyCheck::Send : SecretBuyCheck::NoGold;
    case kCostSoul:
        return purse.soul >= goods.costNum ? SecretBuyCheck::Send : SecretBuyCheck::NoSoul;
    default:
        return SecretBuyCheck::Send;
    }
}

bool honourCovers(const SecretGoods& goods, const SecretPurse& purse)
{
    return goods.costNum <= purse.honour;
}

// Takes the first card found at each of the positions 1 to 4 under key a. An empty position is
// passed on with zero values.
long long honourLineupPower(const std::map<long long, data::LineupCard>& lineupA)
{
    long long sum = 0;
    for (long long position = 1; position <= 4; ++position) {
        double hp = 0;
        double attack = 0;
        double speed = 0;
        for (const auto& [id, card] : lineupA) {
            auto at = card.rankMap.find("a");
            if (at != card.rankMap.end() && at->second == position) {
                hp = card.hp;
                attack = card.attack;
                speed = card.speed;
                break;
            }
        }
        sum += ui::calBallet(hp, attack, speed);
    }
    return sum;
}

} // namespace shop
