// The arena battle from the arena screen against the dev server on loopback: the seeded account
// challenges an opponent, the battle runs on automatic shots to its end, Arena.finish (38001) is
// checked where the dev server took it, the result screen shows the ranks and the damage, and
// continue returns to the arena (with the rank-up pop-up after a won climb). A second run ends by
// the time limit on the virtual clock.

#include <gtest/gtest.h>

#include <regex>

#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "combat/arena_procedure.h"
#include "combat/node_helpers.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/native/wall_clock.h"
#include "screens/arena/arena_screen.h"
#include "screens/combat/arena_battle.h"
#include "screens/combat/combat_screen.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"

namespace arena {
namespace {

struct ArenaBattleRoad : logintest::LoginLoopbackTest {
    // The host clock is the test's: the battle's generator takes its seed from it at set-up, so
    // the fight is the same on every run (whether the seeded line-up wins depends on that seed).
    void SetUp() override
    {
        auto fake = std::make_unique<host::native::FakeWallClock>(1'800'000'000'000, 8 * 60);
        fake->advance(3000); // a seed whose fight the player wins on automatic shots
        clock = fake.get();
        wallClock = std::move(fake);
        logintest::LoginLoopbackTest::SetUp();
    }
    host::native::FakeWallClock* clock = nullptr;
    std::string running() const { return app->director().runningScene()->getName(); }
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.8);
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    // Home, the arena, automatic shots on, and the challenge of the opponent cell `cell`, into the
    // battle.
    void challenge(int cell)
    {
        startAtHome();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
        ASSERT_TRUE(tap("TTmenuhomepageSelector01_15")) << driver->listNodes();
        ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
        server.clearLog();
        app->state<app::Win01bData>().isautoFight = true;
        ASSERT_TRUE(tap("TTmenuhomepageSelector37_06", cell));
        ASSERT_TRUE(waitFor([this] { return running() == "arenaCombatScene" && battle() != nullptr; }, 6000))
            << running() << dump();
    }
    combat::ArenaProcedure* battle()
    {
        auto* state = app->findState<app::CombatAppState>();
        return state != nullptr && state->globals.gCombat
                   ? dynamic_cast<combat::ArenaProcedure*>(state->globals.gCombat->Procedure.get())
                   : nullptr;
    }
    // The params of the one Arena.finish the game server took, answered without an error.
    std::string finishParams()
    {
        std::vector<std::string> bodies;
        for (const auto& e : server.logEntries()) {
            if (e.server == "game" && e.c == "Arena" && e.m == "finish") {
                EXPECT_EQ(e.code, 0) << e.body;
                bodies.push_back(e.body);
            }
        }
        EXPECT_EQ(bodies.size(), 1u);
        std::smatch m;
        if (bodies.empty() ||
            !std::regex_match(bodies.front(), m, std::regex(R"(c=Arena&m=finish&params=(\{.*\})&k=\*\*\*)"))) {
            return {};
        }
        return m[1];
    }
    host::Node* member(std::string_view name)
    {
        auto root = app::rootLayerOf(*app->director().runningScene());
        return root ? app::layoutMember<host::Node>(*app, *root, name).get() : nullptr;
    }
};

TEST_F(ArenaBattleRoad, AWonChallengeReportsShowsTheResultAndReturnsWithTheRankUp)
{
    challenge(2); // 青岚, rank 30, two cards
    ASSERT_FALSE(HasFatalFailure());
    combat::ArenaProcedure* p = battle();
    EXPECT_EQ(p->targetId, "20030");
    EXPECT_EQ(p->existing(false).size(), 2u);
    ASSERT_TRUE(waitFor([this] { return running() == "arenaComitScene"; }, 120000)) << running() << dump();

    const std::string params = finishParams();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(params, m, std::regex(R"(\{costTime:(\d+),targetId:'20030',success:1\})"))) << params;

    // The result: the win block with the rank before and after, both line-ups' damage rows.
    const auto& t = app->state<app::Gui3701Table>();
    EXPECT_FALSE(t.lost);
    EXPECT_EQ(t.lastRank, 120);
    EXPECT_EQ(t.newRank, 30);
    EXPECT_EQ(t.gold, 50);
    ASSERT_EQ(t.rows.mine.size(), 4u);
    ASSERT_EQ(t.rows.enemy.size(), 2u);
    EXPECT_GT(t.rows.maxDamage, 0);
    EXPECT_GE(t.rows.mine[0].num, t.rows.mine[1].num);
    EXPECT_TRUE(member(app::kResultWinTitle)->isVisible());
    EXPECT_FALSE(member(app::kResultLossBlock)->isVisible());
    EXPECT_EQ(combat::labelText(member(app::kResultRankBefore)), "120");
    EXPECT_EQ(combat::labelText(member(app::kResultRankAfter)), "30");
    EXPECT_EQ(combat::labelText(member(app::kResultEnemyName)), "青岚");
    EXPECT_FALSE(member(app::kResultEnemyRows[2])->isVisible()) << "two opponent cards, two rows";

    // Continue: the arena from the reply, the rank-up pop-up over it, the battle released.
    ASSERT_TRUE(tap("TTmenuhomepageSelector372_01"));
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    EXPECT_EQ(battle(), nullptr);
    ASSERT_TRUE(app->state<Gui37Table>().myData);
    EXPECT_EQ(app->state<Gui37Table>().myData->index, 30);
    auto& pop = app->state<Gui3706Table>();
    ASSERT_TRUE(pop.topNode.lock()) << dump();
    EXPECT_EQ(pop.myData.lastRank, 120);
    EXPECT_EQ(pop.myData.newRank, 30);
    auto gained = app::layoutMember<host::LabelTTF>(*app, *pop.topNode.lock(), kRankUpGained);
    EXPECT_EQ(gained->getString(), "90）");
    ASSERT_TRUE(tap(std::string(kRankUpCloseHandler)));
    EXPECT_FALSE(pop.topNode.lock());
}

using ArenaTimeOutRoad = ArenaBattleRoad;

TEST_F(ArenaTimeOutRoad, TheTimeLimitOnTheHostClockEndsTheBattleAsALoss)
{
    challenge(1); // 守擂人, four strong cards
    ASSERT_FALSE(HasFatalFailure());
    // A few seconds of battle, then the host clock runs past the limit while the battle goes on.
    for (int i = 0; i < 120; ++i) {
        backend->advance(1.0 / 60);
    }
    ASSERT_FALSE(battle()->endResult);
    clock->advance(903'000);
    backend->advance(1.5);
    ASSERT_FALSE(battle()->endResult) << "one second is left";
    clock->advance(1'000);
    ASSERT_TRUE(waitFor([this] { return battle() != nullptr && battle()->endResult.has_value(); }, 200)) << dump();
    EXPECT_EQ(battle()->endResult, 1);
    ASSERT_TRUE(waitFor([this] { return running() == "arenaComitScene"; }, 6000)) << running() << dump();
    EXPECT_EQ(finishParams(), "{costTime:904,targetId:'0',success:0}");
    EXPECT_TRUE(app->state<app::Gui3701Table>().lost);
    EXPECT_TRUE(member(app::kResultLossTitle)->isVisible());
    EXPECT_EQ(combat::labelText(member(app::kResultRankKept)), "120");
    ASSERT_TRUE(tap("TTmenuhomepageSelector372_01"));
    ASSERT_TRUE(waitFor([this] { return running() == "arenaScene"; })) << running() << dump();
    EXPECT_FALSE(app->state<home::Win02aTable>().arenaFightFailedFlag) << "taken by the strengthen window";
    const auto* pop = app->findState<Gui3706Table>();
    EXPECT_TRUE(pop == nullptr || !pop->topNode.lock()) << "no rank change after a loss";
}

} // namespace
} // namespace arena
