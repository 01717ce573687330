// The battle class's shared action manager, automatic target, countdowns and ready flags.

#include <cmath>

#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"

namespace combat::test {
namespace {

// Gives every test a running battle with two cards, in positions 2 and 3, against the two slimes.
// Slot numbers index the army, the ready flags, the countdowns and the tags of the unit nodes in
// gameLayer alike.
class ProcedureTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        startBattle(200101); // wave A: two slimes in slots 12 and 15
        placeLineup(lineup({4004001, 4004701}));
        placeWave();
    }
};

TEST_F(ProcedureTest, SharedActionsAdvanceWithPhysicsStepsOnly)
{
    auto node = host::Node::create();
    auto shared = proc().getSharedAM();
    EXPECT_EQ(proc().getSharedAM(), shared);
    // The node gets the shared scheduler and action manager in place of its own timers, so its
    // action moves only when those are advanced.
    node->setTimers(proc().sharedScheduler(), shared);
    rec().gameLayer->addChild(node);
    // 100 points in 0.32 s is 10 points for each physics step of 0.032 s, which the positions
    // below are counted in.
    node->runAction(host::MoveBy::create(0.32, {100, 0}));
    auto& space = *rec().tempPhySpace;
    space.stop();
    frame();
    frame();
    EXPECT_EQ(node->getPositionX(), 0); // ticks without physics steps do not move it
    space.start();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(space.step());
    }
    EXPECT_NEAR(node->getPositionX(), 40, 1e-6); // the first step starts it, 4 more of 0.032 s
    // The three held steps would have added 30 points had the actions gone on.
    ASSERT_TRUE(space.hitStop(3));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(space.step());
    }
    EXPECT_NEAR(node->getPositionX(), 40, 1e-6); // a hit-stop holds them
    // One frame now runs four steps: 4 x 10 points takes the node from 40 to 80.
    ASSERT_TRUE(space.setStepsPerFrame(4));
    ASSERT_TRUE(space.stepFrame());
    EXPECT_NEAR(node->getPositionX(), 80, 1e-6);
    proc().destorySharedAM();
    EXPECT_FALSE(proc().sharedScheduler());
}

TEST_F(ProcedureTest, AutomaticTargetIsALivingEnemy)
{
    proc().nowAvailableTarget = 2;
    // With slot 12 dead, slot 15 is the one valid answer. The call is repeated 20 times because a
    // choice that ignored life could still hit the right slime once by luck.
    globals.cardLivable[12] = false;
    const host::Vec2 only = rec().gameLayer->getChildByTag(15)->getPosition();
    for (int i = 0; i < 20; ++i) {
        const auto aim = proc().choseTarget();
        ASSERT_TRUE(aim);
        EXPECT_EQ(aim->first, (Point{only.x, only.y}));
        EXPECT_EQ(aim->second, (Point{60, 180}));
    }
    // Team mode's offline member aims at the nearest.
    globals.cardLivable[12] = true;
    // Both slimes live again. From the ball at (60, 180) slot 12 at (160, 400) is about 242 points
    // away and the expected (160, 320) about 172, so the lower slot number does not decide.
    const auto nearest = proc().choseTarget(false);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->first, (Point{160, 320}));
}

TEST_F(ProcedureTest, NoLivingEnemyGivesNoShotInsteadOfDrawingForEver)
{
    // With both slimes dead the choice has to end with an empty result and a logged line; a loop
    // that redraws until it finds a living enemy would never return.
    proc().nowAvailableTarget = 2;
    globals.cardLivable[12] = false;
    globals.cardLivable[15] = false;
    EXPECT_EQ(proc().choseTarget(), std::nullopt);
    EXPECT_TRUE(echoedLine("no living enemy"));
}

TEST_F(ProcedureTest, TheAimArrowPointsAtTheTarget)
{
    // choseTarget turns and scales this node and shows one of its two children: tag 1 for a ball
    // that bounces, tag 2 for one that pierces.
    proc().arrowNode = host::Node::create();
    auto bounce = host::Node::create();
    auto pierce = host::Node::create();
    proc().arrowNode->addChild(bounce, 0, 1);
    proc().arrowNode->addChild(pierce, 0, 2);
    // Slot 15 is out, so each case aims at slot 12 and the angle depends on the ball's place
    // alone.
    globals.cardLivable[15] = false;
    struct Case {
        Point own;
        double rotation;
    };
    // Slot 12 stands at (160, 400).
    const Case cases[] = {{{160, 459}, 90}, {{160, 341}, 270}, {{101, 400}, 0}, {{219, 400}, 180}};
    // Rotation runs clockwise from pointing right: a ball at (160, 459) is above the slime, aims
    // straight down and gets 90.
    for (const Case& c : cases) {
        rec().gameLayer->getChildByTag(2)->setPosition(c.own.x, c.own.y);
        proc().nowAvailableTarget = 2;
        ASSERT_TRUE(proc().choseTarget());
        // Adding 360 before fmod brings a negative angle into 0..360, so -90 and 270 compare
        // equal.
        EXPECT_NEAR(std::fmod(proc().arrowNode->getRotation() + 360, 360), c.rotation, 1e-9);
        EXPECT_NEAR(proc().arrowNode->getScaleX(), 1, 1e-12); // 59 points away
        EXPECT_TRUE(bounce->isVisible());
        EXPECT_FALSE(pierce->isVisible());
    }
    proc().nowAvailableTarget = 3; // the archer pierces
    ASSERT_TRUE(proc().choseTarget());
    EXPECT_FALSE(bounce->isVisible());
    EXPECT_TRUE(pierce->isVisible());
}

TEST_F(ProcedureTest, MonsterCountdownsRestartAtTheirColdTime)
{
    // A monster has two countdowns, one for each skill. Taking 1 from both brings the active one
    // from 1 to 0, where it restarts at 3, and the common one from 2 to 1; labels 6 and 5 show the
    // new values.
    CombatUnit& slime = rec().army.at(12);
    slime.activeSkillCode = 1001; // cold time 3
    slime.commonSkillCode = 4001; // cold time 2
    proc().juejiEnemyPoint[12] = 1;
    proc().juejiEnemycomPoint[12] = 2;
    addJuejiPoint(proc(), 1, 12);
    EXPECT_EQ(proc().juejiEnemyPoint[12], 3);
    EXPECT_EQ(proc().juejiEnemycomPoint[12], 1);
    host::Node* labels = slime.rootNode->getChildByTag(2).get();
    EXPECT_EQ(labelText(labels->getChildByTag(6).get()), "3");
    EXPECT_EQ(labelText(labels->getChildByTag(5).get()), "1");
    EXPECT_FALSE(labels->getChildByTag(7)->isVisible());
    // Slot 40 belongs to neither side: the call logs the error and returns.
    addJuejiPoint(proc(), 1, 40);
    EXPECT_TRUE(echoedLine("Error!Invalide pos!"));
}

TEST_F(ProcedureTest, APlayerCountdownWaitsReadyAtZero)
{
    // Unlike a monster's, a card's countdown stays at 0 once it gets there, and its label goes
    // blank.
    CombatUnit& card = rec().army.at(2);
    card.activeSkillCode = 1001;
    proc().juejiSelfPoint[2] = 1;
    addJuejiPoint(proc(), 1, 2);
    EXPECT_EQ(proc().juejiSelfPoint[2], 0);
    host::Node* button = childByTags(proc().interfacePanel(), {11});
    EXPECT_EQ(labelText(childByTags(button, {1, 2})), "");
    EXPECT_TRUE(button->getChildByTag(2)->isVisible());
    EXPECT_FALSE(button->getChildByTag(3)->isVisible());
    host::Node* effect = childByTags(button, {6, 52});
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isVisible());
    // Reaching zero only prepares the effect; showing it is a separate call.
    proc().switchJuejiEffect(2, true);
    EXPECT_TRUE(effect->isVisible());
    // A further call at zero neither goes negative nor adds a second effect node, though the sound
    // plays again, hence two in all.
    addJuejiPoint(proc(), 1, 2);
    EXPECT_EQ(proc().juejiSelfPoint[2], 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "skill_fury_full.mp3"), 2);
    EXPECT_EQ(button->getChildByTag(6)->getChildrenCount(), 1u);

    // While isFirstYinDao is 1 the countdown is frozen, so 3 stays 3.
    rec().isFirstYinDao = 1;
    proc().juejiSelfPoint[2] = 3;
    addJuejiPoint(proc(), 1, 2);
    EXPECT_EQ(proc().juejiSelfPoint[2], 3);
}

TEST_F(ProcedureTest, ReadyFlagsFollowLifeAndRestoreCollisionTypes)
{
    // The type is set to 0 first so that the check below can tell a restored 2 from one that was
    // never changed.
    auto& space = *rec().tempPhySpace;
    ASSERT_TRUE(space.setCollisionType(rec().army.at(2).shape, 0));
    proc().setAllReady(true, true);
    EXPECT_TRUE(proc().cardReady[2]);
    EXPECT_TRUE(proc().cardReady[3]);
    EXPECT_FALSE(proc().cardReady[4]); // an empty position
    EXPECT_EQ(*space.collisionType(rec().army.at(2).shape), 2);
    // The first argument picks the side: true for the cards, false for the enemies. A dead slime
    // is not made ready.
    globals.cardLivable[15] = false;
    proc().setAllReady(false, true);
    EXPECT_TRUE(proc().cardReady[12]);
    EXPECT_FALSE(proc().cardReady[15]);
}

TEST_F(ProcedureTest, EscapedBallsComeBackToTheMiddle)
{
    // Card 2 is put past the right edge, both as body and as node, and both must come back to
    // (160, 240). Card 3 sits exactly on the corner (320, 480), which still counts as inside.
    auto& space = *rec().tempPhySpace;
    ASSERT_TRUE(space.setPosition(rec().army.at(2).body, {330, 100}));
    ASSERT_TRUE(space.stepZero());
    rec().gameLayer->getChildByTag(2)->setPosition(330, 100);
    rec().gameLayer->getChildByTag(3)->setPosition(320, 480);
    proc().checkOutSide();
    EXPECT_EQ(rec().gameLayer->getChildByTag(2)->getPosition(), (host::Vec2{160, 240}));
    EXPECT_EQ(*space.position(rec().army.at(2).body), (Point{160, 240}));
    EXPECT_EQ(rec().gameLayer->getChildByTag(3)->getPosition(), (host::Vec2{320, 480}));
}

TEST_F(ProcedureTest, RemovingAUnitTakesItsShapeAndNodes)
{
    CombatUnit& slime = rec().army.at(12);
    // The handle is copied before the clean-up so that the space can still be asked about that
    // shape afterwards.
    const auto shape = slime.shape;
    proc().cleanUp2(&slime);
    EXPECT_FALSE(rec().tempPhySpace->contains(shape));
    EXPECT_FALSE(slime.rootNode);
    EXPECT_FALSE(rec().gameLayer->getChildByTag(12));
    proc().cleanUp2(&slime); // twice is harmless
    proc().cleanUp2(nullptr);
}

TEST_F(ProcedureTest, ASecondBattleStartsWithEmptyTables)
{
    // The tables are filled by hand first, so finding them empty shows that starting a battle
    // resets them.
    proc().juejiEnemyleadPoint[12] = 2;
    proc().cardReady[2] = true;
    startBattle(200101);
    EXPECT_TRUE(proc().juejiEnemyleadPoint.empty());
    EXPECT_TRUE(proc().cardReady.empty());
    EXPECT_EQ(proc().nowAvailableTarget, 0);
    EXPECT_EQ(proc().type5BossRound, 1);
}

TEST_F(ProcedureTest, SpeedUpDigitFrames)
{
    // Each step of 2 in the speed moves the digit frame on by one.
    EXPECT_EQ(proc().getFrameBySUN(2), "font_1706.png");
    EXPECT_EQ(proc().getFrameBySUN(4), "font_1707.png");
    EXPECT_EQ(proc().getFrameBySUN(6), "font_1708.png");
}

} // namespace
} // namespace combat::test
