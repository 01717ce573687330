// Aiming and shooting by drag, the automatic shot, the auto-combat button, the speed levels and
// the protected battle values.

#include <bit>
#include <cmath>

#include "battle_fixture.h"
#include "combat/node_helpers.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"

namespace combat::test {
namespace {

class AimTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // Bound before the battle layout is built, as the combat screen binds it.
        handlers.set("TT_Test05", [this](host::Node& sender) { toggleAutoCombat(globals, &sender); });
        startOneCardBattle();
        proc().touchInit();
        registerContactHandlers(globals, *rec().tempPhySpace);
        auto* field = dynamic_cast<host::Layer*>(rec().gameLayer.get());
        ASSERT_NE(field, nullptr);
        field->enableTouch(-1, false, proc().pOnAttackTouch);
        rec().combatState = 1;
        proc().nowAvailableTarget = 2;
        proc().cardReady[2] = true;
        proc().setEncryptSpeed(2, 40);
        rec().tempPhySpace->stop();
    }

    // A touch at field point (x, y): the screen's design is twice the field.
    static host::Vec2 screen(double x, double y) { return {2 * x, 2 * y}; }
    host::TouchDispatcher& touch() { return director.touchDispatcher(); }
    Point ballVelocity() { return rec().tempPhySpace->velocity(rec().army.at(2).body).value(); }
};

TEST_F(AimTest, TheAimThresholdIs28)
{
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 172.1)); // 27.9 from the start
    EXPECT_FALSE(proc().arrowNode->isVisible());
    touch().touchEnded(screen(100, 172.1));
    EXPECT_TRUE(proc().cardReady[2]);
    EXPECT_EQ(rec().combatState, 1);

    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 172)); // exactly 28
    EXPECT_TRUE(proc().arrowNode->isVisible());
    EXPECT_NEAR(proc().arrowNode->getScaleX(), 28.0 / 59, 1e-12);
    EXPECT_NEAR(proc().arrowNode->getRotation(), -90, 1e-9); // pointing up, against the drag
    touch().touchEnded(screen(100, 172));
    EXPECT_FALSE(proc().arrowNode->isVisible());
    EXPECT_FALSE(proc().cardReady[2]);
    EXPECT_EQ(rec().combatState, 2);
    EXPECT_TRUE(rec().army.at(2).touchedThisHit);
    EXPECT_TRUE(rec().tempPhySpace->running());
    const Point v = ballVelocity();
    const double mass = rec().tempPhySpace->mass(rec().army.at(2).body).value();
    EXPECT_EQ(v.x, 0);
    EXPECT_NEAR(v.y, 40 * 28 / mass, 1e-9);
    EXPECT_DOUBLE_EQ(rec().tempPhySpace->getReduceNum(), 3.5);
}

// The shooter's own layout timelines play on its ball: "ready" once it aims, "stand" when the drag
// comes back inside the threshold.
TEST_F(AimTest, AimingPlaysTheBallsReadyAndStandTimelines)
{
    host::Node* ball = childByTags(rec().army.at(2).rootNode.get(), {0});
    ASSERT_NE(ball, nullptr);
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 150));
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_DOUBLE_EQ(ball->getScaleX(), 1.15);
    touch().touchMoved(screen(100, 190));
    frame();
    EXPECT_DOUBLE_EQ(ball->getScaleX(), 1);
    touch().touchEnded(screen(100, 190));
    EXPECT_TRUE(proc().cardReady[2]);
}

TEST_F(AimTest, TheReleasePointGivesTheDirectionAndCancelFiresToo)
{
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 150));
    touch().touchEnded(screen(150, 200)); // released elsewhere without a move
    const Point v = ballVelocity();
    EXPECT_LT(v.x, 0);
    EXPECT_EQ(v.y, 0);

    (void)rec().tempPhySpace->setVelocity(rec().army.at(2).body, {0, 0});
    rec().combatState = 1;
    proc().cardReady[2] = true;
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(130, 200));
    touch().touchCancelled();
    EXPECT_FALSE(proc().cardReady[2]);
    EXPECT_LT(ballVelocity().x, 0);
}

TEST_F(AimTest, NoShotOutsideTheTurnOrAtTheStartPoint)
{
    rec().combatState = 2;
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 100));
    EXPECT_FALSE(proc().arrowNode->isVisible()); // the touch was not taken
    touch().touchEnded(screen(100, 100));

    rec().combatState = 1;
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 100));
    touch().touchEnded(screen(100, 200)); // back on the start point: no direction
    EXPECT_TRUE(proc().cardReady[2]);
    EXPECT_EQ(rec().combatState, 1);
    EXPECT_EQ(ballVelocity(), (Point{0, 0}));
    EXPECT_TRUE(echoedLine("released at the start point"));
}

TEST_F(AimTest, ImpulseRounding)
{
    // A drag whose impulse comes to (-912.34, 405.67) is applied as (-912.4, 405.6).
    const double speed = std::sqrt(912.34 * 912.34 + 405.67 * 405.67) / 28;
    const auto drag = CombatProcedure::dragImpulse({0, 0}, {912.34, -405.67}, speed);
    ASSERT_TRUE(drag);
    EXPECT_NEAR(drag->x, -912.4, 1e-9);
    EXPECT_NEAR(drag->y, 405.6, 1e-9);
    const auto automatic = CombatProcedure::autoImpulse({-912.34, 405.67}, {0, 0}, speed);
    ASSERT_TRUE(automatic);
    EXPECT_NEAR(automatic->x, -912.34, 1e-9);
    EXPECT_NEAR(automatic->y, 405.67, 1e-9);
    // A long drag and a short one give the same strength.
    const auto shortDrag = CombatProcedure::dragImpulse({0, 0}, {0, -28}, 40);
    const auto longDrag = CombatProcedure::dragImpulse({0, 0}, {0, -300}, 40);
    EXPECT_EQ(shortDrag, longDrag);
    EXPECT_FALSE(CombatProcedure::dragImpulse({5, 5}, {5, 5}, 40));
}

TEST_F(AimTest, AutoCombatAimsAndShootsAfterAPause)
{
    struct Gate {
        std::optional<int> vip;
        int level;
        const char* tip;
    };
    for (const Gate& gate : {Gate{0, 10, "gui_unlock 4"}, Gate{2, 3, "gui_unlock 5"}}) {
        ctx->player.vipLevel = gate.vip;
        ctx->player.level = gate.level;
        toggleAutoCombat(globals, nullptr);
        EXPECT_FALSE(ctx->player.isautoFight);
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tips.back(), gate.tip);
    }
    ctx->player.vipLevel = 1;
    ctx->player.level = 5;
    toggleAutoCombat(globals, nullptr);
    EXPECT_TRUE(ctx->player.isautoFight);
    EXPECT_GE(proc().autoHandle, 0);
    EXPECT_TRUE(proc().arrowNode->isVisible());
    for (int i = 0; i < 47; ++i) {
        frame();
    }
    EXPECT_EQ(rec().combatState, 1); // not yet: 0.8 s
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(rec().combatState, 2);
    EXPECT_GE(proc().autoHandle, 0); // now the moving ball's poll
    EXPECT_TRUE(rec().isFight);
    // Aimed from the ball toward the chosen enemy, unrounded.
    const Point v = ballVelocity();
    const Point from = globals.tableTemp.endPos;
    const Point to = globals.tableTemp.startPos;
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(to.y - from.y, to.x - from.x), 1e-9);
    // Off again: normal speed, touches back on.
    toggleAutoCombat(globals, nullptr);
    EXPECT_FALSE(ctx->player.isautoFight);
    EXPECT_TRUE(rec().gameLayer->isTouchEnabled());
}

// The HUD's auto-combat button: its off face turns auto fight on, puts the badge over the team's
// bar and brings the speed-up control; the on face takes them away again.
TEST_F(AimTest, TheHudsAutoCombatButtonBringsTheBadgeAndTheSpeedUpControl)
{
    ctx->player.vipLevel = 1;
    ctx->player.level = 6;
    host::Node* hud = rec().rootLayer->getChildByTag(3).get();
    ASSERT_NE(hud, nullptr);
    auto face = [hud](int tag) { return dynamic_cast<host::MenuItem*>(childByTags(hud, {tag, 1})); };
    ASSERT_NE(face(34), nullptr);
    ASSERT_NE(face(35), nullptr);
    EXPECT_TRUE(face(34)->isVisibleInTree());
    EXPECT_FALSE(face(35)->isVisibleInTree());
    EXPECT_FALSE(rec().rootLayer->getChildByTag(256));

    ASSERT_TRUE(face(34)->activate());
    EXPECT_TRUE(ctx->player.isautoFight);
    EXPECT_FALSE(face(34)->isVisibleInTree());
    EXPECT_TRUE(face(35)->isVisibleInTree());
    EXPECT_TRUE(rec().rootLayer->getChildByTag(256)) << "the speed-up control";
    host::Node* badge = childByTags(hud, {0, 1});
    ASSERT_NE(badge, nullptr);
    host::Vec2 at = badge->getPosition();
    for (host::Node* n = badge->getParent(); n != nullptr && n != rec().rootLayer.get(); n = n->getParent()) {
        at.x += n->getPositionX();
        at.y += n->getPositionY();
    }
    EXPECT_EQ(at.x, 160);
    EXPECT_EQ(at.y, 110);

    for (int i = 0; i < 40; ++i) {
        frame(); // the button's lock, and the automatic shot
    }
    ASSERT_TRUE(face(35)->activate());
    EXPECT_FALSE(ctx->player.isautoFight);
    EXPECT_TRUE(face(34)->isVisibleInTree());
    EXPECT_FALSE(face(35)->isVisibleInTree());
    EXPECT_FALSE(rec().rootLayer->getChildByTag(256));
    EXPECT_EQ(childByTags(hud, {0, 1}), nullptr);
}

TEST_F(AimTest, SpeedLevelsWithinTheCap)
{
    struct Case {
        std::optional<int> vip;
        int level;
        int asked;
        int steps;
    };
    for (const Case& c : {Case{4, 1, 6, 4}, Case{1, 9, 4, 2}, Case{1, 10, 4, 4}, Case{7, 1, 6, 6},
                          Case{std::nullopt, 50, 6, 2}, Case{-1, 50, 4, 2}}) {
        ctx->player.vipLevel = c.vip;
        ctx->player.level = c.level;
        proc().realCS(c.asked);
        EXPECT_EQ(rec().tempPhySpace->stepsPerFrame(), c.steps) << c.asked;
        EXPECT_DOUBLE_EQ(director.scheduler().timeScale(), c.steps / 2.0);
    }
    // Once the battle has ended no level above 2 is taken.
    ctx->player.vipLevel = 7;
    proc().realCS(2);
    proc().bCanSpeedUp = false;
    proc().realCS(6);
    EXPECT_EQ(rec().tempPhySpace->stepsPerFrame(), 2);
    director.scheduler().setTimeScale(1);
}

TEST_F(AimTest, TheSpeedButtonCycles)
{
    CombatInit init(proc());
    auto cycle = [&](std::optional<int> vip, int level) {
        ctx->player.vipLevel = vip;
        ctx->player.level = level;
        proc().setNumSUN(2);
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            init.speedUpTapped();
            seen.push_back(proc().getNumSUN());
        }
        return seen;
    };
    EXPECT_EQ(cycle(4, 1), (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(cycle(7, 1), (std::vector<int>{4, 6, 2}));
    EXPECT_EQ(cycle(1, 9), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(tips.back(), "combat 18");
    director.scheduler().setTimeScale(1);
}

TEST_F(AimTest, ProtectedValuesAreMaskedAndChecked)
{
    std::vector<std::string> broken;
    ctx->hooks.protectionBroken = [&broken](const std::string& value) { broken.push_back(value); };
    proc().setEncryptHP(123.2);
    EXPECT_EQ(proc().getDecryptHP().first, 124);
    EXPECT_EQ(proc().getDecryptHP().second, 800); // unchanged
    EXPECT_NE(proc().protectedHp().sealed().masked, std::bit_cast<std::uint64_t>(124.0));
    EXPECT_EQ(proc().getNumSUN(), 2); // the class default
    proc().setNumSUN(5);
    EXPECT_EQ(proc().getNumSUN(), 2); // not a level
    proc().setNumSUN(6);
    EXPECT_EQ(proc().getNumSUN(), 6);
    proc().setEncryptAttack(2, 150);
    EXPECT_EQ(proc().getDecryptAttack(2), 150);
    EXPECT_TRUE(broken.empty());
    // An edit of the masked HP in memory is found at the next read; the battle is ended once.
    proc().protectedHp().sealed().masked ^= 0x10;
    EXPECT_EQ(proc().getDecryptHP().first, 0);
    EXPECT_EQ(broken, std::vector<std::string>{"HP"});
    proc().protectedAttack(2).sealed().check += 1;
    EXPECT_EQ(proc().getDecryptAttack(2), 0);
    EXPECT_EQ(broken.size(), 1u);
}

TEST_F(AimTest, ADragOnlyMakesAShotCommandStampedWithItsTick)
{
    frame(); // two ticks
    const long long tick = proc().clock().ticks();
    ASSERT_GT(tick, 0);
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 150));
    touch().touchEnded(screen(100, 150));
    ASSERT_EQ(proc().commandLog().size(), 1U);
    const BattleCommand& shot = proc().commandLog().back();
    EXPECT_EQ(shot.kind, BattleCommand::Kind::Shoot);
    EXPECT_EQ(shot.slot, 2);
    EXPECT_EQ(shot.tick, tick);
    EXPECT_FALSE(shot.automatic);
    EXPECT_FALSE(shot.duringTick);
    EXPECT_EQ(shot.impulse, CombatProcedure::dragImpulse({100, 200}, {100, 150}, 40));
    EXPECT_EQ(shot.dragStart, (Point{100, 200}));
    EXPECT_EQ(shot.dragEnd, (Point{100, 150}));
    EXPECT_EQ(rec().combatState, 2);
}

TEST_F(AimTest, AReplayTakesQueuedCommandsAtTheirTicksAndNoTouch)
{
    proc().setReplay(true);
    touch().touchBegan(screen(100, 200));
    touch().touchMoved(screen(100, 150));
    touch().touchEnded(screen(100, 150));
    EXPECT_TRUE(proc().commandLog().empty());
    EXPECT_EQ(rec().combatState, 1); // the touch fired nothing

    BattleCommand shot = BattleCommand::drag(2, {0, 120}, {100, 200}, {100, 150});
    shot.tick = proc().clock().ticks() + 3;
    proc().queueCommand(shot);
    ASSERT_EQ(proc().clock().runTicks(3), 3);
    EXPECT_EQ(rec().combatState, 1); // due before the tick after its stamp
    ASSERT_EQ(proc().clock().runTicks(1), 1);
    EXPECT_EQ(rec().combatState, 2);
    ASSERT_EQ(proc().commandLog().size(), 1U);
    EXPECT_EQ(proc().commandLog().back(), shot);
}

TEST_F(AimTest, AShotForABallNotInPlayChangesNothing)
{
    for (BattleCommand shot :
         {BattleCommand::drag(3, {0, 120}, {100, 200}, {100, 150}), BattleCommand::shoot(2, std::nullopt, false)}) {
        proc().command(shot);
        EXPECT_EQ(rec().combatState, 1) << shot.text();
        EXPECT_TRUE(proc().cardReady[2]) << shot.text();
        EXPECT_EQ(ballVelocity(), (Point{0, 0})) << shot.text();
    }
    proc().cardReady[2] = false; // already shot this turn
    proc().command(BattleCommand::drag(2, {0, 120}, {100, 200}, {100, 150}));
    EXPECT_EQ(rec().combatState, 1);
}

TEST_F(AimTest, TheClockRunsTheTicksItsFramesCover)
{
    struct Case {
        std::vector<double> frames;
        long long ticks;
    };
    const std::vector<Case> cases{
        {{1.0 / 60, 1.0 / 60, 1.0 / 60}, 6},
        {{1.0 / 90, 1.0 / 90, 1.0 / 90}, 4}, // a tick and a third each
        {{1.0 / 30}, 4},
        {{0, -1.0 / 60}, 0},                     // no time, or time running back
        {{2.0}, BattleClock::kMaxTicksPerFrame}, // a stall is not caught up
    };
    for (const Case& c : cases) {
        BattleClock clock;
        for (double f : c.frames) {
            clock.advanceFrame(f);
        }
        EXPECT_EQ(clock.ticks(), c.ticks) << c.frames.front();
    }
    BattleClock gated;
    long long confirmed = 3;
    gated.setGate([&confirmed] { return confirmed; });
    EXPECT_EQ(gated.advanceFrame(1.0 / 15), 3); // eight due, three confirmed
    confirmed = 5;
    EXPECT_EQ(gated.runTicks(10), 2);
    EXPECT_EQ(gated.millis(), 41); // five ticks of 8 1/3 ms
}

} // namespace
} // namespace combat::test
