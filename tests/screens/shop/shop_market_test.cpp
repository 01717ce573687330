// The market, VIP and recharge tabs on the headless client with scripted replies: the rows, the
// quantity pop-up's steps and its refusal of a count of 0, the gold-shortage way to the recharge
// tab, the bag expansions, the VIP tab's checks, the buy reply, the recharge hand-off to the payment
// order, the pack contents and the quick charge.

#include <array>

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/login/login_entries.h"
#include "screens/login/payment.h"
#include "screens/shop/quick_charge.h"
#include "screens/shop/shop_screen.h"
#include "ui/market_lists.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace shop {
namespace {

using nlohmann::json;

// Builds one marketInfo row as the server sends it. Type 0 is a normal item and type 1 a VIP pack;
// the defaults give a normal item with no VIP level that has not been bought yet.
json marketRow(long long id, long long itemCode, long long type, bool limit = false, long long level = 0,
               long long bought = 0)
{
    // moneyType is 2 for every row, yet the tests find goods 1 priced in money and goods 2 in
    // gold, so the currency shown does not follow from this field.
    return {{"id", id},          {"itemCode", itemCode}, {"itemBuyType", type},
            {"buyLimit", limit}, {"vipLvlLimit", level}, {"buyNum", bought},
            {"moneyType", 2}};
}

// SetUp brings the app to the point where the shop can open, and open() or openMarket() then
// builds it from scripted replies. Tests drive the shop's own functions (buyRow, stepQuantity,
// confirmQuantity) and judge them by the requests sent, the tips shown and the pop-ups left open.
class ShopMarket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(h.startUp().failedModule);
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // The repository loads over several frames, and the shop's prices and names need it
        // finished.
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        for (const char* module : {"httpPost", "connection", "Error", "win01b", "win02a", "gui31"}) {
            h.app().modules().exec(module);
        }
        auto& session = h.app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        data::PlayerInfo p;
        p.userId = 10001;
        p.level = 12;
        p.guideStep = 15;
        // The tests lean on these figures: VIP 1 allows three lucky bags and is too low for the
        // level 3 pack, and 300 gold pays for exactly three of goods 2 at 100 each.
        p.vipLevel = 1;
        p.gold = 300;
        p.money = 5000;
        h.app().state<app::Win01bData>().playerInfo = p;
        h.app().state<ui::SharedBarsState>().cardDrawInfo = std::vector<ui::CardDrawRecord>{{1, 0}, {3, 0}, {6, 0}};
    }
    // Opens the shop without choosing a tab. The first-charge request 23014 has to be answered
    // before the test goes on. The helper returns void because ASSERT macros cannot be used in a
    // function that returns a value.
    void open()
    {
        app::switchScene(h.app(), "shopScene");
        ASSERT_TRUE(h.runUntil([this] { return runningShop(h.app()) != nullptr; }, 120));
        ASSERT_TRUE(answer(23014, {{"canalFirstChargeInfo", false}}));
        h.advance(1.0);
    }
    // The market tab with the normal goods 1 to 3 and the VIP packs of levels 0 to 3.
    void openMarket(json rows = nullptr)
    {
        open();
        if (rows.is_null()) {
            rows = json::array({marketRow(1, 2001, 0), marketRow(2, 2002, 0), marketRow(3, 521, 0)});
            // VIP packs get ids 100 to 103 and items 1000 to 1003. The level 0 pack is the one
            // with buyLimit set, which marks it as used up and keeps it out of the VIP list.
            for (long long level = 0; level <= 3; ++level) {
                rows.push_back(marketRow(100 + level, 1000 + level, 1, level == 0, level));
            }
        }
        // Choosing tab 2 sends the market request, so it must come before the reply to 23012.
        selectTab(h.app(), 2, nullptr);
        ASSERT_TRUE(answer(23012, {{"marketInfo", rows}}));
    }
    // Hands the rows straight to takeMarketRows, with no request or reply. Three bought of the
    // three allowed at VIP 1 leaves 0.
    void usedUpLuckyBag()
    {
        std::vector<data::MarketRow> rows(3);
        for (long long i = 0; i < 3; ++i) {
            rows[static_cast<std::size_t>(i)].id = i + 1;
            rows[static_cast<std::size_t>(i)].itemCode = std::array{2001, 2002, 521}[static_cast<std::size_t>(i)];
        }
        rows[2].buyNum = 3;
        takeMarketRows(h.app(), rows);
    }
    // Two frames before let a queued request go out, and two after let the reply take effect. A
    // non-zero error makes the reply a refusal.
    bool answer(int code, json result, long long error = 0)
    {
        h.frames(2);
        const bool answered = h.http().answer(code, json{{"errorCode", error}, {"result", std::move(result)}}.dump());
        h.frames(2);
        return answered;
    }
    // Counts the posts since the start of the test whose body contains the text, so totals add up
    // over a test. The match is by substring: "m=buy" also finds "m=buyLimit".
    int sent(std::string_view what) const
    {
        int n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.body.find(what) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::string gui31(std::size_t i) { return ui::texts(h.app()).textOrEmpty("gui31", i); }
    // Looks just under the running scene's children at the tips' z-order, so the same text
    // elsewhere on the screen does not count. The text must match exactly.
    bool tipShown(const std::string& text)
    {
        bool found = false;
        for (const auto& child : h.director().runningScene()->getChildren()) {
            if (child->getZOrder() == app::kTipZOrder) {
                host::forEachDescendant(*child, [&](host::Node& n) {
                    const auto* label = dynamic_cast<const host::LabelTTF*>(&n);
                    found = found || (label != nullptr && label->getString() == text);
                });
            }
        }
        return found;
    }
    // Waits until earlier tips have gone, so that a later tipShown cannot be answered by an old
    // one.
    void clearTips()
    {
        h.advance(5.0);
        h.frames(2);
    }
    data::PlayerInfo& player() { return *h.app().state<app::Win01bData>().playerInfo; }
    Gui31Table& table() { return h.app().state<Gui31Table>(); }
    MarketPopups& popups() { return h.app().state<MarketPopups>(); }
    // Gives "?" when the pop-up is closed or has no such label, so a comparison fails with a
    // readable value instead of a null dereference.
    std::string popupLabel(std::string_view name)
    {
        auto popup = popups().quantity.lock();
        auto label = popup ? app::layoutMember<host::LabelTTF>(h.app(), *popup, name) : nullptr;
        return label ? label->getString() : "?";
    }

    apptest::AppHarness h;
};

TEST_F(ShopMarket, TheMarketListEndsWithTheThreeBagsAndTheLuckyBagFollowsTheLevel)
{
    openMarket();
    // Three goods and three bag expansions; the VIP packs of the same reply go to the other list.
    EXPECT_EQ(listRowCount(h.app(), 2), 6u);
    auto list = std::dynamic_pointer_cast<host::TableView>(table().lvcards1.lock());
    ASSERT_TRUE(list);
    // Row 3 is item 521: at VIP 1 the pair "1:3" counts, not the tail of "11:10".
    auto row = list->cellAtIndex(2);
    ASSERT_TRUE(row);
    // The first child of a cell is the row's layout, and its widgets are found there by member
    // name.
    auto gold = app::layoutMember<host::MenuItem>(h.app(), *row->getChildren().front(), kBuyGold);
    ASSERT_TRUE(gold);
    EXPECT_TRUE(gold->isEnabled());
    // The expansion rows have no info button.
    auto bag = list->cellAtIndex(3);
    ASSERT_TRUE(bag);
    auto info = app::layoutMember<host::MenuItem>(h.app(), *bag->getChildren().front(), kInfoButton);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->isEnabled());

    // Three bought at VIP 1: the bag is used up and its gold button greyed.
    usedUpLuckyBag();
    // Cells already built keep their old look. The reload rebuilds them from the changed rows, and
    // the row and button must then be fetched again.
    list->reloadData();
    row = list->cellAtIndex(2);
    ASSERT_TRUE(row);
    gold = app::layoutMember<host::MenuItem>(h.app(), *row->getChildren().front(), kBuyGold);
    EXPECT_FALSE(gold->isEnabled());
}

TEST_F(ShopMarket, TheQuantityStepsShowTheirTipsAndACountOfZeroSendsNothing)
{
    openMarket();
    buyRow(h.app(), 2, nullptr); // goods 2: 100 gold, at most 5
    ASSERT_TRUE(popups().quantity.lock());
    EXPECT_EQ(popupLabel(kQuantityCount), "1");
    EXPECT_EQ(popupLabel(kQuantityPrice), "100");
    // 1 + 10 = 11 is cut to the limit of 5, which brings tip 43 and a price of 5 * 100 = 500.
    // Stepping down by 10 from there stops at 1 with tip 44.
    stepQuantity(h.app(), 10);
    EXPECT_EQ(table().BuyItemNuM, 5);
    EXPECT_TRUE(tipShown(gui31(43)));
    EXPECT_EQ(popupLabel(kQuantityPrice), "500");
    stepQuantity(h.app(), -10);
    EXPECT_EQ(table().BuyItemNuM, 1);
    EXPECT_TRUE(tipShown(gui31(44)));
    // Two steps make the count 3, at 300 gold just what the player has, so the confirm is not
    // stopped by a shortage.
    stepQuantity(h.app(), 1);
    stepQuantity(h.app(), 1);
    confirmQuantity(h.app());
    EXPECT_EQ(sent("c=Market&m=buy&params={code:'2',num:3}"), 1);
    EXPECT_TRUE(popups().quantity.lock()) << "open until the reply";
    // The reply, not the confirm, closes the pop-up and puts the count back to 1.
    ASSERT_TRUE(answer(23002, {{"marketInfo", json::array()}, {"playerPackBonusInfo", json::array()}}));
    EXPECT_FALSE(popups().quantity.lock());
    EXPECT_EQ(table().BuyItemNuM, 1);
    EXPECT_TRUE(tipShown(gui31(38))) << "no pack rows: the plain success tip";

    // The lucky bag used up at VIP 1: + reaches 0, and the confirm refuses it.
    clearTips();
    usedUpLuckyBag();
    buyRow(h.app(), 3, nullptr);
    stepQuantity(h.app(), 1);
    // The limit is 3 - 3 = 0, so the step from 1 to 2 is cut down to 0.
    EXPECT_EQ(table().BuyItemNuM, 0);
    // One purchase was already sent above, so the check compares with the number before the
    // confirm and not with 0.
    const int before = sent("m=buy");
    confirmQuantity(h.app());
    EXPECT_EQ(sent("m=buy"), before);
    EXPECT_EQ(sent("num:0"), 0);
}

TEST_F(ShopMarket, ShortGoldLeadsToTheRechargeTabAndKeepsTheCount)
{
    openMarket();
    // 150 gold pays for one of goods 2 but not for two at 200, so the shortage shows at the
    // confirm.
    player().gold = 150;
    buyRow(h.app(), 2, nullptr);
    stepQuantity(h.app(), 1);
    confirmQuantity(h.app());
    EXPECT_EQ(sent("m=buy"), 0);
    auto shortage = popups().goldShort.lock();
    ASSERT_TRUE(shortage);
    auto confirm = app::layoutMember<host::MenuItem>(h.app(), *shortage, kShortConfirm);
    ASSERT_TRUE(confirm);
    confirm->activate();
    h.frames(2);
    EXPECT_FALSE(popups().goldShort.lock());
    EXPECT_FALSE(popups().quantity.lock());
    // The payRate request is what shows that the recharge tab was opened.
    EXPECT_EQ(sent("c=Canal&m=payRate"), 1);
    EXPECT_EQ(table().BuyItemNuM, 2) << "the count stays for the next opening";

    // Money-priced goods short of money: a tip, the pop-up stays.
    player().money = 1000;
    buyRow(h.app(), 1, nullptr);
    confirmQuantity(h.app());
    EXPECT_TRUE(tipShown(gui31(11)));
    EXPECT_TRUE(popups().quantity.lock());
    EXPECT_EQ(sent("m=buy"), 0);
}

TEST_F(ShopMarket, ABagExpansionNeedsFiftyGoldAndNamesItsBag)
{
    openMarket();
    struct Case {
        // The type sent does not follow the row order: rows 4, 5 and 6 send types 1, 3 and 2.
        long long row;
        const char* body;
    };
    player().gold = 50;
    for (const Case& c : {Case{4, "params={type:1}"}, Case{5, "params={type:3}"}, Case{6, "params={type:2}"}}) {
        buyRow(h.app(), c.row, nullptr);
        EXPECT_EQ(sent(std::string("c=Player&m=buyLimit&") + c.body), 1) << c.row;
        // The reply keeps the gold at 50, so the next row again has exactly enough.
        ASSERT_TRUE(answer(23003, {{"playerInfo", {{"gold", 50}}}}));
    }
    // One gold short: the number of requests stays at the three from the loop, and the shortage
    // pop-up opens instead.
    player().gold = 49;
    buyRow(h.app(), 4, nullptr);
    EXPECT_EQ(sent("m=buyLimit"), 3);
    EXPECT_TRUE(popups().goldShort.lock());
}

TEST_F(ShopMarket, TheVipTabChecksThePriceBeforeTheLevelAndBuysOneAtATime)
{
    openMarket();
    // Setting the tab directly makes buyRow read the VIP list without building that tab.
    h.app().state<ShopState>().tab = 3;
    auto& vip = h.app().state<ui::MarketLists>().VipmarketInfo;
    ASSERT_FALSE(vip.empty());
    // The listed rows: level 1 to 3 (level 0 is used up); level 3 costs 200 gold.
    std::size_t three = 0;
    for (std::size_t i = 0; i < vip.size(); ++i) {
        three = vip[i].vipLvlLimit == 3 ? i + 1 : three;
    }
    ASSERT_NE(three, 0u);
    // 199 is one short of the price, and VIP 1 is below level 3, so both checks would refuse; the
    // pop-up tells which comes first. With 1000 gold the price passes and the level tip shows.
    player().gold = 199;
    buyRow(h.app(), static_cast<long long>(three), nullptr);
    EXPECT_TRUE(popups().goldShort.lock()) << "short of gold and of level: the shortage first";
    EXPECT_EQ(sent("m=buy"), 0);
    player().gold = 1000;
    buyRow(h.app(), static_cast<long long>(three), nullptr);
    EXPECT_TRUE(tipShown(gui31(16)));
    EXPECT_EQ(sent("m=buy"), 0);
    std::size_t one = 0;
    for (std::size_t i = 0; i < vip.size(); ++i) {
        one = vip[i].vipLvlLimit == 1 ? i + 1 : one;
    }
    ASSERT_NE(one, 0u);
    // A VIP pack skips the quantity pop-up: the request goes out at the tap, with the pack's id
    // 101 and a count of 1.
    buyRow(h.app(), static_cast<long long>(one), nullptr);
    EXPECT_EQ(sent("c=Market&m=buy&params={code:'101',num:1}"), 1);
    ASSERT_TRUE(answer(23002, {{"marketInfo", json::array()}, {"playerPackBonusInfo", {{{"id", 4}}}}}));
    EXPECT_EQ(ui::store(h.app()).playerPackBonusInfo, json::array({{{"id", 4}}}));
}

TEST_F(ShopMarket, AVipTabTapShowsTheRowsRemainingCountAtOnce)
{
    openMarket();
    // Here the tab is really selected, because the test reads the cells of its list.
    selectTab(h.app(), 3, nullptr);
    auto list = std::dynamic_pointer_cast<host::TableView>(table().lvcards2.lock());
    ASSERT_TRUE(list);
    const auto& vip = h.app().state<ui::MarketLists>().VipmarketInfo;
    std::size_t one = 0;
    for (std::size_t i = 0; i < vip.size(); ++i) {
        one = vip[i].vipLvlLimit == 1 ? i + 1 : one;
    }
    ASSERT_NE(one, 0u);
    auto cell = list->cellAtIndex(static_cast<unsigned>(one - 1));
    ASSERT_TRUE(cell);
    const auto row = cell->getChildren().front();
    auto gold = app::layoutMember<host::MenuItem>(h.app(), *row, kBuyGold);
    auto left = app::layoutMember<host::Node>(h.app(), *row, kRowLeft);
    ASSERT_TRUE(gold && left);
    ASSERT_TRUE(gold->isEnabled());
    // The digits are a sibling of the row's label, tagged 900 plus the label's own tag. They are
    // looked up at each call, so the count is right even if the node was replaced in between.
    auto count = [&] {
        auto digits =
            std::dynamic_pointer_cast<host::LabelAtlas>(left->getParent()->getChildByTag(900 + left->getTag()));
        return digits ? digits->getString() : std::string("?");
    };
    EXPECT_EQ(count(), "1");
    // A pack is bought once: the tapped button greys and the count reads 0 before the reply.
    buyRow(h.app(), static_cast<long long>(one), gold.get());
    EXPECT_EQ(sent("c=Market&m=buy&params={code:'101',num:1}"), 1);
    EXPECT_FALSE(gold->isEnabled());
    EXPECT_EQ(count(), "0");
}

TEST_F(ShopMarket, ARechargeRowHandsItsPackageToThePaymentOrder)
{
    open();
    selectTab(h.app(), 4, nullptr);
    // A value of 2 asks for doubling and 1 does not, but the package must also take part: rows 2
    // and 4 both have 2, and row 4 is still not doubled.
    ASSERT_TRUE(answer(23015, {{"canalPayRateInfo",
                                {{"1", 1},
                                 {"2", 2},
                                 {"3", 1},
                                 {"4", 2},
                                 {"5", 1},
                                 {"6", 1},
                                 {"7", 1},
                                 {"10000", "com.qelvyra.tolvaremund.month"}}}}));
    // Packages 1 to 7 and the month card under key 10000.
    EXPECT_EQ(listRowCount(h.app(), 4), 8u);
    struct Case {
        long long row, bonus;
    };
    // Row 2 doubles (ifDouble 1), row 4 does not take part, row 3 is not doubled today.
    for (const Case& c : {Case{2, 330}, Case{4, 594}, Case{3, 196}}) {
        buyRecharge(h.app(), c.row, nullptr);
        EXPECT_EQ(h.app().state<app::LoginGlobals>().chargeCallbackType, 1);
        EXPECT_EQ(h.app().state<app::Gui31Data>().Index, std::optional<long long>(c.row));
        const auto& purchase = h.app().state<app::PaymentState>().purchase;
        ASSERT_TRUE(purchase);
        EXPECT_EQ(purchase->bonus, c.bonus) << c.row;
        EXPECT_EQ(purchase->rechargeCode, c.row);
        EXPECT_EQ(sent("c=Canal&m=payOrder&params={code:" + std::to_string(c.row) + "}"), 1);
        ASSERT_TRUE(answer(1008, "订单失败", 1)); // the order refused: the purchase ends there
        // Put back by hand, so the check for 1 in the next round shows a value set by that round's
        // purchase.
        h.app().state<app::LoginGlobals>().chargeCallbackType = 0;
    }
    // With the switch off the row shows a tip and stops before the order: the count of payOrder
    // stays at the loop's three and the callback type at 0.
    h.app().state<app::LoginGlobals>().openChargeSwitch = false;
    buyRecharge(h.app(), 1, nullptr);
    EXPECT_TRUE(tipShown(ui::texts(h.app()).textOrEmpty("gui01", 1)));
    EXPECT_EQ(sent("m=payOrder"), 3);
    EXPECT_EQ(h.app().state<app::LoginGlobals>().chargeCallbackType, 0);
}

TEST_F(ShopMarket, ThePackContentsListThePacksRowsAndItsBuyButtonBuysThatRow)
{
    openMarket();
    openPackContents(h.app(), 2); // item 2002, a pack of two rows
    auto& t = h.app().state<Gui3105Table>();
    ASSERT_TRUE(t.popup.lock());
    EXPECT_EQ(h.app().state<Gui3105Data>().itemPackData.size(), 2u);
    EXPECT_EQ(h.app().state<ShopState>().curItemIndexTag, 2);
    // packListing takes an item code, not a row number: an item that is no pack but can be shown
    // alone counts as one row, and an unknown code gives 0.
    EXPECT_EQ(packListing(h.app(), 2001).count, 1u) << "a single item shows itself";
    EXPECT_EQ(packListing(h.app(), 30).count, 1u);
    EXPECT_EQ(packListing(h.app(), 19).count, 0u) << "neither pack nor single item";
    EXPECT_EQ(packListing(h.app(), 999999).count, 0u);

    // The buy button closes the pop-up, then opens the row's quantity pop-up.
    auto popup = t.popup.lock();
    host::MenuItem* buy = nullptr;
    host::forEachDescendant(*popup, [&](host::Node& n) {
        // The button is found by its handler's name, which ties the test to what the button does
        // and not to its place in the layout.
        if (auto* item = dynamic_cast<host::MenuItem*>(&n);
            item && item->handlerName() == "TTmenuhomepageSelector31_32") {
            buy = item;
        }
    });
    ASSERT_NE(buy, nullptr);
    buy->activate();
    // The frames cover both steps, the closing of the contents and the opening of the quantity
    // pop-up.
    h.frames(3);
    EXPECT_FALSE(t.popup.lock());
    EXPECT_TRUE(h.app().state<Gui3105Data>().itemPackData.empty());
    ASSERT_TRUE(popups().quantity.lock());
    // The purchase is for the row kept in curItemIndexTag when the contents were opened.
    EXPECT_EQ(table().BuyItemData->id, 2);
}

TEST_F(ShopMarket, TheQuickChargeListsTheUnbrokenRunOfPackages)
{
    open();
    // This module is not among those run in SetUp, so it is run here before its init is called.
    h.app().modules().exec("gui3101");
    gui3101_init(h.app());
    h.frames(2);
    EXPECT_EQ(h.app().state<app::SceneTable>().scene("quickChargeScene"), h.director().runningScene());
    auto list = std::dynamic_pointer_cast<host::TableView>(h.app().state<Gui3101Data>().lvcards.lock());
    ASSERT_TRUE(list);
    // One fewer than the recharge tab's eight rows, which include the month card.
    EXPECT_EQ(list->numberOfCells(), 7u) << "rows 1 to 7, not the month card";
}

} // namespace
} // namespace shop
