// The arena from home against the dev server on loopback: the seeded account logs in, opens the
// arena by home's button, refreshes, buys a challenge, opens and closes each panel, claims the
// rank bonus, asks for the formation and challenges an opponent into the battle loading; every
// request the road sends is checked where the dev server took it.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/scene_switch.h"
#include "app/win01b_data.h"
#include "devserver/form.h"
#include "devserver/object_literal.h"
#include "host/engine/menu.h"
#include "screens/arena/arena_panels.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/combat_entries.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"

namespace arena {
namespace {

struct ArenaRoad : logintest::LoginLoopbackTest {
    struct Received {
        std::string m;
        nlohmann::json params;
    };
    // The Arena and Market requests the game server took, in order.
    std::vector<Received> arenaRequests() const
    {
        std::vector<Received> out;
        for (const auto& e : server.logEntries()) {
            if (e.server != "game" || (e.c != "Arena" && !(e.c == "Market" && e.m == "getSecretInfo"))) {
                continue;
            }
            const auto form = devserver::parseForm(e.body);
            Received r{e.c + "." + e.m, nullptr};
            if (auto text = devserver::formValue(form, "params")) {
                if (auto params = devserver::parseObjectLiteral(*text)) {
                    r.params = *params;
                }
            }
            EXPECT_EQ(e.code, 0) << e.c << "." << e.m << ": " << e.body;
            out.push_back(std::move(r));
        }
        return out;
    }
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
    ASSERT_TRUE(tap("TTmenuhomepageSelector3702_02"));
    ASSERT_TRUE(settled()) << dump();
    auto claim = app::layoutMember<host::MenuItem>(*app, *arena().bonusPanel.lock(), kClaimButton);
    EXPECT_FALSE(claim->isEnabled()) << "nothing left to claim";
    EXPECT_EQ(player.honour, 120);
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_01"));
    EXPECT_EQ(arena().viewIndex, 1);
    EXPECT_FALSE(arena().bonusPanel.lock()->isVisible());

    // The ranking: a row's line-up, then back.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 2));
    ASSERT_TRUE(waitFor([this] {
        auto panel = arena().rankPanel.lock();
        return panel && panel->isVisible();
    })) << dump();
    EXPECT_EQ(app->state<Gui3705Data>().arenaRank.size(), 12u);
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_01"));
    EXPECT_FALSE(app->state<Gui3705Table>().rankChart.lock());

    // The records: ten rows, closed by their own button.
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_02", 3));
    ASSERT_TRUE(waitFor([this] {
        auto panel = arena().recordPanel.lock();
        return panel && panel->isVisible();
    })) << dump();
    ASSERT_TRUE(tap("TTmenuSelectorConfirm"));
    EXPECT_EQ(arena().viewIndex, 1);

    // The line-up button: the formation, with the arena as its way back (not built yet: traced).
    ASSERT_TRUE(tap("TTmenuhomepageSelector37_03"));
    backend->advance(0.5);
    EXPECT_EQ(app->state<home::BackModes>().gui12Model, "arenaScene");
    const auto& asked = app->state<app::SceneSwitchState>().unbuiltAsked;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "buzhenScene"), asked.end());
    EXPECT_EQ(running(), "arenaScene");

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

    // Every request as the server took it: the entry's, then the screen's own.
    const auto got = arenaRequests();
    std::vector<std::string> methods;
    for (const auto& r : got) {
        methods.push_back(r.m);
        if (r.m != "Arena.buyChapNum") {
            EXPECT_EQ(r.params, nlohmann::json::object()) << r.m;
        }
    }
    const std::vector<std::string> expected = {"Arena.getInfo",    "Arena.getInfo",       "Arena.chapNumInfo",
                                               "Arena.buyChapNum", "Arena.rankBonusInfo", "Arena.rankBonus",
                                               "Arena.rank",       "Arena.record"};
    EXPECT_EQ(methods, expected);
    for (const auto& r : got) {
        if (r.m == "Arena.buyChapNum") {
            EXPECT_EQ(r.params, (nlohmann::json{{"configId", 1}}));
        }
    }
}

} // namespace
} // namespace arena
