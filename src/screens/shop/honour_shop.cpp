// The arena's honour shop (module `gui3703`): the goods of the secret market's type "4" paid with
// honour, two refreshes, the goods pop-up and its purchase, the restock countdown and the way back to
// the arena screen with the arena information home kept.

#include "screens/shop/honour_shop.h"

#include <cmath>

#include "app/application.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/server_time.h"
#include "app/tips.h"
#include "data/market_records.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_entries.h"
#include "ui/home_hub_entries.h"
#include "ui/formats.h"
#include "ui/pop_award.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr int kHonourLabelTag = 20;
constexpr int kPowerLabelTag = 100;

// State shared by the whole screen: the weak references to its nodes, the open slot, the restock
// rule and the id of the running countdown. gui3703Module must have created it before anything
// here runs.
Gui3703Table& table(App& app)
{
    return app.state<Gui3703Table>();
}

std::string text(App& app, std::string_view section, std::size_t index)
{
    return ui::texts(app).textOrEmpty(section, index);
}

// Null once the screen's root is gone, so replies and timer steps that come later skip their
// labels.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto root = table(app).root.lock();
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

// Without player information this is a default purse, so callers need no check of their own.
SecretPurse purse(App& app)
{
    const auto& info = app.state<data::Win01bData>().playerInfo;
    return info ? SecretPurse{.gold = info->gold, .honour = info->honour} : SecretPurse{};
}

// Empty when the price table is missing. The label then shows its text without a number, and
// refreshWithGold refuses.
std::optional<long long> priceOfRefresh(App& app)
{
    const auto* rows = ui::repository(app).table("Secret_goods_refresh");
    return rows != nullptr ? refreshPrice(home::heldSecretMarket(app).steps, kHonourMarket, *rows) : std::nullopt;
}

// Works on the kept market's own goods, not on a list held by this screen. Callers fetch it again
// for each use, because storeMarket hands over a new market with every reply.
std::vector<SecretGoods>* shownList(App& app)
{
    return sortedGoodsList(home::heldSecretMarket(app).goods, kHonourMarket);
}

// Clearing the id matters as much as unscheduling: startCountdown takes a set id to mean that a
// count is running and would never start another.
void stopCountdown(App& app)
{
    if (auto id = table(app).countdown) {
        app.director().scheduler().unschedule(*id);
    }
    table(app).countdown.reset();
}

void showCountdown(App& app)
{
    if (auto label = member<host::LabelTTF>(app, kHonourCountdown)) {
        label->setString(restockTimeText(arena::honourShopTimeNum(app)));
    }
}

// The pop-up is hidden, not removed, so openGoods can use it again. Its touch must go off as well:
// the layer's handler accepts every touch it gets, and an invisible layer could go on taking taps
// meant for the shop.
void hidePopup(App& app)
{
    if (auto popup = table(app).popup.lock()) {
        popup->setVisible(false);
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            layer->disableTouch();
        }
    }
}

void askRestock(App& app)
{
    // The reload under an open pop-up would leave its buy naming other goods: it closes first.
    hidePopup(app);
    app::send(app, HonourRestock{});
}

void drawGoods(App& app);

// drawGoods calls this after every reply and on entering, so the id check keeps a second timer
// from running beside the first.
void startCountdown(App& app)
{
    if (table(app).countdown) {
        return;
    }
    App* a = &app;
    table(app).countdown = app.director().scheduler().schedule(
        [a](double) {
            // The remaining time is read afresh at each one-second step, so a value stored by a
            // reply in the meantime is taken up without restarting the timer.
            const bool due = table(*a).restock.tick(arena::honourShopTimeNum(*a));
            showCountdown(*a);
            // The timer ends before the reload is asked for. Its id is then clear, and the
            // drawGoods that follows the reply can start a new count.
            if (arena::honourShopTimeNum(*a) <= 0) {
                stopCountdown(*a);
            }
            if (due) {
                askRestock(*a);
            }
        },
        1.0);
}

// Redraws the whole screen from the kept market, so storeMarket must come before it. It also
// starts the restock count or, if the restock is already due, asks for the reload. Without a root
// it does nothing.
void drawGoods(App& app)
{
    auto root = table(app).root.lock();
    if (!root) {
        return;
    }
    const auto price = priceOfRefresh(app);
    std::vector<SecretGoods>* list = shownList(app);
    showCountdown(app);
    if (auto label = member<host::LabelTTF>(app, kHonourRefreshPrice)) {
        label->setString(text(app, "gui32", 31) + (price ? std::to_string(*price) : ""));
    }
    if (auto label = member<host::LabelTTF>(app, kHonourCaption)) {
        label->setString(text(app, "gui32", 32));
    }
    const long long remaining = arena::honourShopTimeNum(app);
    if (table(app).restock.dueOnDraw(remaining)) {
        // A restock time already past: one reload, not a countdown for ever.
        askRestock(app);
    } else if (remaining > 0) {
        startCountdown(app);
    }
    auto goodsMenu = member<host::Menu>(app, kHonourGoodsMenu);
    // Slots and button tags count from 1, goods and node names from 0. Slot 3 therefore shows
    // goods 2 and uses the button with tag 3, and openGoods gets that 3 back from the tapped
    // button.
    for (int k = 1; k <= kHonourSlots; ++k) {
        auto goods = goodsAt(list, static_cast<std::size_t>(k - 1));
        auto slot = member(app, kHonourSlotNodes[static_cast<std::size_t>(k - 1)]);
        auto* button = goodsMenu ? dynamic_cast<host::MenuItem*>(goodsMenu->getChildByTag(k).get()) : nullptr;
        // A slot without goods (a shorter list) shows nothing and takes no tap.
        if (slot) {
            slot->setVisible(goods.has_value());
        }
        if (button != nullptr) {
            button->setVisible(goods.has_value());
        }
        if (goods && slot) {
            drawGoodsSlot(app, *slot, button, k, *goods, SecretScreen::HonourShop);
        }
    }
}

void showHonour(App& app)
{
    if (auto* label = dynamic_cast<host::LabelAtlas*>(table(app).honourTTF.lock().get())) {
        label->setString(std::to_string(purse(app).honour));
    }
}

// Refreshes gold and lineup power together. The power label is created on the first call and found
// again by its tag later, so repeated calls don't stack labels.
void fillGoldAndPower(App& app)
{
    if (auto gold = member<host::LabelTTF>(app, kHonourGold)) {
        gold->setString(ui::numberToShort(static_cast<double>(purse(app).gold)));
    }
    auto holder = member(app, kHonourPowerHolder);
    if (!holder) {
        return;
    }
    const auto& lineups = app.state<data::Win01bData>().playerHoldFateCardInfo;
    const auto it = lineups.find("a");
    // A player without a lineup "a" is given an empty one, so the power is still computed and
    // shown.
    const long long power = honourLineupPower(it != lineups.end() ? it->second : decltype(it->second){});
    auto* label = dynamic_cast<host::LabelAtlas*>(holder->getChildByTag(kPowerLabelTag).get());
    if (label == nullptr) {
        // The picture font starts at '0' with glyphs 27 by 43, drawn at half size. The anchor in
        // the middle of the right edge makes longer numbers grow to the left.
        auto made = host::LabelAtlas::create(ui::engine(app).textures, "0",
                                             std::string(data::NUM_SOURCE_PATH) + "font_753.png", 27, 43, '0');
        made->setScale(0.5);
        made->setAnchorPoint({1, 0.5});
        if (auto reference = member(app, kHonourPowerReference)) {
            made->setPosition(reference->getPosition());
        }
        holder->addChild(made, 1, kPowerLabelTag);
        // The bare pointer stays valid after made goes out of scope because the holder has taken
        // the label as its child.
        label = made.get();
    }
    label->setString(std::to_string(power));
}

// Keeps the market and turns its restock time into seconds left: a restock at 1000 with the server
// clock at 940 leaves 60. A reply without a usable time leaves the former remainder in place.
void storeMarket(App& app, const data::SecretMarket& market)
{
    home::keepSecretMarket(app, market);
    const auto& ms = market.marketSecretRefreshTimeInfo;
    if (const auto seconds = ms ? data::restockSeconds(*ms) : std::nullopt) {
        arena::honourShopTimeNum(app) = *seconds - app::getServerTime(app);
    }
}

// An unknown price is refused with the same tip as too little gold. Gold equal to the price is
// enough: at a price of 50, 50 passes and 49 does not.
void refreshWithGold(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto price = priceOfRefresh(app);
    if (!price || purse(app).gold < *price) {
        app::showTips(app, nullptr, text(app, "gui37", 9));
        return;
    }
    app::send(app, HonourRefresh{.costType = kRefreshWithGold, .type = 4});
}

void refreshWithTicket(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& store = app.state<data::Win01bData>();
    if (!ticketRefreshAllowed(store.playerHoldItemInfo, store.itemsize, table(app).refreshItem)) {
        // The tip starts with the ticket's name from the item table; if the record is missing,
        // that part is left empty.
        const auto* item = ui::repository(app).find("Item", static_cast<double>(kRefreshTicket));
        app::showTips(app, nullptr,
                      (item != nullptr ? item->textOr("name", "") : "") +
                          ui::texts(app).part("gui37", 10, 2).value_or(""));
        return;
    }
    app::send(app, HonourRefresh{.costType = kRefreshWithTicket, .type = 4});
}

// Lower numbers get touches first, so the menu at -132 comes before the pop-up's layer at -131.
// Otherwise the layer would take the taps meant for the buttons.
void setPopupPriority(App& app)
{
    if (auto popup = table(app).popup.lock()) {
        if (auto menu = app::layoutMember<host::Menu>(app, *popup, kPopMenu)) {
            menu->setTouchPriority(-132);
        }
    }
}

// Opens the pop-up for slot k, the tag of the tapped button. An empty slot or a missing scene ends
// it before the table changes, so the slot of the last opened goods stays.
void openGoods(App& app, int k)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(k - 1));
    auto scene = app.director().runningScene();
    if (!goods || scene == nullptr) {
        return;
    }
    auto& t = table(app);
    // buyGoods and afterPurchase find the goods again through this slot, not through a copy.
    t.slot = k;
    t.CardPieceNum = 0;
    auto popup = t.popup.lock();
    App* a = &app;
    // A pop-up that still exists is shown again with its touch switched back on, undoing
    // hidePopup. Otherwise a new one is built and added to the scene under the tag by which
    // onEnter looks for it.
    if (popup) {
        popup->setVisible(true);
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            layer->setTouchEnabled(true);
        }
    } else {
        auto built = ui::readLayout(app, std::string(kHonourGoodsLayout));
        if (!built) {
            return;
        }
        popup = built->root;
        scene->addChild(popup, 20, kHonourPopupTag);
        if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
            // Accepting every touch keeps taps beside the buttons from reaching the shop
            // underneath.
            layer->enableTouch(-131, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        }
        t.popup = popup;
    }
    if (auto title = app::layoutMember<host::LabelTTF>(app, *popup, kPopTitle)) {
        title->setString(text(app, "gui37", 14));
    }
    t.CardPieceNum = drawGoodsPopup(app, *popup, *goods, SecretScreen::HonourShop);
    // Left to the scheduler instead of being done within the tap. setPopupPriority looks the
    // pop-up up again, so nothing happens if it has gone by then.
    app.director().scheduler().scheduleOnce([a](double) { setPopupPriority(*a); }, 0);
}

// Reads the goods from the slot at the moment of buying and sends their id, not the slot number.
// An open pop-up must therefore match the kept market, which is why askRestock closes it first.
void buyGoods(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(table(app).slot - 1));
    if (!goods) {
        return;
    }
    if (!honourCovers(*goods, purse(app))) {
        app::showTips(app, nullptr, text(app, "gui37", 11));
        return;
    }
    app::send(app, HonourBuy{.goods = goods->id, .type = 4});
}

void backToArena(App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    if (auto scene = app.director().runningScene()) {
        scene->removeChildByTag(app::kConnectionMaskTag);
    }
    // Cleared before the screen changes, because onExit switches to the main music when this flag
    // is set; going back to the arena leaves the music as it is.
    arena::arenaFightFlag(app) = false;
    // The arena opens with the information home kept, without a request.
    app::openScreen(app, "arenaScene");
}

void onEnter(App& app, host::Node& scene)
{
    // onExit dropped the reference, so a pop-up still in the scene is found by its tag and its
    // menu gets its priority again.
    if (auto popup = scene.getChildByTag(kHonourPopupTag)) {
        table(app).popup = popup;
        setPopupPriority(app);
    }
    // Back from a detail screen: the remaining time from the kept restock time, and the count goes on.
    const double ms = home::heldSecretMarket(app).restockMs;
    const auto seconds = data::restockSeconds(ms);
    // A kept time of 0 or less counts as none, and the remaining seconds then stay as they were.
    if (ms > 0 && seconds) {
        arena::honourShopTimeNum(app) = *seconds - app::getServerTime(app);
    }
    if (table(app).root.lock()) {
        drawGoods(app);
    }
}

// Stops the timer, which would otherwise go on asking for reloads while another screen is shown.
// drawGoods starts it again in onEnter if time is left.
void onExit(App& app)
{
    if (arena::arenaFightFlag(app)) {
        app.audio().pauseBackgroundMusic();
        app.audio().playBackgroundMusic(std::string(data::MUSIC_SOURCE_PATH) + "music_main.mp3", true);
    }
    stopCountdown(app);
    table(app).popup.reset();
}

// The order matters: the data cache and the market are updated first, then the pop-up closes and
// the goods are redrawn from the new state. The reward follows, and gold, power and honour are
// written last from the updated player data.
void afterPurchase(App& app, const data::SecretBuyReply& r)
{
    app::updateDataCache(app, r.update);
    storeMarket(app, {.marketSecretRefreshTimeInfo = r.fields.marketSecretRefreshTimeInfo,
                      .marketSecretInfo = r.fields.marketSecretInfo});
    // Piece counts are replaced just when the reply carries them, and before drawGoods, so the
    // redraw works with the new counts.
    if (r.fields.playerHoldCardPieceInfo) {
        home::heldSecretMarket(app).pieces = *r.fields.playerHoldCardPieceInfo;
    }
    hidePopup(app);
    drawGoods(app);
    auto& packs = app.state<data::Win01bData>().playerPackBonusInfo;
    packs = data::packBonusList(r.fields.playerPackBonusInfo.value_or(std::vector<data::PackBonus>{}));
    // Packs in the reply are shown as packs. Without any, the pop-up shows the goods of the opened
    // slot, read from the market just stored.
    if (packs.is_array() && !packs.empty()) {
        ui::showPopAwardByPackIds(app, packs);
    } else if (const auto goods = goodsAt(shownList(app), static_cast<std::size_t>(table(app).slot - 1))) {
        if (const auto* rows = ui::repository(app).table("Secret_goods")) {
            ui::showPopGoodsByTable(app, goods->id, *rows, "goodsType", "goodsCode",
                                    static_cast<double>(goods->goodsNum));
        }
    }
    fillGoldAndPower(app);
    showHonour(app);
}

} // namespace

// Sets up the screen on a new scene. The root must be stored before drawGoods and the labels,
// since they find their nodes through it, and the old pop-up reference is dropped because it
// belonged to an earlier scene.
void gui3703_Init(App& app, host::Scene& scene)
{
    auto& t = table(app);
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    t.root = root;
    t.popup.reset();
    t.topNode = app::layoutMember<host::Node>(app, *root, kHonourTopNode);
    drawGoods(app);
    ui::addTopAndDownCCB(app, *root, {.noTop = true});
    ui::RunButtonActCallBack(*root, std::nullopt, false);
    if (auto title = member<host::LabelTTF>(app, kHonourTitle)) {
        title->setString(text(app, "gui37", 13));
    }
    if (auto holder = member(app, kHonourHolder)) {
        // Created before showHonour, which would otherwise have no label to write to. The holder
        // owns it; honourTTF is just a weak reference.
        auto label = host::LabelAtlas::create(ui::engine(app).textures, "0",
                                              std::string(data::NUM_SOURCE_PATH) + "font_1004.png", 20, 28, '0');
        label->setScale(0.5);
        label->setAnchorPoint({0.5, 0.5});
        holder->addChild(label, 1, kHonourLabelTag);
        t.honourTTF = label;
    }
    showHonour(app);
    fillGoldAndPower(app);
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) { onEnter(*a, node); });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
}

// The state is created first because every handler here reads it through table, and the slot is
// ensured before the request handlers are registered.
void gui3703Module(App& app)
{
    app.makeState<Gui3703Table>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kHonourSlot);
    App* a = &app;
    fuc.on<HonourRestock>([a](const data::SecretRefreshReply& r) {
        app::updateDataCache(*a, r.update);
        storeMarket(*a, r.fields);
        drawGoods(*a);
    });
    // Differs from the restock reply by also redrawing gold, since this refresh may have been paid
    // with it. The cache update comes first, so the new amount is shown.
    fuc.on<HonourRefresh>([a](const data::SecretRefreshReply& r) {
        app::updateDataCache(*a, r.update);
        fillGoldAndPower(*a);
        storeMarket(*a, r.fields);
        drawGoods(*a);
    });
    fuc.on<HonourBuy>([a](const data::SecretBuyReply& r) { afterPurchase(*a, r); });
    ui::setHandler(app, "TTmenuhomepageSelector37_03_001", [a](host::Node&) { backToArena(*a); });
    // The button's tag is the slot number, from 1 up, that drawGoods used to find it.
    ui::setHandler(app, "TTmenumailPageSelector37_3_1", [a](host::Node& n) { openGoods(*a, n.getTag()); });
    ui::setHandler(app, "TTmenumailPageSelector37_3_0", [a](host::Node&) { refreshWithGold(*a); });
    ui::setHandler(app, "TTmenumailPageSelector37_3_00", [a](host::Node&) { refreshWithTicket(*a); });
    ui::setHandler(app, "TTmenuCallBack_3735_buy", [a](host::Node&) { buyGoods(*a); });
    // Closes the pop-up without sending anything; it stays in the scene for the next openGoods.
    ui::setHandler(app, "TTmenuCallBack_3735_changEq", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        hidePopup(*a);
    });
}

} // namespace shop
