// The market, VIP and recharge tabs: the goods rows with their bag expansions, the VIP tab's gift
// packs, the recharge packages with the month card, the quantity and gold-shortage pop-ups, the
// purchases and their replies.

#include <algorithm>
#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/node_utils.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/item_icons.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "ui/home_hub_entries.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_screen.h"
#include "ui/button_guards.h"
#include "ui/link_entries.h"
#include "ui/market_lists.h"
#include "ui/pop_award.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Fills the shop's goods, VIP and recharge lists and carries a purchase from the tapped button to
// the server's reply. buildListRow reads a fresh layout for a row and tags its buttons with the
// 1-based row number; the handlers set in marketModule read that tag back to find what was tapped.
// A VIP purchase and a bag expansion are sent straight from buyRow, while ordinary goods go
// through the quantity pop-up, which keeps the chosen row and count in Gui31Table between taps.
// The reply handlers update the data cache first and then redraw what depends on it. marketModule
// has to run before the rest, since it creates the MarketPopups state that the pop-up code uses.
constexpr double kBuyLock = 0.8;
constexpr double kMonthCardLock = 0.2;
constexpr int kMonthCardTab = 50;
constexpr int kPopupZ = 30;
// Base for the tags of drawn digits: those standing in for a holder tagged 3 get tag 903, which is
// how a redraw finds and replaces them.
constexpr int kDigitsTag = 900;
constexpr host::Color3B kGrey{120, 120, 120};
constexpr host::Color3B kWhite{255, 255, 255};
constexpr const char* kMoneyDigits = "font_715.png";
constexpr const char* kLeftDigits = "font_716.png";
constexpr const char* kGoldDigits = "font_717.png";
constexpr const char* kExpansionIcon = "ccb/ccbResources/shop/icon_395.png";
constexpr const char* kMonthCardIcon = "ccb/ccbResources/shop/icon_1391.png";

ShopState& state(App& app)
{
    return app.state<ShopState>();
}
Gui31Table& table(App& app)
{
    return app.state<Gui31Table>();
}
// Holds weak references only, so a pop-up that has left the scene reads as closed without any
// bookkeeping here.
MarketPopups& popups(App& app)
{
    return app.state<MarketPopups>();
}

std::string gui31(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui31", index);
}

// Until player info has arrived, a default Balance stands in, so the purchase checks can run
// without testing for it.
Balance balance(App& app)
{
    const auto& p = ui::store(app).playerInfo;
    return p ? Balance{.money = p->money, .gold = p->gold, .vipLevel = p->vipLevel} : Balance{};
}

// Gives null for a missing root. The small helpers below accept null in turn, so a row can be
// filled from a layout that lacks some of the parts.
template <class T = host::Node>
std::shared_ptr<T> part(App& app, const host::NodePtr& root, std::string_view name)
{
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

void setText(const std::shared_ptr<host::LabelTTF>& label, const std::string& text)
{
    if (label) {
        label->setString(text);
    }
}

void show(const host::NodePtr& node, bool shown)
{
    if (node) {
        node->setVisible(shown);
    }
}

// The tag is set even on a disabled item, because the handlers take the row number from it and the
// item may be enabled later.
void setButton(const std::shared_ptr<host::MenuItem>& item, bool enabled, int tag)
{
    if (!item) {
        return;
    }
    item->setTag(tag);
    item->setEnabled(enabled);
    item->setColor(enabled ? kWhite : kGrey);
}

// Digits drawn from a number picture in place of a placeholder label, which is hidden.
std::shared_ptr<host::LabelAtlas> putDigits(App& app, const host::NodePtr& holder, const std::string& text,
                                            const char* font, double scale, double raise = 0)
{
    // The digits are added to the holder's parent, so a holder that is not yet in a tree has
    // nowhere to put them.
    if (!holder || holder->getParent() == nullptr) {
        return nullptr;
    }
    holder->setVisible(false);
    auto* parent = holder->getParent();
    // Redrawing replaces the earlier digits instead of stacking new ones over them. Holders under
    // one parent need different tags, or drawing one would remove the digits of another.
    if (auto old = parent->getChildByTag(kDigitsTag + holder->getTag())) {
        old->removeFromParent(true);
    }
    // Each glyph cell is 16 by 24 and the first cell is '0'. stretchStrip counts on the same width
    // of 16.
    auto digits = host::LabelAtlas::create(ui::engine(app).textures, text, std::string(data::NUM_SOURCE_PATH) + font,
                                           16, 24, '0');
    digits->setScale(scale);
    digits->setAnchorPoint({0.5, 0.5});
    auto at = holder->getPosition();
    // The place comes from the hidden holder, so moving the holder afterwards does not move digits
    // already drawn.
    digits->setPosition(at.x, at.y + raise);
    parent->addChild(digits, holder->getZOrder() + 1, kDigitsTag + holder->getTag());
    return digits;
}

void stretchStrip(const host::NodePtr& strip, double scale, std::size_t digits)
{
    if (strip) {
        // The strip grows with the printed width: three digits at scale 0.5 give 0.5 * 3 * 16 /
        // 109, about 0.22. The scale passed in must be the one used for the digits.
        strip->setScaleX(scale * static_cast<double>(digits) * 16.0 / 109.0);
    }
}

// A new picture keeps the place's width: the goods icons are larger than the row's icon place.
void fitTexture(const std::shared_ptr<host::Sprite>& sprite, const host::TexturePtr& texture)
{
    // The shown width has to be measured before the texture changes, because the content size is
    // read again afterwards. A place 60 wide that gets a picture 120 wide ends at scale 0.5, and a
    // second call still measures 60.
    const double side = sprite->getContentSize().width * sprite->getScaleX();
    sprite->setTexture(texture);
    const double width = sprite->getContentSize().width;
    // A zero width on either side would divide by zero or shrink the sprite to nothing, so the
    // scale is then left alone.
    if (side > 0 && width > 0) {
        sprite->setScale(side / width);
    }
}

void setIcon(App& app, const std::shared_ptr<host::Sprite>& sprite, const std::string& icon)
{
    if (!sprite) {
        return;
    }
    // When no texture is found, the sprite keeps the picture it had.
    if (auto texture = data::getItemSpriteFrame(ui::engine(app).textures, icon, ui::viewTrace(app))) {
        fitTexture(sprite, texture);
    }
}

void setPicture(App& app, const std::shared_ptr<host::Sprite>& sprite, const std::string& file)
{
    if (sprite) {
        if (auto texture = app::addTextureByName(app, file)) {
            fitTexture(sprite, texture);
        }
    }
}

const data::Record* itemOf(App& app, long long code)
{
    return ui::repository(app).find("Item", static_cast<double>(code));
}

// Reads the player's figures from the store, so call it after updateDataCache, as both reply
// handlers do. The bar may be absent, in which case only the power is refreshed.
void refreshTopBar(App& app)
{
    if (auto bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bar);
    }
    home::refreshTopBarPower(app);
}

void bounce(host::MenuItem* item)
{
    // The handlers get the item through dynamic_cast, which gives null when the sender is not a
    // menu item.
    if (item == nullptr) {
        return;
    }
    app::pressPulse(item, 1.2); // from the button's own resting scale
}

// A pop-up over the shop that takes every touch below it, its menus served before them.
host::NodePtr popUp(App& app, std::string_view layout, int menuPriority)
{
    // Without a running shop scene there is nothing to attach to. Callers have to handle null here
    // and when the layout cannot be read.
    host::Scene* scene = runningShop(app);
    if (scene == nullptr) {
        return nullptr;
    }
    auto built = ui::readLayout(app, std::string(layout));
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        layer->enableTouch(kShopMenuPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(root, kPopupZ);
    // Menus nested at any depth are raised above the pop-up's own touch layer. Otherwise that
    // layer would take the touches meant for its buttons.
    host::forEachDescendant(*root, [menuPriority](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(menuPriority);
        }
    });
    return root;
}

// Does no harm when the pop-up is already gone, so callers need not check. The locked pointer
// keeps the node alive through its removal, and touch is switched off first so the layer stops
// taking input.
void closePopup(host::WeakNodePtr& slot)
{
    if (auto node = slot.lock()) {
        if (auto* layer = dynamic_cast<host::Layer*>(node.get())) {
            layer->disableTouch();
        }
        node->removeFromParent(true);
    }
    slot.reset();
}

// Returns a reference in either case, which is why the empty list is static: it has to outlive the
// call when no goods have been loaded.
const std::vector<data::MarketRow>& normalGoods(App& app)
{
    static const std::vector<data::MarketRow> kNone;
    const auto& lists = app.state<ui::MarketLists>();
    return lists.NormalmarketInfo ? *lists.NormalmarketInfo : kNone;
}

// --- rows -------------------------------------------------------------------------------------------

void fillPrice(App& app, const host::NodePtr& row, long long moneyType, long long price)
{
    // Type 1 is paid in money and any other value in gold. Both sets of icon, strip and button are
    // switched, so exactly one buy button is visible whatever the layout's defaults are.
    const bool money = moneyType == 1;
    show(part(app, row, kMoneyIcon), money);
    show(part(app, row, kMoneyStrip), money);
    show(part(app, row, kGoldIcon), !money);
    show(part(app, row, kGoldStrip), !money);
    show(part(app, row, kBuyMoney), money);
    show(part(app, row, kBuyGold), !money);
    // Money prices of seven digits or more are drawn slightly smaller. 1200000 uses 0.47 and its
    // strip is stretched with the same scale, while 980000 stays at 0.5.
    const double scale = money && price >= 1000000 ? 0.47 : 0.5;
    const std::string text = std::to_string(price);
    putDigits(app, part(app, row, kRowPrice), text, money ? kMoneyDigits : kGoldDigits, scale);
    stretchStrip(part(app, row, money ? kMoneyStrip : kGoldStrip), scale, text.size());
}

// Fills a row for tab 2 or tab 3, with n as the tag of its buttons. Both buy buttons are set even
// though fillPrice shows just one, so the visible one is right for either currency.
void fillGoodsRow(App& app, const host::NodePtr& row, const data::MarketRow& market, int tab, int n)
{
    const auto goods = goodsOf(app, market.id);
    const data::Record* item = itemOf(app, market.itemCode);
    show(part(app, row, kLimitBadge), tab == 2);
    show(part(app, row, kVipBadge), tab == 3);
    setButton(part<host::MenuItem>(app, row, kInfoButton), true, n);
    auto gold = part<host::MenuItem>(app, row, kBuyGold);
    auto money = part<host::MenuItem>(app, row, kBuyMoney);
    if (!goods) {
        // A row the goods data lacks is shown without a price and cannot be bought.
        setText(part<host::LabelTTF>(app, row, kRowName), item ? item->textOr("name", "") : "");
        setButton(gold, false, n);
        setButton(money, false, n);
        show(part(app, row, kRowLeft), false);
        return;
    }
    setText(part<host::LabelTTF>(app, row, kRowDesc), goods->desc);
    fillPrice(app, row, goods->moneyType, goods->moneyValue);
    if (item) {
        setIcon(app, part<host::Sprite>(app, row, kRowIcon), item->textOr("icon", ""));
    }
    const std::string name = item ? item->textOr("name", "") : "";
    auto left = part(app, row, kRowLeft);
    // The VIP tab does not use vipLimit: it shows the pack's limit less what was bought, so a
    // limit of 5 with 2 bought reads 3. A row flagged buyLimit reads 0 and cannot be pressed.
    if (tab == 3) {
        setText(part<host::LabelTTF>(app, row, kRowName), name + "X" + std::to_string(goods->num));
        setButton(gold, !market.buyLimit, n);
        setButton(money, !market.buyLimit, n);
        putDigits(app, left, market.buyLimit ? "0" : std::to_string(goods->buyNumLimit - market.buyNum), kLeftDigits,
                  0.5);
        return;
    }
    setText(part<host::LabelTTF>(app, row, kRowName),
            goods->buyNumLimit != 0 ? name + "X" + std::to_string(goods->num) : name);
    const auto limit = vipLimit(*goods, market.buyNum, balance(app).vipLevel);
    // Goods count as unlimited only when both the number limit and the limit type are zero. The
    // badge and the remaining count are then hidden.
    const bool noLimit = goods->buyNumLimit == 0 && goods->buyLimitType == 0;
    show(part(app, row, kLimitBadge), !noLimit);
    if (noLimit) {
        show(left, false);
    }
    // A row the market data marks as used up is disabled whatever the goods data says. The badge
    // and the count go too when vipLimit reports no limit by level.
    if (market.buyLimit) {
        setButton(gold, false, n);
        setButton(money, false, n);
        if (!limit.limited) {
            show(part(app, row, kLimitBadge), false);
            show(left, false);
        }
        return;
    }
    setButton(gold, limit.remaining > 0, n);
    setButton(money, true, n);
    if (!noLimit) {
        // A limit by VIP level takes its count from vipLimit. Otherwise it is the plain
        // difference, so a limit of 10 with 4 bought shows 6.
        putDigits(app, left, std::to_string(limit.limited ? limit.remaining : goods->buyNumLimit - market.buyNum),
                  kLeftDigits, 0.5);
    }
}

void fillExpansionRow(App& app, const host::NodePtr& row, BagKind bag, int n)
{
    setPicture(app, part<host::Sprite>(app, row, kRowIcon), kExpansionIcon);
    // Type 2 selects the gold look, so fillPrice hides the money button and only the gold one
    // needs its tag and state below.
    fillPrice(app, row, 2, kBagExpansionGold);
    show(part(app, row, kLimitBadge), false);
    show(part(app, row, kVipBadge), false);
    show(part(app, row, kRowLeft), false);
    setButton(part<host::MenuItem>(app, row, kInfoButton), false, n);
    setButton(part<host::MenuItem>(app, row, kBuyGold), true, n);
    // Each pair holds the gui31 indices of the name and the description for that bag.
    const auto texts = bag == BagKind::Cards       ? std::pair{19, 20}
                       : bag == BagKind::Equipment ? std::pair{50, 51}
                                                   : std::pair{21, 22};
    setText(part<host::LabelTTF>(app, row, kRowName), gui31(app, static_cast<std::size_t>(texts.first)));
    setText(part<host::LabelTTF>(app, row, kRowDesc), gui31(app, static_cast<std::size_t>(texts.second)));
}

// Here n is the 1-based row number and rows the total. The last row is the month card; for the
// others n is also the ID looked up in the Recharge table.
void fillRechargeRow(App& app, const host::NodePtr& row, std::size_t n, std::size_t rows)
{
    setText(part<host::LabelTTF>(app, row, kGoldCaption), gui31(app, 31));
    setText(part<host::LabelTTF>(app, row, kBonusCaption), gui31(app, 32));
    auto buy = part<host::MenuItem>(app, row, kChargeBuy);
    auto month = part<host::MenuItem>(app, row, kMonthCardButton);
    auto price = part(app, row, kChargePrice);
    if (n == rows) {
        setPicture(app, part<host::Sprite>(app, row, kChargeIcon), kMonthCardIcon);
        putDigits(app, price, std::to_string(kMonthCardPrice), kGoldDigits, 0.5, 10);
        // The strip is stretched for two digits whatever the price constant is, so a month card
        // price of another length needs this count changed as well.
        stretchStrip(part(app, row, kChargeStrip), 0.5, 2);
        show(part(app, row, kChargeGold), false);
        show(part(app, row, kChargeBonus), false);
        setText(part<host::LabelTTF>(app, row, kGoldCaption), gui31(app, 52));
        setText(part<host::LabelTTF>(app, row, kBonusCaption), gui31(app, 53));
        show(part(app, row, kDoubleBadge), false);
        setButton(month, true, static_cast<int>(n));
        setButton(buy, false, static_cast<int>(n));
        // The two buttons share a place: only the row's own shows.
        show(month, true);
        show(buy, false);
        return;
    }
    show(month, false);
    show(buy, true);
    const auto recharge = rechargeOf(app, static_cast<long long>(n));
    if (!recharge) {
        // A package without a record keeps its place in the list but cannot be bought.
        setButton(month, false, static_cast<int>(n));
        setButton(buy, false, static_cast<int>(n));
        return;
    }
    const auto look = rechargeLook(*recharge, state(app).rateMap);
    show(part(app, row, kDoubleBadge), look.badge);
    setText(part<host::LabelTTF>(app, row, kChargeGold), std::to_string(recharge->normal));
    setText(part<host::LabelTTF>(app, row, kChargeBonus), std::to_string(recharge->reward));
    const std::string cost = std::to_string(recharge->cost);
    putDigits(app, price, cost, kGoldDigits, 0.5, 10);
    stretchStrip(part(app, row, kChargeStrip), 0.5, cost.size());
    // With no bonus line to show, the gold caption and amount move down 7. The shift is relative
    // to the current position, so it relies on each row coming from a freshly read layout; on a
    // reused row it would add up.
    if (look.oneLine) {
        for (auto name : {kGoldCaption, kChargeGold}) {
            if (auto node = part(app, row, name)) {
                auto at = node->getPosition();
                node->setPosition(at.x, at.y - 7);
            }
        }
        show(part(app, row, kBonusCaption), false);
        show(part(app, row, kChargeBonus), false);
    }
    setButton(month, false, static_cast<int>(n));
    setButton(buy, true, static_cast<int>(n));
}

// Lists that are closed or never opened have an expired slot and are passed over.
void reloadMarketLists(App& app)
{
    for (auto* slot : {&table(app).lvcards1, &table(app).lvcards2}) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(slot->lock())) {
            list->reloadData();
        }
    }
}

// --- the quantity pop-up ------------------------------------------------------------------------------

void showQuantity(App& app)
{
    auto popup = popups(app).quantity.lock();
    const auto& t = table(app);
    if (!popup || !t.BuyItemData) {
        return;
    }
    const auto goods = goodsOf(app, t.BuyItemData->id);
    setText(part<host::LabelTTF>(app, popup, kQuantityCount), std::to_string(t.BuyItemNuM));
    // The total is the unit price times the count: 11 pieces at 30 show 330. Goods without a
    // record show 0.
    setText(part<host::LabelTTF>(app, popup, kQuantityPrice),
            std::to_string((goods ? goods->moneyValue : 0) * t.BuyItemNuM));
}

void openQuantity(App& app, const data::MarketRow& row)
{
    auto& t = table(app);
    // Set before the pop-up is built because showQuantity, stepQuantity and confirmQuantity all
    // work from this row. The count is left as it is; cancelQuantity and onBuyReply put it back to
    // 1.
    t.BuyItemData = row;
    auto popup = popups(app).quantity.lock();
    // A pop-up still open is filled anew rather than covered by a second one.
    if (!popup) {
        popup = popUp(app, kQuantityLayout, kShopMenuPriority - 2);
        popups(app).quantity = popup;
    }
    if (!popup) {
        return;
    }
    const auto goods = goodsOf(app, row.id);
    if (const data::Record* item = itemOf(app, row.itemCode)) {
        setIcon(app, part<host::Sprite>(app, popup, kQuantityIcon), item->textOr("icon", ""));
        setText(part<host::LabelTTF>(app, popup, kQuantityName), item->textOr("name", ""));
    }
    const bool money = goods && goods->moneyType == 1;
    show(part(app, popup, kQuantityMoney), money);
    show(part(app, popup, kQuantityGold), !money);
    showQuantity(app);
}

// Turns a refused check into feedback. A lack of gold opens the pop-up leading to the recharge
// tab, while the other refusals show a short tip.
void tipOf(App& app, BuyCheck check)
{
    switch (check) {
    case BuyCheck::NoMoney:
        ui::tip(app, gui31(app, 11));
        return;
    case BuyCheck::NoGold:
        openGoldShortage(app);
        return;
    case BuyCheck::VipTooLow:
        ui::tip(app, gui31(app, 16));
        return;
    case BuyCheck::NoCount:
        ui::tip(app, gui31(app, 43));
        return;
    case BuyCheck::Send:
        return;
    }
}

// Serves purchases from the VIP tab as well as from the quantity pop-up; for the former, closing
// the pop-up simply finds nothing. The cache and market rows are updated first, because the top
// bar and the reloaded lists draw from them.
void onBuyReply(App& app, const MarketBuyReply& reply)
{
    app::updateDataCache(app, reply.update);
    takeMarketRows(app, reply.fields.marketInfo);
    nlohmann::json granted = nlohmann::json::array();
    // A reply without pack bonuses counts as an empty list, which leads to the plain success tip
    // below instead of the award pop-up.
    for (const auto& bonus : reply.fields.playerPackBonusInfo.value_or(std::vector<PackBonus>{})) {
        granted.push_back({{"id", bonus.id}});
    }
    ui::store(app).playerPackBonusInfo = granted;
    table(app).BuyItemNuM = 1;
    closePopup(popups(app).quantity);
    refreshTopBar(app);
    if (!granted.empty()) {
        ui::showPopAwardByPackIds(app, granted);
    } else {
        ui::tip(app, gui31(app, 38));
    }
    reloadMarketLists(app);
    app.state<app::AnalyticsTracker>().ItemSuc(app);
}

// The lists are not reloaded, since an expansion row is drawn from constants and fixed texts that
// the purchase does not change.
void onBagReply(App& app, const data::StoreUpdate& reply)
{
    app::updateDataCache(app, reply);
    refreshTopBar(app);
    app.state<app::AnalyticsTracker>().ItemSuc(app);
}

// A missing column reads as 0 and a fraction is cut off.
long long number(const data::Record& r, const char* column)
{
    return static_cast<long long>(r.numberOr(column, 0));
}

GoodsRow goodsFrom(const data::Record& r)
{
    GoodsRow g;
    g.id = number(r, "ID");
    g.itemCode = number(r, "itemCode");
    g.moneyType = number(r, "moneyType");
    g.moneyValue = number(r, "moneyValue");
    g.num = number(r, "num");
    g.buyNumLimit = number(r, "buyNumLimit");
    g.buyLimitType = number(r, "buyLimitType");
    g.buyLimitInfo = r.textOr("buyLimitInfo", "");
    // The column may hold a number instead of text. It is then turned into whole-number text, 3.0
    // becoming "3", so that users of the field see one form.
    if (g.buyLimitInfo.empty()) {
        if (auto n = r.optionalNumber("buyLimitInfo")) {
            g.buyLimitInfo = std::to_string(static_cast<long long>(*n));
        }
    }
    g.vipLvlLimit = number(r, "vipLvlLimit");
    g.itemBuyType = number(r, "itemBuyType");
    g.desc = r.textOr("desc", "");
    return g;
}

} // namespace

// The id travels as text and the count as a number.
app::GameCall MarketBuy::call() const
{
    return app::GameCall::of("Market", "buy", app::Params().text("code", std::to_string(id)).number("num", num));
}

// The numeric value of BagKind goes into the request, so renumbering that enum would change which
// bag the server is asked to enlarge.
app::GameCall BuyBagRoom::call() const
{
    return app::GameCall::of("Player", "buyLimit", app::Params().number("type", static_cast<long long>(type)));
}

std::optional<GoodsRow> goodsOf(App& app, long long id)
{
    if (const data::Record* r = ui::repository(app).find("Goods", static_cast<double>(id))) {
        return goodsFrom(*r);
    }
    return std::nullopt;
}

std::vector<GoodsRow> allGoods(App& app)
{
    std::vector<GoodsRow> out;
    if (const auto* goods = ui::repository(app).table("Goods")) {
        for (const auto& r : goods->records()) {
            out.push_back(goodsFrom(r));
        }
    }
    return out;
}

std::optional<RechargeRow> rechargeOf(App& app, long long id)
{
    const data::Record* r = ui::repository(app).find("Recharge", static_cast<double>(id));
    if (r == nullptr) {
        return std::nullopt;
    }
    return RechargeRow{.id = number(*r, "ID"),
                       .code = number(*r, "code"),
                       .cost = number(*r, "cost"),
                       .normal = number(*r, "normal"),
                       .reward = number(*r, "reward"),
                       .firstReward = number(*r, "firstReward"),
                       .ifDouble = number(*r, "ifDouble")};
}

// Tab 4 also stores its count in the shop state, so asking for it is not free of side effects. An
// unknown tab has no rows.
std::size_t listRowCount(App& app, int tab)
{
    switch (tab) {
    case 2:
        return marketRowCount(normalGoods(app).size());
    case 3:
        return app.state<ui::MarketLists>().VipmarketInfo.size();
    case 4:
        state(app).rechargeRows = static_cast<int>(rechargeRowCount(state(app).rateMap));
        return static_cast<std::size_t>(state(app).rechargeRows);
    default:
        return 0;
    }
}

// The list's index starts at 0, while tags, handlers and marketRowKind use n, which starts at 1.
// If the layout cannot be read, an empty cell is returned so the list still gets a node.
host::NodePtr buildListRow(App& app, int tab, std::size_t index)
{
    auto cell = host::Node::create();
    auto built = ui::readLayout(app, std::string(tab == 4 ? kRechargeRowLayout : kGoodsRowLayout));
    if (!built) {
        return cell;
    }
    auto row = built->root;
    cell->addChild(row);
    const int n = static_cast<int>(index) + 1;
    cell->setTag(n);
    // Recharge rows return before the info button is wired.
    if (tab == 4) {
        fillRechargeRow(app, row, index + 1, listRowCount(app, 4));
        return cell;
    }
    if (tab == 3) {
        const auto& vip = app.state<ui::MarketLists>().VipmarketInfo;
        if (index < vip.size()) {
            fillGoodsRow(app, row, vip[index], 3, n);
        }
    } else {
        const auto& normal = normalGoods(app);
        // Decides whether row n is a bag expansion or goods, and gives the goods' index. buyRow
        // asks the same question with the same n, so what is drawn and what is bought agree as
        // long as the list has not changed.
        const auto kind = marketRowKind(normal.size(), n);
        if (kind && kind->expansion) {
            fillExpansionRow(app, row, kind->bag, n);
        } else if (kind) {
            fillGoodsRow(app, row, normal[kind->goods], 2, n);
        }
    }
    if (auto info = part<host::MenuItem>(app, row, kInfoButton)) {
        App* a = &app;
        info->setCallback([a, n](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            ui::MenuItemDisableSec(&item, kBuyLock);
            openPackContents(*a, n);
        });
    }
    return cell;
}

// Handles the buy button of both goods tabs; the tab in the shop state decides which list n refers
// to. The button is locked for a moment first, so a double tap does not start two purchases.
void buyRow(App& app, long long n, host::MenuItem* sender)
{
    ui::MenuItemDisableSec(sender, kBuyLock);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app.state<app::Gui31Data>().Index = n;
    auto& tracker = app.state<app::AnalyticsTracker>();
    if (state(app).tab == 3) {
        const auto& vip = app.state<ui::MarketLists>().VipmarketInfo;
        // The tag is checked against the current list, which may have changed since the row was
        // drawn.
        if (n < 1 || static_cast<std::size_t>(n) > vip.size()) {
            return;
        }
        const auto row = vip[static_cast<std::size_t>(n - 1)];
        const auto goods = goodsOf(app, row.id);
        if (!goods) {
            return;
        }
        // Checked locally first, so a purchase that cannot succeed gives its tip without a
        // request.
        const BuyCheck check = checkVipTabBuy(*goods, balance(app));
        if (check != BuyCheck::Send) {
            tipOf(app, check);
            return;
        }
        if (sender != nullptr) {
            // The row's remaining count changes at once: the item sits in the row's menu.
            host::Node* menu = sender->getParent();
            host::Node* owner = menu != nullptr ? menu->getParent() : nullptr;
            const host::NodePtr rowNode = owner != nullptr ? owner->shared_from_this() : nullptr;
            const bool more = goods->buyNumLimit > 1;
            if (!more) {
                setButton(std::dynamic_pointer_cast<host::MenuItem>(sender->shared_from_this()), false,
                          sender->getTag());
            }
            // Shows the count as if the purchase had gone through: a limit of 5 with 2 bought
            // drops from 3 to 2 at once. The reply later reloads the lists from the server's rows.
            if (rowNode) {
                putDigits(app, part(app, rowNode, kRowLeft),
                          more ? std::to_string(std::max(0LL, goods->buyNumLimit - row.buyNum - 1)) : "0", kLeftDigits,
                          0.5);
            }
        }
        app::send(app, MarketBuy{row.id, 1});
        if (row.moneyType == 2) {
            tracker.ItemReq(goods->desc, 1, static_cast<double>(goods->moneyValue));
        }
        return;
    }
    const auto& normal = normalGoods(app);
    const auto kind = marketRowKind(normal.size(), n);
    if (!kind) {
        return;
    }
    // Ordinary goods are not sent from here: the pop-up asks for a count and confirmQuantity sends
    // the request.
    if (!kind->expansion) {
        openQuantity(app, normal[kind->goods]);
        return;
    }
    // An expansion is paid in gold only, so a failed check leads straight to the shortage pop-up.
    if (checkBagExpansion(balance(app)) != BuyCheck::Send) {
        openGoldShortage(app);
        return;
    }
    app::send(app, BuyBagRoom{kind->bag});
    const std::size_t name = kind->bag == BagKind::Cards ? 14 : kind->bag == BagKind::Equipment ? 49 : 15;
    tracker.ItemReq(gui31(app, name), 5, 6);
}

// The sign of step picks the direction. Nothing happens unless a row was chosen through
// openQuantity and its goods record exists.
void stepQuantity(App& app, long long step)
{
    auto& t = table(app);
    if (!t.BuyItemData) {
        return;
    }
    const auto goods = goodsOf(app, t.BuyItemData->id);
    if (!goods) {
        return;
    }
    CountStep next;
    if (step > 0) {
        // The cap is worked out again on each tap from the current VIP level, so it follows a
        // change of level while the pop-up is open.
        const auto limit = vipLimit(*goods, t.BuyItemData->buyNum, balance(app).vipLevel);
        next = addCount(t.BuyItemNuM, step, goods->buyNumLimit, limit.remaining);
    } else {
        // subCount takes the size of the step, so -10 is passed as 10.
        next = subCount(t.BuyItemNuM, -step);
    }
    t.BuyItemNuM = next.count;
    if (next.tip == CountTip::AtCap) {
        ui::tip(app, gui31(app, 43));
    } else if (next.tip == CountTip::AtOne) {
        ui::tip(app, gui31(app, 44));
    }
    showQuantity(app);
}

// Checks the balance against the whole count before sending. The pop-up stays open after a
// refusal, so the count can be lowered, and after sending it stays until onBuyReply closes it.
void confirmQuantity(App& app)
{
    auto& t = table(app);
    if (!t.BuyItemData) {
        return;
    }
    const auto goods = goodsOf(app, t.BuyItemData->id);
    if (!goods) {
        return;
    }
    const BuyCheck check = checkQuantityBuy(*goods, t.BuyItemNuM, balance(app));
    if (check != BuyCheck::Send) {
        tipOf(app, check);
        return;
    }
    app::send(app, MarketBuy{t.BuyItemData->id, t.BuyItemNuM});
    if (goods->moneyType == 2) {
        app.state<app::AnalyticsTracker>().ItemReq(goods->desc, 1,
                                                   static_cast<double>(goods->moneyValue * t.BuyItemNuM));
    }
}

void cancelQuantity(App& app)
{
    closePopup(popups(app).quantity);
    table(app).BuyItemNuM = 1;
}

void openGoldShortage(App& app)
{
    // Only one shortage pop-up at a time, however often a check fails.
    if (popups(app).goldShort.lock()) {
        return;
    }
    // Its menus rank ahead of those of the quantity pop-up, which may still be open underneath
    // when confirmQuantity finds too little gold.
    auto popup = popUp(app, kGoldShortLayout, kShopMenuPriority - 4);
    if (!popup) {
        return;
    }
    popups(app).goldShort = popup;
    setText(part<host::LabelTTF>(app, popup, kShortText), gui31(app, 28));
    if (auto confirm = part<host::MenuItem>(app, popup, kShortConfirm)) {
        App* a = &app;
        confirm->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            closePopup(popups(*a).goldShort);
            // The quantity pop-up belongs to the goods tab, so it is closed too before switching
            // to the recharge tab.
            closePopup(popups(*a).quantity);
            selectTab(*a, 4, nullptr);
        });
    }
}

// Starts a payment for package n. While charging is switched off it stops at a tip, before any
// lookup or tracking.
void buyRecharge(App& app, long long n, host::MenuItem* sender)
{
    bounce(sender);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app.state<app::Gui31Data>().Index = n;
    auto& globals = app.state<app::LoginGlobals>();
    if (!globals.openChargeSwitch) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui01", 1));
        return;
    }
    const auto row = rechargeOf(app, n);
    if (!row) {
        return;
    }
    // The bonus depends on the rate map as well as on the record, so it is worked out at the
    // moment of purchase.
    const long long bonus = rechargeBonus(*row, state(app).rateMap);
    globals.chargeCallbackType = 1;
    // The event name joins ID and cost: package 3 costing 30 is tracked as "buy_3_30".
    app.state<app::AnalyticsTracker>().onEvent(app, "buy_" + std::to_string(row->id) + "_" + std::to_string(row->cost));
    app::callEntry<app::BuyAsynEntry>(app, row->id, row->cost, row->normal, bonus, row->code);
}

// Connects the requests to their reply handlers and the layouts' selector names to the functions
// above. The names must match the layouts exactly. The handlers keep a plain pointer to the app,
// which therefore has to outlive them.
void marketModule(App& app)
{
    app.makeState<MarketPopups>();
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<MarketBuy>([a](const MarketBuyReply& r) { onBuyReply(*a, r); });
    fuc.on<BuyBagRoom>([a](const data::StoreUpdate& r) { onBagReply(*a, r); });
    auto tagOf = [](host::Node& n) { return static_cast<long long>(n.getTag()); };
    ui::setHandler(app, "TTmenuhomepageSelector31_04",
                   [a, tagOf](host::Node& n) { buyRow(*a, tagOf(n), dynamic_cast<host::MenuItem*>(&n)); });
    // Dismisses only the shortage pop-up, so a quantity pop-up below it stays open with its count.
    ui::setHandler(app, "TTmenuhomepageSelector31_11", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        closePopup(popups(*a).goldShort);
    });
    ui::setHandler(app, "TT_Add1Num", [a](host::Node&) { stepQuantity(*a, 1); });
    ui::setHandler(app, "TT_Add10Num", [a](host::Node&) { stepQuantity(*a, 10); });
    ui::setHandler(app, "TT_Sub1Num", [a](host::Node&) { stepQuantity(*a, -1); });
    ui::setHandler(app, "TT_Sub10Num", [a](host::Node&) { stepQuantity(*a, -10); });
    ui::setHandler(app, "TT_Sure_Buy", [a](host::Node&) { confirmQuantity(*a); });
    ui::setHandler(app, "TT_Cancal_Buy", [a](host::Node&) { cancelQuantity(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector31_82",
                   [a, tagOf](host::Node& n) { buyRecharge(*a, tagOf(n), dynamic_cast<host::MenuItem*>(&n)); });
    // The month card is not bought through buyRecharge: its button opens the activity view at the
    // month card's tab.
    ui::setHandler(app, "TTmenuhomepageSelector31_81", [a](host::Node& n) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(&n), kMonthCardLock);
        app::callEntry<ui::links::OpenActivityView>(*a, kMonthCardTab);
    });
}

} // namespace shop
