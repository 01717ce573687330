/*
 * Runs the shop scene: its four tabs, their lists, the replies that fill them, and what happens on
 * entering and leaving. A tab tap goes through selectTab, which shows data already held or sends a
 * request; the reply handler stores the rows and shows the list if the shop is still on that tab.
 * gui31_init prepares a new scene before it runs, and onEnter adds what needs the running scene.
 * Replies can arrive after the shop has closed, so the handlers test runningShop before touching
 * its nodes.
 */
#include "screens/shop/shop_screen.h"

#include <algorithm>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "ui/home_hub_entries.h"
#include "screens/login/login_entries.h"
#include "screens/shop/shop_entries.h"
#include "screens/shop/vip_screen.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/button_guards.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"
#include "ui/market_lists.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr int kShopButton = 5; // of the bottom bar
constexpr double kTabLock = 0.5;
constexpr double kBottomLock = 0.2;
constexpr double kMusicDelay = 1.0;
constexpr double kGuideDelay = 0.2;
// Used twice in openVipScreen: as the button's lock and as the delay before the scene opens.
constexpr double kVipDelay = 0.2;
constexpr std::string_view kShopSheet = "ccbResources/shop/shop.plist";
constexpr std::size_t kShopMusic = 10;
constexpr std::size_t kHomeMusic = 8;
constexpr host::Size kListSize{300, 300};
constexpr host::Size kRowSize{300, 70};

Gui31Table& table(App& app)
{
    return app.state<Gui31Table>();
}
ShopState& state(App& app)
{
    return app.state<ShopState>();
}

// Null unless the shop is the running scene, so helpers built on it do nothing elsewhere.
host::NodePtr shopLayer(App& app)
{
    host::Scene* scene = runningShop(app);
    return scene != nullptr ? app::rootLayerOf(*scene) : nullptr;
}

// Finds a named layout node of the running shop. It gives null while the scene is still being
// prepared, which is why gui31_init searches its own layer instead.
template <class T = host::Node>
std::shared_ptr<T> member(App& app, std::string_view name)
{
    auto layer = shopLayer(app);
    return layer ? app::layoutMember<T>(app, *layer, name) : nullptr;
}

// The entry hands out a pointer to a flag kept elsewhere. With no such entry the fallback is null,
// and the flag reads as false.
bool buyGoldFlag(App& app)
{
    bool* flag = ui::callEntryOr<ui::BuyGoldFlag>(app, static_cast<bool*>(nullptr));
    return flag != nullptr && *flag;
}
void clearBuyGoldFlag(App& app)
{
    if (bool* flag = ui::callEntryOr<ui::BuyGoldFlag>(app, static_cast<bool*>(nullptr))) {
        *flag = false;
    }
}

void playMusic(App& app, std::size_t position)
{
    if (auto path = ui::store(app).Music_Table.path("music", position)) {
        app.audio().playBackgroundMusic(*path, true);
    }
}

void refreshTopBar(App& app)
{
    if (auto bar = app.state<ui::SharedBarsState>().TopTipsCCB) {
        app::callEntry<ui::links::RefreshPlayerInfo>(app, *bar);
    }
    home::refreshTopBarPower(app);
}

// The tab look: the tab's button disabled, the others enabled, its indicator alone shown.
void showTabLook(App& app, int tab, bool enableOthers)
{
    for (int t = 1; t <= 4; ++t) {
        if (auto item = member<host::MenuItem>(app, kTabButtons[static_cast<std::size_t>(t - 1)])) {
            if (t == tab) {
                // `enableOthers` is false when the recharge tab is tapped: the other buttons keep
                // their state until onPayRate calls again with true.
                item->setEnabled(false);
            } else if (enableOthers) {
                item->setEnabled(true);
            }
        }
        if (auto mark = member(app, kTabMarks[static_cast<std::size_t>(t - 1)])) {
            mark->setVisible(t == tab);
        }
    }
    state(app).tab = tab;
}

void showDrawPanel(App& app, bool shown)
{
    if (auto panel = member(app, kDrawPanel)) {
        panel->setVisible(shown);
    }
}

// The slots hold weak pointers: tab 2 uses `lvcards1`, tab 3 `lvcards2` and any other tab
// `lvcards3`. Tab 1 has no list and must not be passed.
host::WeakNodePtr& listSlot(App& app, int tab)
{
    auto& t = table(app);
    return tab == 2 ? t.lvcards1 : tab == 3 ? t.lvcards2 : t.lvcards3;
}

void hideLists(App& app)
{
    for (int tab = 2; tab <= 4; ++tab) {
        if (auto list = listSlot(app, tab).lock()) {
            list->setVisible(false);
        }
    }
}

void removeLists(App& app)
{
    for (int tab = 2; tab <= 4; ++tab) {
        if (auto list = listSlot(app, tab).lock()) {
            list->removeFromParent(true);
        }
        // Also reset when the list is already gone, so the next showList builds a new one.
        listSlot(app, tab).reset();
    }
}

// The tab's list view: created the first time in a shop scene, else scrolled back and reloaded.
void showList(App& app, int tab)
{
    auto area = member(app, kListArea);
    if (!area) {
        return;
    }
    auto& slot = listSlot(app, tab);
    auto list = std::dynamic_pointer_cast<host::TableView>(slot.lock());
    if (!list) {
        App* a = &app;
        host::TableView::DataSource source;
        // Rows are counted and built on request, so reloadData is enough to show changed data.
        source.numberOfCells = [a, tab](host::TableView&) { return listRowCount(*a, tab); };
        source.cellAtIndex = [a, tab](host::TableView&, std::size_t i) { return buildListRow(*a, tab, i); };
        list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kRowSize);
        list->setAnchorPoint({0, 0});
        if (tab == 2 || tab == 4) {
            // The market and recharge lists keep the tapped row's number; the VIP list does not.
            list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) {
                // Rows count from 0 in the view and from 1 in `Index`: the first row stores 1.
                a->state<app::Gui31Data>().Index = static_cast<long long>(index) + 1;
            });
        }
        area->addChild(list, 0, tab);
        // The list area owns the view through addChild; the slot only watches it.
        slot = list;
    } else {
        list->setContentOffset({0, 0});
    }
    list->setVisible(true);
    // A reused list may still show rows from before the latest reply, so it is reloaded on every
    // showing.
    list->reloadData();
}

void lockTabMenu(App& app)
{
    if (auto menu = member<host::Menu>(app, kTabMenu)) {
        ui::MenuDisableSec(*menu, kTabLock);
    }
}

// Drops the old rates and asks for new ones; the list is shown by onPayRate when they come.
// `masked` covers the screen meanwhile and is used when the shop opens directly on this tab.
void openRechargeTab(App& app, bool masked)
{
    state(app).rateMap.clear();
    app::send(app, GetPayRate{});
    if (masked) {
        app::connectionMask(app);
    }
}

// Runs each time the scene is entered, also when a scene pushed over it closes, so it repeats work
// such as adding the bars.
void onEnter(App& app, host::Scene& scene)
{
    auto& t = table(app);
    t.pageIndex = false;
    App* a = &app;
    if (ui::store(app).guideStep().value_or(0) == 2) {
        tutorial::freshGuider(app, std::nullopt, nullptr, std::string("zhezhao"));
        host::WeakNodePtr weak = scene.shared_from_this();
        app.director().scheduler().scheduleOnce(
            [a, weak](double) {
                auto s = weak.lock();
                // The shop may have been left during the delay, so the pointer must still lock and
                // be the running scene.
                if (!s || runningShop(*a) != s.get()) {
                    return;
                }
                tutorial::freshGuider(*a, std::string("2"), s.get(), std::string("gongneng_yindao"));
                // The guided draw is the one of tier 3, so the tier is chosen for the player here.
                state(*a).tier = 3;
                a->state<app::ReplyRouterState>().YDconnect = true;
            },
            kGuideDelay);
    }
    auto layer = app::rootLayerOf(scene);
    if (layer) {
        ui::addTopAndDownCCB(app, *layer);
    }
    // `musicFlag` set leaves the music as it is, here and in onExit. Otherwise the old music
    // pauses at once and the shop's starts a second later, with the scene as the timer's target.
    if (!t.musicFlag) {
        app.audio().pauseBackgroundMusic();
        app.director().scheduler().scheduleOnce([a](double) { playMusic(*a, kShopMusic); }, kMusicDelay, &scene);
    }
    // The shop was opened to buy gold: it goes to the recharge tab. The flag stays up until
    // onPayRate clears it.
    if (buyGoldFlag(app)) {
        app::send(app, GetShopFirstCharge{});
        showDrawPanel(app, false);
        if (auto item = member<host::MenuItem>(app, kTabButtons[3])) {
            item->setEnabled(false);
        }
        openRechargeTab(app, true);
    }
    // Follows child tags 0 and 1 from the bottom bar to its menu. If no menu is found there, the
    // lock is skipped.
    if (auto* menu =
            dynamic_cast<host::Menu*>(host::childByTags(app.state<ui::SharedBarsState>().DownMenuCCB.get(), {0, 1}))) {
        ui::MenuDisableSec(*menu, kBottomLock);
    }
    if (layer) {
        ui::RunButtonActCallBack(*layer, kShopButton);
    }
}

void onExit(App& app)
{
    auto& t = table(app);
    if (!t.musicFlag) {
        app.audio().pauseBackgroundMusic();
        playMusic(app, kHomeMusic);
    }
    // With `pageIndex` set the lists survive the exit. onEnter lowers it, so each visit has to ask
    // for this anew.
    if (!t.pageIndex) {
        removeLists(app);
    }
    stopDrawTicker(app);
    // Cancels a pending ring start and removes the reveal's layers, so that none of it waits in
    // the shop for the next entry.
    clearDrawReveal(app);
    closeTierPopup(app, nullptr);
}

// Rows are stored whatever tab is open, but the list appears only if the player is still on the
// tab that asked.
void onMarketReply(App& app, int tab, const data::MarketInfoReply& reply)
{
    hideLists(app);
    shopInfoHandle(app, reply);
    if (runningShop(app) != nullptr && state(app).tab == tab) {
        showList(app, tab);
    }
}

void onPayRate(App& app, const data::WithStore<PayRateFields>& reply)
{
    app::updateDataCache(app, reply.update);
    auto& s = state(app);
    // A reply without rates gives an empty map rather than keeping older rates.
    s.rateMap = reply.fields.canalPayRateInfo.value_or(PayRates{});
    s.rechargeRows = 0;
    // Cleared before the scene check, so a reply that arrives after the shop was left still lowers
    // the flag.
    clearBuyGoldFlag(app);
    if (runningShop(app) == nullptr) {
        return;
    }
    // Passing true gives back the other tab buttons, which the recharge tap left as they were.
    showTabLook(app, 4, true);
    hideLists(app);
    showList(app, 4);
}

// A failed tutorial draw must not hold the player at step 2. What the error carries is stored, the
// guide moves to step 3, and home opens.
void onTutorialDrawFailed(App& app, const app::ErrorReply& error)
{
    if (error.result.is_object()) {
        app::updateDataCache(app, error.result);
    }
    // Read after the update above, which may have changed the step already.
    if (ui::store(app).guideStep().value_or(0) == 2) {
        ui::updateGuideStep(app, 3, std::string(kShopSceneKey));
        app::openScreen(app, "homeScene");
    }
}

void openVipScreen(App& app, host::MenuItem* sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    ui::MenuItemDisableSec(sender, kVipDelay);
    auto& lists = app.state<ui::MarketLists>();
    std::stable_sort(lists.VipMarkTable.begin(), lists.VipMarkTable.end(),
                     [](const data::MarketRow& x, const data::MarketRow& y) { return x.itemCode < y.itemCode; });
    app::openScreen(app, kVipScene, {.mode = GuiVipModel::shopToVip}, {.delay = kVipDelay});
}

// `TTmenuhomepageSelector31_20`: a scene pushed over the shop (the quick charge) closes; the bars
// come back to the shop, whose entry then runs again.
void closePushedScene(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // The pushed scene goes first; the shared bars are then detached and added to the shop's
    // layer, since one pair serves all scenes.
    app.director().popScene();
    auto& bars = app.state<ui::SharedBarsState>();
    app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    if (auto shop = app.state<app::SceneTable>().scene(std::string(kShopSceneKey))) {
        if (auto layer = app::rootLayerOf(*shop)) {
            ui::addTopAndDownCCB(app, *layer);
        }
    }
}

} // namespace

// The test most handlers here rely on: gives the running scene if it is the shop by name, else
// null.
host::Scene* runningShop(App& app)
{
    host::Scene* scene = ui::runningScene(app);
    return scene != nullptr && scene->getName() == kShopSceneKey ? scene : nullptr;
}

void shopInfoHandle(App& app, const data::MarketInfoReply& reply)
{
    // The player data is updated before the rows are split, because the split depends on the VIP
    // level in it.
    app::updatePlayerCache(app, reply.update);
    takeMarketRows(app, reply.fields.marketInfo);
}

void takeMarketRows(App& app, const std::vector<data::MarketRow>& rows)
{
    const auto& player = ui::store(app).playerInfo;
    // Without player data the split is made for VIP level 0.
    auto split = splitMarket(rows, player ? player->vipLevel : 0);
    auto& lists = app.state<ui::MarketLists>();
    lists.NormalmarketInfo = std::move(split.normal);
    lists.VipmarketInfo = std::move(split.vipListed);
    lists.VipMarkTable = std::move(split.vipAll);
}

// Handles a tap on a tab and calls from code, where `sender` is null. Tabs 2 and 3 show rows
// already held or request them, tab 1 does the same with the draw state, and tab 4 requests its
// rates every time. Other numbers only play the sound.
void selectTab(App& app, int tab, host::MenuItem* sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& lists = app.state<ui::MarketLists>();
    switch (tab) {
    case 1:
        if (sender != nullptr) {
            sender->setEnabled(false);
        }
        lockTabMenu(app);
        showTabLook(app, 1, true);
        for (int t = 2; t <= 4; ++t) {
            if (auto list = listSlot(app, t).lock()) {
                // The hidden lists are also moved out of view; opening tab 2 or 3 sets its list
                // back to (0, 0).
                list->setPosition(-1000, 0);
                list->setVisible(false);
            }
        }
        showDrawPanel(app, true);
        if (app.state<ui::SharedBarsState>().cardDrawInfo) {
            refreshDrawTab(app);
        } else {
            app::send(app, GetShopDrawInfo{});
        }
        return;
    case 2:
    case 3: {
        if (sender != nullptr) {
            sender->setEnabled(false);
        }
        lockTabMenu(app);
        showTabLook(app, tab, true);
        showDrawPanel(app, false);
        const bool held =
            tab == 2 ? lists.NormalmarketInfo && !lists.NormalmarketInfo->empty() : !lists.VipmarketInfo.empty();
        // An empty list counts as not held, so opening the tab asks the server again.
        if (held) {
            hideLists(app);
            if (auto list = listSlot(app, tab).lock()) {
                list->setPosition(0, 0);
            }
            showList(app, tab);
        } else if (tab == 2) {
            app::send(app, GetShopMarket{});
        } else {
            app::send(app, GetShopVipMarket{});
        }
        return;
    }
    case 4:
        // The other tabs' buttons are not given back yet, and no list is shown until the rates
        // arrive.
        showTabLook(app, 4, false);
        showDrawPanel(app, false);
        openRechargeTab(app, false);
        return;
    default:
        return;
    }
}

// Prepares a freshly made shop scene: clears leftovers of an earlier one, chooses the first tab
// and installs the enter and exit callbacks.
void gui31_init(App& app, host::Scene& scene)
{
    auto& t = table(app);
    t.musicFlag = false;
    t.getcardNum = 0;
    state(app).rechargeRows = 0;
    // The slots may still name lists of an earlier scene, so they are emptied and showList creates
    // new ones.
    t.lvcards1.reset();
    t.lvcards2.reset();
    t.lvcards3.reset();
    ui::addPlist(app, std::string(kShopSheet));
    home::addHeadLayer(scene);
    auto layer = app::rootLayerOf(scene);
    if (layer) {
        prepareDrawPanel(app, *layer);
    }
    app::send(app, GetShopFirstCharge{});
    // The gold flag decides the opening tab: 4 when it is up, otherwise 1. Tab 1's button is
    // disabled here, tab 4's in onEnter.
    if (!buyGoldFlag(app)) {
        for (int tab = 1; tab <= 4; ++tab) {
            if (auto mark = layer ? app::layoutMember<host::Node>(app, *layer, kTabMarks[tab - 1]) : nullptr) {
                mark->setVisible(tab == 1);
            }
        }
        if (auto item = layer ? app::layoutMember<host::MenuItem>(app, *layer, kTabButtons[0]) : nullptr) {
            item->setEnabled(false);
        }
        state(app).tab = 1;
    } else {
        for (int tab = 1; tab <= 4; ++tab) {
            if (auto mark = layer ? app::layoutMember<host::Node>(app, *layer, kTabMarks[tab - 1]) : nullptr) {
                mark->setVisible(tab == 4);
            }
        }
        state(app).tab = 4;
    }
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) {
        if (auto* s = dynamic_cast<host::Scene*>(&node)) {
            onEnter(*a, *s);
        }
    });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
    // Without held draw state the tab isn't filled here; the state arrives through a later reply.
    if (state(app).tab == 1 && app.state<ui::SharedBarsState>().cardDrawInfo) {
        refreshDrawTab(app);
    }
    startDrawTicker(app);
}

// Creates the shop's state, then registers its entries, reply handlers and button handlers, and
// last those of the draw, reveal and market parts. The state comes first because the handlers read
// it.
void gui31Module(App& app)
{
    // The market lists, the recharge flag and the top bar are home's.
    app.modules().need({"win02a"});
    app.makeState<Gui31Table>();
    app.makeState<ShopState>();
    if (auto* data = app.findState<app::Gui31Data>()) {
        *data = {};
    }
    App* a = &app;
    app.entries().define<ShopInfoHandle>([a](const data::MarketInfoReply& r) { shopInfoHandle(*a, r); });
    app.entries().define<ShopRechargeTab>([a] { selectTab(*a, 4, nullptr); });

    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kShopSlot);
    fuc.on<ShopMarketPushed>([a](const data::MarketInfoReply& r) {
        shopInfoHandle(*a, r);
        refreshDrawTab(*a);
    });
    fuc.on<ShopStorePushed>([a](const data::StoreUpdate& r) {
        app::updateDataCache(*a, r);
        refreshTopBar(*a);
    });
    fuc.on<ShopDrawStatePushed>([a](const DrawStateFields& r) {
        // A push without draw records is stored as an empty list, and the ticker is started again
        // to match.
        storeDrawState(*a, r.cardDrawInfo.value_or(std::vector<ui::CardDrawRecord>{}));
        startDrawTicker(*a);
    });
    fuc.on<ShopBuyPowerPushed>([a](const data::WithStore<BuyPowerFields>& r) {
        state(*a).playeBuyPowerInfo = r.fields.playeBuyPowerInfo.value_or(std::vector<campaign::PowerPurchase>{});
        app::updateDataCache(*a, r.update);
        refreshTopBar(*a);
        a->state<app::AnalyticsTracker>().ItemSuc(*a);
    });
    // Stores the same fields as the handler above, but without refreshing the top bar or reporting
    // a purchase.
    fuc.on<ShopBuyPowerReset>([a](const data::WithStore<BuyPowerFields>& r) {
        state(*a).playeBuyPowerInfo = r.fields.playeBuyPowerInfo.value_or(std::vector<campaign::PowerPurchase>{});
        app::updateDataCache(*a, r.update);
    });
    // The number names the tab whose list the reply belongs to; onMarketReply compares it with the
    // open one.
    fuc.on<GetShopMarket>([a](const data::MarketInfoReply& r) { onMarketReply(*a, 2, r); });
    fuc.on<GetShopVipMarket>([a](const data::MarketInfoReply& r) { onMarketReply(*a, 3, r); });
    // A reply without the field counts as false.
    fuc.on<GetShopFirstCharge>(
        [a](const FirstChargeFields& r) { state(*a).firstCharge = r.canalFirstChargeInfo.value_or(false); });
    fuc.on<GetPayRate>([a](const data::WithStore<PayRateFields>& r) { onPayRate(*a, r); });
    fuc.on<ShopPlayerPushed>([a](const data::StoreUpdate& r) {
        app::updateDataCache(*a, r);
        refreshTopBar(*a);
    });
    fuc.on<ShopGuideStep>([a](const data::StoreUpdate& r) { app::updateDataCache(*a, r); });
    fuc.onTutorialFailure(kShopSlot, [a](const app::ErrorReply& e) { onTutorialDrawFailed(*a, e); });

    ui::setHandler(app, "TTmenuhomepageSelector31_01",
                   [a](host::Node& n) { selectTab(*a, 1, dynamic_cast<host::MenuItem*>(&n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_02",
                   [a](host::Node& n) { selectTab(*a, 2, dynamic_cast<host::MenuItem*>(&n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_03",
                   [a](host::Node& n) { selectTab(*a, 3, dynamic_cast<host::MenuItem*>(&n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_12",
                   [a](host::Node& n) { selectTab(*a, 4, dynamic_cast<host::MenuItem*>(&n)); });
    ui::setHandler(app, "TTmenuhomepageSelector31_20", [a](host::Node&) { closePushedScene(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector31_100",
                   [a](host::Node& n) { openVipScreen(*a, dynamic_cast<host::MenuItem*>(&n)); });
    drawModule(app);
    revealModule(app);
    marketModule(app);
}

} // namespace shop
