// Skills on a small field: the geometry of lines, walls and traps, the opponent search, buffs and
// their ageing, the bullet pool and its reuse, and field effects of the area skills.

#include <gtest/gtest.h>

#include "skill_test_support.h"

namespace combat::test {
namespace {

TEST(SkillGeometry, DirectionsLineRangesWallSidesAndTrapSpots)
{
    EXPECT_DOUBLE_EQ(directionDeg({0, 0}, {5, 0}), 0);
    EXPECT_DOUBLE_EQ(directionDeg({0, 0}, {0, 5}), 90);
    EXPECT_DOUBLE_EQ(directionDeg({0, 0}, {0, -5}), -90);
    EXPECT_DOUBLE_EQ(directionDeg({0, 0}, {-5, 0}), 180);
    // Lines fan over -170..-10 from (160, 400); the centre's height and the centre are defined.
    EXPECT_EQ(lineAngleRange({160, 400}), (std::pair{-5, 5}));
    EXPECT_EQ(lineAngleRange({160, 240}), (std::pair{-5, 5}));
    EXPECT_EQ(lineAngleRange({300, 240}), (std::pair{0, 10}));
    EXPECT_EQ(lineAngleRange({20, 240}), (std::pair{-10, 0}));
    struct Case {
        Point at;
        bool fiveStar;
        int side;
    };
    for (const Case& c : {Case{{24, 300}, true, 1}, Case{{24, 300}, false, 0}, Case{{300, 300}, false, 2},
                          Case{{10, 120}, false, 1}, Case{{160, 130}, false, 3}, Case{{160, 460}, false, 4}}) {
        EXPECT_EQ(fireWallSide(c.at, c.fiveStar), c.side) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(trapSpot({110, 300}, {{100, 300}}), (Point{130, 280}));
    EXPECT_EQ(trapSpot({200, 150}, {{100, 300}}), (Point{200, 150}));
}

using SkillsTest = SkillFixture;

TEST_F(SkillsTest, NearestOpponentCountsBelowFourHundredOnly)
{
    start();
    onlyEnemyAt({60, 180 + 399});
    EXPECT_EQ(getNearestBody(proc(), true, 2), (std::pair<std::optional<int>, double>{enemySlot(), 399}));
    onlyEnemyAt({60, 180 + 400});
    EXPECT_EQ(getNearestBody(proc(), true, 2), (std::pair<std::optional<int>, double>{std::nullopt, 400}));
}

TEST_F(SkillsTest, BuffsStackToTheirLimitAgeByTurnsAndClearAtAWave)
{
    start();
    const data::Record& attack = effect(1); // MaxNum 1, CdNum 2
    CombatUnit& card = rec().army.at(2);
    proc().addBuff(3, 2, std::nullopt, &attack);
    proc().addBuff(3, 2, std::nullopt, &attack);
    ASSERT_EQ(card.buffTable.size(), 1U);
    proc().reduceBuff();
    EXPECT_EQ(card.buffTable.at(0).turnsLeft, 1);
    proc().reduceBuff();
    EXPECT_TRUE(card.buffTable.empty());
    EXPECT_EQ(card.buffLayerTable.at(1), 0);
    proc().addBuff(3, 2, std::nullopt, &attack);
    EXPECT_EQ(card.buffTable.size(), 1U);
    // Kind 4 from the card reaches the enemies; a wave start clears buffs and freezes, not a shield.
    proc().addBuff(4, 2, std::nullopt, &attack);
    EXPECT_EQ(enemy().buffTable.size(), 1U);
    card.invincible = {true, 3};
    card.nothingNess = 2;
    proc().reduceBuff(true);
    EXPECT_TRUE(card.buffTable.empty());
    EXPECT_FALSE(card.nothingNess);
    EXPECT_TRUE(card.invincible.first);
}

TEST_F(SkillsTest, AnEnemyFrozenForFourTurnsIsFreeAtTheFourth)
{
    start();
    CombatUnit& foe = enemy();
    foe.nothingNess = 4;
    for (int turn = 1; turn <= 3; ++turn) {
        proc().reduceBuff();
        EXPECT_TRUE(foe.nothingNess) << turn;
    }
    proc().reduceBuff();
    EXPECT_FALSE(foe.nothingNess);
}

TEST_F(SkillsTest, ARingPoolIsMadeInSetUpFiredFromAndReused)
{
    start();
    CombatUnit& foe = enemy();
    const int slot = enemySlot();
    foe.commonSkillCode = 1004; // ring: DamageRange 10 (step 36, 10 bullets), 16 volleys
    foe.AttackAttribute = 1;
    rec().combatState = 0;
    const auto quiet = sounds.size();
    proc().doSkill(slot, 1004, 2, true);
    ASSERT_EQ(foe.insertPos.at(2), 1);
    EXPECT_EQ(foe.endPos.at(2), 160);
    EXPECT_EQ(sounds.size(), quiet); // a silent cast
    rec().combatState = 2;
    proc().doSkill(slot, 1004, 2);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "fight 8") != sounds.end());
    skillSteps(1);
    EXPECT_EQ(inFlight(), 10);
    EXPECT_TRUE(proc().checkBullet());
    // A hit on the card: damage and the bullet parked back in its pool on the next step.
    const int type = combat_slot::bulletSlot(1);
    const double hpBefore = proc().getDecryptHP().first;
    bulletContact(proc(), type, 2);
    skillSteps(1);
    EXPECT_LT(proc().getDecryptHP().first, hpBefore);
    EXPECT_FALSE(rec().bullet.at(1).fired);
    EXPECT_EQ(rec().bullet.size(), 160U); // parked, not freed
    // A wave's end destroys the enemy's pool.
    proc().clearBullet(slot);
    skillSteps(1);
    EXPECT_TRUE(rec().bullet.empty());
    EXPECT_TRUE(foe.insertPos.empty());
}

TEST_F(SkillsTest, AFireWallIsBuiltOnAFreeSideAndExpires)
{
    start();
    rec().combatState = 2;
    const data::Record& skill = *repo().find("Skill", 1008.0);
    for (int side : {1, 2, 3}) {
        rec().fireWall[side] = FireWall{1, &skill, 3, 1, 1}; // burning
    }
    doFireWall(proc(), 2, skill);
    ASSERT_TRUE(rec().fireWall[4]);
    EXPECT_EQ(rec().fireWall[4]->lastTag, 0); // being built
    EXPECT_EQ(globals.fireWallScheduler, 1);
    for (int i = 0; i < 12; ++i) {
        frame(0.2);
    }
    ASSERT_TRUE(rec().fireWall[4]);
    EXPECT_EQ(rec().fireWall[4]->firstTag, 542);
    EXPECT_EQ(rec().fireWall[4]->lastTag, 549);
    EXPECT_EQ(globals.fireWallScheduler, 0);
    // All four burn: a fifth cast does nothing.
    doFireWall(proc(), 2, skill);
    EXPECT_EQ(globals.fireWallScheduler, 0);
    proc().checkFireWallCD(true);
    EXPECT_FALSE(rec().fireWall[4]);
    EXPECT_FALSE(rec().gameLayer->getChildByTag(545));
}

TEST_F(SkillsTest, SilentOrUnknownCastsAndDeadCastersDoNothing)
{
    start();
    rec().combatState = 2;
    enemy().isDead = true;
    proc().doSkill(enemySlot(), 1005, 1);
    EXPECT_TRUE(echoedLine("dead friends"));
    proc().doSkill(2, 1006, 3); // sub-type 6: no action
    proc().doSkill(2, 42, 3);
    EXPECT_TRUE(echoedLine("Error!No skill42"));
    EXPECT_TRUE(rec().bullet.empty());
}

TEST_F(SkillsTest, FreezeAndThunderPickALivingOpponent)
{
    start();
    rec().combatState = 2;
    onlyEnemyAt({160, 400});
    doNothingNess(proc(), 2, *repo().find("Skill", 1013.0));
    EXPECT_EQ(enemy().nothingNess, 4);
    for (int slot = 11; slot <= 22; ++slot) {
        globals.cardLivable[slot] = false;
    }
    doThunder(proc(), 2, *repo().find("Skill", 1011.0));
    EXPECT_TRUE(rec().gameLayer->getChildByTag(2)); // nothing thrown: no living target
}

TEST_F(SkillsTest, ALineWithoutItsLayoutMakesNoBulletAndALostPictureStillRetires)
{
    start();
    card().PassiveSkillId = 1001;
    card().AttackAttribute = 0; // no "Effect_006_1_0": no bullet that could never be retired
    rec().combatState = 0;
    proc().doSkill(2, 1001, 3, true);
    EXPECT_TRUE(rec().bullet.empty());
    EXPECT_FALSE(card().insertPos.count(3));
    EXPECT_TRUE(echoedLine("Error!No line resource Effect_006_1_0"));

    CombatUnit& foe = enemy();
    foe.commonSkillCode = 1004;
    proc().doSkill(enemySlot(), 1004, 2, true);
    rec().combatState = 2;
    proc().doSkill(enemySlot(), 1004, 2, true);
    skillSteps(1);
    CombatBullet& bullet = rec().bullet.at(1);
    ASSERT_TRUE(bullet.fired);
    bullet.node->removeFromParent(false); // the picture went missing under its sprite
    collideBulletDel(proc(), nullptr, combat_slot::bulletSlot(1), true);
    collideBulletDel(proc(), nullptr, combat_slot::bulletSlot(1), true); // once only
    skillSteps(1);
    EXPECT_FALSE(rec().bullet.at(1).fired);
#ifdef NDEBUG
    EXPECT_TRUE(tips.empty()); // the warning tip is for debug builds
#else
    EXPECT_EQ(tips, (std::vector<std::string>{"Warning!code:4"}));
#endif
}

TEST_F(SkillsTest, AFireWallHurtsABallOnItsOwnSideOnlyOnceBuilt)
{
    start();
    // The sample walls' damage effect deals 0, so the hit shows as the ball's damage number.
    const data::Record& skill = *repo().find("Skill", 1008.0);
    const auto hit = [this] { return proc().damageLabelTable.count(2) == 1; };
    (void)space().setPosition(card().body, {10, 120}); // within both the left and the bottom margins
    rec().fireWall[3] = FireWall{1, &skill, 2, 534, 541};
    proc().checkFireWallDamage(2);
    EXPECT_FALSE(hit());            // judged by the left side, which does not burn
    rec().fireWall[1] = FireWall{}; // still being laid
    proc().checkFireWallDamage(2);
    EXPECT_FALSE(hit());
    (void)space().setPosition(card().body, {21, 300}); // a three-star ball's margin is 20
    rec().fireWall[1] = FireWall{1, &skill, 2, 510, 521};
    proc().checkFireWallDamage(2);
    EXPECT_FALSE(hit());
    (void)space().setPosition(card().body, {20, 300});
    proc().checkFireWallDamage(2);
    EXPECT_TRUE(hit());
}

TEST_F(SkillsTest, AGravityFieldBrakesTheShotBallOncePerEntry)
{
    start();
    CombatUnit& foe = enemy();
    foe.cardId = 5109001; // field radius 80: brakes within 105
    foe.pos = {160, 300};
    rec().gravityTabel = {enemySlot()};
    proc().nowAvailableTarget = 2;
    (void)space().setPosition(card().body, {160, 300 - 104});
    (void)space().setVelocity(card().body, {0, 200});
    proc().checkGravityHandler(0);
    EXPECT_EQ(space().velocity(card().body).value(), (Point{0, 100}));
    proc().checkGravityHandler(0);
    EXPECT_EQ(space().velocity(card().body).value(), (Point{0, 100})); // still inside: once
    (void)space().setPosition(card().body, {160, 300 - 106});
    proc().checkGravityHandler(0);
    EXPECT_FALSE(card().gravityHit);
    (void)space().setPosition(card().body, {160, 300 - 100});
    proc().checkGravityHandler(0);
    EXPECT_EQ(space().velocity(card().body).value(), (Point{0, 50}));
}

} // namespace
} // namespace combat::test
