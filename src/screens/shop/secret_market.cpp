#include "screens/shop/secret_market.h"

#include <algorithm>
#include <cstdio>

#include "data/json_record.h"
#include "data/table.h"
#include "data/value.h"
#include "ui/small_services.h"

namespace shop {

namespace {

long long whole(const nlohmann::json& entry, const char* key)
{
    auto it = entry.find(key);
    if (it == entry.end()) {
        return 0;
    }
    // A figure no whole number holds (1e300) is no figure: 0, not a cast out of range.
    const auto n = data::numberOf(*it);
    return n ? data::wholeNumberIn(*n).value_or(0) : 0;
}

bool flag(const nlohmann::json& entry, const char* key)
{
    auto it = entry.find(key);
    if (it == entry.end()) {
        return false;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    return whole(entry, key) != 0;
}

std::string asText(const data::Record& row, const char* column)
{
    return row.textOr(column, "");
}

} // namespace

SecretGoods secretGoodsOf(const nlohmann::json& entry)
{
    if (!entry.is_object()) {
        return {};
    }
    return {.id = whole(entry, "id"),
            .goodsType = whole(entry, "goodsType"),
            .goodsCode = whole(entry, "goodsCode"),
            .goodsNum = whole(entry, "goodsNum"),
            .buyFlag = flag(entry, "buyFlag"),
            .vipLvl = whole(entry, "vipLvl"),
            .costType = whole(entry, "costType"),
            .costNum = whole(entry, "costNum")};
}

nlohmann::json* sortedGoodsList(nlohmann::json& goods, std::string_view type)
{
    if (!goods.is_object()) {
        return nullptr;
    }
    auto it = goods.find(std::string(type));
    if (it == goods.end() || !it->is_array()) {
        return nullptr;
    }
    std::stable_sort(it->begin(), it->end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return (a.is_object() ? whole(a, "id") : 0) < (b.is_object() ? whole(b, "id") : 0);
    });
    return &*it;
}

std::optional<SecretGoods> goodsAt(const nlohmann::json* list, std::size_t k)
{
    if (list == nullptr || !list->is_array() || k >= list->size()) {
        return std::nullopt;
    }
    return secretGoodsOf((*list)[k]);
}

std::optional<long long> refreshPrice(nlohmann::json& steps, std::string_view type, const data::Table& ladder)
{
    if (!steps.is_object()) {
        steps = nlohmann::json::object();
    }
    const std::string key(type);
    std::optional<double> step;
    if (auto it = steps.find(key); it != steps.end()) {
        step = data::numberOf(*it);
    }
    if (!step) {
        for (const auto& row : ladder.records()) {
            if (asText(row, "type") == key) {
                step = row.numberOr("ID", 0);
                steps[key] = static_cast<long long>(*step);
                break;
            }
        }
    }
    if (!step) {
        return std::nullopt;
    }
    const data::Record* current = ladder.get(*step);
    if (current == nullptr) {
        return std::nullopt;
    }
    const data::Record* next = ladder.get(*step + 1);
    const data::Record* priced = next != nullptr && asText(*next, "type") == asText(*current, "type") ? next : current;
    return static_cast<long long>(priced->numberOr("gold", 0));
}

std::string restockTimeText(long long seconds)
{
    const long long s = std::max(seconds, 0LL);
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return out;
}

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

std::string purseText(long long n)
{
    return n > 100000 ? std::to_string(n / 10000) + "W" : std::to_string(n);
}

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
