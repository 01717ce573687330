// The end of a solo battle: the coin burst after the last wave and its counter, the stars and
// the result request's record, the relive view after a defeat, and the release.

#include <algorithm>

#include "battle_run_test_support.h"
#include "combat/node_helpers.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"

namespace combat::test {
namespace {

// Runs the stages after the last blow on a battle with one card, each test setting combatState or
// hit points by hand to enter at the stage it checks.
class SettlementTest : public BattleRunFixture {
protected:
    // Starts a battle of the given mission and points ctx at the fixture's own preparation, clock
    // and support, so a test can change those afterwards and the battle sees it. The translate
    // hook returns section and index as text, which lets a test check which string was asked for.
    // No wave is placed here.
    void battleOf(long long mission, int family = 0)
    {
        startBattle(mission, family);
        placeLineup(lineup({4004001}));
        ctx->preparation = &preparation;
        ctx->fightClock = &clock;
        ctx->support = &support;
        ctx->hooks.translate = [](const std::string& section, int index) {
            return section + " " + std::to_string(index);
        };
    }

    host::Node* moneyLabel() { return childByTags(rec().rootLayer.get(), {3, 15, 4}); }
    // Counts the queued jumps of one kind: 0 is an item bag, 1 a small coin, 2 a big coin.
    int kindsQueued(int kind) const
    {
        const auto& table = globals.gCombat->jumpCoinInfo.jumpTable;
        return static_cast<int>(std::count(table.begin(), table.end(), kind));
    }

    FightClock clock;
    SupportChoice support;
};

TEST_F(SettlementTest, StarsByTheBossTurnCount)
{
    const data::Record* mission = repo().find("Mission", 200101.0); // three stars to 8 turns, two to 12
    ASSERT_NE(mission, nullptr);
    // The pairs sit on both sides of each limit: 8 turns still give three stars and 9 give two, 12
    // still give two and 13 give one.
    for (const auto& [turns, stars] : {std::pair{1, 3}, {8, 3}, {9, 2}, {12, 2}, {13, 1}, {40, 1}}) {
        EXPECT_EQ(CombatProcedure::starsFor(mission, turns), stars) << turns;
    }
    EXPECT_EQ(CombatProcedure::starsFor(nullptr, 40), 3); // no rule
}

TEST_F(SettlementTest, TheResultRecordByMissionFamily)
{
    struct Case {
        long long mission;
        int family;
        const char* method;
        bool star;
    };
    // Family 1 has no star rule: its record leaves the star out and combatStar stays at 3. The
    // other two turn the 10 boss rounds set below into two stars.
    for (const Case& c : {Case{200101, 0, "finish", true}, Case{400001, 1, "finishActivity", false},
                          Case{300101, 2, "finishEssence", true}}) {
        SCOPED_TRACE(c.method);
        battleOf(c.mission, c.family);
        preparation.index = 4;
        preparation.missionFightKey = "k1";
        // The two times are in milliseconds: 36000 - 1000 is 35000, reported as a cost of 35
        // seconds.
        clock.combatBeginTime = 1000;
        clock.combatEndTime = 36000;
        proc().type5BossRound = 10;
        // With an NPC helper the friend id is written as a bare 0, whatever friendId holds; with a
        // real friend it is the quoted id.
        support.npcFlag = true;
        CombatResult result = proc().combatResult();
        EXPECT_EQ(result.method, c.method);
        EXPECT_EQ(result.costTime, 35);
        EXPECT_EQ(result.rank, "d");
        EXPECT_EQ(result.star.has_value(), c.star);
        EXPECT_EQ(preparation.combatStar, c.star ? 2 : 3);
        const std::string star = c.star ? ",star:2" : "";
        EXPECT_EQ(proc().getCombatStr(), "missionCode:" + std::to_string(c.mission) +
                                             ",friendId:0,costTime:35,rank:'d'" + star + ",missionFightKey:'k1'");
        support.npcFlag = false;
        support.friendId = "77";
        EXPECT_EQ(proc().combatResult().text(), "missionCode:" + std::to_string(c.mission) +
                                                    ",friendId:'77',costTime:35,rank:'d'" + star +
                                                    ",missionFightKey:'k1'");
        // The battle is released before the next pass starts one for another mission.
        globals.releaseGcombat();
    }
}

TEST_F(SettlementTest, MoneySplitsIntoBigAndSmallCoins)
{
    struct Case {
        double total;
        int big;
        int small;
    };
    // A big coin is worth 1000 and a small one 10; what is left under 10 is dropped. When little
    // remains beyond the thousands, one of them is paid in small coins so that there is still a
    // shower: 2345 gives 1 big and 134 small with 5 left, and 1000 gives 100 small and no big one,
    // but 3600 keeps all 3 big ones and adds 60 small.
    for (const Case& c : {Case{2345, 1, 134}, Case{999, 0, 99}, Case{1000, 0, 100}, Case{3600, 3, 60}, Case{450, 0, 45},
                          Case{20000, 19, 100}, Case{5, 0, 0}}) {
        EXPECT_EQ(splitMoney(c.total), std::make_pair(c.big, c.small)) << c.total;
    }
}

// The split drops the units digit and a big coin may come last: the counter still ends at the
// reward, never above it.
TEST_F(SettlementTest, TheBurstCountsUpToTheRewardAndSettles)
{
    battleOf(200101);
    // Four item entries, two of them the same code, give three bags: the count goes by entries,
    // not by distinct codes.
    preparation.fighterItemShow[0] = {{1001, 4}, {1001, 4}, {1002, 4}, {1003, 4}};
    rec().combatState = 7;
    auto sweep = jumpTouchInit(proc());
    ASSERT_TRUE(sweep);
    setLabelText(moneyLabel(), "0");
    // The queued coins add up to 1000 + 134 x 10 = 2340, so the last 5 must come from the settling
    // for the label to read 2345.
    jumpCoinForMoney(proc(), 2345);
    EXPECT_EQ(kindsQueued(1), 134);
    EXPECT_EQ(kindsQueued(2), 1);
    EXPECT_EQ(kindsQueued(0), 3); // a bag for every item after the first
    // State 3 is reached while coins may still be in flight, so the labels are read only after
    // further frames.
    ASSERT_TRUE(runUntil([this] { return rec().combatState == 3; }, 1200));
    for (int i = 0; i < 120; ++i) {
        frame(); // the last coins land
    }
    EXPECT_EQ(labelText(moneyLabel()), "2345");
    EXPECT_EQ(labelText(childByTags(rec().rootLayer.get(), {3, 15, 3})), "2345");
    EXPECT_FALSE(rec().coinNode);
}

TEST_F(SettlementTest, NoMoneySettlesAtOnce)
{
    // 5 is below the value of one small coin, so like 0 it queues nothing. No landing coin could
    // then end the burst, and the state has to change from 7 to 3 inside the call itself, without
    // a frame.
    for (double total : {0.0, 5.0}) {
        SCOPED_TRACE(total);
        battleOf(200101);
        rec().combatState = 7;
        (void)jumpTouchInit(proc());
        jumpCoinForMoney(proc(), total);
        EXPECT_EQ(rec().combatState, 3);
        globals.releaseGcombat();
    }
}

TEST_F(SettlementTest, ASweepTakesTheCoinsWithinItsBoxInStateSevenOnly)
{
    battleOf(200101);
    // Outside state 7 the handler returns false for the press, so the touch is left to others.
    rec().combatState = 1;
    auto sweep = jumpTouchInit(proc());
    const host::Touch nowhere{{0, 0}, {0, 0}, {0, 0}};
    EXPECT_FALSE(sweep(host::Layer::TouchEvent::Began, nowhere));
    rec().combatState = 7;
    EXPECT_TRUE(sweep(host::Layer::TouchEvent::Began, nowhere));
    // 20 gives two small coins, and the run stops as soon as both are in the node, while they can
    // still be swept.
    jumpCoinForMoney(proc(), 20); // two small coins
    ASSERT_TRUE(runUntil([this] { return rec().coinNode && rec().coinNode->getChildrenCount() == 2; }, 10));
    host::Node* coin = rec().coinNode->getChildren().front().get();
    const host::Vec2 at = coin->getPosition();
    // Touch points are in units half the size of the coin's, hence the factor 2 on both axes.
    auto touchAt = [&](double dx) {
        (void)sweep(host::Layer::TouchEvent::Moved, host::Touch{{2 * (at.x + dx), 2 * at.y}, {}, {}});
    };
    // The box reaches 25 points to the side, edge included: 26 leaves the coin alone and 25 takes
    // it. A z-order of 0 marks a coin as taken.
    touchAt(26);
    EXPECT_NE(coin->getZOrder(), 0);
    touchAt(25);
    EXPECT_EQ(coin->getZOrder(), 0); // collected
    // Cleared so that a second pick-up of the same coin would show as a new "equip 12".
    sounds.clear();
    touchAt(0); // collected coins are never taken again
    EXPECT_TRUE(std::none_of(sounds.begin(), sounds.end(), [](const std::string& s) { return s == "equip 12"; }));
}

TEST_F(SettlementTest, ADefeatOpensTheReliveViewWithTheLinksOfTheLevel)
{
    battleOf(200101);
    ctx->player.level = 7; // two Bepower rows: 1..99 and 5..99
    int revives = 0;
    ctx->hooks.reviveTapped = [&revives] { ++revives; };
    // The defeat starts from zero hit points. The state becomes 11 at once, while the view under
    // tag 500 appears some frames later.
    proc().setEncryptHP(0);
    proc().doAutoCombat(3);
    EXPECT_EQ(rec().combatState, 11);
    ASSERT_TRUE(runUntil([this] { return rec().rootLayer->getChildByTag(500) != nullptr; }, 300));
    host::Node* view = rec().rootLayer->getChildByTag(500).get();
    EXPECT_TRUE(proc().deadModel);
    EXPECT_EQ(labelText(childByTags(view, {0, 20, 5})), "50");
    EXPECT_EQ(labelText(childByTags(view, {0, 20, 6})), "combat 15");
    host::Node* menu = childByTags(view, {0, 80});
    ASSERT_NE(menu, nullptr);
    // A link's button has the tag linkId x 1000. Level 7 falls in both rows, so two links are
    // shown and the third place stays disabled.
    EXPECT_NE(menu->getChildByTag(9000), nullptr);  // linkId 9
    EXPECT_NE(menu->getChildByTag(10000), nullptr); // linkId 10
    auto* third = dynamic_cast<host::MenuItem*>(menu->getChildByTag(13).get());
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->isEnabled());
    EXPECT_FALSE(childByTags(view, {0, 13})->isVisible());
    EXPECT_EQ(proc().juejiSelfPoint.at(2), 0);
    // Tapping revive only calls the hook; the battle stays in its defeated state until
    // reviveSucceeded is called.
    ASSERT_TRUE(dynamic_cast<host::MenuItem*>(menu->getChildByTag(1).get())->activate());
    EXPECT_EQ(revives, 1);

    // Success removes the view, refills the hit points to their maximum and puts the battle back
    // in state 1.
    proc().reviveSucceeded();
    EXPECT_EQ(rec().rootLayer->getChildByTag(500), nullptr);
    EXPECT_FALSE(proc().deadModel);
    const auto hp = proc().getDecryptHP();
    EXPECT_EQ(hp.first, hp.second);
    EXPECT_EQ(rec().combatState, 1);
}

// A dying enemy whose holder has its actions stopped (a pool clean-up does) still dies: the
// turn would otherwise wait for it for ever.
TEST_F(SettlementTest, ADyingEnemyLeavesWhenItsHolderStopsItsActions)
{
    startOneCardBattle();
    int slot = 0;
    // Finds the first living enemy in slots 11 to 22; the loop ends once slot is no longer 0.
    for (int s = 11; s <= 22 && slot == 0; ++s) {
        slot = globals.alive(s) ? s : 0;
    }
    ASSERT_NE(slot, 0);
    CombatUnit& enemy = rec().army.at(slot);
    // One hit point against an attack of 100000 makes the single hit below fatal.
    enemy.HP = 1;
    proc().setEncryptAttack(2, 100000);
    proc().doDamage(2, slot, false);
    ASSERT_TRUE(enemy.isDead);
    // The actions are stopped after the death has begun and before any frame has run, so nothing
    // on the holder can finish it.
    enemy.rootNode->getParent()->stopAllActions();
    // Bounded at 240 frames, so an enemy that never leaves fails the checks below and does not
    // hang the run.
    for (int i = 0; i < 240 && proc().checkenemyDie(); ++i) {
        frame();
    }
    EXPECT_FALSE(globals.alive(slot));
    EXPECT_FALSE(proc().checkenemyDie());
}

TEST_F(SettlementTest, TheReleaseEmptiesTheBattleAndGivingUpGoesHome)
{
    battleOf(200101);
    std::vector<std::string> switched;
    // The list is captured by reference and records each scene key, so the comparison below also
    // shows that the switch happens exactly once.
    ctx->hooks.switchScene = [&switched](const std::string& key) { switched.push_back(key); };
    proc().giveUp();
    // Giving up empties the army and the layout cache, but the battle record and the table itself
    // are still there to be read.
    EXPECT_TRUE(rec().army.empty());
    EXPECT_FALSE(proc().bCanSpeedUp);
    EXPECT_TRUE(globals.nodeDataTable && globals.nodeDataTable->empty());
    EXPECT_EQ(switched, std::vector<std::string>{"homeScene"});
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "fight 10"), sounds.end());
}

} // namespace
} // namespace combat::test
