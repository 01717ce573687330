// The secret shop from home against the dev server on loopback: the shop's button opens the
// overlay on tier 1, a refresh with gold and one with a ticket, the goods pop-up and a purchase,
// a tier switch, and the restock countdown's end, which closes an open pop-up and asks for the
// stock again; every request body is checked where the dev server took it.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/home/home_entries.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/secret_shop.h"

namespace shop {
namespace {

struct SecretShopRoad : logintest::LoginLoopbackTest {
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.9); // past the buttons' own locks
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    // The reward pop-up's confirm button (item 1 of its menu tagged 22).
    bool dismissAward()
    {
        backend->advance(0.5);
        auto found = driver->findAll([](const host::Node& n) {
            return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
                   n.getParent()->getTag() == 22 && n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    RandomShopTable& shop() { return app->state<RandomShopTable>(); }
    std::string label(std::string_view name)
    {
        auto overlay = shop().RandomShopCCB.lock();
        auto l = overlay ? app::layoutMember<host::LabelTTF>(*app, *overlay, name) : nullptr;
        return l ? l->getString() : "";
    }
    host::Node* slot(int k)
    {
        auto overlay = shop().RandomShopCCB.lock();
        auto node = overlay ? app::layoutMember<host::Node>(*app, *overlay, kSecretSlotNodes[k - 1]) : nullptr;
        return node.get();
    }
    host::MenuItem* goodsButton(int k)
    {
        auto overlay = shop().RandomShopCCB.lock();
        auto menu = overlay ? app::layoutMember<host::Menu>(*app, *overlay, kSecretGoodsMenu) : nullptr;
        return menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(k).get()) : nullptr;
    }
    data::PlayerInfo& player() { return *app->state<app::Win01bData>().playerInfo; }
};

TEST_F(SecretShopRoad, FromHomeRefreshBuyAndRestock)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(settled()) << dump();
    player().level = 16; // the secret shop's gate (Openlv row 21)
    server.clearLog();

    ASSERT_TRUE(tap("TTmenuhomepageSelectorscretshop")) << driver->listNodes();
    ASSERT_TRUE(waitFor([this] { return secretShopShown(*app); })) << dump();
    EXPECT_EQ(shop().markType, "1");
    auto* first = dynamic_cast<host::LabelTTF*>(slot(1)->getChildByTag(kSlotName).get());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getString().empty()) << "slot 1 shows goods 1, the lowest id";
    EXPECT_EQ(label(kSecretRefreshPrice), "刷新消耗：20");
    EXPECT_GT(home::heldSecretMarket(*app).timeNum, 7000);
    EXPECT_NE(label(kSecretCountdown), "00:00:00");

    // A refresh with gold: the ladder's next step, 20.
    const long long gold = player().gold;
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_0"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_EQ(player().gold, gold - 20);
    EXPECT_EQ(label(kSecretRefreshPrice), "刷新消耗：40");

    // A refresh with a ticket (the bag holds the dev server's two).
    auto& store = app->state<app::Win01bData>();
    store.playerHoldItemInfo[9022] = {.id = 9022, .itemCode = 22, .num = 2};
    store.itemsize = static_cast<long long>(store.playerHoldItemInfo.size());
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_00"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_EQ(store.playerHoldItemInfo.at(9022).num, 1);
    EXPECT_EQ(player().gold, gold - 20);

    // The goods pop-up of slot 1 and its purchase: the goods are sold and their slot greyed.
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_1", 1));
    ASSERT_TRUE(shop().goodsCCB.lock());
    EXPECT_EQ(shop().ItemCode, 1);
    ASSERT_TRUE(tap("TTmenuCallBack_Item_buy"));
    ASSERT_TRUE(settled()) << dump();
    backend->frames(2);
    EXPECT_FALSE(shop().goodsCCB.lock()) << "the buy reply closes the pop-up";
    ASSERT_NE(goodsButton(1), nullptr);
    EXPECT_FALSE(goodsButton(1)->isEnabled());
    EXPECT_TRUE(slot(1)->getChildByTag(kSlotSold)->isVisible());
    EXPECT_EQ(player().gold, gold - 20 - 200);
    ASSERT_TRUE(dismissAward()) << "the bought goods show in the reward pop-up";

    // Tier 2 below VIP 8 shows; its refresh is refused here, nothing sent.
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_52", 2));
    EXPECT_EQ(shop().markType, "2");
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_0"));
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_51", 1));
    EXPECT_EQ(shop().markType, "1");

    // The countdown's end with the pop-up open: the pop-up closes and the stock is asked again.
    ASSERT_TRUE(tap("TTmenumailPageSelector32_9_1", 2));
    ASSERT_TRUE(shop().goodsCCB.lock());
    home::heldSecretMarket(*app).timeNum = 2;
    backend->advance(2.5);
    EXPECT_FALSE(shop().goodsCCB.lock());
    ASSERT_TRUE(settled()) << dump();
    EXPECT_GT(home::heldSecretMarket(*app).timeNum, 7000) << "counting again from the new restock time";
    backend->advance(1.5);
    EXPECT_NE(label(kSecretCountdown), "00:00:00");

    ASSERT_TRUE(tap("TT_close_Shop_Scene"));
    EXPECT_FALSE(secretShopShown(*app));

    std::vector<std::string> bodies;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && e.c == "Market") {
            bodies.push_back(e.body);
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
    const std::vector<std::string> expected = {
        "c=Market&m=getSecretInfo&params={}&k=***",                  // 4045, the button
        "c=Market&m=refreshSecret&params={costType:2,type:1}&k=***", // 4046, gold
        "c=Market&m=refreshSecret&params={costType:4,type:1}&k=***", // 4046, a ticket
        "c=Market&m=buySecret&params={code:1,type:1}&k=***",         // 4047
        "c=Market&m=getSecretInfo&params={}&k=***",                  // 4045, the restock
    };
    EXPECT_EQ(bodies, expected);
}

} // namespace
} // namespace shop
