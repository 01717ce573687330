#include "screens/campaign/activity_board.h"

#include <algorithm>

#include "app/application.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_switch.h"
#include "ui/ui_services.h"

namespace campaign {

std::optional<std::string> activityChallengePool(int type)
{
    switch (type) {
    case 1:
        return "6";
    case 2:
        return "3";
    case 3:
        return "4";
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
        return "5";
    default:
        return std::nullopt;
    }
}

FilteredMissions filterMissions(const std::vector<ActivityRecord>& records, const data::Repository& repo,
                                std::vector<long long>* skipped)
{
    FilteredMissions out;
    for (int t = 1; t <= 11; ++t) {
        out[t];
    }
    for (const auto& r : records) {
        const auto* row = repo.find("Mission_activity", static_cast<double>(r.code));
        if (row == nullptr) {
            // One stale record must not take the whole board down.
            if (skipped != nullptr) {
                skipped->push_back(r.code);
            }
            continue;
        }
        out[static_cast<int>(row->numberOr("missiontype", 0))][r.code] = r;
    }
    return out;
}

std::vector<int> shownRows(const FilteredMissions& filtered)
{
    std::vector<int> out;
    for (const int type : kActivityRowOrder) {
        if (type == kWorldBossRow || type == kTowerRow) {
            out.push_back(type);
            continue;
        }
        auto it = filtered.find(type);
        if (it != filtered.end() && !it->second.empty()) {
            out.push_back(type);
        }
    }
    return out;
}

long long gateLevel(const FilteredMissions& filtered, int type, const data::Repository& repo)
{
    long long gate = 9999;
    auto it = filtered.find(type);
    if (it == filtered.end()) {
        return gate;
    }
    for (const auto& [code, record] : it->second) {
        if (const auto* row = repo.find("Mission_activity", static_cast<double>(code))) {
            gate = std::min(gate, static_cast<long long>(row->numberOr("lvlLimit", 9999)));
        }
    }
    return gate;
}

long long towerFloor(const data::Repository& repo, long long layerNow)
{
    long long top = 0;
    if (const auto* table = repo.table("Tower")) {
        for (const auto& row : table->records()) {
            top = std::max(top, static_cast<long long>(row.numberOr("layer", 0)));
        }
    }
    return layerNow < top ? layerNow + 1 : top;
}

std::vector<LadderStep> purchaseLadder(const data::Repository& repo, long long type)
{
    std::vector<std::pair<double, LadderStep>> steps;
    if (const auto* table = repo.table("Playervip_right")) {
        for (const auto& row : table->records()) {
            if (static_cast<long long>(row.numberOr("type", -1)) != type) {
                continue;
            }
            const LadderStep step{static_cast<long long>(row.numberOr("gold", 0)),
                                  static_cast<long long>(row.numberOr("vipLimit", 0))};
            for (long long n = 0; n < static_cast<long long>(row.numberOr("num", 0)); ++n) {
                steps.emplace_back(row.numberOr("sort", 0), step);
            }
        }
    }
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LadderStep> out;
    for (const auto& [sort, step] : steps) {
        out.push_back(step);
    }
    return out;
}

ChallengePurchase checkChallengePurchase(const ChallengePool& pool, const std::vector<LadderStep>& ladder,
                                         long long vipLevel, bool fromBuyButton)
{
    if (fromBuyButton && pool.available() >= 5) {
        return ChallengePurchase::PoolFull;
    }
    if (pool.buyedTodayNum < 0 || pool.buyedTodayNum >= static_cast<long long>(ladder.size())) {
        return ChallengePurchase::TodayUsedUp;
    }
    if (ladder[static_cast<std::size_t>(pool.buyedTodayNum)].vipLimit > vipLevel) {
        return ChallengePurchase::VipTooLow;
    }
    return ChallengePurchase::Offer;
}

ActivityEntry checkActivityEntry(const data::Record& row, const std::optional<ActivityRecord>& record,
                                 const ChallengePool& pool, const data::PlayerInfo& player)
{
    if (row.numberOr("challengeType", 0) != 0 && record && record->challengeNum >= record->challengeLimit) {
        return ActivityEntry::StageUsedUp;
    }
    if (pool.available() < 1) {
        return ActivityEntry::NoChallenge;
    }
    if (static_cast<double>(player.power) < row.numberOr("powerCost", 0)) {
        return ActivityEntry::NoStamina;
    }
    return ActivityEntry::Enter;
}

data::Result<BuyChapNumReply> BuyChapNumReply::fromJsonValue(const nlohmann::json& result, const std::string& path)
{
    auto store = data::StoreUpdate::fromJsonValue(result, path);
    if (!store.ok()) {
        return host::fail(store.error());
    }
    BuyChapNumReply reply;
    reply.store = std::move(store.value());
    if (result.is_object()) {
        if (auto it = result.find("missionChapNum"); it != result.end() && !it->is_null()) {
            if (auto e = data::detail::readValue(*it, path + ".missionChapNum", reply.missionChapNum)) {
                return host::fail(*e);
            }
        }
    }
    return reply;
}

void onEnterActivity(app::App& app, const EnterActivityReply& reply)
{
    auto& fight = handover(app);
    fight.missionBonusInfo = reply.missionActivityBonusInfo;
    fight.missionFightKey = reply.missionFightKey;
    fight.missionFriendCardInfo = reply.missionFriendCardInfo;
    if (!reply.missionFriendCardInfo.empty()) {
        fight.friendCardSize = static_cast<long long>(reply.missionFriendCardInfo.size());
    }
    app.modules().exec("gui05");
    app::switchScene(app, "zhuzhanScene");
}

void onBuyChapNum(app::App& app, const BuyChapNumReply& reply)
{
    app::updateDataCache(app, reply.store);
    handover(app).missionChapNum = reply.missionChapNum;
}

void activityBoardModule(app::App& app)
{
    handover(app);
    auto& fuc = app.state<app::SceneFuc>();
    app::App* a = &app;
    fuc.on<EnterActivity>([a](const EnterActivityReply& reply) { onEnterActivity(*a, reply); });
    fuc.on<BuyChapNum>([a](const BuyChapNumReply& reply) { onBuyChapNum(*a, reply); });
}

} // namespace campaign
