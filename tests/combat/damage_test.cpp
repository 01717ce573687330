// The damage model on hand-made rows: buffs, damage effect stages, restraint and defence, the
// 10 % floor, weak point, rage, the skill bonus, the first tutorial, fire walls and where the
// amount goes.

#include <cmath>

#include "battle_fixture.h"
#include "data/repository.h"

namespace combat::test {
namespace {

// Replaces the fixture's data with a few rows whose figures can be followed by hand. Percentages
// are stored in ten-thousandths (8000 is 0.8), and attackNature 1, 2 and 3 are fire, water and
// wood. A test puts units into slots, gives them buffs and asks the procedure for an amount.
class DamageTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        rows.RepositoryInsertData("Card", {{"ID", 1.0},
                                           {"attackNature", 1.0},
                                           {"baseAttack", 100.0},
                                           {"commonSkillCode", 10.0},
                                           {"passiveSkillCode", 11.0},
                                           {"activeSkillCode", 0.0},
                                           {"attributeKind", 1.0}});
        rows.RepositoryInsertData("Card", {{"ID", 2.0}, {"attackNature", 3.0}, {"baseAttack", 1.0}});
        rows.RepositoryInsertData("Card", {{"ID", 5.0},
                                           {"attackNature", 1.0},
                                           {"attributeKind", 5.0},
                                           {"baseAttack", 100.0},
                                           {"passiveSkillCode", 11.0}});
        // The tuple holds ID, element, base attack and active skill. A monster's damage stage is
        // found through activeSkillCode, a card's through commonSkillCode, so monster 22 and card
        // 1 both reach 140 from skill 10.
        for (auto [id, element, attack, skill] :
             {std::tuple{20.0, 3.0, 100.0, 0.0}, std::tuple{21.0, 1.0, 100.0, 0.0}, std::tuple{22.0, 3.0, 100.0, 10.0},
              std::tuple{23.0, 1.0, 7.0, 0.0}, std::tuple{24.0, 1.0, 100.0, 12.0}}) {
            rows.RepositoryInsertData("Monster", {{"ID", id},
                                                  {"attackNature", element},
                                                  {"baseAttack", attack},
                                                  {"activeSkillCode", skill},
                                                  {"passiveSkillCode", 0.0},
                                                  {"commonSkillCode", 0.0},
                                                  {"leadSkillCode", 0.0}});
        }
        rows.RepositoryInsertData("Skill", {{"ID", 10.0}, {"DamageEffect", 100.0}});
        rows.RepositoryInsertData("Skill", {{"ID", 11.0}, {"DamageEffect", 0.0}});
        rows.RepositoryInsertData("Skill", {{"ID", 12.0}, {"DamageEffect", 101.0}});
        rows.RepositoryInsertData("Skill", {{"ID", 13.0}, {"DamageEffect", 102.0}});
        // Type 1 turns an attack into attack * 0.8 + 60, so 100 becomes 140. Type 2 in the next
        // row heals and leaves the damage alone.
        rows.RepositoryInsertData("SkillEffect",
                                  {{"ID", 100.0}, {"DamageTypeA", 1.0}, {"paraA1", 8000.0}, {"paraA2", 60.0}});
        rows.RepositoryInsertData("SkillEffect",
                                  {{"ID", 101.0}, {"DamageTypeA", 2.0}, {"paraA1", 5000.0}, {"paraA2", 10.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 102.0}, {"paraA1", 500.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 200.0}, {"FireAttPer", 2000.0}, {"FireAtt", 5.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 201.0}, {"FireDefend", 5000.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 202.0}, {"FireDefend", 20000.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 203.0}, {"FriendPer", 1000.0}});
        rows.RepositoryInsertData("SkillEffect", {{"ID", 204.0}, {"FriendPer", 3000.0}});
        // The hooks are copied out first because the assignment below destroys the old context
        // that holds them. The procedure is made last, from the new context, so that it reads
        // these rows.
        CombatHooks hooks = ctx->hooks;
        ctx = std::make_unique<CombatContext>(
            CombatContext{rows, director, *engine, *layouts, *binder, *random, globals});
        ctx->hooks = hooks;
        globals.gCombat = std::make_shared<CombatRecord>();
        globals.gCombat->procedure = CombatProcedure::make(*ctx);
    }

    // Sets only the living mark, the card and the HP, so buffs or rage already on the slot survive
    // a second call. The HP given here matters for enemies; damage to a player slot comes off the
    // team HP set with setEncryptHP.
    CombatUnit& put(int slot, long long id)
    {
        globals.cardLivable[slot] = true;
        CombatUnit& unit = rec().army[slot];
        unit.cardId = id;
        unit.HP = unit.MaxHP = 1000;
        return unit;
    }
    const data::Record* effect(double id) { return rows.find("SkillEffect", id); }

    data::Repository rows;
};

TEST_F(DamageTest, TheWorkedFiguresOfTheModel)
{
    put(2, 1).buffTable = {{effect(200), 2}};
    put(11, 20); // wood: restrained by fire
    // The buff raises the attack first: 100 * 1.2 + 5 = 125. The stage makes that 125 * 0.8 + 60 =
    // 160, and restraint (1.3) gives 208. The weak-point flag on the next line triples the result.
    EXPECT_EQ(proc().getDamage(2, 11, false, false), 208);
    EXPECT_EQ(proc().getDamage(2, 11, false, true), 624);
    // Defence comes off the same factor that restraint adds to: 1 + 0.3 - 0.5 = 0.8, and 160
    // becomes 128. With 20000 the factor would be -0.7, so the floor of 0.1 applies.
    rec().army[11].buffTable = {{effect(201), 1}};
    EXPECT_EQ(proc().getDamage(2, 11, false, false), 128);
    rec().army[11].buffTable = {{effect(202), 1}};
    EXPECT_EQ(proc().getDamage(2, 11, false, false), 16); // the 10 % floor
    // No restraint the other way: a wood caster against a fire victim keeps the base.
    put(13, 22);
    put(4, 1);
    EXPECT_EQ(proc().getDamage(13, 4, false, false), 140);
}

TEST_F(DamageTest, RageAndTheSkillBonus)
{
    CombatUnit& fire = put(12, 21);
    fire.angry = true;
    fire.buffTable = {{effect(200), 1}};
    put(3, 2);
    // 125 restrained: 162.5, floored 162, angry 243.
    EXPECT_EQ(proc().getDamage(12, 3, false, false), 243);
    // Skill flag: the bonus of the last buff walked (0.3), not the sum; attributeKind 5 adds 0.4.
    put(2, 1).buffTable = {{effect(203), 1}, {effect(204), 1}};
    put(11, 21);
    // The skill flag leaves out the stage of common skill 10, which would have made this 182.
    // Summing both buffs would give 140 here and 180 for card 5.
    EXPECT_EQ(proc().getDamage(2, 11, true, false), 130);
    put(5, 5).buffTable = {{effect(203), 1}, {effect(204), 1}};
    EXPECT_EQ(proc().getDamage(5, 11, true, false), 170);
    EXPECT_FALSE(proc().getDamage(9, 11, false, false));
    EXPECT_TRUE(echoedLine("Error!Invalide caster!"));
    EXPECT_FALSE(proc().getDamage(2, 40, false, false));
    EXPECT_TRUE(echoedLine("Error!Invalide suffer!"));
    EXPECT_EQ(proc().getBuffDamage(0, effect(200)), (std::pair<double, double>{0, 0}));
}

TEST_F(DamageTest, AHealingStageHealsTheTeamAndTheTutorialCannotFall)
{
    proc().setEncryptHP(100, 1000);
    put(14, 24);
    put(2, 1);
    // getDamage is more than a query: a healing stage changes the team HP while the amount is
    // worked out, so the HP is set again before each further call.
    EXPECT_EQ(proc().getDamage(14, 2, false, false), 100);
    EXPECT_EQ(proc().getDecryptHP().first, 160); // 100 + 100 * 0.5 + 10
    rec().isFirstYinDao = 1;
    proc().setEncryptHP(2500, 2500);
    // The same blow of 100 is cut to 9 here and to 0 when the team has 1 HP left.
    EXPECT_EQ(proc().getDamage(14, 2, false, false), 9);
    proc().setEncryptHP(1);
    EXPECT_EQ(proc().getDamage(14, 2, false, false), 0);
}

TEST_F(DamageTest, FireWallsByElement)
{
    proc().setEncryptHP(10000, 10000);
    put(2, 1); // a fire card
    const data::Record* skill = rows.find("Skill", 13);
    // paraA1 500 is 5 % of the 10000 team HP, so the neutral amount is 500; the element relation
    // scales it by 0.5 or 1.5.
    EXPECT_EQ(proc().getFireWallDamage(2, FireWall{3, skill, 2, 0, 0}), 250); // fire restrains wood
    EXPECT_EQ(proc().getFireWallDamage(2, FireWall{2, skill, 2, 0, 0}), 750); // water restrains fire
    EXPECT_EQ(proc().getFireWallDamage(2, FireWall{5, skill, 2, 0, 0}), 500);
    EXPECT_EQ(proc().getFireWallDamage(2, FireWall{2, nullptr, 2, 0, 0}), 0); // still being laid
}

TEST_F(DamageTest, WhereTheAmountGoes)
{
    proc().setEncryptHP(100, 1000);
    put(15, 23).angry = true; // 7 × 1.5 = 10.5
    put(2, 1);
    proc().doDamage(15, 2, false);
    // The team loses whole points only: 10 of the 10.5.
    EXPECT_EQ(proc().getDecryptHP().first, 90);
    // Invincible or frozen units take nothing.
    rec().army[2].invincible = {true, 1};
    proc().doDamage(15, 2, false);
    rec().army[2].invincible = {false, 0};
    rec().army[2].nothingNess = 2;
    proc().doDamage(15, 2, false);
    EXPECT_EQ(proc().getDecryptHP().first, 90);
    // An enemy keeps fractions, counts the hit and dies at 0.
    rec().army[2].nothingNess.reset();
    CombatUnit& enemy = put(11, 20);
    enemy.HP = 300;
    proc().doDamage(2, 11, false); // 140 restrained: 182
    EXPECT_EQ(enemy.HP, 118);
    EXPECT_EQ(proc().collisionCounter.enemyTime, 1);
    EXPECT_FALSE(enemy.isDead);
    proc().doDamage(2, 11, false);
    // 118 - 182 would be -64, but the killing blow leaves exactly 0.
    EXPECT_EQ(enemy.HP, 0);
    EXPECT_TRUE(enemy.isDead);
    EXPECT_EQ(proc().collisionCounter.enemyTime, 2);
    EXPECT_TRUE(proc().checkenemyDie());   // marked dead, still counted alive
    EXPECT_FALSE(proc().isEnemyAllDead()); // slot 15 still stands
    rec().army[15].isDead = true;
    // The isDead mark alone decides this; slot 15 is still set in cardLivable.
    EXPECT_TRUE(proc().isEnemyAllDead());
}

} // namespace
} // namespace combat::test
