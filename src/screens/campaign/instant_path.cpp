/*
 * Runs a campaign stage as a chain of three requests, with no battle scene in between. The button
 * handler picks the stage and sends the enter request, and each reply handler stores its data
 * before sending the next request. The stage code travels through `curGkID` in the globals, not
 * through the replies, so that value has to stay put until the last request is out. The final
 * reply fills the campaign progress and the player caches and then opens the result screen.
 */
#include "screens/campaign/instant_path.h"

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "screens/campaign/campaign_state.h"
#include "app/core_globals.h"
#include "app/error_hook.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

using app::App;

constexpr double kButtonLock = 1.0;

void onInstantEnter(App& app, const MissionEnterReply& reply)
{
    gui06Table(app).missionFightKey = reply.missionFightKey;
    tallyWaves(app, reply.missionBonusInfo);
    app::send(app, InstantFight{globals(app).curGkID});
}

// The player cache takes the fight's changes before the finish request goes out. Completion is
// recorded here, at the fight's reply, not at the finish.
void onInstantFight(App& app, const data::PlayerUpdate& reply)
{
    app::updatePlayerCache(app, reply);
    app::send(app, InstantFinish{globals(app).curGkID});
    app.state<app::AnalyticsTracker>().MissionCompleted(app);
}

void onInstantFinish(App& app, const InstantFinishReply& reply)
{
    auto& store = app.state<app::Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    // These three copies must come before `updateDataCache`, because they keep the player as he
    // was before the finish reply. If the reply raises level 9 to 10, `NowLevel` stays 9, and the
    // level-up panel compares it with the store's 10.
    progress.NowExp = playerValue(app, &data::PlayerInfo::exp);
    progress.NowLevel = playerValue(app, &data::PlayerInfo::level);
    progress.NowPower = playerValue(app, &data::PlayerInfo::power);
    progress.missionEndBonusInfo = app::rewardsJson(reply.fields.missionEndBonusInfo);
    // A reply without `missionInfo` keeps the value already stored.
    if (reply.fields.missionInfo) {
        store.missionInfo = reply.fields.missionInfo;
    }
    app::updateDataCache(app, reply.update);
    app.state<app::AnalyticsTracker>().onPlayerInfo(app);
    app.modules().exec("gui07");
    app::SwitchOptions options;
    if (auto running = app.director().runningScene()) {
        options.sequenceManager = app::animationManagerOf(running.get());
        options.sequence = "close";
    }
    app::openScreen(app, "overScene", options);
}

} // namespace

// Reads the same JSON value twice, once for the finish fields and once for the store update. An
// error in either fails the whole reply.
data::Result<InstantFinishReply> InstantFinishReply::fromJsonValue(const nlohmann::json& v, const std::string& path)
{
    auto fields = data::fromJson<InstantFinishResult>(v, path);
    if (!fields) {
        return data::fail(fields.error());
    }
    auto update = data::StoreUpdate::fromJsonValue(v, path);
    if (!update) {
        return data::fail(update.error());
    }
    return InstantFinishReply{std::move(*fields), std::move(*update)};
}

void TTmenuhomepageSelector03_003(App& app, host::MenuItem* button)
{
    if (app.state<app::CoreGlobals>().block_one) {
        ui::tip(app, app.state<data::TranslateTable>().textOrEmpty("gui11", 1));
        return;
    }
    if (button != nullptr) {
        ui::disableItemFor(*button, kButtonLock);
        app::pressPulse(button, 1.2);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const long long code = button != nullptr && button->getParent() != nullptr ? button->getParent()->getTag() : 0;
    // Set before the checks below, since the reply handlers read the stage from here.
    globals(app).curGkID = code;
    const auto* row = stageRow(app, 0, code);
    const auto powerCost = row != nullptr ? static_cast<long long>(row->numberOr("powerCost", 0)) : 0;
    const auto lvlLimit = row != nullptr ? static_cast<long long>(row->numberOr("lvlLimit", 0)) : 0;
    // Power is checked before level, and level before bag space, so a player short of several sees
    // just the first message. With 5 power and a cost of 6 the purchase pop-up opens.
    if (playerValue(app, &data::PlayerInfo::power) < powerCost) {
        app::openBuyPowerPopup(app);
        return;
    }
    if (playerValue(app, &data::PlayerInfo::level) < lvlLimit) {
        ui::tip(app, levelTip(lvlLimit));
        return;
    }
    if (!bagsHaveRoom(app)) {
        return;
    }
    if (runningStageScene(app) != nullptr) {
        app::send(app, InstantEnter{code});
    }
    app.state<app::AnalyticsTracker>().MissionBegin(app, "普通关卡_" + std::to_string(code));
}

void instantPathModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<InstantEnter>([a](const MissionEnterReply& r) { onInstantEnter(*a, r); });
    fuc.on<InstantFight>([a](const data::PlayerUpdate& r) { onInstantFight(*a, r); });
    fuc.on<InstantFinish>([a](const InstantFinishReply& r) { onInstantFinish(*a, r); });
    ui::setHandler(app, "TTmenuhomepageSelector03_003", [a](host::Node& sender) {
        // A sender that is no menu item arrives as null, which the handler accepts: it skips the
        // button effects and takes stage code 0.
        TTmenuhomepageSelector03_003(*a, dynamic_cast<host::MenuItem*>(&sender));
    });
}

} // namespace campaign
