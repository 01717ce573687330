// What an arena shot does to the cards it meets, beyond the damage: a slow pierce shot's jump
// through the struck card, the struck card's shake (bounce) or flinch (pierce) on either side, the
// soul effects passed in contacts, the speed of an effect item without a target, the ultimate's
// trail, and the ring an opponent's ball wears.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena_battle_run.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/actions_grid.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"
#include "host/engine/sprite.h"

namespace combat::test {
namespace {

// A battle waiting for the player's first drag.
void toPlayersTurn(ArenaBattleRun& run)
{
    run.context().player.isautoFight = false;
    ASSERT_TRUE(run.begin());
    for (int i = 0; i < 600 && run.record().combatState != 1; ++i) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(run.record().combatState, 1);
}

Point bodyAt(ArenaBattleRun& run, int slot)
{
    auto at = run.record().tempPhySpace->position(run.record().unit(slot)->body);
    return at.ok() ? at.value() : Point{};
}

void setMotion(ArenaBattleRun& run, int slot, Point at, Point v)
{
    auto& space = *run.record().tempPhySpace;
    ASSERT_TRUE(space.setPosition(run.record().unit(slot)->body, at).ok());
    ASSERT_TRUE(space.setVelocity(run.record().unit(slot)->body, v).ok());
}

std::string runningTimeline(const CombatUnit& unit)
{
    auto* timelines = animationManagerOf(unit.rootNode.get());
    return timelines != nullptr ? timelines->runningSequenceName() : std::string();
}

// One battle on the player's first turn, for the cases that need no fresh one each.
class ArenaField : public ::testing::Test {
protected:
    void SetUp() override { toPlayersTurn(run); }
    // The sample's speed effect: +10 % and +10.
    static const data::Record* speedEffect() { return sampleRepository().find("SkillEffect", 3); }

    ArenaBattleRun run{7};
};

TEST(ArenaEffects, ASlowPierceShotJumpsThroughTheStruckCard)
{
    struct Case {
        const char* name;
        Point from; // the shooter, relative to the struck card
        Point velocity;
        Point to; // where it stands after the contact; `r` marks the struck card's radius
        bool toFarEdge;
    };
    const std::vector<Case> cases{
        {"slow, moving right: out at the far edge on the same line", {-20, 0}, {150, 0}, {0, 0}, true},
        {"slow, straight up: beside the card", {0, -20}, {0, 150}, {25, 25}, false},
        {"at speed 200 it bounces off as it came", {-20, 0}, {200, 0}, {-20, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaBattleRun run(7);
        toPlayersTurn(run);
        ArenaProcedure& p = run.procedure();
        const int shooter = 5; // a pierce card
        const int struck = 11;
        ASSERT_EQ(run.record().unit(shooter)->attackType, 2);
        const CombatUnit& card = *run.record().unit(struck);
        const Point q = card.pos;
        setMotion(run, shooter, {q.x + c.from.x, q.y + c.from.y}, c.velocity);
        EXPECT_EQ(p.collisionEnemy(shooter, struck), 0) << "a pierce shot passes";
        const Point want = c.toFarEdge ? Point{q.x + card.ballRadius, q.y} : Point{q.x + c.to.x, q.y + c.to.y};
        EXPECT_NEAR(bodyAt(run, shooter).x, want.x, 1e-9);
        EXPECT_NEAR(bodyAt(run, shooter).y, want.y, 1e-9);
        if (c.velocity.x * c.velocity.x + c.velocity.y * c.velocity.y < 40000) {
            const host::NodePtr sprite = run.record().gameLayer->getChildByTag(shooter);
            EXPECT_NEAR(sprite->getPositionX(), want.x, 1e-9) << "the ball's picture goes with it";
            EXPECT_NEAR(sprite->getPositionY(), want.y, 1e-9);
        }
        EXPECT_EQ(runningTimeline(card), "hurt2");
    }
}

// Either side's card struck by the other side's ball: a bounce shot shakes it for a second (its
// soul badge hidden meanwhile), a pierce shot makes it flinch.
TEST(ArenaEffects, ACardStruckByTheOtherSidesBallReacts)
{
    struct Case {
        const char* name;
        int shooter;
        int struck;
        bool wave; // else the flinch
    };
    const std::vector<Case> cases{
        {"the player's bounce ball on an opponent's card", 2, 11, true},
        {"the opponent's bounce ball on the player's card", 11, 2, true},
        {"the opponent's pierce ball on the player's card", 13, 3, false},
        {"the player's pierce ball on an opponent's card", 5, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaBattleRun run(7);
        toPlayersTurn(run);
        ArenaProcedure& p = run.procedure();
        CombatRecord& rec = run.record();
        CombatUnit& card = *rec.unit(c.struck);
        ASSERT_EQ(rec.unit(c.shooter)->attackType, c.wave ? 1 : 2);
        auto badge = host::Node::create();
        card.rootNode->addChild(badge, 100, 205);
        const Point q = card.pos;
        setMotion(run, c.shooter, {q.x - 30, q.y}, {220, 0});
        (void)p.collisionEnemy(c.shooter, c.struck);
        ASSERT_TRUE(rec.tempPhySpace->setVelocity(rec.unit(c.shooter)->body, {0, 0}).ok());
        host::NodePtr holder = rec.gameLayer->getChildByTag(c.struck);
        if (!c.wave) {
            EXPECT_EQ(runningTimeline(card), "hurt2");
            EXPECT_EQ(holder->getActionByTag(4), nullptr);
            continue;
        }
        ASSERT_NE(holder->getActionByTag(4), nullptr) << "the wave";
        ASSERT_NE(host::nodeGrid(*holder), nullptr);
        EXPECT_TRUE(host::nodeGrid(*holder)->active);
        EXPECT_FALSE(badge->isVisible());
        for (int i = 0; i < 30; ++i) {
            run.frame(1.0 / 60);
        }
        EXPECT_DOUBLE_EQ(holder->getPositionX(), 2 * q.x) << "held where the grid draws it, not at its body";
        for (int i = 0; i < 60; ++i) {
            run.frame(1.0 / 60);
        }
        EXPECT_EQ(holder->getActionByTag(4), nullptr);
        EXPECT_FALSE(host::nodeGrid(*holder)->active);
        EXPECT_TRUE(badge->isVisible()) << "the badge is back after the wave";
        EXPECT_DOUBLE_EQ(holder->getPositionX(), q.x);
        EXPECT_DOUBLE_EQ(holder->getPositionY(), q.y);
        EXPECT_DOUBLE_EQ(holder->getScaleX(), 1);
    }
}

std::vector<double> buffIds(const CombatUnit& unit)
{
    std::vector<double> ids;
    for (const ActiveBuff& buff : unit.buffTable) {
        ids.push_back(buff.effect != nullptr ? buff.effect->numberOr("ID", 0) : 0);
    }
    return ids;
}

// Soul effects of trigger 5 pass between the shooter and an opposing card it strikes, those of
// trigger 6 between the shooter and a team-mate it kicks; each way, and only the matching kind.
TEST_F(ArenaField, SoulEffectsPassBetweenCardsInContact)
{
    ArenaProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    const data::Repository& data = sampleRepository();
    const data::Record* attack = data.find("SkillEffect", 1);
    const data::Record* defence = data.find("SkillEffect", 5);
    const data::Record* friendly = data.find("SkillEffect", 9);
    ASSERT_TRUE(attack && defence && friendly);
    rec.gearsBuff.clear();
    rec.gearsBuff[2] = {attack, friendly};
    rec.gearsKind[attack] = 5;
    rec.gearsKind[friendly] = 6;
    rec.gearsBuff[11] = {defence};
    rec.gearsKind[defence] = 5;
    for (int slot : {2, 3, 11}) {
        rec.unit(slot)->buffTable.clear();
    }
    setMotion(run, 2, {rec.unit(11)->pos.x - 30, rec.unit(11)->pos.y}, {220, 0});
    (void)p.collisionEnemy(2, 11);
    EXPECT_EQ(buffIds(*rec.unit(11)), std::vector<double>{1}) << "the shooter's trigger-5 effect";
    EXPECT_EQ(buffIds(*rec.unit(2)), std::vector<double>{5}) << "the struck card's trigger-5 effect";

    rec.combatState = 2; // friend contacts count while a shot runs
    rec.gearsBuff[3] = {friendly};
    rec.unit(2)->buffTable.clear();
    EXPECT_EQ(p.collisionFriend(2, 3), 0);
    EXPECT_EQ(buffIds(*rec.unit(3)), std::vector<double>{9}) << "the shooter's trigger-6 effect";
    EXPECT_EQ(buffIds(*rec.unit(2)), std::vector<double>{9}) << "the team-mate's trigger-6 effect";
}

// An effect item's speed without a target: while the shooter moves it is pushed on along its
// motion to the strength the raised speed figure gives; at rest, or with a target, nothing moves.
TEST_F(ArenaField, ASpeedItemWithoutATargetPushesTheMovingShooter)
{
    ArenaProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    const data::Record* speed = speedEffect();
    ASSERT_NE(speed, nullptr);
    const int shooter = p.nowAvailableTarget;
    ASSERT_EQ(shooter, 2);
    const host::physics::BodyId body = rec.unit(shooter)->body;
    const double mass = rec.tempPhySpace->mass(body).value();

    setMotion(run, shooter, bodyAt(run, shooter), {1200, 1600}); // speed 2000
    p.addBuffItemToCard(speed, false, std::nullopt, shooter);
    const Point v = rec.tempPhySpace->velocity(body).value();
    // The figures by hand: s = (2000 / 28 / 4.064)^(5/3), raised by 10 % and 10, back to a strength.
    double s = std::pow(2000 / 28.0 / 4.064, 5.0 / 3.0);
    s = s + s * 0.1 + 10;
    const double w = std::max(std::pow(s, 0.6) * 4.064, 33.3) * 28;
    EXPECT_NEAR((v.x - 1200) * mass, std::floor(w * 0.6 * 10) / 10, 1e-6);
    EXPECT_NEAR((v.y - 1600) * mass, std::floor(w * 0.8 * 10) / 10, 1e-6);

    setMotion(run, shooter, bodyAt(run, shooter), {0, 0});
    p.addBuffItemToCard(speed, false, std::nullopt, shooter);
    EXPECT_EQ(rec.tempPhySpace->velocity(body).value().x, 0) << "a ball at rest stays";
    EXPECT_EQ(rec.tempPhySpace->velocity(body).value().y, 0);

    rec.unit(11)->buffTable.clear();
    setMotion(run, shooter, bodyAt(run, shooter), {100, 0});
    p.addBuffItemToCard(speed, false, 11, shooter);
    EXPECT_EQ(rec.tempPhySpace->velocity(body).value().x, 100) << "with a target it becomes the target's buff";
    EXPECT_EQ(buffIds(*rec.unit(11)), std::vector<double>{3});
}

// The opponent's ultimate: its two trails follow its ball while it flies (state 5), stop emitting
// when the shot is over and stay until the player's next drag begins.
TEST_F(ArenaField, TheOpponentsUltimateLeavesItsTrailBehindItsBall)
{
    ArenaProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    p.juejiEnemyPoint[11] = 1; // its next shot is its ultimate
    const Point ball = bodyAt(run, 2);
    ASSERT_TRUE(p.touchBegan(ball));
    p.touchMoved({ball.x, ball.y - 60});
    p.touchEnded({ball.x, ball.y - 60});
    ASSERT_EQ(rec.combatState, 2);
    auto trail = [&rec](int tag) {
        return dynamic_cast<host::ParticleSystem*>(rec.gameLayer->getChildByTag(tag).get());
    };
    bool followed = false;
    for (int i = 0; i < 60 * 60 && !(followed && rec.combatState != 5); ++i) {
        run.frame(1.0 / 60);
        if (rec.combatState == 5 && p.nowAvailableTarget == 11 && rec.juejiAble) {
            ASSERT_NE(trail(101), nullptr);
            ASSERT_NE(trail(102), nullptr);
            EXPECT_TRUE(trail(101)->isActive());
            const Point at = bodyAt(run, 11);
            EXPECT_NEAR(trail(101)->getPositionX(), at.x, 20);
            EXPECT_NEAR(trail(102)->getPositionY(), at.y, 20);
            followed = true;
        }
    }
    ASSERT_TRUE(followed) << "the opponent's ultimate flew";
    for (int i = 0; i < 60 * 60 && rec.combatState != 1; ++i) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(rec.combatState, 1);
    ASSERT_NE(trail(101), nullptr) << "the trails stay on the field";
    EXPECT_FALSE(trail(101)->isActive());
    EXPECT_FALSE(trail(102)->isActive());
    EXPECT_TRUE(p.touchBegan(bodyAt(run, p.nowAvailableTarget)));
    EXPECT_EQ(trail(101), nullptr) << "until the next drag begins";
    EXPECT_EQ(trail(102), nullptr);
}

// An opponent's ultimate under a speed buff launches at the strength of its raised line-up speed,
// in the aimed direction, each part rounded down to a tenth; without one the aimed impulse stands.
TEST_F(ArenaField, TheOpponentsUltimateTakesItsSpeedBuffs)
{
    ArenaProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    const data::Record* speed = speedEffect();
    ASSERT_NE(speed, nullptr);
    const Point aimed{300, -400};
    p.dojuejiHandler(12, aimed);
    ASSERT_TRUE(p.ultimateImpulse);
    EXPECT_EQ(p.ultimateImpulse->x, aimed.x);
    EXPECT_EQ(p.ultimateImpulse->y, aimed.y);

    rec.unit(11)->buffTable = {ActiveBuff{speed, 2}};
    p.dojuejiHandler(11, aimed);
    ASSERT_TRUE(p.ultimateImpulse);
    const double base = rec.selfarmy[9].speed;
    const double w = std::max(std::pow(base * 1.1 + 10, 0.6) * 4.064, 33.3) * 28;
    EXPECT_NEAR(p.ultimateImpulse->x, std::floor(w * 0.6 * 10) / 10, 1e-9);
    EXPECT_NEAR(p.ultimateImpulse->y, std::floor(-w * 0.8 * 10) / 10, 1e-9);
}

// Once the balls mix, an opponent's ball still reads as one: its info node, shown for the
// opponent's cards only, wears the ring.
TEST_F(ArenaField, OnlyTheOpponentsBallsWearTheRing)
{
    CombatRecord& rec = run.record();
    for (int slot : run.procedure().existing(true)) {
        const host::Node* info = childByTags(rec.unit(slot)->rootNode.get(), {0, 4});
        EXPECT_TRUE(info == nullptr || !info->isVisible()) << slot;
    }
    for (int slot : run.procedure().existing(false)) {
        const auto* ring = dynamic_cast<const host::Sprite*>(childByTags(rec.unit(slot)->rootNode.get(), {0, 4, 1}));
        ASSERT_NE(ring, nullptr) << slot;
        EXPECT_TRUE(ring->isVisible() && ring->getParent()->isVisible()) << slot;
        ASSERT_TRUE(ring->getTexture()) << slot;
        EXPECT_EQ(ring->getTexture()->shortName(), "font_976") << slot;
    }
}

} // namespace
} // namespace combat::test
