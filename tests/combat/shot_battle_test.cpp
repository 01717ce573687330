// A headless battle: a scripted drag fires the ball, it bounces off walls and enemies, every
// contact goes through the dispatch by collision type, the enemies lose HP by the damage model
// and die, and their drops fly to the counters.

#include <map>

#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "host/engine/layer.h"

namespace combat::test {
namespace {

class ShotBattleTest : public BattleFixture {};

TEST_F(ShotBattleTest, ADragFiresABallThatHitsAndKills)
{
    startBattle(200101);
    placeLineup(lineup({4004001}));
    placeWave();
    BattlePreparation prep;
    prep.fighterItemShow[0] = {{1, 1}, {1001, 10}};
    prep.fighterMoneyShow[1] = 500;
    ctx->preparation = &prep;
    for (int slot : {12, 15}) {
        if (CombatUnit* enemy = rec().unit(slot)) {
            enemy->dropNum = 1;
            enemy->AttackAttribute = 1;
        }
    }
    rec().army.at(2).AttackAttribute = 1;
    if (auto combo = getCCBINode(*ctx, std::string("Effect_030"), true, false)) {
        combo->setPosition(245, 410);
        combo->setVisible(false);
        rec().gameLayer->addChild(combo, 100, 50);
    }

    proc().touchInit();
    std::map<ContactKind, int> kinds;
    auto& space = *rec().tempPhySpace;
    CombatGlobals* g = &globals;
    space.registerScriptBeginHandler([&kinds, g](const host::physics::Contact& c) {
        kinds[classifyContact(c.typeA, c.typeB)] += 1;
        return collisionCallBack(*g, c.typeA, c.typeB);
    });
    space.registerScriptEndHandler([g](const host::physics::Contact& c) { separateCallBack(*g, c.typeA, c.typeB); });
    dynamic_cast<host::Layer&>(*rec().gameLayer).enableTouch(-1, false, proc().pOnAttackTouch);
    space.stop();
    rec().combatState = 1;
    proc().nowAvailableTarget = 2;
    proc().cardReady[2] = true;
    proc().setEncryptSpeed(2, 300);
    proc().setEncryptAttack(2, 100); // not read: the battle has no line-up position 1 here
    rec().selfarmy.clear();

    // Aim at the enemy in slot 15 from the ball at (60, 180): drag the other way.
    const Point ball{60, 180};
    dragToward(ball, rec().army.at(15).pos, {2 * 200.0, 2 * 300.0});
    ASSERT_EQ(rec().combatState, 2);
    proc().doACStop(); // the shot alone: its poll would hand the turn over once the ball stops

    const double hpBefore = rec().army.at(15).HP;
    for (int i = 0; i < 900; ++i) {
        ASSERT_TRUE(space.stepFrame());
        frame();
    }
    EXPECT_GT(kinds[ContactKind::Enemy], 0);
    EXPECT_GT(kinds[ContactKind::Wall], 0);
    auto heard = [this](const std::string& sound) {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    };
    EXPECT_TRUE(heard("fight 21"));                      // a wall
    EXPECT_TRUE(heard("fight 12") || heard("fight 13")); // a reflect hit
    EXPECT_GT(proc().collisionCounter.enemyTime, 0);
    EXPECT_GT(rec().verifyCollision, 0);

    // Card attack 150 (no line-up), common skill 4001 of the card, on a fire monster.
    int dead = 0;
    for (int slot : {12, 15}) {
        const CombatUnit* unit = rec().unit(slot);
        if (unit == nullptr) {
            continue;
        }
        if (unit->isDead) {
            ++dead;
            EXPECT_EQ(unit->HP, 0);
            EXPECT_FALSE(globals.alive(slot)) << slot;
            EXPECT_FALSE(space.contains(unit->shape));
        }
    }
    EXPECT_LT(rec().army.at(15).HP, hpBefore);
    ASSERT_GT(dead, 0);
    // Each fallen enemy took one drop off the wave's list; it flew and was counted.
    EXPECT_EQ(prep.fighterItemShow[0].size(), 2u - static_cast<std::size_t>(dead));
    host::Node* panel = childByTags(rec().rootLayer.get(), {3, 15});
    const std::string money = labelText(childByTags(panel, {4}));
    const std::string pieces = labelText(childByTags(panel, {10}));
    EXPECT_TRUE(money == "500" || pieces == "1") << money << " " << pieces;
    host::Node* combo = rec().gameLayer->getChildByTag(50).get();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isVisible());
}

} // namespace
} // namespace combat::test
