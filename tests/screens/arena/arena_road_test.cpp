// The arena from home against the dev server on loopback: the seeded account logs in, opens the
// arena by home's button, refreshes, buys a challenge, opens and closes each panel, claims the
// rank bonus, opens the honour shop and comes back, asks for the formation, comes back from the
// formation and challenges an opponent into the battle loading; every request the road sends is
// checked where the dev server took it.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/combat_entries.h"
#include "screens/home/home_screen.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"

namespace arena {
namespace {

struct ArenaRoad : logintest::LoginLoopbackTest {
    std::string running() const { return app->director().runningScene()->getName(); }
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    // Taps the item of the handler (of the tag, when given) on the running scene.
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.8); // past the buttons' own locks
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    Gui37Table& arena() { return app->state<Gui37Table>(); }
};

TEST_F(ArenaRoad, FromHomeThroughEveryPanelToTheChallengesLoading)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(settled()) << dump();
    server.clearLog();
    backend->advance(1.0);
    ASSERT_TRUE(tap("TTmenuhomepageSelector01_15")) << driver->listNodes();
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    ASSERT_EQ(arena().enemyData.size(), 3u);
    EXPECT_EQ(arena().enemyData[0].nickname, "守擂人");
    ASSERT_TRUE(arena().myData);
    EXPECT_EQ(arena().myData->index, 120);
    EXPECT_GT(arena().myData->ballet, 4) << "the seeded line-up a";

    // Refresh, once the five seconds' lock has passed.
    backend->advance(5.0);
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_04"));
    ASSERT_TRUE(settled()) << dump();

    // Buy a challenge: five more for row 1's price.
    auto& player = *app->state<app::Win01bData>().playerInfo;
    const long long gold = player.gold;
    const long long chances = player.arenaChapNum;
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_05"));
    ASSERT_TRUE(waitFor([this] { return purchaseShown(*app); })) << dump();
    auto confirm = app::layoutMember<host::MenuItem>(*app, *arena().purchase.lock(), kPurchaseConfirm);
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapNode(*confirm));
    ASSERT_TRUE(waitFor([&] { return player.arenaChapNum == chances + 5; })) << dump();
    EXPECT_EQ(player.gold, gold - 20);
    EXPECT_FALSE(purchaseShown(*app));

    // The rank bonus: open, claim, close.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 1));
    ASSERT_TRUE(waitFor([this] {
        auto panel = arena().bonusPanel.lock();
        return panel && panel->isVisible();
    })) << dump();
    EXPECT_EQ(arena().viewIndex, 2);
    // The panel shows before its list arrives; a claim tapped before it would race the list's
    // reply, which, answered first but read last, would offer the claimed bonus again.
    ASSERT_TRUE(settled()) << dump();
    ASSERT_TRUE(tap("TTmenuhomepageSelector3702_02"));
    ASSERT_TRUE(settled()) << dump();
    auto claim = app::layoutMember<host::MenuItem>(*app, *arena().bonusPanel.lock(), kClaimButton);
    EXPECT_FALSE(claim->isEnabled()) << "nothing left to claim";
    EXPECT_EQ(player.honour, 120);
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_01"));
    EXPECT_EQ(arena().viewIndex, 1);
    EXPECT_FALSE(arena().bonusPanel.lock()->isVisible());

    // The ranking: a row's line-up pop-up over the dark layer, closed by its own button, then back.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 2));
    ASSERT_TRUE(waitFor([this] {
        auto panel = arena().rankPanel.lock();
        return panel && panel->isVisible();
    })) << dump();
    EXPECT_EQ(app->state<Gui3705Data>().arenaRank.size(), 12u);
    backend->advance(0.8);
    auto chart = app->state<Gui3705Table>().rankChart.lock();
    ASSERT_TRUE(chart);
    auto row = chart->cellAtIndex(1);
    ASSERT_TRUE(row && driver->tapNode(*row)) << driver->listNodes();
    auto pop = app->state<Gui3705Table>().popUp.lock();
    ASSERT_TRUE(pop && pop->isVisible());
    EXPECT_EQ(app::layoutMember<host::LabelTTF>(*app, *pop, kPopName)->getString(),
              app->state<Gui3705Data>().arenaRank[1].nickname);
    ASSERT_TRUE(tap("TTmenuClosePopWin"));
    EXPECT_FALSE(pop->isVisible());
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_01"));
    EXPECT_FALSE(app->state<Gui3705Table>().rankChart.lock());
    EXPECT_EQ(arena().viewIndex, 1);

    // The records: ten rows, closed by their own button.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 3));
    ASSERT_TRUE(waitFor([this] {
        auto panel = arena().recordPanel.lock();
        return panel && panel->isVisible();
    })) << dump();
    ASSERT_TRUE(tap("TTmenuSelectorConfirm"));
    EXPECT_EQ(arena().viewIndex, 1);
    EXPECT_FALSE(arena().recordPanel.lock()->isVisible());

    // The honour shop, and back to the arena by its back button, without a request.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 4));
    ASSERT_TRUE(waitFor([this] { return running() == "honourShopScene"; })) << running() << dump();
    EXPECT_TRUE(arena().fightFlag);
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_03_001"));
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    ASSERT_EQ(arena().enemyData.size(), 3u);

    // The line-up button: the formation on line-up 1, with the arena as its way back; its back button
    // is home's rule, which for a formation opened here asks Arena.getInfo (4019) again, and home's
    // handler of that reply opens the arena anew.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_03"));
    ASSERT_TRUE(waitFor([&] { return running() == "buzhenScene"; })) << running() << dump();
    EXPECT_EQ(app->state<home::BackModes>().gui12Model, "arenaScene");
    EXPECT_EQ(home::backRule({.scene = "buzhenScene", .modes = app->state<home::BackModes>()}).kind,
              home::BackKind::RequestArena);
    ASSERT_TRUE(tap("TTmenuhomepageSelector01_13")) << dump();
    ASSERT_TRUE(waitFor([&] { return running() == "arenaScene"; })) << running() << dump();
    ASSERT_EQ(arena().enemyData.size(), 3u);

    // The challenge: the face-off, then the loading of an arena battle.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_06", 1));
    int type = -1;
    ASSERT_TRUE(waitFor([&] {
        auto scene = app->director().runningScene();
        if (scene->getName() != "LoadFlashScene") {
            return false;
        }
        if (auto* held = scene->attachment<std::shared_ptr<app::LoadFlash>>(std::string(app::kLoadFlashAttachment));
            held != nullptr && *held) {
            type = (*held)->cbtBeginFucType;
        }
        return true;
    })) << running()
        << dump();
    EXPECT_EQ(type, 2);
    EXPECT_EQ(arena().choseEnemyData->nickname, "守擂人");

    // Every request as the game server took it, answered without an error: the entry's, then the
    // screen's own, then the formation's way back.
    std::vector<std::string> bodies;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && (e.c == "Arena" || e.c == "Market")) {
            bodies.push_back(e.body);
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
    const auto body = [](const std::string& c, const std::string& m, const std::string& params = "{}") {
        return "c=" + c + "&m=" + m + "&params=" + params + "&k=***";
    };
    const std::vector<std::string> expected = {
        body("Arena", "getInfo"),                    // 4019, home's arena entry
        body("Arena", "getInfo"),                    // 45001, refresh
        body("Arena", "chapNumInfo"),                // 45002
        body("Arena", "buyChapNum", "{configId:1}"), // 45003
        body("Arena", "rankBonusInfo"),              // 45004
        body("Arena", "rankBonus"),                  // 45005
        body("Arena", "rank"),                       // 45006
        body("Arena", "record"),                     // 45007
        body("Market", "getSecretInfo"),             // 45008
        body("Arena", "getInfo"),                    // 4019, the formation's way back
    };
    EXPECT_EQ(bodies, expected);
}

} // namespace
} // namespace arena
