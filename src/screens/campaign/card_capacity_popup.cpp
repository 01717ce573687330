/*
 * Shows the pop-up for a full card bag and runs the purchase of more capacity for gold. The
 * pop-up's buy button opens a confirmation, whose second button lets decideCapacityPurchase choose
 * between the recharge pop-up, a tip and sending BuyLimit. The reply arrives at the slot
 * registered by cardCapacityModule, which updates the player store and then the count label, held
 * weakly in CardCapacityState. The button callbacks keep a raw App pointer, so the App must
 * outlive the pop-ups.
 */
#include "screens/campaign/card_capacity_popup.h"

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/campaign/campaign_entries.h"
#include "ui/popup_layer.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "ui/button_guards.h"
#include "ui/links.h"
#include "ui/ui_services.h"

namespace campaign {

namespace {

// Pop-ups are closed by tag, so the three need different ones: closing the confirmation leaves the
// capacity pop-up open.
constexpr int kPopupTag = 998;
constexpr int kConfirmTag = 98;
constexpr int kRechargeTag = 1001;

std::string gui31(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui31", index);
}

void openRecharge(app::App& app)
{
    auto popup =
        openPopup(app, std::string(kRechargeLayout), {.tag = kRechargeTag, .z = 10, .at = host::Vec2{160, 280}});
    setPopupText(app, popup, std::string(kTextLabel), gui31(app, 28));
    app::App* a = &app;
    if (auto first = popupButton(app, popup, std::string(kFirstButton))) {
        first->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            closePopup(*a, kRechargeTag);
        });
    }
    if (auto second = popupButton(app, popup, std::string(kSecondButton))) {
        second->setCallback([a](host::MenuItem&) {
            closePopup(*a, kRechargeTag);
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            host::Scene* scene = ui::runningScene(*a);
            // When the shop is already running, its own tab handler does the switch. Without that
            // handler the code falls through to openShopRecharge, as from other scenes.
            if (scene != nullptr && scene->getName() == "shopScene") {
                if (auto tab = a->handlers().get("TTmenuhomepageSelector31_12")) {
                    tab(*scene);
                    return;
                }
            }
            ui::openShopRecharge(*a);
        });
    }
}

void confirm(app::App& app, host::MenuItem& item)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    // Keeps a quick second tap from sending the purchase twice. The confirmation then closes
    // whatever the decision turns out to be.
    ui::disableItemFor(item, 0.2);
    closePopup(app, kConfirmTag);
    auto& store = ui::store(app);
    if (!store.playerInfo) {
        return;
    }
    switch (decideCapacityPurchase(*store.playerInfo)) {
    case CapacityDecision::NeedRecharge:
        openRecharge(app);
        return;
    case CapacityDecision::AtCeiling:
        ui::tip(app, gui31(app, 35));
        return;
    case CapacityDecision::Send:
        app::send(app, BuyLimit{});
        // Notes the request with the tracker only on the path that sends it; onBuyLimit reports
        // the success when the reply comes.
        app.state<app::AnalyticsTracker>().ItemReq(gui31(app, 14), 5, 6);
        return;
    }
}

void openConfirm(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto popup =
        openPopup(app, std::string(kSweepCostLayout), {.tag = kConfirmTag, .z = 10, .at = host::Vec2{160, 280}});
    setPopupText(app, popup, std::string(kTextLabel), gui31(app, 37));
    app::App* a = &app;
    if (auto first = popupButton(app, popup, std::string(kFirstButton))) {
        first->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            closePopup(*a, kConfirmTag);
        });
    }
    if (auto second = popupButton(app, popup, std::string(kSecondButton))) {
        second->setCallback([a](host::MenuItem& item) { confirm(*a, item); });
    }
}

void onBuyLimit(app::App& app, const data::StoreUpdate& update)
{
    // The store is updated first because capacityText reads the new limit from it. If the pop-up
    // has gone by now, the weak pointer locks to null and only the label update is skipped.
    app::updateDataCache(app, update);
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(app.state<CardCapacityState>().countLabel.lock())) {
        label->setString(capacityText(ui::store(app)));
    }
    app.state<app::AnalyticsTracker>().ItemSuc(app);
}

} // namespace

// Cards held over the base limit plus the bought places: 48 cards with limits 40 and 10 give
// 48/50. Without a player record the capacity shows as 0.
std::string capacityText(const data::Win01bData& store)
{
    const long long capacity = store.playerInfo ? store.playerInfo->cardsLimit + store.playerInfo->cardsBuyLimit : 0;
    return "（" + std::to_string(store.cardsize) + "/" + std::to_string(capacity) + "）";
}

// Gold is tested before the ceiling, so a player short of gold gets NeedRecharge even at the
// ceiling. Gold equal to the price is enough, while a capacity equal to the ceiling already
// refuses.
CapacityDecision decideCapacityPurchase(const data::PlayerInfo& player)
{
    if (player.gold < kCapacityPurchaseGold) {
        return CapacityDecision::NeedRecharge;
    }
    if (player.cardsLimit + player.cardsBuyLimit >= kCapacityCeiling) {
        return CapacityDecision::AtCeiling;
    }
    return CapacityDecision::Send;
}

void popLimitPacketDiamond(app::App& app)
{
    // Closes an earlier copy first, so that two pop-ups never share the tag.
    closePopup(app, kPopupTag);
    auto popup = openPopup(app, std::string(kLimitPacketLayout), {.tag = kPopupTag});
    // The member lookup below dereferences the pop-up, so a failed open has to end here.
    if (!popup) {
        return;
    }
    setPopupText(app, popup, std::string(kLimitTitle), "伙伴包裹已满");
    setPopupText(app, popup, std::string(kLimitSubtitle), "可以通过以下方式扩充空间");
    setPopupText(app, popup, std::string(kLimitCount), capacityText(ui::store(app)));
    app.state<CardCapacityState>().countLabel = popup->getMember(std::string(kLimitCount));
    app::App* a = &app;
    if (auto feed = popupButton(app, popup, std::string(kLimitFeed))) {
        feed->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            // Stays disabled, so a second tap cannot start the page change again.
            item.setEnabled(false);
            ui::linkToPage(*a, 9);
        });
    }
    if (auto buy = popupButton(app, popup, std::string(kLimitBuy))) {
        buy->setCallback([a](host::MenuItem&) { openConfirm(*a); });
    }
    if (auto closeButton = popupButton(app, popup, std::string(kLimitClose))) {
        closeButton->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            closePopup(*a, kPopupTag);
            a->state<CardCapacityState>().countLabel.reset();
        });
    }
    if (auto bag = popupButton(app, popup, std::string(kLimitBag))) {
        bag->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            item.setEnabled(false);
            ui::linkToPage(*a, 30);
        });
    }
}

void cardCapacityModule(app::App& app)
{
    // The state has to exist before the slot or the entry point runs, since both use its
    // countLabel.
    app.makeState<CardCapacityState>();
    app::App* a = &app;
    app.state<app::SceneFuc>().on<BuyLimit>([a](const data::StoreUpdate& update) { onBuyLimit(*a, update); });
    app.entries().define<app::PopLimitPacketDiamond>([a] { popLimitPacketDiamond(*a); });
}

} // namespace campaign
