// Ball hits and the contact dispatch on the sample field: enemy contacts (reflect, pierce, slow
// balls, tutorial walls), partner kicks and passive skills, the combo display, the damping and
// reflection fix, pick-ups and traps, deaths, escapes and the final blast.

#include "battle_fixture.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/progress_timer.h"

namespace combat::test {
namespace {

class HitsTest : public BattleFixture {
protected:
    void start(long long mission = 200101, int family = 0, std::vector<long long> cards = {4004001, 4004002})
    {
        startBattle(mission, family);
        placeLineup(lineup(cards));
        placeWave();
        rec().combatState = 2;
        proc().nowAvailableTarget = 2;
        proc().setEncryptAttack(2, 150);
        for (int slot = 2; slot <= 5; ++slot) {
            if (CombatUnit* unit = rec().unit(slot)) {
                unit->attackType = 1;
            }
        }
    }
    auto& space() { return *rec().tempPhySpace; }
    void moveBall(int slot, Point at, Point v)
    {
        const CombatUnit& unit = rec().army.at(slot);
        ASSERT_TRUE(space().setPosition(unit.body, at));
        ASSERT_TRUE(space().setVelocity(unit.body, v));
        rec().gameLayer->getChildByTag(slot)->setPosition(at.x, at.y);
    }
    Point velocity(int slot) { return space().velocity(rec().army.at(slot).body).value(); }
    int count(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : echoed) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    bool heard(const std::string& sound) const
    {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
};

TEST_F(HitsTest, EnemyContactAnswers)
{
    start();
    CombatUnit& enemy = rec().army.at(15);
    const double hp = enemy.HP;
    moveBall(2, {160, 290}, {0, 2}); // speed 2: nothing happens
    EXPECT_EQ(proc().collisionEnemy(2, 15), 0);
    EXPECT_EQ(enemy.HP, hp);
    // Tutorial walls: a reflect ball bounces, a pierce ball passes; nothing else.
    EXPECT_EQ(proc().collisionEnemy(2, 33), 1);
    rec().army.at(2).attackType = 2;
    EXPECT_EQ(proc().collisionEnemy(2, 34), 0);
    EXPECT_TRUE(sounds.size() == 1); // the map's sound only
    // A reflect ball bounces and hurts; a fire ball on a fire monster plays the plain hit.
    rec().army.at(2).attackType = 1;
    moveBall(2, {160, 290}, {0, 300});
    EXPECT_EQ(proc().collisionEnemy(2, 15), 1);
    EXPECT_LT(enemy.HP, hp);
    EXPECT_TRUE(heard("fight 12"));
    EXPECT_EQ(proc().collisionCounter.enemyTime, 1);
    // A dead enemy is passed through.
    globals.cardLivable[15] = false;
    EXPECT_EQ(proc().collisionEnemy(2, 15), 0);
}

TEST_F(HitsTest, ASlowPierceBallIsPutOnTheOutline)
{
    start();
    CombatUnit& ball = rec().army.at(2);
    ball.attackType = 2;
    const Point centre = rec().army.at(15).pos; // outline of 5100101: +-24 x +-20
    moveBall(2, {centre.x - 24, centre.y}, {250, 0});
    EXPECT_EQ(proc().collisionEnemy(2, 15), 0);
    EXPECT_EQ(space().position(ball.body).value(), (Point{centre.x - 24, centre.y}));
    moveBall(2, {centre.x - 24, centre.y}, {150, 0});
    EXPECT_EQ(proc().collisionEnemy(2, 15), 0);
    EXPECT_EQ(space().position(ball.body).value(), (Point{centre.x + 24, centre.y}));
    EXPECT_TRUE(heard("fight 14"));
}

TEST_F(HitsTest, PartnerKickAndItsPassiveOncePerShot)
{
    start();
    moveBall(2, {100, 200}, {100, 0});
    moveBall(3, {110, 220}, {0, 0});
    EXPECT_EQ(proc().collisionFriend(2, 3), 0);
    const double mass = space().mass(rec().army.at(3).body).value();
    EXPECT_NEAR(velocity(3).y, -100 / mass, 1e-9); // kicked straight down
    EXPECT_EQ(velocity(3).x, 0);
    EXPECT_EQ(velocity(2), (Point{100, 0})); // the ball in play goes on
    EXPECT_TRUE(rec().army.at(3).touchedThisHit);
    EXPECT_EQ(count("Error!No skill"), 1); // its passive fires (a stop under 0.02 s)
    EXPECT_EQ(proc().collisionFriend(3, 2), 0);
    EXPECT_EQ(count("Error!No skill"), 1);
    EXPECT_EQ(proc().collisionCounter.friendTime, 2);
    // Outside the moving shot two balls just bounce.
    rec().combatState = 1;
    EXPECT_EQ(proc().collisionFriend(2, 3), 1);
    EXPECT_TRUE(heard("fight 16"));
}

TEST_F(HitsTest, TheComboDisplayCountsAndFlourishes)
{
    start();
    auto combo = getCCBINode(*ctx, std::string("Effect_030"), true, false);
    ASSERT_TRUE(combo);
    combo->setVisible(false);
    rec().gameLayer->addChild(combo, 100, 50);
    host::Node* tensAfter = childByTags(combo.get(), {0, 1, 4});
    for (int hit = 1; hit <= 11; ++hit) {
        proc().testCollsion(10);
        EXPECT_TRUE(combo->isVisible());
        EXPECT_EQ(tensAfter->isVisible(), hit >= 10) << hit;
    }
    EXPECT_EQ(rec().verifyCollision, 11);
    EXPECT_EQ(count("no node for Effect_030_1"), 1); // the flourishes at 6 and 11
    EXPECT_EQ(count("no node for Effect_030_2"), 1);
}

TEST_F(HitsTest, DampingStepsAndTheRetiredType)
{
    start();
    (void)space().setReduceNum(3.5);
    moveBall(2, {100, 200}, {250, 0});
    EXPECT_EQ(collisionCallBack(globals, 0, 2), 0);
    EXPECT_DOUBLE_EQ(space().getReduceNum(), 3.5);
    EXPECT_EQ(collisionCallBack(globals, 1, 2), 1); // a wall: sound, bounce
    EXPECT_DOUBLE_EQ(space().getReduceNum(), 0.8);
    EXPECT_TRUE(heard("fight 21"));
    moveBall(2, {100, 200}, {150, 0});
    EXPECT_EQ(collisionCallBack(globals, 2, 1), 1);
    EXPECT_DOUBLE_EQ(space().getReduceNum(), 0.5);
    // A bullet meeting a wall is retired as a wall hit, without sound, and passes.
    const auto before = sounds.size();
    EXPECT_EQ(collisionCallBack(globals, 130, 1), 0);
    EXPECT_EQ(sounds.size(), before);
    EXPECT_TRUE(echoedLine("no bullet 130"));
    // Another card's contact with an enemy is a plain bounce.
    EXPECT_EQ(collisionCallBack(globals, 3, 15), 1);
}

TEST_F(HitsTest, TheReflectionFixAfterTheStep)
{
    start();
    CombatUnit& ball = rec().army.at(2);
    const Point centre = rec().army.at(15).pos;
    // Straight up (q 0): the engine's direction, the speed before the contact, times 0.88.
    moveBall(2, {centre.x - 10, centre.y - 40}, {0, 300});
    proc().dealSpeedF(1, 15);
    EXPECT_FALSE(proc().firstCliEnemy);
    EXPECT_EQ(proc().clsSpeedArray[1], 300);
    proc().dealSpeedF(1, 15); // pending: a second contact records nothing
    ASSERT_TRUE(space().setVelocity(ball.body, {5, -280}));
    proc().dealSpeedAfterContact();
    EXPECT_NEAR(velocity(2).x, 0, 1e-9);
    EXPECT_NEAR(velocity(2).y, -300 * 0.88, 1e-9);
    EXPECT_EQ(proc().clsSpeedArray[0], 0);
    EXPECT_EQ(proc().clsSpeedArray[1], 0);
    // Straight below the centre: no fix at all.
    moveBall(2, {centre.x, centre.y - 40}, {20, 300});
    proc().dealSpeedF(1, 15);
    EXPECT_EQ(proc().clsSpeedArray[1], 0);
    // A pierce ball leaving an enemy keeps 80 %.
    ball.attackType = 2;
    moveBall(2, {centre.x, centre.y}, {100, 50});
    proc().collisionCounter.enemyTime = 1;
    separateCallBack(globals, 2, 15);
    EXPECT_NEAR(velocity(2).x, 80, 1e-9);
    EXPECT_NEAR(velocity(2).y, 40, 1e-9);
}

TEST_F(HitsTest, ATakenPickUpOrSpentTrapLeavesTheFieldWhileRestingBallsAndOwnTrapsLeaveThemAlone)
{
    start();
    auto shape = space().createCircle(space().staticBody(), 28, {200, 300});
    ASSERT_TRUE(shape);
    BuffPickUp item;
    item.node = host::Node::create();
    item.shape = *shape;
    rec().gameLayer->addChild(item.node);
    rec().buffItem[1] = item;
    moveBall(2, {200, 300}, {0, 0});
    EXPECT_EQ(collisionCallBack(globals, 88, 2), 0);
    EXPECT_EQ(proc().collisionCounter.buffTime, 0);
    moveBall(2, {200, 300}, {30, 0});
    EXPECT_EQ(collisionCallBack(globals, 88, 2), 0);
    EXPECT_EQ(proc().collisionCounter.buffTime, 1);
    EXPECT_EQ(*space().collisionType(*shape), 0);
    frame();
    EXPECT_FALSE(rec().buffItem[1]);
    EXPECT_FALSE(space().contains(*shape));
    EXPECT_EQ(item.node->getParent(), nullptr) << "a taken pick-up without a fade timeline goes at once";
    // A taken pick-up of the game's own layout fades, then leaves the field.
    auto second = space().createCircle(space().staticBody(), 28, {100, 300});
    ASSERT_TRUE(second);
    BuffPickUp shown;
    shown.node = getCCBINode(*ctx, std::string("Effect_buff_01"));
    ASSERT_TRUE(shown.node);
    shown.shape = *second;
    rec().gameLayer->addChild(shown.node);
    rec().buffItem[2] = shown;
    moveBall(2, {100, 300}, {30, 0});
    EXPECT_EQ(collisionCallBack(globals, 89, 2), 0);
    frame();
    EXPECT_FALSE(rec().buffItem[2]);
    EXPECT_NE(shown.node->getParent(), nullptr) << "fading";
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(shown.node->getParent(), nullptr);
    // A player's trap touched by a player ball stays.
    Trap trap;
    trap.node = host::Node::create();
    trap.owner = 3;
    rec().gameLayer->addChild(trap.node);
    rec().trap[1] = trap;
    EXPECT_EQ(collisionCallBack(globals, 71, 2), 0);
    EXPECT_FALSE(rec().trap[1].release);
    // An enemy's trap is spent: its node goes once its timeline has run.
    Trap enemyTrap;
    enemyTrap.node = getCCBINode(*ctx, std::string("Effect_038"));
    ASSERT_TRUE(enemyTrap.node);
    auto trapShape = space().createCircle(space().staticBody(), 25, {200, 300});
    ASSERT_TRUE(trapShape);
    enemyTrap.shape = *trapShape;
    enemyTrap.owner = 15;
    rec().gameLayer->addChild(enemyTrap.node);
    rec().trap[2] = enemyTrap;
    EXPECT_EQ(collisionCallBack(globals, 72, 2), 0);
    EXPECT_TRUE(rec().trap[2].release);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(enemyTrap.node->getParent(), nullptr);
    EXPECT_FALSE(rec().trap[2].node);
}

TEST_F(HitsTest, AWeakPointHitTriplesAndPlaysTwoSounds)
{
    start(300201, 2);
    CombatUnit& boss = rec().army.at(15);
    ASSERT_TRUE(boss.tempNodeWP);
    const host::Vec2 marker = boss.tempNodeWP->getPosition();
    const double plain = *proc().getDamage(2, 15, false, false);
    const double hp = boss.HP;
    moveBall(2, {boss.pos.x + marker.x - 20, boss.pos.y + marker.y}, {300, 0});
    EXPECT_EQ(proc().collisionEnemy(2, 15), 1);
    EXPECT_EQ(boss.HP, hp - 3 * plain);
    EXPECT_TRUE(heard("fight 15"));
    EXPECT_TRUE(heard("fight 13"));
    // Moving with vx exactly 0 the ball passes a boss with a weak point untouched.
    moveBall(2, {boss.pos.x, boss.pos.y - 60}, {0, 300});
    EXPECT_EQ(proc().collisionEnemy(2, 15), 0);
    EXPECT_EQ(boss.HP, hp - 3 * plain);
}

TEST_F(HitsTest, ABossEscapesAndItsOverkillIsKept)
{
    start(300201, 2);
    CombatUnit& boss = rec().army.at(15);
    ASSERT_EQ(boss.nKind, 1);
    boss.pronhp = 2;
    boss.HP = 50;
    rec().army.at(2).AttackAttribute = 0;
    proc().setEncryptAttack(2, 0);
    rec().selfarmy.clear(); // base attack 150, common skill 4001 on a water boss
    const double hit = *proc().getDamage(2, 15, false, false);
    proc().doDamage(2, 15, false);
    EXPECT_TRUE(boss.isDead);
    EXPECT_EQ(rec().bossOverHP, hit - 50);
    EXPECT_EQ(boss.HP, 0);
    // Hit again while dying: HP below zero, the hit counts, nothing else.
    proc().doDamage(2, 15, false);
    EXPECT_EQ(boss.HP, -hit);
    EXPECT_EQ(proc().collisionCounter.enemyTime, 2);
    for (int i = 0; i < 130; ++i) {
        frame();
    }
    EXPECT_FALSE(globals.alive(15));
    EXPECT_EQ(rec().bossHpPer, 0);
}

// The enemy layout's timelines really play: "hurt2" on a hit, "dead" after the death callback,
// and the shot is not over until "dead" has ended.
TEST_F(HitsTest, ADeadEnemyFadesThroughItsTimelineAndTheShotWaitsForIt)
{
    start();
    CombatUnit& enemy = rec().army.at(15);
    ASSERT_EQ(enemy.nKind, 0);
    host::Node* figure = childByTags(enemy.rootNode.get(), {0});
    host::Node* bars = childByTags(enemy.rootNode.get(), {2});
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(bars, nullptr);
    enemy.HP = *proc().getDamage(2, 15, false, false) + 1;
    proc().doDamage(2, 15, false);
    frame();
    EXPECT_LT(figure->getColor().g, 255); // the hurt flash
    proc().doDamage(2, 15, false);
    ASSERT_TRUE(enemy.isDead);
    for (int i = 0; i < 180 && globals.alive(15); ++i) {
        frame();
    }
    ASSERT_FALSE(globals.alive(15));
    EXPECT_TRUE(proc().checkenemyDie()); // its "dead" timeline is playing
    EXPECT_FALSE(bars->isVisible());
    int frames = 0;
    for (; frames < 120 && proc().checkenemyDie(); ++frames) {
        frame();
    }
    EXPECT_NEAR(frames, 30, 2); // half a second
    EXPECT_NEAR(figure->getOpacity(), 0, 1e-6);
}

// An enemy layout without the end timeline leaves nothing to wait for.
TEST_F(HitsTest, AnEnemyLayoutWithoutItsDeadTimelineFadesAtOnce)
{
    start();
    CombatUnit& enemy = rec().army.at(15);
    host::NodePtr holder = enemy.rootNode->parentPtr();
    ASSERT_TRUE(holder);
    enemy.rootNode->removeFromParent(true);
    enemy.rootNode = getCCBINode(*ctx, std::string("UI_ZD01.3"), true, false); // has no timelines
    ASSERT_TRUE(enemy.rootNode);
    holder->addChild(enemy.rootNode);
    enemy.isDead = true;
    proc().deathCallBack(enemy.rootNode.get());
    EXPECT_FALSE(globals.alive(15));
    EXPECT_FALSE(proc().checkenemyDie());
}

TEST_F(HitsTest, TheFinalBlastFreesEveryGravitySlot)
{
    start();
    rec().gravityTabel = {12, 15};
    proc().doAllDead();
    EXPECT_TRUE(rec().gravityTabel.empty());
    EXPECT_FALSE(globals.alive(12));
    EXPECT_TRUE(rec().army.at(15).isDead);
    EXPECT_GE(proc().blastHandler, 0);
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "fight 5"), 8);
    // The bar moves once for an unchanged boss percentage.
    rec().bossHpPer = 100;
    proc().bossHPChange(40);
    EXPECT_EQ(rec().bossHpPer, 40);
    proc().bossHPChange(40);
    EXPECT_EQ(rec().bossHpPer, 40);
}

} // namespace
} // namespace combat::test
