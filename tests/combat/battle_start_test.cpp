// The solo battle's start: the record, the balls and the team HP from the line-up, the support
// card's bonus, the guided fights, and the first tutorial battle's frozen hand-over.

#include "battle_run_test_support.h"
#include "combat/tutorial_board.h"

namespace combat::test {
namespace {

class BattleStartTest : public BattleRunFixture {};

TEST_F(BattleStartTest, ALineupOfThreeCards)
{
    auto cards = lineup({4004001, 4004101, 4004701});
    cards[1].attack = 999;
    FightClock clock{5000, 2000, std::nullopt};
    ctx->fightClock = &clock;
    ctx->player.speedUpNum = 4;
    ASSERT_TRUE(begin(200103, cards));
    EXPECT_EQ(clock.combatBeginTime, 7000);
    EXPECT_EQ(clock.combatEndTime, 7000);
    EXPECT_EQ(rec().combatType, 1);
    EXPECT_EQ(rec().maxCombatTimes, 3);
    EXPECT_EQ(rec().lastCombatTimes, 3);
    EXPECT_EQ(scene->getScaleX(), 2);
    for (int slot = 2; slot <= 4; ++slot) {
        ASSERT_NE(rec().unit(slot), nullptr) << slot;
        const auto at = rec().tempPhySpace->position(rec().unit(slot)->body);
        EXPECT_EQ(at.value().x, 60.0 * (slot - 1));
        EXPECT_EQ(at.value().y, 180);
        EXPECT_TRUE(proc().cardReady[slot]);
    }
    EXPECT_EQ(rec().unit(5), nullptr);
    EXPECT_FALSE(proc().cardReady[5]);
    EXPECT_FALSE(childByTags(rec().rootLayer.get(), {3, 14})->isVisible());
    EXPECT_EQ(proc().getDecryptAttack(3), 999);
    EXPECT_NEAR(proc().getDecryptSpeed(2), std::max(std::pow(cards[0].speed, 0.6) * 4.064, 33.3), 1e-9);
    const double total = std::ceil(cards[0].hp + cards[1].hp + cards[2].hp);
    EXPECT_EQ(proc().getDecryptHP(), (std::pair<double, double>{total, total}));
    EXPECT_EQ(proc().getNumSUN(), 4);
    EXPECT_EQ(proc().juejiSelfPoint.at(2), 2); // skill 1001's initial cold time
    EXPECT_EQ(labelText(childByTags(rec().rootLayer.get(), {3, 15, 1})), "1/3");
    // The staged set-up starts one action step later and ends in the wave intro.
    EXPECT_EQ(rec().unit(11), nullptr);
    ASSERT_TRUE(runUntil([this] { return inState(8); }));
    for (int slot : {11, 12, 13}) {
        EXPECT_NE(rec().unit(slot), nullptr) << slot;
    }
}

TEST_F(BattleStartTest, TheSupportBonusIsTheSoloBattlesAlone)
{
    SupportChoice support{false, "7", 1000, 1}; // a fire support card of attack 1000
    ctx->support = &support;
    auto cards = lineup({4004001, 4004101});
    ASSERT_TRUE(begin(200101, cards));
    EXPECT_EQ(proc().getDecryptAttack(2), cards[0].attack + 50); // fire
    EXPECT_EQ(proc().getDecryptAttack(3), cards[1].attack);      // water
    EXPECT_EQ(army.ranks[0][0].attack, cards[0].attack);         // the held line-up keeps its value

    std::vector<LineupCard> copy = cards;
    rec().combatType = 2; // a team battle's start calls it as well
    addFriendCardAddition(*ctx, copy);
    EXPECT_EQ(copy[0].attack, cards[0].attack);
    rec().combatType = 1;
    support.friendCardAttackNature = -1; // none was offered
    addFriendCardAddition(*ctx, copy);
    EXPECT_EQ(copy[0].attack, cards[0].attack);
}

TEST_F(BattleStartTest, GuidedFightsByLevelAndStep)
{
    struct Case {
        int level;
        int step;
        bool guided;
        std::optional<int> isYindao;
    };
    for (const Case& c :
         {Case{1, 5, true, 1}, Case{2, 8, true, 11}, Case{1, 8, true, std::nullopt}, Case{1, 5, false, std::nullopt}}) {
        ctx->player.level = c.level;
        ctx->player.guideStep = c.step;
        ctx->mission = MissionChoice{0, 200101};
        army.ranks[0] = lineup({4004001});
        ctx->army = &army;
        ASSERT_TRUE(combatBegin(*ctx, makeCombatScene(), "UI_ZD01", false, c.guided, false).ok());
        EXPECT_EQ(rec().isYindao, c.isYindao) << c.level << " " << c.step;
        EXPECT_EQ(rec().wall.size(), c.isYindao ? 3u : 0u);
    }
}

TEST_F(BattleStartTest, TheFirstTutorialsFrozenHandOverResumesOnItsBoard)
{
    ctx->player.loginCardCode = 4004001;
    ctx->mission = MissionChoice{0, 0};
    ASSERT_TRUE(combatBegin(*ctx, makeCombatScene(), "UI_ZD01", false, false, true).ok());
    EXPECT_EQ(rec().maxCombatTimes, 3);
    EXPECT_EQ(proc().getDecryptHP().first, 2500);
    EXPECT_EQ(proc().getDecryptSpeed(2), 88);
    EXPECT_EQ(rec().unit(3), nullptr);

    // Step 8 with no damage taken: the hand-over stops the engine's clock and shows the board.
    rec().isFirstYinDao = 8;
    rec().army[11] = CombatUnit{};
    proc().doAutoCombat(0);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(rec().isFirstYinDao, 10);
    EXPECT_EQ(director.scheduler().timeScale(), 0);
    host::NodePtr panel = createyindaoTagSpr(proc(), 2);
    ASSERT_TRUE(panel);
    closeTutorialBoard(proc(), *panel);
    frame();
    frame();
    EXPECT_EQ(director.scheduler().timeScale(), 1);
    EXPECT_EQ(rec().isFirstYinDao, 9);
}

} // namespace
} // namespace combat::test
