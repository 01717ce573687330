/*
 * Lets the player repeat a cleared stage without fighting, once or ten times. The card's sweep
 * button stores the stage in `curGkID` and opens a panel, whose two buttons run the same checks
 * and then either send the request or, when tickets are short, ask for a price first.
 * `SweepCostState` carries the stage, count and price from that pop-up to its confirm button. The
 * reply handlers keep the old player values, merge the reply, tally the rewards and open the
 * result screen. stageSweepModule has to run first, as it creates the price state and registers
 * the handlers.
 */
#include "screens/campaign/stage_sweep.h"

#include "screens/campaign/elite_missions.h"

#include <algorithm>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "screens/campaign/campaign_state.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/unlock_gates.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/touch.h"
#include "screens/campaign/elite_missions.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_list.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace campaign {

namespace {

using app::App;

constexpr double kMenuLock = 0.5;
constexpr double kRechargeLock = 0.2;
constexpr host::Vec2 kPopupAt{160, 280};
constexpr host::Vec2 kPanelOffset{40, 65};
constexpr host::Vec2 kBagTipAt{160, 320};

// Single and ten-times sweeps call the same server method and differ only in `tenFlag`.
app::Params sweepParams(long long code, bool ten)
{
    return app::Params().number("missionCode", code).number("friendId", 0LL).flag("tenFlag", ten);
}

// The press feedback of the sweep buttons: a fifth larger, then back to the button's own size.
void pulse(host::Node* button)
{
    app::pressPulse(button, 1.2);
}

// Disables the whole menu for a while, so that a quick second press cannot send the sweep again. A
// null button, or one whose parent is not a menu, is ignored.
void lockMenuOf(host::Node* button, double seconds)
{
    if (button == nullptr) {
        return;
    }
    if (auto* menu = dynamic_cast<host::Menu*>(button->getParent())) {
        ui::disableMenuFor(*menu, seconds);
    }
}

// A VIP level without a row of its own gives no extra, so the result is 0.
long long vipExtra(App& app, const char* column)
{
    const auto level = playerValue(app, &data::PlayerInfo::vipLevel);
    const auto* row = ui::repository(app).find("Playervip", static_cast<double>(level));
    return row != nullptr ? static_cast<long long>(row->numberOr(column, 0)) : 0;
}

// The stamina a stage costs: the elite row in elite mode, else the campaign row.
long long powerCostOf(App& app, long long code)
{
    const int family = globals(app).activityAble;
    // Every family but 2 looks in the campaign rows; a code without a row costs 0.
    const auto* row = stageRow(app, family == 2 ? 2 : 0, code);
    return row != nullptr ? static_cast<long long>(row->numberOr("powerCost", 0)) : 0;
}

// A count of 10 is stored as kind 2 and anything else as kind 1; onSweepRewardsAgain reads the
// kind to repeat the same request.
void sendSweep(App& app, int sweepNum, long long code)
{
    // The kind is set only once a sweep goes: a refused or cancelled one leaves none behind.
    globals(app).curSweepType = sweepNum == 10 ? 2 : 1;
    if (sweepNum == 10) {
        app::send(app, SweepTenTimes{code});
    } else {
        app::send(app, SweepOnce{code});
    }
    app.state<app::AnalyticsTracker>().MissionBegin(app, "普通关卡_" + std::to_string(code));
}

// The checks both sweep buttons run; true when the sweep may go on to the tickets.
bool sweepAllowed(App& app, int sweepNum)
{
    // Each button has an unlock gate of its own. A closed gate ends the check here without a tip
    // from this method.
    const auto gates = ui::gates(app);
    if (sweepNum == 1 ? !data::firstOpenSweepOnce(gates) : !data::firstOpenSweepTentimes(gates)) {
        return false;
    }
    auto& store = app.state<app::Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    const long long code = globals(app).curGkID;
    // Elite codes are no campaign codes: their three-star record below is what shows them cleared.
    const bool elite = globals(app).activityAble == 2;
    // `missionInfo` itself counts as not yet cleared: at 10105, stage 10104 passes and 10105 is
    // refused. Without a value every campaign stage is refused.
    if (!elite && (!store.missionInfo || code >= *store.missionInfo)) {
        ui::tip(app, std::string(kNotClearedTip));
        return false;
    }
    const long long stars = starsOf(progress.missionSpInfo, code);
    // Stored before the test, so the star count is kept for a refused stage too.
    gui06Table(app).combatStar = static_cast<int>(stars);
    if (stars < 3) {
        ui::tip(app, std::string(kThreeStarsTip));
        return false;
    }
    // The VIP row's `bagsExtra` is passed for ten sweeps only; a single one passes 0.
    if (itemBagFull(app, sweepNum == 10 ? vipExtra(app, "bagsExtra") : 0)) {
        app::showTips(app, runningStageScene(app), std::string(kItemBagFullTip), app::kTipSeconds, kBagTipAt);
        return false;
    }
    if (cardBagFull(app, vipExtra(app, "cardsExtra"))) {
        app::openCardCapacityPopup(app);
        return false;
    }
    // The stamina for the whole run must be there at the start: ten sweeps of a stage costing 6
    // need 60, and exactly 60 is enough.
    if (playerValue(app, &data::PlayerInfo::power) < sweepNum * powerCostOf(app, code)) {
        app::openBuyPowerPopup(app);
        return false;
    }
    return true;
}

void runSweepButton(App& app, int sweepNum, host::MenuItem* button)
{
    // The feedback and the lock come before the checks, so a refused press also holds the menu for
    // half a second.
    pulse(button);
    lockMenuOf(button, kMenuLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!sweepAllowed(app, sweepNum)) {
        return;
    }
    const long long code = globals(app).curGkID;
    const auto tickets = campaign::campaignProgress(app).missionSweepNum;
    // Tickets are not used up first by a sweep of their own: with 4 tickets, a ten-times sweep
    // goes to the price pop-up as a whole, and the price covers the missing 6.
    if (tickets < sweepNum) {
        popSweepCostDiamond(app, 1, sweepNum, code);
        return;
    }
    sendSweep(app, sweepNum, code);
}

// A pop-up over the running scene that swallows every touch below it.
host::NodePtr openPopup(App& app, std::string_view layout, const std::string& text)
{
    auto* running = ui::runningScene(app);
    auto built = ui::readLayout(app, std::string(layout));
    // Tested before anything is removed, so a layout that cannot be read leaves the earlier pop-up
    // in place.
    if (running == nullptr || !built) {
        return nullptr;
    }
    // One tag serves all these pop-ups, so a new one replaces the one already showing.
    running->removeChildByTag(kPopupTag);
    auto guard = host::Layer::create();
    auto swallow = std::make_shared<host::TouchHandler>();
    swallow->priority = kPopupPriority;
    swallow->swallow = true;
    // Claiming every touch is what makes `swallow` take effect; without it touches would reach the
    // screen below.
    swallow->began = [](const host::Touch&) { return true; };
    guard->setTouchHandler(swallow);
    guard->setTouchEnabled(true);
    built->root->setPosition(kPopupAt);
    guard->addChild(built->root);
    if (auto menu = app::layoutMember<host::Menu>(app, *built->root, kPopMenu)) {
        // A lower number is served first. At the guard's own priority or a higher one, the guard
        // could swallow the touches meant for the pop-up's buttons.
        menu->setTouchPriority(kPopupPriority - 1);
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *built->root, kPopText)) {
        label->setString(text);
    }
    running->addChild(guard, 0, kPopupTag);
    // The guard is returned, not the layout. Callers find the layout as its first child, so
    // nothing may be added to the guard before it.
    return guard;
}

// Also run on the confirm paths, so the cancel sound plays there too. A pop-up already gone is no
// error.
void closePopup(App& app, const host::NodePtr& popup)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    if (popup) {
        popup->removeFromParent();
    }
}

void openRechargePopup(App& app)
{
    auto popup = openPopup(app, kSweepRechargeLayout, std::string(kRechargeText));
    if (!popup) {
        return;
    }
    App* a = &app;
    // The callbacks live inside the pop-up; a strong pointer in them would make it own itself and
    // never be freed.
    host::WeakNodePtr weak = popup;
    const auto& root = popup->getChildren().front();
    if (auto close = app::layoutMember<host::MenuItem>(app, *root, kPopClose)) {
        close->setCallback([a, weak](host::MenuItem&) { closePopup(*a, weak.lock()); });
    }
    if (auto go = app::layoutMember<host::MenuItem>(app, *root, kPopConfirm)) {
        go->setCallback([a, weak](host::MenuItem& sender) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            // The sender belongs to the pop-up, so it is used before closePopup takes that away.
            ui::disableItemFor(sender, kRechargeLock);
            closePopup(*a, weak.lock());
            ui::openShopRecharge(*a);
        });
    }
}

void confirmSweepCost(App& app, host::MenuItem& sender)
{
    app::menuItemScale(&sender);
    lockMenuOf(&sender, kMenuLock);
    auto& cost = app.state<SweepCostState>();
    // From here on the sender is no longer touched, as it may go with the pop-up; all that is
    // still needed stands in `cost`.
    closePopup(app, cost.popup.lock());
    cost.popup.reset();
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // The price is the one shown when the pop-up opened, while the gold is read now. Gold equal to
    // the price is enough.
    if (cost.curNeedCost <= playerValue(app, &data::PlayerInfo::gold)) {
        // Type 1 goes back through sendSweep with its count; any other type sends `SweepEssence`,
        // which takes only the code.
        if (cost.sweepType == 1) {
            sendSweep(app, cost.sweepNum, cost.curGkID);
        } else {
            app::send(app, app::SweepEssence{cost.curGkID});
            app.state<app::AnalyticsTracker>().MissionBegin(app, "精英关卡_" + std::to_string(cost.curGkID));
        }
        return;
    }
    openRechargePopup(app);
}

// Handlers 6 and 7: the rewards for the result screen, the merge, and the result screen.
void onSweepReply(App& app, const SweepReply& reply, bool tenTimes)
{
    auto& store = app.state<app::Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    // Taken before updateDataCache merges the reply, since afterwards the experience, level and
    // stamina from before the sweep would be lost.
    progress.NowExp = playerValue(app, &data::PlayerInfo::exp);
    progress.NowLevel = playerValue(app, &data::PlayerInfo::level);
    progress.NowPower = playerValue(app, &data::PlayerInfo::power);
    // A reply without the field leaves the known progress as it was.
    if (reply.fields.missionInfo) {
        store.missionInfo = reply.fields.missionInfo;
    }
    const int family = globals(app).activityAble;
    const app::WaveRewards none;
    const app::FlatRewards noEnd;
    // A ten-times reply is read from the campaign fields in every family. A single one takes the
    // essence fields in family 2 and nothing in family 1. `none` and `noEnd` are named locals
    // because the references may bind to them until the method ends.
    const auto& waves = tenTimes || family == 0 ? reply.fields.missionBonusInfo
                        : family == 2           ? reply.fields.missionEssenceBonusInfo
                                                : none;
    const auto& end = tenTimes || family == 0 ? reply.fields.missionEndBonusInfo
                      : family == 2           ? reply.fields.missionEssenceEndBonusInfo
                                              : noEnd;
    progress.missionBonusInfo = app::rewardsJson(waves);
    progress.missionEndBonusInfo = app::rewardsJson(end);
    // Captures references to locals, so it may be called only within this method. Ten sweeps are
    // tallied before the merge and a single one after it; each reply is tallied once.
    const auto tally = [&app, &waves, &end] {
        tallyWaves(app, waves);
        tallyEndBonus(app, end);
    };
    if (tenTimes) {
        tally();
    }
    app::updateDataCache(app, reply.update);
    app.state<app::AnalyticsTracker>().onPlayerInfo(app);
    if (!tenTimes) {
        tally();
    }
    // The reply carries the count that is left, which replaces the old one rather than being
    // subtracted from it.
    if (reply.fields.missionSweepNum) {
        progress.missionSweepNum = *reply.fields.missionSweepNum;
    }
    // Makes the next buildStageMap choose the stage selected before the sweep instead of the first
    // listed one.
    mapTable(app).isSweepFinishToBack = true;
    app::openScreen(app, "overScene");
    auto& bars = app.state<ui::SharedBarsState>();
    // Both bars must be there for the removal. Dropping the pointers afterwards keeps a second
    // reply from removing them again.
    if (bars.TopTipsCCB && bars.DownMenuCCB) {
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
        bars.TopTipsCCB.reset();
        bars.DownMenuCCB.reset();
    }
    app.state<app::AnalyticsTracker>().MissionCompleted(app);
}

void onSweepRewardsAgain(App& app, const SweepReply& reply)
{
    const bool elite = globals(app).activityAble == 2;
    // Only the waves are added here; the end bonus and the merge are left to the handler of the
    // request sent below.
    tallyWaves(app, elite ? reply.fields.missionEssenceBonusInfo : reply.fields.missionBonusInfo);
    const long long code = globals(app).curGkID;
    const int kind = globals(app).curSweepType;
    // Kind 0, which the failure watchers set, sends nothing and so ends the repetition.
    if (kind == 1) {
        app::send(app, SweepOnce{code});
    } else if (kind == 2) {
        app::send(app, SweepTenTimes{code});
    }
}

} // namespace

// Reads the same JSON twice, for the sweep's own fields and for the changes to the player's store.
// If either part fails the whole reply fails, so no handler sees half of one.
data::Result<SweepReply> SweepReply::fromJsonValue(const nlohmann::json& v, const std::string& path)
{
    auto fields = data::fromJson<SweepResult>(v, path);
    if (!fields) {
        return data::fail(fields.error());
    }
    auto update = data::StoreUpdate::fromJsonValue(v, path);
    if (!update) {
        return data::fail(update.error());
    }
    return SweepReply{std::move(*fields), std::move(*update)};
}

app::GameCall SweepOnce::call() const
{
    return app::GameCall::of("Mission", "sweep", sweepParams(missionCode, false));
}

app::GameCall SweepTenTimes::call() const
{
    return app::GameCall::of("Mission", "sweep", sweepParams(missionCode, true));
}

// The same request as `SweepOnce`; the separate type exists so that its reply reaches
// onSweepRewardsAgain.
app::GameCall SweepRewardsAgain::call() const
{
    return app::GameCall::of("Mission", "sweep", sweepParams(missionCode, false));
}

// Charges only for the missing tickets: ten sweeps with 4 tickets cost six times `kGoldPerTicket`,
// and with 10 or more they cost nothing. An absent or negative count is taken as 0, so it cannot
// raise the price.
long long sweepCost(int sweepNum, std::optional<long long> tickets)
{
    const long long have = std::max<long long>(tickets.value_or(0), 0);
    return kGoldPerTicket * std::max<long long>(sweepNum - have, 0);
}

void TTmenuhomepageSelector03_011(App& app, int tag, host::MenuItem* button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    lockMenuOf(button, kMenuLock);
    pulse(button);
    // The button's tag is the stage code. It is stored before the checks because the panel's own
    // buttons get no code and read it from here.
    globals(app).curGkID = tag;
    if (!data::firstOpenSweepOnce(ui::gates(app))) {
        return;
    }
    if (!bagsHaveRoom(app)) {
        return;
    }
    // A second press closes the open panel. The weak pointer is also empty once the card has taken
    // the panel with it, and then a new one is opened.
    if (auto open = mapTable(app).buttonccb.lock()) {
        open->removeFromParent();
        mapTable(app).buttonccb.reset();
        return;
    }
    auto* visit = stageVisit(app);
    auto card = visit != nullptr ? visit->card.lock() : nullptr;
    auto built = ui::readLayout(app, std::string(kSweepPanelLayout));
    // The panel needs a card to hang on; without one nothing is opened.
    if (!card || !built) {
        return;
    }
    auto panel = built->root;
    host::Vec2 at = kPanelOffset;
    if (auto menu = app::layoutMember<host::Node>(app, *card, kCardMenu)) {
        // Placed relative to the card's menu when it has one: a menu at (100, 50) puts the panel
        // at (140, 115). Otherwise the offset is used alone.
        at = {menu->getPositionX() + kPanelOffset.x, menu->getPositionY() + kPanelOffset.y};
    }
    panel->setPosition(at);
    card->addChild(panel, kSweepPanelDepth, kSweepPanelTag);
    mapTable(app).buttonccb = panel;
    if (auto caption = app::layoutMember<host::LabelTTF>(app, *panel, kSweepCaption)) {
        caption->setString("今日免费次数: ");
    }
    const long long tickets = campaign::campaignProgress(app).missionSweepNum;
    if (auto count = app::layoutMember<host::LabelTTF>(app, *panel, kSweepCount)) {
        count->setString(std::to_string(std::max<long long>(tickets, 0)));
    }
    const int family = globals(app).activityAble;
    const auto* row = stageRow(app, family == 2 ? 2 : 0, tag);
    // A stage without a row has limit 0, so no level tip is shown for it.
    const long long lvlLimit = row != nullptr ? static_cast<long long>(row->numberOr("lvlLimit", 0)) : 0;
    const long long level = playerValue(app, &data::PlayerInfo::level);
    if (family == 2) {
        if (level < lvlLimit) {
            ui::tip(app, levelTip(lvlLimit));
            return;
        }
        // At a sufficient level, an elite stage offers the single sweep only.
        if (auto ten = app::layoutMember<host::MenuItem>(app, *panel, kSweepTen)) {
            ten->setEnabled(false);
        }
    } else if (level < lvlLimit) {
        ui::tip(app, levelTip(lvlLimit));
    }
}

void TTmenuhomepageSelector03_012(App& app, host::MenuItem* button)
{
    runSweepButton(app, 1, button);
}

void TTmenuhomepageSelector03_013(App& app, host::MenuItem* button)
{
    runSweepButton(app, 10, button);
}

void popSweepCostDiamond(App& app, int sweepType, int sweepNum, long long code)
{
    // Filled before the pop-up opens, since confirmSweepCost reads everything from here. A new
    // question overwrites the one before it.
    auto& cost = app.state<SweepCostState>();
    cost.sweepType = sweepType;
    cost.sweepNum = sweepNum;
    cost.curGkID = code;
    cost.curNeedCost = sweepCost(sweepNum, campaign::campaignProgress(app).missionSweepNum);
    auto popup = openPopup(app, kSweepCostLayout,
                           "免费扫荡次数不足，是否花费钻石x" + std::to_string(cost.curNeedCost) + "完成本次扫荡？");
    // Stored even when null, so that no pointer to an earlier pop-up is left behind.
    cost.popup = popup;
    if (!popup) {
        return;
    }
    App* a = &app;
    host::WeakNodePtr weak = popup;
    const auto& root = popup->getChildren().front();
    if (auto close = app::layoutMember<host::MenuItem>(app, *root, kPopClose)) {
        close->setCallback([a, weak](host::MenuItem&) {
            closePopup(*a, weak.lock());
            a->state<SweepCostState>().popup.reset();
        });
    }
    if (auto confirm = app::layoutMember<host::MenuItem>(app, *root, kPopConfirm)) {
        // Needs no pointer to the pop-up, unlike the close button: confirmSweepCost finds it in
        // the shared state.
        confirm->setCallback([a](host::MenuItem& sender) { confirmSweepCost(*a, sender); });
    }
}

void stageSweepModule(App& app)
{
    app.makeState<SweepCostState>();
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<SweepOnce>([a](const SweepReply& r) { onSweepReply(*a, r, false); });
    fuc.on<SweepTenTimes>([a](const SweepReply& r) { onSweepReply(*a, r, true); });
    fuc.on<SweepRewardsAgain>([a](const SweepReply& r) { onSweepRewardsAgain(*a, r); });
    auto& watchers = app.state<app::ReplyRouterState>().failureWatchers;
    // A failed request of either kind clears `curSweepType`, so that a later onSweepRewardsAgain
    // does not repeat it.
    for (int code : {SweepOnce::code.code(), SweepTenTimes::code.code()}) {
        watchers[code] = [a](long long) { globals(*a).curSweepType = 0; };
    }
    // A sender that is not a menu item arrives as a null button, while its tag is still read from
    // the node.
    ui::setHandler(app, "TTmenuhomepageSelector03_011", [a](host::Node& sender) {
        TTmenuhomepageSelector03_011(*a, sender.getTag(), dynamic_cast<host::MenuItem*>(&sender));
    });
    ui::setHandler(app, "TTmenuhomepageSelector03_012", [a](host::Node& sender) {
        TTmenuhomepageSelector03_012(*a, dynamic_cast<host::MenuItem*>(&sender));
    });
    ui::setHandler(app, "TTmenuhomepageSelector03_013", [a](host::Node& sender) {
        TTmenuhomepageSelector03_013(*a, dynamic_cast<host::MenuItem*>(&sender));
    });
}

void gui0401Module(App& app)
{
    // The campaign state has to exist first, as the price is worked out from the tickets kept
    // there.
    app.modules().need({kCampaignStateModule});
    App* a = &app;
    app.entries().define<app::PopSweepCostDiamond>(
        [a](int sweepType, int sweepNum, long long code) { popSweepCostDiamond(*a, sweepType, sweepNum, code); });
}

} // namespace campaign
