// Each skill sub-type of the sample data on a one-card field: what it fires, whom it hits and
// when it ends; the wave pick-ups and an ultimate launch with its cut-in.

#include <gtest/gtest.h>

#include "skill_test_support.h"

namespace combat::test {
namespace {

// The tests share one pattern: start() puts the card in slot 2, the skill code goes on the caster,
// and combatState decides what a cast does. In the bullet tests a cast in state 0 builds the pool
// and a cast in state 2 fires from it, so the order of the two casts matters. Skill-clock effects
// advance through skillSteps (0.032 s a step), the others through engine frames.
class SkillEffectsTest : public SkillFixture {
protected:
    // The turns a skill's damage effect lasts (0 when the row has none).
    int turnsOf(long long skillId) const
    {
        const data::Record* row = repo().find("SkillEffect", skill(skillId).numberOr("DamageEffect", 0));
        return row != nullptr ? static_cast<int>(row->numberOr("CdNum", 0)) : 0;
    }
};

TEST_F(SkillEffectsTest, ALineSkillFiresItsListedAngleAndRetiresAtTheEndOfItsMove)
{
    start();
    card().PassiveSkillId = 1001; // [90], 3 volleys 0.15 s apart
    card().AttackAttribute = 1;
    rec().combatState = 0;
    // The set-up cast: one angle times three volleys makes three bullets. insertPos and endPos
    // hold the first and last bullet number, both inclusive, under the key 3 that was passed to
    // doSkill. The last argument, true, makes the cast silent, so the sound checked below can come
    // only from the second cast.
    proc().doSkill(2, 1001, 3, true);
    ASSERT_EQ(card().insertPos.at(3), 1);
    ASSERT_EQ(card().endPos.at(3), 3);
    EXPECT_TRUE(rec().bullet.at(1).sharp);
    rec().combatState = 2;
    proc().doSkill(2, 1001, 3);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "skill 2") != sounds.end());
    skillSteps(1);
    ASSERT_EQ(inFlight(), 1);
    const Point from = bulletAt(1);
    // Eleven steps in total make 0.352 s, just past the third volley's start at 0.30 s.
    skillSteps(10);
    EXPECT_EQ(inFlight(), 3); // the later volleys follow on the skill clock
    EXPECT_NEAR(bulletAt(1).x, from.x, 1e-6);
    EXPECT_GT(bulletAt(1).y, from.y); // straight up
    // Now 81 steps, 2.592 s: the last volley starts at 0.30 s and ends its move at about 2.30 s.
    // Retired bullets stay in the pool, so the map still holds three while none is in flight.
    skillSteps(70);                   // past the 2 s move
    EXPECT_EQ(inFlight(), 0);
    EXPECT_EQ(rec().bullet.size(), 3U);
    EXPECT_FALSE(proc().checkBullet());
}

TEST_F(SkillEffectsTest, ACrossShotFansAtTheNearestEnemyAndASharpBulletFliesOn)
{
    start();
    // Equal heights make the aim exactly 0 degrees, so the three bullets leave at +30, 0 and -30,
    // and the signs of their y offsets tell them apart. The distance of 140 is within the search
    // limit of 400.
    onlyEnemyAt({200, 180}); // straight to the right of the card at (60, 180)
    card().PassiveSkillId = 1005;
    rec().combatState = 0;
    proc().doSkill(2, 1005, 3, true);
    ASSERT_EQ(rec().bullet.size(), 3U);
    rec().combatState = 2;
    proc().doSkill(2, 1005, 3, true);
    EXPECT_EQ(card().suffer3CrsID, enemySlot());
    skillSteps(20);
    ASSERT_EQ(inFlight(), 3);
    const Point start{60, 180};
    EXPECT_GT(bulletAt(1).y, start.y); // +30
    EXPECT_NEAR(bulletAt(2).y, start.y, 1e-6);
    EXPECT_LT(bulletAt(3).y, start.y); // -30
    EXPECT_GT(bulletAt(2).x, start.x);
    const double hp = enemy().HP;
    // The contact is reported by hand with the bullet's collision type, without waiting for the
    // bodies to meet; the step after it lets the hit take effect before HP is read.
    bulletContact(proc(), combat_slot::bulletSlot(2), enemySlot());
    skillSteps(1);
    EXPECT_LT(enemy().HP, hp);
    EXPECT_TRUE(rec().bullet.at(2).fired); // sharp: it flies on
}

TEST_F(SkillEffectsTest, CurvedShotsAndCrossShotsNeedAnOpponentWithinReach)
{
    start();
    // At 450 the enemy is out of reach, yet the pool is still built in full: reach is judged when
    // firing, not in set-up.
    onlyEnemyAt({60, 180 + 450});
    card().PassiveSkillId = 1003;
    rec().combatState = 0;
    proc().doSkill(2, 1003, 3, true);
    EXPECT_EQ(rec().bullet.size(), 6U); // 3 volleys of two
    rec().combatState = 2;
    proc().doSkill(2, 1003, 3, true);
    skillSteps(5);
    EXPECT_EQ(inFlight(), 0); // nobody within 400
    enemy().pos = {60, 380};
    proc().doSkill(2, 1003, 3, true);
    skillSteps(1);
    EXPECT_EQ(inFlight(), 2);
    EXPECT_EQ(card().disBzrMin, 200);
    // With the step above this is 4.832 s, which leaves 0.832 s beyond one 4 s flight for the
    // volleys that start later.
    skillSteps(150); // past the last volley's 4 s flight: at the target, then retired
    EXPECT_EQ(inFlight(), 0);
}

TEST_F(SkillEffectsTest, AGroundStrikeHurtsInsideItsRadiusOnly)
{
    start();
    card().PassiveSkillId = 1002; // radius 80
    rec().combatState = 2;
    // The radius test is strict: 79 is hit, 80 is not.
    onlyEnemyAt({60, 180 + 79});
    double hp = enemy().HP;
    proc().doSkill(2, 1002, 3);
    frame();
    EXPECT_LT(enemy().HP, hp);
    enemy().pos = {60, 180 + 80};
    hp = enemy().HP;
    proc().doSkill(2, 1002, 3);
    frame();
    EXPECT_EQ(enemy().HP, hp);
    rec().combatState = 0; // outside the running battle: nothing
    // Only 10 away, well inside the radius, so nothing but the battle state can explain the
    // unchanged HP.
    enemy().pos = {60, 190};
    proc().doSkill(2, 1002, 3);
    frame();
    EXPECT_EQ(enemy().HP, hp);
}

TEST_F(SkillEffectsTest, TrapsFillTenPlacesAreArmedAndExpire)
{
    start();
    rec().combatState = 2;
    doTrap(proc(), enemySlot(), skill(1010)); // 40 traps asked for
    EXPECT_EQ(rec().trap.size(), 10U);
    EXPECT_TRUE(echoedLine("more"));
    frames(10);
    for (int t = 1; t <= 10; ++t) {
        const Trap& trap = rec().trap.at(t);
        ASSERT_TRUE(trap.armed) << t;
        EXPECT_EQ(space().collisionType(trap.shape).value(), 70 + t);
        EXPECT_EQ(trap.cdNum, turnsOf(1010) + 1);
    }
    // The bound is read from the trap again before each pass, so entry 1 has to stay in the map:
    // expiry sets its release flag and takes its node, tag 71, off the layer, but does not erase
    // the entry.
    for (int turn = 0; turn < rec().trap.at(1).cdNum + 1; ++turn) {
        proc().reduceBuff();
    }
    EXPECT_TRUE(rec().trap.at(1).release);
    EXPECT_FALSE(rec().gameLayer->getChildByTag(71));
}

TEST_F(SkillEffectsTest, ThunderStrikesALivingOpponentWhenItsBoltEnds)
{
    start();
    rec().combatState = 2;
    // With one living opponent the choice of target is certain.
    onlyEnemyAt({160, 400});
    const double hp = enemy().HP;
    doThunder(proc(), 2, skill(1011));
    EXPECT_EQ(enemy().HP, hp);
    frames(6);
    EXPECT_LT(enemy().HP, hp);
}

TEST_F(SkillEffectsTest, ASecondAcidMistRenewsTheOneMistAndTakesItOver)
{
    start();
    rec().combatState = 2;
    doAcidMist(proc(), 2, skill(1012));
    // Forty steps are 1.28 s, enough to pass the delay.
    skillSteps(40); // its 1 s delay runs on the skill clock
    ASSERT_TRUE(rec().mist);
    const int turns = turnsOf(1012) + 1;
    EXPECT_EQ(rec().mist->cdNum, turns);
    EXPECT_EQ(rec().mist->master, 2);
    // One turn of ageing first; otherwise the full count after the second cast would not prove a
    // renewal.
    proc().reduceBuff();
    doAcidMist(proc(), enemySlot(), skill(1012));
    skillSteps(40);
    EXPECT_EQ(rec().mist->cdNum, turns);
    EXPECT_EQ(rec().mist->master, enemySlot());
    // The local count is used because the mist object is gone after the last pass and its own
    // cdNum could not be read.
    for (int turn = 0; turn < turns; ++turn) {
        proc().reduceBuff();
    }
    EXPECT_FALSE(rec().mist);
}

TEST_F(SkillEffectsTest, AnEnemyAttackCastsEachDueSkillAndCountsDown)
{
    start();
    const int slot = enemySlot();
    enemy().activeSkillCode = 1011;
    enemy().PassiveSkillId = 1013;
    enemy().commonSkillCode = 1012;
    // A counter of 1 means due on this attack, 3 means not yet. So the active and passive skills
    // are cast, while the common one just drops to 2; the active counter then restarts from its
    // row's Coldtime.
    proc().juejiEnemyPoint[slot] = 1;
    proc().juejiEnemypasPoint[slot] = 1;
    proc().juejiEnemycomPoint[slot] = 3;
    proc().cardReady[slot] = true;
    rec().combatState = 4;
    proc().doAttack(slot);
    EXPECT_FALSE(proc().cardReady[slot]);
    EXPECT_TRUE(card().nothingNess);                                                  // the passive freeze
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "fight 25") != sounds.end()); // the active thunder
    frames(4);
    EXPECT_EQ(proc().juejiEnemycomPoint[slot], 2);
    EXPECT_EQ(proc().juejiEnemyPoint[slot], static_cast<int>(skill(1011).numberOr("Coldtime", 0)));
}

TEST_F(SkillEffectsTest, PickUpsSpawnByThresholdGrowAndStopBeforeTheBulletTypes)
{
    start();
    auto wave = proc().getBuffData();
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->attempts, 1);
    EXPECT_EQ(wave->thresholds, (std::vector<double>{4000, 7000, 10000}));
    proc().addBuffItem();
    ASSERT_EQ(rec().buffItem.size(), 1U);
    const int type = space().collisionType(rec().buffItem.at(1)->shape).value();
    EXPECT_EQ(type, 88);
    proc().addBuffItem();
    proc().addBuffItem();
    EXPECT_EQ(rec().buffItem.size(), 3U);
    proc().addBuffItem(); // three standing: they grow, none spawns
    EXPECT_EQ(rec().buffItem.size(), 3U);
    // Indexing creates the missing entries 4 to 36 as empty ones, so the map looks as if 36
    // pick-ups had been made and taken. Emptied entries do not give their numbers back: the next
    // call finds no type left and the size stays 36.
    for (int i = 1; i <= 36; ++i) {
        rec().buffItem[i].reset(); // taken
    }
    proc().addBuffItem();
    EXPECT_EQ(rec().buffItem.size(), 36U);
    EXPECT_TRUE(echoedLine("no pick-up type left"));
}

TEST_F(SkillEffectsTest, APickUpHealsOrBuffsTheCardWhoseTurnItIs)
{
    start();
    proc().nowAvailableTarget = 2;
    const auto [hp, maxHp] = proc().getDecryptHP();
    // Lowering HP by 500 makes room for the heal. With a maximum of 4000, for example, it restores
    // 200 + 200 = 400 and ends 100 below the starting value. The expected result is rounded up.
    proc().setEncryptHP(hp - 500);
    proc().addBuffItemToCard(&effect(2), true, std::nullopt, std::nullopt); // 5 % + 200
    EXPECT_DOUBLE_EQ(proc().getDecryptHP().first, std::ceil(hp - 500 + maxHp * 0.05 + 200));
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "equip 11") != sounds.end());
    proc().addBuffItemToCard(&effect(1), true, std::nullopt, std::nullopt); // attack
    // The heal works at once and leaves just an icon, whereas the attack effect also enters
    // buffTable; hence one buff but two icons.
    ASSERT_EQ(card().buffTable.size(), 1U);
    EXPECT_EQ(card().buffItemTable.size(), 2U); // the heal's icon and the attack's
    proc().reduceBuff(true);
    EXPECT_TRUE(card().buffItemTable.empty());
}

TEST_F(SkillEffectsTest, AnUltimateLaunchPlaysItsCutInThenLaunchesWithItsBuffs)
{
    start();
    proc().nowAvailableTarget = 2;
    card().activeSkillCode = 1009; // trigger 8 on itself at launch
    // Zero points left means the ultimate is ready; the launch below sets the counter back to 6.
    proc().juejiSelfPoint[2] = 0;
    rec().combatState = 1;
    // Button 1 belongs to the card in slot 2. Each press toggles the armed flag, so the third
    // press arms it again and the fourth, ignored during auto-combat, leaves it armed for the
    // launch.
    ultimateButton(globals, 1, false);
    EXPECT_TRUE(card().juejiThisHit);
    ultimateButton(globals, 1, false);
    EXPECT_FALSE(card().juejiThisHit); // disarmed
    ultimateButton(globals, 1, false);
    ctx->player.isautoFight = true;
    ultimateButton(globals, 1, false); // the base button waits out auto-combat
    EXPECT_TRUE(card().juejiThisHit);
    ctx->player.isautoFight = false;

    // Taken before the launch, because the cut-in moves the ball to the centre and has to bring it
    // back here.
    const host::Vec2 home = card().rootNode->getParent()->getPosition();
    space().stop(); // the field stands still in the player's turn
    // The last vector has no sideways part, which is why x can be compared exactly with home after
    // the flight has begun.
    proc().manualUltimateLaunch(2, {60, 180}, {60, 120}, {0, 500});
    EXPECT_FALSE(card().juejiThisHit);
    EXPECT_TRUE(rec().juejiAble);
    ASSERT_EQ(card().buffTable.size(), 1U);
    // Compared by address: the buff points at the repository's own record instead of holding a
    // copy.
    EXPECT_EQ(card().buffTable[0].effect, &effect(8));
    EXPECT_EQ(proc().juejiSelfPoint[2], 6);
    ASSERT_TRUE(rec().gameLayer->getChildByTag(1023)); // the darkened field
    EXPECT_FALSE(rec().rootLayer->getChildByTag(3)->isVisible());
    frames(10); // 1 s: the ball stands doubled at the centre
    EXPECT_EQ(card().rootNode->getParent()->getPosition(), (host::Vec2{160, 240}));
    EXPECT_DOUBLE_EQ(card().rootNode->getParent()->getScaleX(), 2);
    // 3.5 s since the launch call: the cut-in has ended, the darkening is removed, the hidden
    // panel is back and the battle has moved on to state 2.
    frames(25);
    EXPECT_FALSE(rec().gameLayer->getChildByTag(1023));
    // Back home for the launch, and flying up from there since.
    EXPECT_EQ(card().rootNode->getParent()->getPositionX(), home.x);
    EXPECT_GT(card().rootNode->getParent()->getPositionY(), home.y);
    EXPECT_TRUE(rec().rootLayer->getChildByTag(3)->isVisible());
    EXPECT_EQ(rec().combatState, 2);
    EXPECT_GT(space().velocity(card().body).value().y, 0);
}

} // namespace
} // namespace combat::test
