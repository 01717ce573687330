// From home, against the dev server on loopback: the bottom bar opens the shop on the draw tab; a
// free, a single and a ten-draw with their reveals, draw again, a drawn card's detail and back; the
// gold button opens the shop on the recharge tab. Then the market: goods bought by count, a bag
// expanded, a recharge through the purchase stand-in (gold only after the confirmation) and the VIP
// screen, from the shop and from home, buying its level's pack. The bodies are checked at the dev
// server.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "app/store_purchase_bridge.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/cards/card_detail.h"
#include "screens/login/login_test_support.h"
#include "host/engine/table_view.h"
#include "host/native/native_services.h"
#include "host/native/store_purchase.h"
#include "screens/home/home_state.h"
#include "screens/shop/shop_screen.h"
#include "screens/shop/vip_screen.h"
#include "ui/market_lists.h"
#include "ui/shared_bars.h"

namespace {

struct ShopRoad : logintest::LoginLoopbackTest {
    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return running() == key; });
    }
    shop::ShopState& shopState() { return app->state<shop::ShopState>(); }
    shop::Gui31Table& table() { return app->state<shop::Gui31Table>(); }
    host::NodePtr shopNode(std::string_view name)
    {
        return app->director().runningScene()->getChildren().front()->getMember(std::string(name));
    }
    // The last body of a game call as the dev server received it.
    std::string body(const std::string& c, const std::string& m) const
    {
        std::string found;
        for (const auto& e : server.logEntries()) {
            if (e.c == c && e.m == m) {
                found = e.body;
            }
        }
        return found;
    }
    bool bodyStarts(const std::string& c, const std::string& m, const std::string& head) const
    {
        return body(c, m).rfind(head, 0) == 0;
    }
    // Waits out the reveal's timelines until the result buttons are up.
    bool revealDone()
    {
        for (int i = 0; i < 60 && table().getcardNum != 10; ++i) {
            backend->advance(0.5);
        }
        backend->frames(2);
        return table().getcardNum == 10 && shopState().resultButtons.lock() != nullptr;
    }
    bool tap(const std::string& handler)
    {
        const bool ok = driver->tapHandler(handler);
        backend->frames(2);
        return ok;
    }
    bool drawReply(int before)
    {
        return waitFor([this, before] { return requests("draw") > before && app->http().pending() == 0; });
    }
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    // A button of row `index` of a tab's list.
    bool tapRow(host::WeakNodePtr list, std::size_t index, std::string_view button)
    {
        auto view = std::dynamic_pointer_cast<host::TableView>(list.lock());
        auto cell = view ? view->cellAtIndex(index) : nullptr;
        auto item = cell ? cell->getChildren().front()->getMember(std::string(button)) : nullptr;
        const bool ok = item && driver->tapNode(*item);
        backend->frames(2);
        return ok;
    }
    long long gold() const { return app->state<app::Win01bData>().playerInfo->gold; }
};

TEST_F(ShopRoad, DrawsRevealsTheDrawnCardsDetailAndTheGoldButtonsRechargeTab)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_05")) << driver->listNodes();
    ASSERT_TRUE(reach("shopScene")) << dump();
    EXPECT_TRUE(bodyStarts("Market", "getInfo", "c=Market&m=getInfo&params={}&k=")) << body("Market", "getInfo");
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    EXPECT_TRUE(bodyStarts("Canal", "firstChargeInfo", "c=Canal&m=firstChargeInfo&params={}&k="));
    EXPECT_EQ(shopState().tab, 1);
    auto drawTab = std::dynamic_pointer_cast<host::MenuItem>(shopNode(shop::kTabButtons[0]));
    ASSERT_TRUE(drawTab);
    EXPECT_FALSE(drawTab->isEnabled()) << "the selected tab's button is disabled";
    backend->advance(1.0);

    // Tier 2's countdown has run out: the free draw.
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_002"));
    ASSERT_TRUE(shopState().popup.lock());
    EXPECT_EQ(shopState().drawType[2], 4);
    int sent = requests("draw");
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_006"));
    ASSERT_TRUE(drawReply(sent)) << dump();
    EXPECT_TRUE(bodyStarts("Card", "draw", "c=Card&m=draw&params={type:4,tenFlag:0}&k=")) << body("Card", "draw");
    ASSERT_TRUE(shopState().poster.lock());
    ASSERT_TRUE(revealDone()) << dump();

    // Draw one more: the ordinary tier-2 draw, paid with the held ticket.
    sent = requests("draw");
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_112"));
    ASSERT_TRUE(drawReply(sent)) << dump();
    EXPECT_TRUE(bodyStarts("Card", "draw", "c=Card&m=draw&params={type:5,tenFlag:0}&k=")) << body("Card", "draw");
    ASSERT_TRUE(revealDone()) << dump();
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_111"));
    EXPECT_FALSE(shopState().poster.lock());
    EXPECT_FALSE(shopState().popup.lock());
    EXPECT_TRUE(shopState().clocks[0].running) << "the free draw started tier 2's countdown again";
    auto clock = std::dynamic_pointer_cast<host::LabelTTF>(shopNode(shop::kTierClocks[0]));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->getString().substr(0, 3), "23:");

    // The ten-draw of tier 2 with enough gold on both sides.
    const long long userId = app->state<app::Win01bData>().playerInfo->userId;
    server.state().editProgress(userId, [](nlohmann::json& doc) { doc["gold"] = 5000; });
    app->state<app::Win01bData>().playerInfo->gold = 5000;
    backend->advance(1.0);
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_002"));
    sent = requests("draw");
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_005"));
    ASSERT_TRUE(drawReply(sent)) << dump();
    EXPECT_TRUE(bodyStarts("Card", "draw", "c=Card&m=draw&params={type:5,tenFlag:1}&k=")) << body("Card", "draw");
    ASSERT_EQ(shopState().cardDrawResultInfo.size(), 10u);
    ASSERT_TRUE(revealDone()) << dump();
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, 4050);
    // The top bar follows the reply's gold, not the figure it showed before the draw.
    auto barGold =
        dynamic_cast<host::LabelTTF*>(host::childByTags(app->state<ui::SharedBarsState>().TopTipsCCB.get(), {1, 6}));
    ASSERT_TRUE(barGold);
    EXPECT_EQ(barGold->getString(), "4050");

    sent = requests("draw");
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_114"));
    ASSERT_TRUE(drawReply(sent)) << dump();
    EXPECT_TRUE(bodyStarts("Card", "draw", "c=Card&m=draw&params={type:5,tenFlag:1}&k="));
    ASSERT_TRUE(revealDone()) << dump();

    // Card 3 of the ring opens its detail; back leads to the shop.
    const long long third = shopState().cardDrawResultInfo[2];
    auto card = shopState().ringCards[2].lock();
    ASSERT_TRUE(card);
    auto button = card->getMember(std::string(shop::kRingButton));
    ASSERT_TRUE(button);
    ASSERT_TRUE(driver->tapNode(*button));
    ASSERT_TRUE(reach("liebiaoScene")) << dump();
    EXPECT_EQ(app->state<cards::Win08aData>().Card, std::optional<long long>(third));
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("shopScene")) << dump();

    // The draw state unknown: the draw tab asks for it.
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);
    app->state<ui::SharedBarsState>().cardDrawInfo.reset();
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_02"));
    backend->advance(0.6);
    const int drawInfos = requests("getDrawInfo");
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_01"));
    ASSERT_TRUE(waitFor([this, drawInfos] { return requests("getDrawInfo") > drawInfos; })) << dump();
    EXPECT_TRUE(bodyStarts("Card", "getDrawInfo", "c=Card&m=getDrawInfo&params={}&k="));
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    EXPECT_TRUE(app->state<ui::SharedBarsState>().cardDrawInfo);

    // Home, then the gold button: the recharge tab.
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("homeScene")) << dump();
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);
    const int rates = requests("payRate");
    // The top bar's gold button (its picture is the bar's own, without a layout button).
    auto gold = host::MenuItem::create();
    app->handlers().get("TTmenuhomepageSelector_BuyGold")(*gold);
    ASSERT_TRUE(reach("shopScene")) << dump();
    ASSERT_TRUE(waitFor([this, rates] { return requests("payRate") > rates && app->http().pending() == 0; })) << dump();
    EXPECT_TRUE(bodyStarts("Canal", "payRate", "c=Canal&m=payRate&params={}&k="));
    EXPECT_EQ(shopState().tab, 4);
    auto rechargeTab = std::dynamic_pointer_cast<host::MenuItem>(shopNode(shop::kTabButtons[3]));
    ASSERT_TRUE(rechargeTab);
    EXPECT_FALSE(rechargeTab->isEnabled());
    EXPECT_TRUE(shopNode(shop::kTabMarks[3])->isVisible());
    EXPECT_FALSE(shopNode(shop::kDrawPanel)->isVisible());
}

TEST_F(ShopRoad, BuysByCountExpandsABagRechargesAndBuysTheVipLevelsPack)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(settled()) << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_05")) << driver->listNodes();
    ASSERT_TRUE(reach("shopScene")) << dump();
    ASSERT_TRUE(settled()) << dump();
    backend->advance(1.0);

    // The market: two of goods 1 for money.
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_02"));
    ASSERT_TRUE(settled()) << dump();
    ASSERT_TRUE(table().lvcards1.lock()) << dump();
    const long long money = app->state<app::Win01bData>().playerInfo->money;
    ASSERT_TRUE(tapRow(table().lvcards1, 0, shop::kBuyMoney)) << driver->listNodes();
    ASSERT_TRUE(tap("TT_Add1Num"));
    ASSERT_TRUE(tap("TT_Sure_Buy"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_TRUE(bodyStarts("Market", "buy", "c=Market&m=buy&params={code:'1',num:2}&k=")) << body("Market", "buy");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, money - 4000);
    EXPECT_FALSE(app->state<shop::MarketPopups>().quantity.lock());

    // The card bag's expansion (the first row after the goods).
    const std::size_t goods = app->state<ui::MarketLists>().NormalmarketInfo->size();
    backend->advance(1.0);
    ASSERT_TRUE(tapRow(table().lvcards1, goods, shop::kBuyGold)) << driver->listNodes();
    ASSERT_TRUE(settled()) << dump();
    EXPECT_TRUE(bodyStarts("Player", "buyLimit", "c=Player&m=buyLimit&params={type:1}&k="))
        << body("Player", "buyLimit");

    // A recharge of row 2: the store stand-in is asked for it; gold comes with the confirmation.
    backend->advance(1.0);
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_12"));
    ASSERT_TRUE(settled()) << dump();
    ASSERT_TRUE(table().lvcards3.lock()) << dump();
    const long long before = gold();
    const int confirms = requests("payConfirm");
    ASSERT_TRUE(tapRow(table().lvcards3, 1, shop::kChargeBuy)) << driver->listNodes();
    ASSERT_TRUE(waitFor([this] { return requests("payOrder") > 0; })) << dump();
    EXPECT_TRUE(bodyStarts("Canal", "payOrder", "c=Canal&m=payOrder&params={code:2}&k=")) << body("Canal", "payOrder");
    EXPECT_EQ(gold(), before) << "no gold before the confirmation";
    ASSERT_TRUE(waitFor([this, confirms] { return requests("payConfirm") > confirms && app->http().pending() == 0; }))
        << dump();
    EXPECT_TRUE(bodyStarts("Canal", "payConfirm", "c=Canal&m=payConfirm&params={orderId:'"))
        << body("Canal", "payConfirm");
    auto* store = dynamic_cast<host::native::LocalStorePurchase*>(&app->native().store());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->requests().size(), 1u);
    EXPECT_EQ(store->requests().front(), app::iapProductId(2).value_or("?")) << "the store product of row 2";
    // 380 less the expansion's 50, and the 60 of row 2.
    EXPECT_EQ(gold(), 390) << "the confirmation's balance";

    // The VIP screen from the shop: the own level's pack, and back to the shop.
    backend->advance(1.0);
    ASSERT_TRUE(tap("TTmenuhomepageSelector31_100"));
    ASSERT_TRUE(reach("VipScene")) << dump();
    backend->advance(0.5);
    EXPECT_EQ(app->state<home::BackModes>().vipMode, std::optional<int>(1));
    ASSERT_TRUE(tap("TTmenu_Buy_VipPack"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_TRUE(bodyStarts("Market", "buy", "c=Market&m=buy&params={code:'101',num:1}&k=")) << body("Market", "buy");
    auto buyPack = std::dynamic_pointer_cast<host::MenuItem>(shopNode(shop::kBuyMenu));
    ASSERT_TRUE(buyPack);
    EXPECT_FALSE(buyPack->isEnabled()) << "the pack is used up";
    // The pack's rewards are shown over the screen; they are closed here as the player's OK would.
    auto scene = app->director().runningScene();
    ASSERT_GE(scene->getChildren().size(), 2u) << driver->listNodes();
    scene->getChildren().back()->removeFromParent(true);
    backend->frames(2);
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("shopScene")) << dump();
    ASSERT_TRUE(settled()) << dump();

    // From home: its VIP button asks for the market (4044) and opens the screen; back goes home.
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("homeScene")) << dump();
    ASSERT_TRUE(settled()) << dump();
    backend->advance(1.0);
    const int markets = requests("getInfo");
    auto vipButton = host::MenuItem::create();
    app->handlers().get("TTmenuhomepageSelector_Vip_show")(*vipButton);
    ASSERT_TRUE(reach("VipScene")) << dump();
    EXPECT_GT(requests("getInfo"), markets);
    EXPECT_TRUE(bodyStarts("Market", "getInfo", "c=Market&m=getInfo&params={}&k="));
    EXPECT_EQ(app->state<home::BackModes>().vipMode, std::optional<int>(2));
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("homeScene")) << dump();
}

} // namespace
