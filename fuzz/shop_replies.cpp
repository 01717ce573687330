// libFuzzer target: the `result` of a shop reply (slot 23), as the reply path reads it (nesting
// limited), through the records the shop decodes it into: the market split with the VIP tab's
// levels, the draw state with its countdowns and draw types, a draw's result with its store part
// merged, the recharge rates with their rows and double rule, the first-charge flag, a purchase's
// market rows and granted packs (23002, 59001) with the levels' packs, a bag expansion's store part
// (23003), the VIP screen's market split (4044), and the secret market of both its shops (4045 to
// 4047, 45008, 46020 to 46022): each type's list sorted and read, its ladder price, its purchase
// checks and the purchase's store part; and the seven-day replies (4093, 4094, 4096) through the
// seven-day rules. Nothing may crash whatever the fields hold.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/table.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"
#include "screens/shop/market_rules.h"
#include "screens/shop/secret_market.h"
#include "screens/shop/seven_day_popup.h"
#include "screens/shop/seven_day_rules.h"
#include "screens/shop/shop_rules.h"
#include "screens/shop/shop_screen.h"

namespace {

using Reader = void (*)(const nlohmann::json& result);

void market(const nlohmann::json& result)
{
    auto reply = data::MarketInfoReply::fromJsonValue(result, "result");
    if (!reply) {
        return;
    }
    for (long long vip : {0LL, 7LL, 14LL, -3LL, 99LL}) {
        (void)shop::splitMarket(reply->fields.marketInfo, vip);
    }
}

void countdowns(const std::vector<ui::CardDrawRecord>& records)
{
    for (long long now : {0LL, 1'700'000'000LL, -1LL}) {
        auto tier2 = shop::countdownOf(records, 3, 4, 86400, now);
        auto tier3 = shop::countdownOf(records, 6, 8, 172800, now);
        shop::tick(tier2);
        (void)shop::countdownText(tier2.remaining);
        (void)shop::countdownText(tier3.remaining);
        for (int tier = 1; tier <= 3; ++tier) {
            (void)shop::singleDrawType(tier, records, tier2.running, tier3.running);
        }
    }
}

void drawState(const nlohmann::json& result)
{
    if (auto reply = data::fromJson<shop::DrawStateFields>(result)) {
        countdowns(reply->cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{}));
    }
}

void drawResult(const nlohmann::json& result)
{
    auto reply = shop::DrawReply::fromJsonValue(result, "result");
    if (!reply) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    reply->update.mergeInto(store, equips);
    countdowns(reply->fields.cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{}));
    std::vector<long long> stars;
    for (long long id : reply->fields.cardDrawResultInfo) {
        stars.push_back(id % 7);
        (void)shop::arrivalSound(id % 9);
        (void)shop::posterSound(id);
    }
    (void)shop::arrivalStarts(stars);
}

void rates(const nlohmann::json& result)
{
    if (auto reply = data::WithStore<shop::PayRateFields>::fromJsonValue(result, "result")) {
        const auto map = reply->fields.canalPayRateInfo.value_or(shop::PayRates{});
        const std::size_t rows = shop::rechargeRowCount(map);
        for (long long code = 0; code <= static_cast<long long>(rows) + 1; ++code) {
            const shop::RechargeRow row{.id = code, .code = code, .reward = 5, .firstReward = 9, .ifDouble = code % 2};
            (void)shop::rechargeLook(row, map);
            (void)shop::rechargeBonus(row, map);
        }
    }
    (void)data::fromJson<shop::FirstChargeFields>(result);
}

// 23002 and 59001: the rows again, the packs granted and the store part merged; each level's pack.
void purchase(const nlohmann::json& result)
{
    auto reply = shop::MarketBuyReply::fromJsonValue(result, "result");
    if (!reply) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    reply->update.mergeInto(store, equips);
    for (long long level = -1; level <= 15; ++level) {
        const auto* row = shop::packMarketRow(reply->fields.marketInfo, level);
        (void)shop::packBought(row, level, 7);
    }
    for (const auto& row : reply->fields.marketInfo) {
        shop::GoodsRow goods{.id = row.id, .itemCode = row.itemCode, .buyLimitInfo = "1:3,11:5"};
        (void)shop::vipLimit(goods, row.buyNum, row.vipLvlLimit);
    }
}

// 23003: the player's part of the store.
void expansion(const nlohmann::json& result)
{
    if (auto update = data::StoreUpdate::fromJsonValue(result, "result")) {
        data::Win01bData store;
        data::EquipsDataInDb equips;
        update->mergeInto(store, equips);
    }
}

// The secret market: every type's list in id order with each entry read and checked, the ladder
// price of each type against an empty ladder, and a purchase's store part merged.
void secretMarket(const nlohmann::json& result)
{
    if (auto reply = data::SecretRefreshReply::fromJsonValue(result, "result")) {
        auto goods = reply->fields.marketSecretInfo.value_or(data::SecretGoodsLists{});
        auto steps = reply->fields.marketSecretRefreshInfo.value_or(data::SecretRefreshSteps{});
        const data::Table ladder("Secret_goods_refresh");
        for (const char* type : {"1", "2", "3", "4"}) {
            auto* list = shop::sortedGoodsList(goods, type);
            for (std::size_t k = 0; list != nullptr && k < list->size(); ++k) {
                const auto entry = shop::goodsAt(list, k);
                (void)shop::checkSecretBuy(*entry, {.vipLevel = 8, .gold = 100});
                (void)shop::goodsCountText(entry->goodsNum);
            }
            (void)shop::refreshPrice(steps, type, ladder);
        }
    }
    if (auto reply = data::SecretBuyReply::fromJsonValue(result, "result")) {
        data::Win01bData store;
        data::EquipsDataInDb equips;
        reply->update.mergeInto(store, equips);
    }
}

// The seven-day replies (4093, 4094, home's 4096 read the same way): the progress list's entries
// found by task and demand code for a day made of their codes, the done count, the selected row,
// the progress text against an empty table, the day claim and whether the day is due or home's
// marker shows, and the store part merged.
void sevenDay(const nlohmann::json& result)
{
    auto task = shop::ParkourBonusReply::fromJsonValue(result, "result");
    auto day = shop::ParkourEndBonusReply::fromJsonValue(result, "result");
    const auto progress = task ? task->fields.canalActivityParkourInfo : std::vector<shop::ParkourEntry>{};
    const auto claimed = day ? day->fields.canalActivityParkourEndBonusInfo : std::vector<data::ParkourDayClaimed>{};
    std::array<std::vector<shop::ParkourTask>, shop::kSevenDays> days;
    const data::Repository repo;
    for (std::size_t k = 0; k < progress.size() && k < 64; ++k) {
        const long long code = progress[k].taskCode;
        days[k % shop::kSevenDays].push_back(
            {.id = code, .day = static_cast<long long>(k % shop::kSevenDays) + 1, .demandCode = code});
        for (bool byTask : {false, true}) {
            if (auto entry = shop::parkourEntry(progress, code, byTask)) {
                (void)shop::parkourProgressText(repo, *entry, code, 12, 3000);
            }
        }
    }
    for (int d = 1; d <= shop::kSevenDays; ++d) {
        const auto& tasks = days[static_cast<std::size_t>(d - 1)];
        const int done = shop::parkourDoneCount(tasks, progress);
        (void)shop::parkourDayClaim(done, static_cast<int>(tasks.size()), shop::parkourDayClaimed(claimed, d));
        (void)shop::parkourSelectedRow(tasks, progress);
        for (long long count : {0LL, 3LL, 9LL}) {
            (void)shop::parkourDayDue(d, count, tasks, progress, claimed);
        }
    }
    (void)shop::getTaskDrawState(days, 4, progress);
    data::Win01bData store;
    data::EquipsDataInDb equips;
    if (task) {
        task->update.mergeInto(store, equips);
    }
    if (day) {
        day->update.mergeInto(store, equips);
    }
}

constexpr Reader kReaders[] = {market, drawState, drawResult, rates, purchase, expansion, secretMarket, sevenDay};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    for (Reader read : kReaders) {
        read(result);
    }
    return 0;
}
