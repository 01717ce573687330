// The honour shop from the arena against the dev server on loopback: the arena's button opens it
// with the stock the arena's reply kept, a refresh with gold, a purchase paid with honour, the
// restock countdown's end, and the back button to the arena without a request; every body is
// checked where the dev server took it.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_entries.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/honour_shop.h"

namespace shop {
namespace {

struct HonourShopRoad : logintest::LoginLoopbackTest {
    std::string running() const { return app->director().runningScene()->getName(); }
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.9);
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    bool dismissAward()
    {
        backend->advance(0.5);
        auto found = driver->findAll([](const host::Node& n) {
            return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
                   n.getParent()->getTag() == 22 && n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    Gui3703Table& shop() { return app->state<Gui3703Table>(); }
    host::Node* member(std::string_view name)
    {
        auto root = shop().root.lock();
        return root ? app::layoutMember<host::Node>(*app, *root, name).get() : nullptr;
    }
    data::PlayerInfo& player() { return *app->state<app::Win01bData>().playerInfo; }
};

TEST_F(HonourShopRoad, FromTheArenaBuyWithHonourAndBack)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(settled()) << dump();
    // The role holds 150 honour on the server.
    server.state().editProgress(player().userId, [](nlohmann::json& doc) { doc["honour"] = 150; });
    server.clearLog();
    ASSERT_TRUE(tap("TTmenuhomepageSelector01_15"));
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 4));
    ASSERT_TRUE(waitFor([this] { return running() == "honourShopScene"; })) << running() << dump();
    ASSERT_TRUE(settled()) << dump();
    backend->frames(3);
    EXPECT_EQ(player().honour, 150) << "the role's honour on the dev server";
    auto* honour = dynamic_cast<host::LabelAtlas*>(shop().honourTTF.lock().get());
    ASSERT_NE(honour, nullptr);
    EXPECT_EQ(honour->getString(), "150");
    auto* price = dynamic_cast<host::LabelTTF*>(member(kHonourRefreshPrice));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "刷新消耗：40");
    EXPECT_GT(arena::honourShopTimeNum(*app), 7000);

    // A refresh with gold, then the goods of slot 2 (the card piece, 60 honour).
    const long long gold = player().gold;
    ASSERT_TRUE(tap("TTmenumailPageSelector37_3_0"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_EQ(player().gold, gold - 40);
    ASSERT_TRUE(tap("TTmenumailPageSelector37_3_1", 2));
    auto popup = shop().popup.lock();
    ASSERT_TRUE(popup && popup->isVisible());
    ASSERT_TRUE(tap("TTmenuCallBack_3735_buy"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(player().honour, 90);
    EXPECT_EQ(honour->getString(), "90");
    ASSERT_TRUE(dismissAward());
    auto* slot = member(kHonourSlotNodes[1]);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->getChildByTag(kSlotSold)->isVisible());

    // Goods above the honour held: the tip, nothing sent.
    ASSERT_TRUE(tap("TTmenumailPageSelector37_3_1", 1));
    ASSERT_TRUE(tap("TTmenuCallBack_3735_buy"));
    ASSERT_TRUE(tap("TTmenuCallBack_3735_changEq"));
    EXPECT_FALSE(popup->isVisible());

    // The countdown's end asks for the stock (46020) and counts on from the new time.
    arena::honourShopTimeNum(*app) = 2;
    backend->advance(2.5);
    ASSERT_TRUE(settled()) << dump();
    EXPECT_GT(arena::honourShopTimeNum(*app), 7000);

    // Back to the arena with what home kept: no request.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_03_001"));
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    EXPECT_FALSE(arena::arenaFightFlag(*app));

    std::vector<std::string> bodies;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && (e.c == "Market" || e.c == "Arena")) {
            bodies.push_back(e.body);
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
    const std::vector<std::string> expected = {
        "c=Arena&m=getInfo&params={}&k=***",                         // 4019, home's arena entry
        "c=Market&m=getSecretInfo&params={}&k=***",                  // 45008
        "c=Market&m=refreshSecret&params={costType:2,type:4}&k=***", // 46021
        "c=Market&m=buySecret&params={code:8,type:4}&k=***",         // 46022
        "c=Market&m=getSecretInfo&params={}&k=***",                  // 46020, the restock
    };
    EXPECT_EQ(bodies, expected);
}

} // namespace
} // namespace shop
