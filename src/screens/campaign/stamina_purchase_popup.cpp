/*
 * Sells stamina step by step: it works out the next step from the ladder table, the player's VIP
 * level and today's purchases, shows it in a pop-up and sends the purchase on a tap. Nothing of
 * the offer is stored. Opening, tapping and the reply each compute it again from the player store
 * and the purchase list in the handover state, so both must be up to date before the pop-up is
 * rendered. When the player cannot pay, a recharge pop-up takes its place under the same tag.
 */
#include "screens/campaign/stamina_purchase_popup.h"

#include "app/application.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "screens/campaign/campaign_entries.h"
#include "ui/popup_layer.h"
#include "screens/campaign/stamina_bar.h"
#include "screens/campaign/campaign_state.h"
#include "ui/button_guards.h"
#include "ui/link_entries.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

constexpr int kPopupTag = kBuyPowerPopupTag;

// Does nothing without a pop-up or player info, so the reply handler can call it even when the
// player has closed the pop-up. The wording comes from the saved fromTopBar flag, because a reply
// does not know where the pop-up was opened from.
void render(app::App& app, const host::NodePtr& popup)
{
    auto& store = ui::store(app);
    if (!popup || !store.playerInfo) {
        return;
    }
    const auto offer = staminaOffer(ui::repository(app), *store.playerInfo, handover(app).playerBuyPowerInfo);
    const bool fromTopBar = app.state<StaminaPopupState>().fromTopBar;
    setPopupText(app, popup, std::string(kOfferLabel), offerText(offer, fromTopBar));
    setPopupText(app, popup, std::string(kCaptionLabel), offer.step ? "（剩余购买次数：" : "（剩余购买次数：0");
    setPopupText(app, popup, std::string(kCountLabel), std::to_string(offer.remaining) + "）");
    setPopupText(app, popup, std::string(kNoteLabel), "VIP等级越高购买次数越多");
}

void close(app::App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    closePopup(app, kPopupTag);
}

void openRecharge(app::App& app)
{
    // Both pop-ups share one tag, so the purchase pop-up has to go before the recharge one opens;
    // close then works for either.
    closePopup(app, kPopupTag);
    auto popup = openPopup(app, std::string(kRechargeLayout), {.tag = kPopupTag, .at = host::Vec2{160, 280}});
    setPopupText(app, popup, std::string(kTextLabel), "啊哦！您的钻石数量不足了呦！");
    // The callbacks keep the address of the app, so the app must outlive the pop-up.
    app::App* a = &app;
    if (auto first = popupButton(app, popup, std::string(kFirstButton))) {
        first->setCallback([a](host::MenuItem&) { close(*a); });
    }
    if (auto second = popupButton(app, popup, std::string(kSecondButton))) {
        second->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            app::menuItemScale(&item);
            close(*a);
            ui::openShopRecharge(*a);
        });
    }
}

void buy(app::App& app, host::MenuItem& item)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::menuItemScale(&item);
    if (auto* menu = dynamic_cast<host::Menu*>(item.getParent())) {
        // Blocks the whole menu for half a second, so that a quick second tap does not send a
        // second purchase.
        ui::MenuDisableSec(*menu, 0.5);
    }
    auto& store = ui::store(app);
    if (!store.playerInfo) {
        return;
    }
    // Computed again at the tap, since stamina, gold or the purchase list may have changed since
    // the pop-up was drawn.
    const auto offer = staminaOffer(ui::repository(app), *store.playerInfo, handover(app).playerBuyPowerInfo);
    switch (decideBuyPower(offer, *store.playerInfo)) {
    case BuyPowerDecision::AtCap:
        ui::tip(app, "当前体力值已达上限，无需购买体力");
        return;
    case BuyPowerDecision::NoPurchaseLeft:
        ui::tip(app, "剩余购买次数不足");
        return;
    case BuyPowerDecision::NeedRecharge:
        openRecharge(app);
        return;
    case BuyPowerDecision::Send:
        // The step is set here, because decideBuyPower returns Send only when there is one. The
        // pop-up stays open and onBuyPower redraws it with the following step.
        app::send(app, BuyPower{*offer.step});
        return;
    }
}

} // namespace

// Takes two separate figures from the purchase list: its length lowers the purchases left, while
// its highest configId decides the next step. A missing list counts as no purchases, so the offer
// starts at step 1.
StaminaOffer staminaOffer(const data::Repository& repo, const data::PlayerInfo& player,
                          const std::optional<std::vector<PowerPurchase>>& bought)
{
    StaminaOffer offer;
    const auto ladder = repo.walkFromOne("Playerpower");
    for (const auto* row : ladder) {
        // A row without a vipLimit counts as 0 and so is open from VIP level 0. With limits 0, 0,
        // 1 and 3, a player of VIP level 1 gets an allowance of 3.
        offer.allowance += row->numberOr("vipLimit", 0) <= static_cast<double>(player.vipLevel) ? 1 : 0;
    }
    if (bought) {
        offer.bought = static_cast<long long>(bought->size());
        for (const auto& p : *bought) {
            offer.highest = std::max(offer.highest, p.configId);
        }
    }
    offer.remaining = offer.allowance - offer.bought;
    const long long next = offer.highest + 1;
    // Past the last step, or past the rows the ladder has, nothing is on offer.
    if (offer.highest < kLastStaminaStep && next >= 1 && next <= static_cast<long long>(ladder.size())) {
        // Steps count from 1 and the ladder from 0: with highest 3, next is 4 and its row is
        // ladder[3].
        const auto* row = ladder[static_cast<std::size_t>(next - 1)];
        offer.step = next;
        offer.price = static_cast<long long>(row->numberOr("gold", 0));
        offer.power = static_cast<long long>(row->numberOr("power", 0));
    }
    return offer;
}

// With price 50 and power 120 the top bar gives "是否确认花费钻石x50恢复体力x120?", and a stage screen gives
// "体力不足，花费钻石x50恢复体力x120?".
std::string offerText(const StaminaOffer& offer, bool fromTopBar)
{
    const std::string head = fromTopBar ? "" : "体力不足，";
    if (!offer.step) {
        return head + "今天购买次数已达上限！";
    }
    return head + (fromTopBar ? "是否确认" : "") + "花费钻石x" + std::to_string(offer.price) + "恢复体力x" +
           std::to_string(offer.power) + "?";
}

// The order decides which message the player sees: full stamina comes before used-up purchases,
// and both come before the price. The price must be last, since it is 0 without a step and any
// balance would cover it. The gold field is the balance that the texts call 钻石.
BuyPowerDecision decideBuyPower(const StaminaOffer& offer, const data::PlayerInfo& player)
{
    if (player.power >= player.powerMax) {
        return BuyPowerDecision::AtCap;
    }
    if (offer.remaining <= 0 || !offer.step) {
        return BuyPowerDecision::NoPurchaseLeft;
    }
    if (player.gold < offer.price) {
        return BuyPowerDecision::NeedRecharge;
    }
    return BuyPowerDecision::Send;
}

data::Result<BuyPowerReply> BuyPowerReply::fromJsonValue(const nlohmann::json& result, const std::string& path)
{
    // The purchase was charged for: a reply without the new figures must not pass as one.
    if (!result.is_object()) {
        return host::fail(path + ": expected a record");
    }
    auto store = data::StoreUpdate::fromJsonValue(result, path);
    if (!store.ok()) {
        return host::fail(store.error());
    }
    BuyPowerReply reply;
    reply.store = std::move(store.value());
    // An absent or null list leaves the field empty, and onBuyPower then keeps the list it has. A
    // list that is present but does not read fails the whole reply.
    if (auto it = result.find("playerBuyPowerInfo"); it != result.end() && !it->is_null()) {
        std::vector<PowerPurchase> list;
        if (auto e = data::detail::readValue(*it, path + ".playerBuyPowerInfo", list)) {
            return host::fail(*e);
        }
        reply.playerBuyPowerInfo = std::move(list);
    }
    return reply;
}

void popBuyPowerDiamond(app::App& app, bool fromTopBar)
{
    closePopup(app, kPopupTag);
    // Set before render, which reads the flag to choose the wording.
    app.state<StaminaPopupState>().fromTopBar = fromTopBar;
    auto popup = openPopup(app, std::string(kBuyPowerLayout), {.tag = kPopupTag});
    if (!popup) {
        return;
    }
    render(app, popup);
    app::App* a = &app;
    if (auto first = popupButton(app, popup, std::string(kFirstButton))) {
        first->setCallback([a](host::MenuItem&) { close(*a); });
    }
    if (auto second = popupButton(app, popup, std::string(kSecondButton))) {
        second->setCallback([a](host::MenuItem& item) { buy(*a, item); });
    }
}

void onBuyPower(app::App& app, const BuyPowerReply& reply)
{
    // The store and the purchase list are updated before anything is drawn, because render and
    // both bars read from them.
    app::updateDataCache(app, reply.store);
    if (reply.playerBuyPowerInfo) {
        handover(app).playerBuyPowerInfo = reply.playerBuyPowerInfo;
    }
    // The pop-up is found by its tag on the running scene; if it has been closed, render gets null
    // and returns.
    if (host::Scene* scene = ui::runningScene(app)) {
        // The whole offer, not only the count: the next tap buys the step shown.
        render(app, scene->getChildByTag(kPopupTag));
    }
    // This handler takes 4009 in the home screen's place once it ran: the top bar shows the stamina.
    if (const auto& bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
            (*refresh)(*bar);
        }
    }
    app::refreshMapPowerNode(app); // the map's or the stage list's own stamina bar
}

// Null means nothing has been bought and gives an empty list. readValue returns an error when it
// fails; the old list is then dropped as well, so that outdated purchases are not counted.
void takePowerPurchases(app::App& app, const nlohmann::json& list)
{
    auto& bought = handover(app).playerBuyPowerInfo;
    if (list.is_null()) {
        bought = std::vector<PowerPurchase>{};
        return;
    }
    std::vector<PowerPurchase> read;
    if (data::detail::readValue(list, "playerBuyPowerInfo", read)) {
        bought.reset();
        return;
    }
    bought = std::move(read);
}

void staminaPopupModule(app::App& app)
{
    app.modules().need({kCampaignStateModule});
    // The state is made before the reply handler and the entry are registered, since both use it.
    app.makeState<StaminaPopupState>();
    app::App* a = &app;
    app.state<app::SceneFuc>().on<BuyPower>([a](const BuyPowerReply& reply) { onBuyPower(*a, reply); });
    app.entries().define<app::PopBuyPowerDiamond>([a](bool fromTopBar) { popBuyPowerDiamond(*a, fromTopBar); });
}

} // namespace campaign
