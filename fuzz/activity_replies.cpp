// libFuzzer target: the `result` of an activities hub reply (slot 24) and the 4018 list its init
// reads, as the reply path reads them (nesting limited), through the records the hub decodes them
// into: the list kept in order with each activity's end countdown and its entry modes' first pages
// and strip scrolls, the level and total login lists and claims with their store part merged and
// the unclaimed tiers rebuilt, the growth fund's and the month card's records, the mammon reel's,
// total recharge's, free gold's and money fortune's replies, and the red-dot map. Nothing may
// crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "data/json_record.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/native/wall_clock.h"
#include "host/util/json_parse.h"
#include "screens/home/home_state.h"
#include "screens/shop/activity_hub.h"
#include "screens/shop/activity_hub_rules.h"

namespace {

using Reader = void (*)(const nlohmann::json& result);

void activityList(const nlohmann::json& result)
{
    auto reply = data::fromJson<home::ActivityListReply>(result);
    if (!reply) {
        return;
    }
    std::vector<shop::HubActivity> listed;
    for (const auto& row : reply->canalActivityInfo.value_or(std::vector<home::ActivityListRow>{})) {
        listed.push_back({.code = row.code.value_or(""), .sort = row.sort, .endDay = row.endDay});
        for (double registered : {0.0, 1.7e12, -1.0}) {
            if (auto left = shop::activityRemainingMs(row.endDay, registered, 1'700'000'000)) {
                (void)shop::hubCountdown(*left, "天", "活动已结束");
            }
        }
    }
    const data::Repository repository;
    const auto shown = shop::shownActivities(listed, repository);
    for (long long mode : {0LL, 10LL, 30LL, 50LL, 60LL}) {
        const auto page = shop::firstPageForMode(mode, listed);
        (void)shop::stripFirstIcon(page, listed.size());
    }
    (void)shown;
}

template <class Reply>
void tierReply(const nlohmann::json& result)
{
    auto reply = Reply::fromJsonValue(result, "result");
    if (!reply) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    reply->update.mergeInto(store, equips);
    const data::Repository repository;
    if constexpr (std::is_same_v<Reply, shop::LevelBonusReply>) {
        (void)shop::unclaimedTiers(repository, "Activity_lvlUp", reply->fields.canalLvlUpBonusInfo);
    } else {
        (void)shop::unclaimedTiers(repository, "Total_login", reply->fields.canalTLoginBonusInfo);
    }
}

// The growth fund's and the month card's records with their player part, and the claimed ids.
void fundAndMonthCard(const nlohmann::json& result)
{
    data::Win01bData store;
    data::EquipsDataInDb equips;
    if (auto reply = shop::FundPlayerReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        (void)shop::fundClaimedIds(reply->fields.canalActivityFundInfo.code);
    }
    if (auto reply = shop::MonthTicketReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        (void)shop::monthButtons(reply->fields.canalActivityMonthTicketInfo.leftDays);
    }
}

// The mammon reel's, the total recharge's, the free gold's and the money fortune's replies with
// their player part: the reel's digits, the tiers' looks and the draws left.
void goldPages(const nlohmann::json& result)
{
    data::Win01bData store;
    data::EquipsDataInDb equips;
    if (auto reply = shop::MammonReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        if (const auto amount = reply->fields.canalMammonResultInfo) {
            const auto digits = shop::reelDigits(*amount);
            auto column = shop::reelColumnStart();
            for (int tick = 0; tick < 60 && !shop::reelColumnTick(column, digits[0]); ++tick) {
            }
        }
    }
    if (auto reply = shop::SumChargeReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        for (const auto& state : reply->fields.canalSumChargeInfo) {
            (void)shop::chargeTierLook(reply->fields.canalSumChargeInfo, state.id);
        }
    }
    if (auto reply = shop::BroadGoldReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        (void)reply->fields.canalBroadGoldInfo.set;
    }
    if (auto reply = shop::DrawGoldReply::fromJsonValue(result, "result")) {
        reply->update.mergeInto(store, equips);
        const data::Repository repository;
        const long long vip = store.playerInfo ? store.playerInfo->vipLevel : 0;
        (void)shop::drawGoldAllowance(repository, vip);
        // A phone at UTC+8, as the server's hours are written.
        const host::native::FakeWallClock clock(0, 8 * 60);
        (void)shop::serverHour(clock, reply->fields.canalDrawGoldResultInfo.value_or(0));
    }
}

void prompts(const nlohmann::json& result)
{
    if (auto reply = data::fromJson<shop::HubPromptReply>(result)) {
        (void)reply->playerPromptInfo.has("QX0001");
    }
}

constexpr Reader kReaders[] = {
    activityList, tierReply<shop::LevelBonusReply>, tierReply<shop::LoginBonusReply>, fundAndMonthCard, goldPages,
    prompts};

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
