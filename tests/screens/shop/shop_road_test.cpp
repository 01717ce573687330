// From home, against the dev server on loopback: the bottom bar opens the shop on the draw tab; a
// free, a single and a ten-draw with their reveals, draw again, a drawn card's detail and back; the
// gold button opens the shop on the recharge tab. The bodies are checked at the dev server.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/cards/card_detail.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/shop_screen.h"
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
    server.state().editProgress(userId, [](nlohmann::json& doc) { doc["shop"]["gold"] = 5000; });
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

} // namespace
