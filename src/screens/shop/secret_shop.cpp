// The secret shop over home (module `gui_randomshop`): the tiers "1" to "3" of the secret market, the
// refreshes with gold or a refresh ticket, the goods pop-up and its purchase, and the restock
// countdown, whose end asks for the stock again.

#include "screens/shop/secret_shop.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/module_registry.h"
#include "app/request.h"
#include "app/tips.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "ui/home_hub_entries.h"
#include "screens/shop/shop_entries.h"
#include "ui/button_guards.h"
#include "ui/links.h"
#include "ui/pop_award.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// The pause in seconds that a pressed refresh or buy button takes through
// `ui::MenuItemDisableSec`. It runs by time and not by reply: after 0.8 s the button can be
// pressed again even while the answer to the first press is still on its way.
constexpr double kRefreshLock = 0.8;

RandomShopTable& table(App& app)
{
    return app.state<RandomShopTable>();
}

std::string text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui32", index);
}

void tip(App& app, const std::string& line)
{
    app::showTips(app, nullptr, line);
}

// Null unless the running scene is named "homeScene". `addRandomShopScene` builds nothing on null,
// so a reply that arrives while another scene runs opens no overlay there.
host::Scene* runningHome(App& app)
{
    auto scene = app.director().runningScene();
    return scene && scene->getName() == "homeScene" ? scene.get() : nullptr;
}

// Home's root is taken to be the first child of the scene. `addRandomShopScene` switches touch off
// on it and `closeOverlay` switches it on again, so both must reach the same node: another node
// put first in the scene's child list would leave home without touch after closing.
host::Node* homeRoot(App& app)
{
    auto* scene = runningHome(app);
    return scene != nullptr && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
}

template <class T = host::Node>
std::shared_ptr<T> member(App& app, host::Node& owner, std::string_view name)
{
    return app::layoutMember<T>(app, owner, name);
}

// Until the store holds player info this gives a purse of zeros with VIP level 0, so the callers
// need no check of their own and the figures draw as 0.
SecretPurse purse(App& app)
{
    const auto& info = app.state<data::Win01bData>().playerInfo;
    if (!info) {
        return {};
    }
    return {.vipLevel = info->vipLevel,
            .money = info->money,
            .gold = info->gold,
            .soul = info->soul,
            .honour = info->honour};
}

const data::Table* ladder(App& app)
{
    return ui::repository(app).table("Secret_goods_refresh");
}

// Not a plain read: `refreshPrice` gets home's held steps by reference and writes the first ladder
// row there when the type has no step yet. Without the table, or without a row for the type, the
// result is empty; the price label then shows its caption alone and `refreshWithGold` refuses.
std::optional<long long> priceOfRefresh(App& app)
{
    const auto* rows = ladder(app);
    if (rows == nullptr) {
        return std::nullopt;
    }
    return refreshPrice(home::heldSecretMarket(app).steps, table(app).markType, *rows);
}

// `std::stoll` throws on text that is no number. `markType` is written only by its default,
// `showTier` and `closeOverlay`, as "1" to "3"; a new value must stay numeric too.
long long tierNumber(App& app)
{
    return std::stoll(table(app).markType);
}

// A lower number is asked first. The overlay's layer sits at -129 and takes every touch, so its
// menus need -130 or less to be reached; the pop-up repeats the pattern above them with its layer
// at -131 and its menu at -132. Called again when the pop-up is built, as its menu does not exist
// at the first call.
void setMenuPriorities(App& app)
{
    auto overlay = table(app).RandomShopCCB.lock();
    if (!overlay) {
        return;
    }
    for (auto name : {kSecretGoodsMenu, kSecretRefreshMenu, kSecretTabMenu}) {
        if (auto menu = member<host::Menu>(app, *overlay, name)) {
            menu->setTouchPriority(kSecretMenuPriority);
        }
    }
    if (auto menu = member<host::Menu>(app, *overlay, kSecretCloseMenu)) {
        menu->setTouchPriority(kSecretCloseMenuPriority);
    }
    if (auto popup = table(app).goodsCCB.lock()) {
        if (auto menu = member<host::Menu>(app, *popup, kPopMenu)) {
            menu->setTouchPriority(kSecretGoodsMenuPriority);
        }
    }
}

void enableGoodsMenu(App& app, bool on)
{
    if (auto overlay = table(app).RandomShopCCB.lock()) {
        if (auto menu = member<host::Menu>(app, *overlay, kSecretGoodsMenu)) {
            menu->setEnabled(on);
        }
    }
}

// Works with no pop-up open as well: the removal is skipped and the goods menu is merely enabled.
// `openGoods` disables that menu, so each way of dropping the pop-up while the overlay stays has
// to come through here, or the slots would take no more taps.
void closeGoodsPopup(App& app)
{
    if (auto popup = table(app).goodsCCB.lock()) {
        popup->removeFromParent(true);
    }
    table(app).goodsCCB.reset();
    enableGoodsMenu(app, true);
}

// The id is cleared along with the timer, since `startCountdown` takes a held id as a running
// timer and would otherwise never start another.
void stopCountdown(App& app)
{
    if (auto id = table(app).countdown) {
        app.director().scheduler().unschedule(*id);
    }
    table(app).countdown.reset();
}

void showCountdown(App& app)
{
    if (auto overlay = table(app).RandomShopCCB.lock()) {
        if (auto label = member<host::LabelTTF>(app, *overlay, kSecretCountdown)) {
            label->setString(restockTimeText(home::heldSecretMarket(app).timeNum));
        }
    }
}

void askRestock(App& app)
{
    // The reload under an open pop-up would leave its buy naming other goods: it closes first.
    closeGoodsPopup(app);
    app::send(app, ui::GetSecretInfo{});
}

// At most one timer runs. A redraw during a countdown, such as after a tab change, keeps the
// present timer, which reads home's `timeNum` afresh on each tick and so follows a new value from
// a reply without a restart. A second timer would count two seconds down per second.
void startCountdown(App& app)
{
    if (table(app).countdown) {
        return;
    }
    App* a = &app;
    table(app).countdown = app.director().scheduler().schedule(
        [a](double) {
            auto& t = table(*a);
            // `tick` gets home's own `timeNum` by reference and counts it down, so the label is
            // written after it and shows the new value. The result is kept in `due` until the
            // timer has been stopped.
            const bool due = t.restock.tick(home::heldSecretMarket(*a).timeNum);
            showCountdown(*a);
            if (home::heldSecretMarket(*a).timeNum <= 0) {
                stopCountdown(*a);
            }
            if (due) {
                askRestock(*a);
            }
        },
        1.0);
}

std::string purseFigure(long long n)
{
    return purseText(n);
}

void drawOverlay(App& app)
{
    auto overlay = table(app).RandomShopCCB.lock();
    if (!overlay) {
        return;
    }
    auto& t = table(app);
    auto held = home::heldSecretMarket(app);
    // `list` points into the local copy `held`, so it must not be used after this function.
    // Sorting here leaves home's own list as it is; `shownList` sorts that one by the same rule,
    // which makes slot k name the same goods in both.
    std::vector<SecretGoods>* list = sortedGoodsList(held.goods, t.markType);
    if (auto label = member<host::LabelTTF>(app, *overlay, kSecretRefreshPrice)) {
        const auto price = priceOfRefresh(app);
        label->setString(text(app, 31) + (price ? std::to_string(*price) : ""));
    }
    if (auto label = member<host::LabelTTF>(app, *overlay, kSecretCaption)) {
        label->setString(text(app, 32));
    }
    showCountdown(app);
    // The guard must see each drawn time, even one still to come, as that is what allows a later
    // reload. Only a time above 0 starts the timer; with 0 or less and a reload already asked,
    // neither branch runs and the shop waits for the reply.
    if (t.restock.dueOnDraw(held.timeNum)) {
        // A restock time already past when the reply came: one reload, not a countdown for ever.
        askRestock(app);
    } else if (held.timeNum > 0) {
        startCountdown(app);
    }
    if (auto tabs = member<host::Menu>(app, *overlay, kSecretTabMenu)) {
        // The tab of the shown tier is disabled and the other two are enabled, which also undoes
        // the disabling of the tab that was pressed before. With `markType` "2", tabs 1 and 3 take
        // taps.
        for (int tier = 1; tier <= 3; ++tier) {
            if (auto* tab = dynamic_cast<host::MenuItem*>(tabs->getChildByTag(tier).get())) {
                tab->setEnabled(std::to_string(tier) != t.markType);
            }
        }
    }
    auto goodsMenu = member<host::Menu>(app, *overlay, kSecretGoodsMenu);
    // Slots, button tags and `ItemCode` count from 1, while the list and the node names count from
    // 0. Slot 1 is therefore entry 0, and slot 6 the entry at index 5.
    for (int k = 1; k <= kSecretSlots; ++k) {
        auto goods = goodsAt(list, static_cast<std::size_t>(k - 1));
        auto slot = member(app, *overlay, kSecretSlotNodes[static_cast<std::size_t>(k - 1)]);
        auto* button = goodsMenu ? dynamic_cast<host::MenuItem*>(goodsMenu->getChildByTag(k).get()) : nullptr;
        // A slot without goods (a shorter list) shows nothing and takes no tap.
        if (slot) {
            slot->setVisible(goods.has_value());
        }
        if (button != nullptr) {
            button->setVisible(goods.has_value());
        }
        if (goods && slot) {
            drawGoodsSlot(app, *slot, button, k, *goods, SecretScreen::SecretShop);
        }
    }
    const auto& store = app.state<data::Win01bData>();
    const auto p = purse(app);
    // The order has to match `kSecretPurse`: gold, money, soul, ticket. The loop pairs the figures
    // with the labels by index alone.
    const std::array<long long, 4> figures = {p.gold, p.money, p.soul,
                                              ticketCount(store.playerHoldItemInfo, store.itemsize)};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (auto label = member<host::LabelTTF>(app, *overlay, kSecretPurse[i])) {
            label->setString(purseFigure(figures[i]));
        }
    }
}

// An overlay that is already up is redrawn and not built twice, so a repeated reply keeps the one
// on screen. `RandomShopCCB` is a weak pointer: once the node is gone it locks to null and the
// next call builds anew.
void addRandomShopScene(App& app)
{
    auto& t = table(app);
    if (t.RandomShopCCB.lock()) {
        drawOverlay(app);
        return;
    }
    host::Scene* scene = runningHome(app);
    if (scene == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kSecretShopLayout));
    if (!built) {
        return;
    }
    auto overlay = built->root;
    t.RandomShopCCB = overlay;
    App* a = &app;
    // With a delay of 0 the priorities are set by the scheduler after this function has returned,
    // not here. By then the overlay may be closed, and `setMenuPriorities` returns early in that
    // case.
    app.director().scheduler().scheduleOnce([a](double) { setMenuPriorities(*a); }, 0);
    if (auto* layer = dynamic_cast<host::Layer*>(overlay.get())) {
        layer->enableTouch(kSecretShopPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    host::Node* root = homeRoot(app);
    if (root != nullptr) {
        root->setTouchEnabled(false);
    }
    if (root == nullptr || !root->getChildByTag(55)) {
        scene->addChild(overlay, 0, kSecretShopTag);
    }
    drawOverlay(app);
}

// Too low a VIP level brings a tip but does not stop the switch: the tier is still shown and its
// goods can be looked at. The refresh handlers hold the real gate through `refreshAllowed`. At VIP
// 7, for instance, tier 2 opens with the tip and its refresh is then refused.
void showTier(App& app, int tier, host::Node& sender)
{
    const auto vip = purse(app).vipLevel;
    if (tier == 2 && vip < 8) {
        tip(app, ui::texts(app).part("gui32", 60, 2).value_or(""));
    } else if (tier == 3 && vip < 10) {
        tip(app, ui::texts(app).part("gui32", 61, 2).value_or(""));
    }
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        item->setEnabled(false);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    table(app).markType = std::to_string(tier);
    drawOverlay(app);
}

// The VIP gate comes first and leaves the button as it is. The lock comes before the gold check,
// so a press refused for lack of gold also pauses the button. Gold equal to the price is enough:
// 50 against a price of 50 sends the request.
void refreshWithGold(App& app, host::Node* sender)
{
    if (!refreshAllowed(table(app).markType, purse(app).vipLevel)) {
        tip(app, text(app, 69));
        return;
    }
    ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(sender), kRefreshLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto price = priceOfRefresh(app);
    if (!price || purse(app).gold < *price) {
        tip(app, text(app, 1));
        return;
    }
    app::send(app, RefreshSecret{.costType = kRefreshWithGold, .type = tierNumber(app)});
}

void refreshWithTicket(App& app, host::Node* sender)
{
    if (!refreshAllowed(table(app).markType, purse(app).vipLevel)) {
        tip(app, text(app, 69));
        return;
    }
    ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(sender), kRefreshLock);
    const auto& store = app.state<data::Win01bData>();
    // `refreshItem` is passed by reference and remembers that a ticket was once found. It stays
    // set until `closeOverlay` clears it, so in the same visit a later press goes out whatever the
    // held count says.
    if (!ticketRefreshAllowed(store.playerHoldItemInfo, store.itemsize, table(app).refreshItem)) {
        const auto* item = ui::repository(app).find("Item", static_cast<double>(kRefreshTicket));
        tip(app, (item != nullptr ? item->textOr("name", "") : "") + text(app, 2));
        return;
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::send(app, RefreshSecret{.costType = kRefreshWithTicket, .type = tierNumber(app)});
}

std::vector<SecretGoods>* shownList(App& app)
{
    return sortedGoodsList(home::heldSecretMarket(app).goods, table(app).markType);
}

// `k` is the tapped button's tag. Nothing is touched until the entry is found, so a tap on a slot
// without goods leaves the menu enabled and `ItemCode` unchanged. `ItemCode` is what `buyGoods`
// and `afterPurchase` later use to find the goods again.
void openGoods(App& app, int k)
{
    auto& t = table(app);
    auto overlay = t.RandomShopCCB.lock();
    const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(k - 1));
    if (!overlay || !goods) {
        return;
    }
    t.CardPieceNum = 0;
    enableGoodsMenu(app, false);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    t.ItemCode = k;
    auto popup = t.goodsCCB.lock();
    if (!popup) {
        auto built = ui::readLayout(app, std::string(kSecretGoodsLayout));
        if (!built) {
            return;
        }
        popup = built->root;
        overlay->addChild(popup, 20);
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            layer->enableTouch(kSecretGoodsPriority, true,
                               [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        }
        t.goodsCCB = popup;
        App* a = &app;
        app.director().scheduler().scheduleOnce([a](double) { setMenuPriorities(*a); }, 0);
    }
    popup->setVisible(true);
    if (auto title = member<host::LabelTTF>(app, *popup, kPopTitle)) {
        title->setString(text(app, 54));
    }
    t.CardPieceNum = drawGoodsPopup(app, *popup, *goods, SecretScreen::SecretShop);
}

// The entry is looked up anew by slot and not kept from the opening, so it follows the list home
// holds now. The request names the goods by their `id`, not by the slot, together with the tier.
void buyGoods(App& app, host::Node* sender)
{
    ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(sender), kRefreshLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(table(app).ItemCode - 1));
    if (!goods) {
        return;
    }
    switch (checkSecretBuy(*goods, purse(app))) {
    case SecretBuyCheck::VipTooLow:
        tip(app, text(app, 3));
        return;
    case SecretBuyCheck::NoMoney:
        tip(app, text(app, 58));
        return;
    case SecretBuyCheck::NoGold:
        tip(app, text(app, 57));
        return;
    case SecretBuyCheck::NoSoul:
        tip(app, text(app, 68));
        return;
    case SecretBuyCheck::Send:
        break;
    }
    app::send(app, BuySecret{.goods = goods->id, .type = tierNumber(app)});
}

// Puts the visit back to its start: tier "1", no ticket remembered, no timer. The pop-up and the
// overlay are locked one by one, so either may be missing. Without stopping the timer it would go
// on ticking behind the closed shop and ask for the stock at its end.
void closeOverlay(App& app)
{
    auto& t = table(app);
    if (host::Node* root = homeRoot(app)) {
        root->setTouchEnabled(true);
    }
    if (auto popup = t.goodsCCB.lock()) {
        popup->removeFromParent(true);
    }
    if (auto overlay = t.RandomShopCCB.lock()) {
        overlay->removeFromParent(true);
    }
    t.goodsCCB.reset();
    t.RandomShopCCB.reset();
    stopCountdown(app);
    t.markType = "1";
    t.refreshItem = false;
    t.CardPieceNum = 0;
}

// The 4047 reply, after home stored it: the pop-up goes, the list is drawn anew and what the
// purchase gave shows (the packs it opened, else the goods of the bought slot).
void afterPurchase(App& app, const nlohmann::json& packs)
{
    // The slot is read before the redraw and used after it to find the bought goods. With
    // `ItemCode` still 0, k - 1 turns into the largest `std::size_t`, which lies past the end of
    // the list, so no goods are shown.
    const int k = table(app).ItemCode;
    closeGoodsPopup(app);
    drawOverlay(app);
    if (packs.is_array() && !packs.empty()) {
        ui::showPopAwardByPackIds(app, packs);
        return;
    }
    const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(k - 1));
    const auto* rows = ui::repository(app).table("Secret_goods");
    if (goods && rows != nullptr) {
        ui::showPopGoodsByTable(app, goods->id, *rows, "goodsType", "goodsCode", static_cast<double>(goods->goodsNum));
    }
}

} // namespace

// Uses `findState`, which may give null, so it can be asked before the module has run.
bool secretShopShown(App& app)
{
    const auto* t = app.findState<RandomShopTable>();
    return t != nullptr && t->RandomShopCCB.lock() != nullptr;
}

// The state is made first because the handlers reach it through `table`. They capture the `App` by
// pointer, so it has to outlive them. The three tabs have a handler each with a fixed tier, while
// the six slot buttons share one and are told apart by tag.
void guiRandomShopModule(App& app)
{
    app.makeState<RandomShopTable>();
    App* a = &app;
    app.entries().define<AddRandomShopScene>([a] { addRandomShopScene(*a); });
    app.entries().define<RandomShopInit>([a] { drawOverlay(*a); });
    app.entries().define<RandomShopBought>([a](const nlohmann::json& packs) { afterPurchase(*a, packs); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_51", [a](host::Node& n) { showTier(*a, 1, n); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_52", [a](host::Node& n) { showTier(*a, 2, n); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_53", [a](host::Node& n) { showTier(*a, 3, n); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_0", [a](host::Node& n) { refreshWithGold(*a, &n); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_00", [a](host::Node& n) { refreshWithTicket(*a, &n); });
    ui::setHandler(app, "TTmenumailPageSelector32_9_1", [a](host::Node& n) { openGoods(*a, n.getTag()); });
    ui::setHandler(app, "TT_close_Shop_Scene", [a](host::Node&) { closeOverlay(*a); });
    ui::setHandler(app, "TTmenuCallBack_Item_buy", [a](host::Node& n) { buyGoods(*a, &n); });
    ui::setHandler(app, "TTmenuCallBack_item_changEq", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        closeGoodsPopup(*a);
    });
}

} // namespace shop
