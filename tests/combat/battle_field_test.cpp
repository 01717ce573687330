// A battle's field built from a mission of the sample data: the line-up's balls and the first
// wave's enemies stand in the physics space with their shapes, tags and bars.

#include <cmath>

#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "combat/physics_sprite.h"
#include "host/engine/sprite_batch_node.h"
#include "host/engine/progress_timer.h"

namespace combat::test {
namespace {

using host::physics::Vec2;

// Adds nothing to the fixture but a suite name of its own. Each test gets a new fixture object, so
// a record or scene built in one test does not reach the next.
class BattleFieldTest : public BattleFixture {};

TEST_F(BattleFieldTest, LineupBallsAndFirstWaveStandInTheSpace)
{
    // The order matters: startBattle makes the record, layers and physics space that placeLineup
    // and placeWave fill.
    startBattle(200104);
    // Stars 3, 4, 5 and 6: half-sides 15, 16.5, 18 and 19.5.
    placeLineup(lineup({4004001, 4004002, 4005001, 4005101}));
    placeWave();
    auto& space = *rec().tempPhySpace;

    const double halfSides[] = {15, 16.5, 18, 19.5};
    for (int slot = 2; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        const CombatUnit& unit = rec().army.at(slot);
        EXPECT_TRUE(space.inSpace(unit.body));
        EXPECT_TRUE(space.inSpace(unit.shape));
        EXPECT_EQ(*space.collisionType(unit.shape), slot);
        // The ball still stands at its start place after the frame that placeWave runs: slot 2 at
        // x 60, slot 5 at x 60 * 4 = 240.
        EXPECT_EQ(*space.position(unit.body), (Vec2{60.0 * (slot - 1), 180}));
        EXPECT_EQ(unit.ballRadius, halfSides[slot - 2]);
        host::NodePtr holder = rec().gameLayer->getChildByTag(slot);
        // The assertion stops the test on a null or wrongly typed holder, because the next lines
        // dereference it.
        ASSERT_TRUE(std::dynamic_pointer_cast<PhysicsSprite>(holder));
        EXPECT_EQ(holder->getZOrder(), 3);
        EXPECT_EQ(unit.rootNode->getParent(), holder.get());
        EXPECT_TRUE(globals.alive(slot));
    }
    // Only a card of four stars or fewer has a ball light.
    EXPECT_TRUE(rec().army.at(3).ballLight);
    // Slot 3 holds the card of four stars and slot 4 the first of five, so the two checks stand on
    // either side of the limit.
    EXPECT_FALSE(rec().army.at(4).ballLight);

    // Wave A of 200104: monsters at positions 1 and 3.
    for (int slot = 11; slot <= 22; ++slot) {
        EXPECT_EQ(rec().army.count(slot), slot == 11 || slot == 13 ? 1u : 0u) << slot;
    }
    for (int slot : {11, 13}) {
        SCOPED_TRACE(slot);
        const CombatUnit& enemy = rec().army.at(slot);
        EXPECT_EQ(enemy.cardId, 5100501);
        EXPECT_TRUE(space.inSpace(enemy.shape));
        // The query's result is dereferenced first, so the comparison is with the flag in it and
        // not with whether there is one.
        EXPECT_EQ(*space.isStatic(enemy.body), true);
        EXPECT_EQ(*space.collisionType(enemy.shape), slot);
        host::NodePtr holder = rec().gameLayer->getChildByTag(slot);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->getPosition(), (host::Vec2{enemy.pos.x, enemy.pos.y}));
        // An ordinary enemy's two bars: trailing bar 29 under HP bar 1.
        host::Node* hpGroup = enemy.rootNode->getChildByTag(2).get();
        auto* trail = dynamic_cast<host::ProgressTimer*>(hpGroup->getChildByTag(29).get());
        auto* bar = dynamic_cast<host::ProgressTimer*>(hpGroup->getChildByTag(1).get());
        ASSERT_NE(trail, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPercentage(), 100);
        // placeWave copies the outline that addEnemy returns into tempKindTable, so this counts
        // the outline's points.
        EXPECT_EQ(enemy.tempKindTable.size(), 4u);
        EXPECT_FALSE(enemy.tempNodeWP);
    }
    EXPECT_EQ(globals.tablePhyMod.at(5100501).front(), (Point{28, 16}));

    // The team HP bars became progress bars at 99.99 %.
    host::Node* bars = rec().rootLayer->getChildByTag(3)->getChildByTag(0).get();
    for (int tag : {20, 21, 22, 23}) {
        auto* bar = dynamic_cast<host::ProgressTimer*>(bars->getChildByTag(tag).get());
        ASSERT_NE(bar, nullptr) << tag;
        // The tolerance is far smaller than the 0.01 that separates 99.99 from a full bar, so a
        // bar at 100 fails.
        EXPECT_NEAR(bar->getPercentage(), 99.99, 1e-9);
    }
    // Both values are the line-up's summed baseHp, because placeLineup passes the same total twice
    // to setEncryptHP.
    EXPECT_EQ(proc().getDecryptHP(), (std::pair<double, double>{800 + 1300 + 2200 + 2600, 6900}));
}

TEST_F(BattleFieldTest, BallsMoveTheirNodesAndBounceOffEnemies)
{
    startBattle(200101);
    placeLineup(lineup({4004001}));
    placeWave();
    auto& space = *rec().tempPhySpace;
    const CombatUnit& ball = rec().army.at(2);
    ASSERT_TRUE(space.setVelocity(ball.body, {200, 280}));
    int enemyContacts = 0;
    space.registerScriptBeginHandler([&](const host::physics::Contact& c) {
        enemyContacts += classifyContact(c.typeA, c.typeB) == ContactKind::Enemy ? 1 : 0;
        // The handler just counts. It lets the contact be resolved, so that the ball does bounce.
        return host::physics::kContactResolve;
    });
    // Steps the space itself and not the director's loop, so the node's new place below comes from
    // the physics step.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(space.stepFrame());
    }
    const Vec2 at = *space.position(ball.body);
    host::NodePtr holder = rec().gameLayer->getChildByTag(2);
    // Compared without a tolerance: the node must carry the body's own coordinates after the last
    // step.
    EXPECT_EQ(holder->getPosition(), (host::Vec2{at.x, at.y}));
    EXPECT_GT(enemyContacts, 0);
}

TEST_F(BattleFieldTest, AnEnemyShapeIsItsOutlineMovedToItsPlace)
{
    startBattle(200101);
    // Indexing creates the unit. addEnemy is given a slot and no card, so the card code has to be
    // in the record before the call.
    rec().army[11].cardId = 5100101;
    CombatInit init(proc());
    auto enemy = init.addEnemy(11, *rec().gameLayer, *rec().tempPhySpace, 100, 300, 0, std::nullopt);
    ASSERT_TRUE(enemy.ok()) << enemy.error();
    // Not in the space until the wave intro.
    EXPECT_FALSE(rec().tempPhySpace->inSpace(enemy->shape));
    // addEnemy leaves the holder hidden and the shape outside the space. placeWave does the other
    // half, with addStaticShape and setVisible.
    EXPECT_FALSE(rec().gameLayer->getChildByTag(11)->isVisible());
    EXPECT_EQ(enemy->outline.front(), (Point{24, 20}));
}

TEST_F(BattleFieldTest, ABossGetsThePanelBarsAndAWeakPoint)
{
    startBattle(300201, 2); // one wave: the frost dragon, type 4, four HP layers
    placeLineup(lineup({4004001}));
    placeWave();
    const CombatUnit& boss = rec().army.at(15);
    // placeWave derives these from type 4: not below 3, so nKind is 1; below 5, so nType is 3;
    // above 3, so it also asks for a weak point.
    EXPECT_EQ(boss.nKind, 1);
    EXPECT_EQ(boss.nType, 3);
    ASSERT_TRUE(boss.tempNodeWP);
    EXPECT_EQ(boss.tempNodeWP->getTag(), 8);
    // Equal distances right and down put the weak point at 45 degrees, about 52 units from its
    // parent's origin (36.77 * 1.414).
    EXPECT_NEAR(boss.tempNodeWP->getPositionX(), 36.77, 0.01);
    EXPECT_NEAR(boss.tempNodeWP->getPositionY(), -36.77, 0.01);
    host::Node* panel = rec().topLayer->getChildByTag(1).get();
    for (int tag : {88, 89, 86}) {
        auto* bar = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(tag).get());
        ASSERT_NE(bar, nullptr) << tag;
        EXPECT_NEAR(bar->getPercentage(), 99.9, 1e-9);
    }
    // Tags 88 and 86 passed the null check in the loop above, so these casts are used without
    // another.
    auto* under = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(88).get());
    auto* front = dynamic_cast<host::ProgressTimer*>(panel->getChildByTag(86).get());
    EXPECT_TRUE(under->isVisible());
    // Looks for the file name inside the key, so a folder in front of it makes no difference.
    EXPECT_NE(under->getSprite()->getTexture()->key().find("pnl_6.png"), std::string::npos);
    EXPECT_NE(front->getSprite()->getTexture()->key().find("pnl_5.png"), std::string::npos);
    // The boss's own HP bar and element icon are gone from its body.
    host::Node* hpGroup = boss.rootNode->getChildByTag(2).get();
    EXPECT_FALSE(hpGroup->getChildByTag(1));
    // The two are taken away differently: the bar with tag 1 is no longer a child, while the icon
    // with tag 8 is still there but hidden.
    EXPECT_FALSE(hpGroup->getChildByTag(8)->isVisible());
}

TEST_F(BattleFieldTest, TheMapComesFromTheMissionsPicture)
{
    startBattle(200101);
    ASSERT_TRUE(rec().mapccb);
    host::Node* holder = rec().gameLayer->getChildByTag(1).get();
    EXPECT_EQ(rec().mapccb->getParent(), holder);
    EXPECT_EQ(rec().mapccb->getTag(), 1);
    auto* batch = dynamic_cast<host::SpriteBatchNode*>(rec().mapccb->getChildren().front().get());
    ASSERT_NE(batch, nullptr);
    EXPECT_NE(batch->getTexture()->key().find("fightmap/fightmap02.png"), std::string::npos);
    host::Node* topBar = rec().rootLayer->getChildByTag(3)->getChildByTag(15).get();
    EXPECT_EQ(labelText(topBar->getChildByTag(1).get()), "1/1");
    // The fixture's hook writes a table sound as group, space and index. Comparing the whole list
    // also fails on a second sound during the start.
    EXPECT_EQ(sounds, std::vector<std::string>{"fight 23"});
}

} // namespace
} // namespace combat::test
