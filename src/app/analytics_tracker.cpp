/*
 * Pairs each request with its outcome. Details stored before sending are turned into a report when
 * the success call arrives, then cleared, so a repeated success reports nothing more. There is one
 * slot each for a draw, an item and a mission, so a second request of the same kind replaces the
 * one still waiting. A mission's start is the exception: it is reported at once, and its name is
 * kept for the completed or failed report.
 */
#include "app/analytics_tracker.h"

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/data_modules.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/native/native_services.h"

namespace app {

namespace {

constexpr int kAccountType = 1;
constexpr double kPaidDraw = 2; // `costType` of a draw paid in gold

host::native::AnalyticsSdk& sdk(App& app)
{
    return app.native().analytics();
}

} // namespace

void AnalyticsTracker::onPlayerInfo(App& app)
{
    // Looked up with findState because state would throw when the player's data has not been built
    // yet.
    const auto* store = app.findState<data::Win01bData>();
    if (store == nullptr || !store->playerInfo) {
        return;
    }
    const auto& player = *store->playerInfo;
    const std::string userId = player.userId_Str ? *player.userId_Str : std::to_string(player.userId);
    // An id of 0 counts as no player, so no account is set.
    if (userId.empty() || userId == "0") {
        return;
    }
    auto& analytics = sdk(app);
    analytics.setAccount(player.platformUserId);
    analytics.setAccountType(kAccountType);
    // The player's own name stands for the account name: the saved login name is a credential.
    analytics.setAccountName(player.nickName);
    analytics.setLevel(player.level);
    std::string server = "server";
    // A serverId of 3 gives "server3"; a missing or unreadable one leaves plain "server".
    if (const auto it = player.extra.find("serverId"); it != player.extra.end()) {
        server += data::detail::textOfJson(*it).value_or("");
    }
    analytics.setGameServer(server);
}

void AnalyticsTracker::CardDrawReq(long long drawType, long long tenFlag)
{
    cardDrawType = drawType;
    cardDrawTenFlag = tenFlag;
}

void AnalyticsTracker::CardDrawSuc(App& app)
{
    if (cardDrawType > 0) {
        const auto& repository = app.state<RepositoryState>().repository;
        const data::Record* row = repository.find("Card_Draw", static_cast<double>(cardDrawType));
        if (row != nullptr && row->numberOr("costType", 0) == kPaidDraw) {
            // The flag becomes a count: 0 gives 1 draw, 1 gives 1 + 9 = 10.
            sdk(app).onPurchase("cardDraw_" + std::to_string(cardDrawType), 1 + cardDrawTenFlag * 9,
                                row->numberOr("costNum", 0));
        }
    }
    cardDrawType = 0;
    cardDrawTenFlag = 0;
}

void AnalyticsTracker::ItemReq(std::string name, long long count, double price)
{
    reqItem = std::move(name);
    reqItemNum = count;
    reqItemPrice = price;
}

void AnalyticsTracker::ItemSuc(App& app)
{
    // Items with a price of zero are not reported as purchases.
    if (!reqItem.empty() && reqItemPrice > 0) {
        sdk(app).onPurchase(reqItem, reqItemNum, reqItemPrice);
    }
    reqItem.clear();
    reqItemNum = 0;
    reqItemPrice = 0;
}

void AnalyticsTracker::MissionBegin(App& app, std::string name)
{
    sdk(app).onMissionBegin(name);
    reqMission = std::move(name);
}

void AnalyticsTracker::MissionCompleted(App& app)
{
    if (!reqMission.empty()) {
        sdk(app).onMissionCompleted(reqMission);
    }
    reqMission.clear();
}

void AnalyticsTracker::MissionFailed(App& app, std::string_view reason)
{
    if (!reqMission.empty()) {
        sdk(app).onMissionFailed(reqMission, reason);
    }
    reqMission.clear();
}

void AnalyticsTracker::onEvent(App& app, std::string_view name)
{
    if (!name.empty()) {
        sdk(app).onEvent(name, nlohmann::json::object());
    }
}

void AnalyticsTracker::ReqFail(App& app)
{
    // A failed draw or purchase is dropped unreported; only a pending mission sends a failure.
    cardDrawType = 0;
    cardDrawTenFlag = 0;
    reqItem.clear();
    reqItemNum = 0;
    reqItemPrice = 0;
    MissionFailed(app, kReqFailReason);
    reqMission.clear();
}

void analyticsTrackerModule(App& app)
{
    // Running the module again resets the tracker in place, dropping any pending request.
    app.makeState<AnalyticsTracker>();
}

} // namespace app
