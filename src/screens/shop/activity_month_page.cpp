// The month card page of the activities hub: the days left, the buy, renew and daily-reward buttons
// and the daily pack's contents. Buying goes through the payment path; only the server's record
// gives the card its days.

#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/login/login_entries.h"
#include "screens/shop/activity_hub.h"
#include "screens/shop/shop_screen.h"
#include "ui/pop_award.h"
#include "ui/reward_cells.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// At 280 wide with 70-wide cells the strip shows four rewards at once; a longer pack is reached by
// scrolling sideways.
constexpr host::Size kStripSize{280, 70};
constexpr host::Vec2 kStripAt{-140, -120};
constexpr host::Size kStripCell{70, 65};
// Key given to rechargeOf by buyMonthCard, so buying and renewing look up the same recharge row.
constexpr long long kMonthCardRow = 10000;
constexpr long long kMonthDays = 30;
constexpr int kNameTag = 3;
constexpr double kCellScale = 0.8;
constexpr host::Color3B kGreyed{110, 110, 110};
constexpr host::Color3B kFull{255, 255, 255};
constexpr const char* kCellLayout = "tower_reward_icon";
constexpr const char* kBoughtCaption = "ccb/ccbResources/activity/font_3100.png";
constexpr const char* kBuyCaption = "ccb/ccbResources/activity/font_3099.png";
constexpr const char* kPickedCaption = "ccb/ccbResources/activity/font_3096.png";
constexpr const char* kPickCaption = "ccb/ccbResources/activity/font_3105.png";

// Finds the page by its activity code and returns null when the hub holds no such entry or its
// node is gone. The page is held weakly, so a reply that arrives after it has closed finds nothing
// to draw on.
host::NodePtr pageRoot(App& app)
{
    for (const auto& page : gui32Table(app).activity) {
        if (page.config.code == kMonthCardActivity) {
            return page.rootNode.lock();
        }
    }
    return nullptr;
}

// Members are looked up again on every use instead of being kept, so no pointer outlives the page.
// Callers must test the result, because both a closed page and a failed lookup can give null.
template <class T = host::Node>
std::shared_ptr<T> part(App& app, std::string_view name)
{
    auto root = pageRoot(app);
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

// Needs both the sprite and the texture. If either is missing, the caption keeps the picture it
// had.
void setCaption(App& app, std::string_view name, const char* picture)
{
    auto sprite = part<host::Sprite>(app, name);
    auto texture = app::addTextureByName(app, picture);
    if (sprite && texture) {
        sprite->setTexture(texture);
    }
}

void show(App& app, std::string_view name, bool visible)
{
    if (auto node = part(app, name)) {
        node->setVisible(visible);
    }
}

// Redraws the texts and buttons from monthInfo alone, so callers must store the new state first.
// With leftDays at 12 the three labels read the text before the number, "12" and the text after
// it. The reward strip is not touched here; makeStrip reloads it.
void drawPage(App& app)
{
    const auto& info = gui32Table(app).monthInfo;
    const auto& texts = ui::texts(app);
    const std::string days[] = {texts.textOrEmpty("gui32", 64), std::to_string(info.leftDays),
                                texts.textOrEmpty("gui32", 65)};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto label = part<host::LabelTTF>(app, kMonthDaysTexts[i])) {
            label->setString(days[i]);
        }
    }
    const auto buttons = monthButtons(info.leftDays);
    show(app, kMonthBuy, buttons.buyShown);
    show(app, kMonthBuyCaption, buttons.buyShown);
    // Enabled state and colour are set together, so a greyed button is also one that takes no tap.
    if (auto buy = part<host::MenuItem>(app, kMonthBuy)) {
        buy->setEnabled(buttons.buyEnabled);
        buy->setColor(buttons.buyEnabled ? kFull : kGreyed);
    }
    setCaption(app, kMonthBuyCaption, buttons.boughtCaption ? kBoughtCaption : kBuyCaption);
    show(app, kMonthRenew, buttons.renewShown);
    show(app, kMonthRenewCaption, buttons.renewShown);
    // Depends on todayPicked, not on the days left: without a card the button stays lit, and
    // pickDaily answers the tap with a tip.
    if (auto draw = part<host::MenuItem>(app, kMonthDraw)) {
        draw->setEnabled(!info.todayPicked);
        draw->setColor(info.todayPicked ? kGreyed : kFull);
    }
    setCaption(app, kMonthDrawCaption, info.todayPicked ? kPickedCaption : kPickCaption);
}

// Returns an empty node, not null, when the layout can't be read or the index lies past the
// entries, so the table gets a cell in either case.
host::NodePtr rewardCell(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    const auto& entries = gui32Table(app).monthItemPackData;
    auto built = ui::readLayout(app, kCellLayout);
    if (!built || index >= entries.size()) {
        return cell;
    }
    built->root->setScale(kCellScale);
    cell->addChild(built->root);
    ui::showItemPackData_itemType(app, *built->root, entries[index], true, std::nullopt, std::nullopt);
    if (auto name = built->root->getChildByTag(kNameTag)) {
        name->setVisible(false); // filled, kept hidden
    }
    return cell;
}

// Builds the list once per page and afterwards just reloads it. monthList is a weak reference, so
// once the old list is gone the next call builds a new one on the current page.
void makeStrip(App& app)
{
    auto& t = gui32Table(app);
    if (auto list = std::dynamic_pointer_cast<host::TableView>(t.monthList.lock())) {
        list->reloadData();
        return;
    }
    auto page = pageRoot(app);
    if (!page) {
        return;
    }
    // The callbacks run long after this function has returned, so they capture a pointer to the
    // application, not the local reference.
    App* a = &app;
    host::TableView::DataSource source;
    // Counting also refills monthItemPackData from the current bonusId. That is how a reload picks
    // up a changed pack, and rewardCell and onPicked read the entries stored here.
    source.numberOfCells = [a](host::TableView&) {
        auto& table = gui32Table(*a);
        table.monthItemPackData = rewardItemEntries(ui::repository(*a), table.monthInfo.bonusId);
        return table.monthItemPackData.size();
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return rewardCell(*a, i); };
    auto list = ui::createListView(app, kStripSize, host::ScrollDirection::Horizontal, std::move(source), kStripCell);
    list->setPosition(kStripAt);
    page->addChild(list);
    t.monthList = list;
    list->reloadData();
}

// monthInfo must be stored before makeStrip, whose reload reads bonusId from it, and before
// drawPage, which reads the days and the picked state.
void onInfo(App& app, const MonthTicketReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    gui32Table(app).monthInfo = reply.fields.canalActivityMonthTicketInfo;
    makeStrip(app);
    drawPage(app);
    drawHubCurrency(app);
}

// Marks the day as picked in the kept state too, so a later drawPage leaves the button greyed. The
// pop-up shows the entries the strip last loaded; with none loaded it is skipped.
void onPicked(App& app, const data::StoreUpdate& reply)
{
    app::updateDataCache(app, reply);
    auto& t = gui32Table(app);
    t.monthInfo.todayPicked = true;
    setCaption(app, kMonthDrawCaption, kPickedCaption);
    if (auto draw = part<host::MenuItem>(app, kMonthDraw)) {
        draw->setEnabled(false);
        draw->setColor(kGreyed);
    }
    if (!t.monthItemPackData.empty()) {
        ui::showPopAward(app, nlohmann::json(t.monthItemPackData));
    }
    drawHubCurrency(app);
    refreshActivityPrompt(app, kMonthCardActivity);
}

// Handlers 56 and 58: no request of the game carries their codes; kept as the game has them.
struct MonthCardSet {
    static constexpr app::RequestCode code{kActivitySlot, 56};
    using Reply = data::PlayerUpdate;
    app::GameCall call() const { return app::GameCall::of("Canal", "monthCardSet", app::Params()); }
};
struct MonthCardExtended {
    static constexpr app::RequestCode code{kActivitySlot, 58};
    using Reply = data::PlayerUpdate;
    app::GameCall call() const { return app::GameCall::of("Canal", "monthCardExtended", app::Params()); }
};

// The new day count is worked out here, not read from the reply. With 4 days left, added gives 34,
// while a plain set gives 30 whatever was left before.
void onDaysGiven(App& app, const data::PlayerUpdate& reply, bool added)
{
    app::updatePlayerCache(app, reply);
    auto& info = gui32Table(app).monthInfo;
    info.leftDays = added ? info.leftDays + kMonthDays : kMonthDays;
    drawPage(app);
    drawHubCurrency(app);
}

// Shared gate of buying and of the daily pick: while charging is switched off, both end in the
// same tip and send nothing.
bool chargeOpen(App& app)
{
    if (!app.state<app::LoginGlobals>().openChargeSwitch) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui01", 1));
        return false;
    }
    return true;
}

// Serves both the buy and the renew button. It changes neither the days nor the page, and a
// missing recharge row ends it without a message.
void buyMonthCard(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!chargeOpen(app)) {
        return;
    }
    const auto row = rechargeOf(app, kMonthCardRow);
    if (!row) {
        return;
    }
    // Set before the payment entry is called, so the value is already in place when the payment
    // starts.
    app.state<app::LoginGlobals>().chargeCallbackType = 2;
    // The event name joins id and cost: a row with id 7 and cost 30 is reported as buy_7_30.
    app.state<app::AnalyticsTracker>().onEvent(app, "buy_" + std::to_string(row->id) + "_" + std::to_string(row->cost));
    app::callEntry<app::BuyAsynEntry>(app, row->id, row->cost, row->normal, row->reward, row->code);
}

void pickDaily(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!chargeOpen(app)) {
        return;
    }
    if (gui32Table(app).monthInfo.leftDays <= 0) {
        ui::tip(app, ui::texts(app).textOrEmpty("gui32", 66));
        return;
    }
    app::send(app, PickMonthTicket{});
}

} // namespace

app::GameCall PickMonthTicket::call() const
{
    return app::GameCall::of("Canal", "pickMonthTicket", app::Params());
}

// Zero or fewer days offer the purchase, 1 to 4 days swap it for the renew button, and from 5 days
// the buy button returns greyed with the bought caption. So 4 shows renew and 5 shows bought.
MonthButtons monthButtons(long long leftDays)
{
    if (leftDays <= 0) {
        return {.buyShown = true, .buyEnabled = true, .boughtCaption = false, .renewShown = false};
    }
    if (leftDays < 5) {
        return {.buyShown = false, .buyEnabled = true, .boughtCaption = false, .renewShown = true};
    }
    return {.buyShown = true, .buyEnabled = false, .boughtCaption = true, .renewShown = false};
}

// Joins the two halves of the page: button handlers check and send, reply handlers store and
// redraw. A tap on the daily reward, for example, runs pickDaily, and the page changes when
// onPicked gets the reply.
void monthPageModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetMonthTicketInfo>([a](const MonthTicketReply& r) { onInfo(*a, r); });
    fuc.on<PickMonthTicket>([a](const data::StoreUpdate& r) { onPicked(*a, r); });
    fuc.on<MonthCardSet>([a](const data::PlayerUpdate& r) { onDaysGiven(*a, r, false); });
    fuc.on<MonthCardExtended>([a](const data::PlayerUpdate& r) { onDaysGiven(*a, r, true); });
    ui::setHandler(app, "buyMonthCardCallbackSelector", [a](host::Node&) { buyMonthCard(*a); });
    ui::setHandler(app, "renewMonthCardCallbackSelector", [a](host::Node&) { buyMonthCard(*a); });
    ui::setHandler(app, "drawRewardCallbackSelector", [a](host::Node&) { pickDaily(*a); });
}

} // namespace shop
