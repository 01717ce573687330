// Whole arena battles on the sample data: automatic shots in turn order to a win with its report,
// the time-out as a command (and the first end winning over a later one), the skip's figures, and
// per-card HP bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "arena_battle_run.h"
#include "combat/node_helpers.h"
#include "host/engine/label.h"
#include "host/engine/sprite_batch_node.h"

namespace combat::test {
namespace {

constexpr long long kTickLimit = 120LL * 60 * 10;

Point getinitialPosOf(int position)
{
    return ArenaProcedure::getinitialPos(true)[static_cast<std::size_t>(position - 1)];
}

void runUntilOver(ArenaBattleRun& run, double dt = 1.0 / 60)
{
    for (long long f = 0; !run.over() && f < kTickLimit / 2; ++f) {
        run.frame(dt);
        run.hostNow += dt;
    }
}

TEST(ArenaBattle, AutomaticShotsTakeTurnsAndReachAWin)
{
    ArenaBattleRun run(7);
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    EXPECT_EQ(p.liveAbleEnemy, 3);
    EXPECT_EQ(p.existing(false), (std::set<int>{11, 12, 13}));
    EXPECT_FALSE(run.globals().alive(14)) << "the empty seat counts as dead";
    EXPECT_EQ(p.attEnemyPoint, (std::map<int, int>{{11, 1}, {12, 2}, {13, 3}}));
    const double coefficient = arenaHpCoefficient(sampleRepository(), seatsOf(run.them.cards));
    EXPECT_EQ(p.totalHP, 3 * arenaHp(900, coefficient));
    EXPECT_EQ(p.getDecryptHP(11).first, arenaHp(900, coefficient));

    runUntilOver(run);
    ASSERT_EQ(run.reports, std::vector<int>{1}) << "one report, of a win";
    EXPECT_EQ(p.endResult, 2);
    EXPECT_EQ(p.liveAbleEnemy, 0);
    EXPECT_EQ(run.record().combatState, 3);
    EXPECT_GE(p.CostTime, 1);
    EXPECT_EQ(p.CostTime, *p.CombatEndTime - p.CombatBeginTime);
    // The shots in turn order: the player's in slots 2.., the opponent's in 11.., alternating.
    std::vector<int> shots;
    for (const BattleCommand& c : p.commandLog()) {
        if (c.kind == BattleCommand::Kind::Shoot) {
            shots.push_back(c.slot);
        }
    }
    // Each side shoots once a turn, each card once a cycle; a dead card or the empty seat 14 costs
    // its side the turn, so the player's 5 is followed by the player's 2.
    ASSERT_GE(shots.size(), 8u);
    EXPECT_EQ(std::vector<int>(shots.begin(), shots.begin() + 8), (std::vector<int>{2, 11, 3, 12, 4, 13, 5, 2}));
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_FALSE(shots[i] < 10 && shots[i - 1] < 10 && shots[i] <= shots[i - 1] && shots[i - 1] != 5)
            << "shot " << i;
    }
    double dealt = 0;
    for (int slot = 2; slot <= 5; ++slot) {
        dealt += p.damage[slot];
    }
    EXPECT_GE(dealt, p.totalHP) << "the damage tally counts every hit, overkill included";
}

TEST(ArenaBattle, TheFieldsPowersBarsMapAndTurnGlowStandAsLaidOut)
{
    ArenaBattleRun run(7);
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    CombatRecord& rec = run.record();
    // The team powers in digits, the player's left.
    host::Node* strip = childByTags(rec.topLayer.get(), {1});
    for (const auto& [tag, x, power] : {std::tuple{3, -110.0, "3000"}, std::tuple{4, 110.0, "2000"}}) {
        const auto* digits = dynamic_cast<const host::LabelAtlas*>(childByTags(strip, {tag}));
        ASSERT_NE(digits, nullptr) << tag;
        EXPECT_EQ(labelText(digits), power);
        EXPECT_DOUBLE_EQ(digits->getPositionX(), x);
        EXPECT_DOUBLE_EQ(digits->getPositionY(), -5);
        EXPECT_DOUBLE_EQ(digits->getScaleX(), 0.3);
    }
    // The map's sprites on one batch of the map's picture.
    ASSERT_TRUE(rec.Mapccb);
    ASSERT_EQ(rec.Mapccb->getChildrenCount(), 1u);
    const auto* batch = dynamic_cast<const host::SpriteBatchNode*>(rec.Mapccb->getChildren().front().get());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->capacity(), 512u);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    // An opponent's HP bar: its three parts at (0, -27), at half size.
    const CombatUnit* enemy = rec.unit(11);
    ASSERT_NE(enemy, nullptr);
    for (int tag : {5, 6, 7}) {
        const host::Node* part = childByTags(enemy->rootNode.get(), {tag});
        ASSERT_NE(part, nullptr) << tag;
        EXPECT_DOUBLE_EQ(part->getPositionX(), 0) << tag;
        EXPECT_DOUBLE_EQ(part->getPositionY(), -27) << tag;
        EXPECT_DOUBLE_EQ(part->getScaleX(), 0.5) << tag;
    }
    // The shooter's button wears the glow as its child 70 until its shot is over.
    auto shotsBy = [&](int slot) {
        return std::count_if(p.commandLog().begin(), p.commandLog().end(), [slot](const BattleCommand& c) {
            return c.kind == BattleCommand::Kind::Shoot && c.slot == slot;
        });
    };
    for (int f = 0; f < 60 * 60 && shotsBy(2) == 0; ++f) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(shotsBy(2), 1);
    host::Node* button = childByTags(p.interfacePanel(), {11});
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->getChildByTag(70), nullptr) << "the glow of the shooter's button";
    for (int f = 0; f < 60 * 60 && shotsBy(11) == 0; ++f) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(shotsBy(11), 1);
    EXPECT_EQ(button->getChildByTag(70), nullptr) << "removed once the shot is over";

    // Countdowns: lowered, not below 0; a slot of neither side and one without a countdown log.
    p.juejiSelfPoint[3] = 2;
    p.addJuejiPoint1(5, 3);
    EXPECT_EQ(p.juejiSelfPoint[3], 0);
    p.addJuejiPoint1(1, 8);
    EXPECT_EQ(run.echoed.back(), "Error!Invalide pos!");
    p.juejiSelfPoint.erase(4);
    p.addJuejiPoint1(1, 4);
    EXPECT_EQ(run.echoed.back(), "Error!no pos!");
    EXPECT_EQ(p.juejiSelfPoint.count(4), 0u);
}

TEST(ArenaBattle, TimeOutIsALossAndTheFirstEndWins)
{
    ArenaBattleRun run(11, 1e9);
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    for (int f = 0; f < 300; ++f) {
        run.frame(1.0 / 60);
    }
    p.timeTick(p.CombatBeginTime + kArenaSeconds - 1);
    EXPECT_FALSE(p.endResult) << "one second left";
    p.timeTick(p.CombatBeginTime + kArenaSeconds);
    ASSERT_EQ(p.endResult, 1);
    ASSERT_FALSE(p.commandLog().empty());
    EXPECT_EQ(p.commandLog().back().kind, BattleCommand::Kind::TimeUp);
    const long long endedAt = *p.CombatEndTime;
    run.hostNow += 50;
    p.combatEnd(2); // a later end (a last shot, the skip) changes nothing
    p.skipToWin();
    EXPECT_EQ(p.endResult, 1);
    EXPECT_EQ(*p.CombatEndTime, endedAt);
    runUntilOver(run);
    EXPECT_EQ(run.reports, std::vector<int>{0});
    EXPECT_EQ(p.CostTime, endedAt - p.CombatBeginTime);
}

TEST(ArenaBattle, SkipMakesUpTheDamageFiguresAndWins)
{
    ArenaBattleRun run(5, 1e6);
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    const double hpBefore = p.getDecryptHP(11).first;
    p.skipToWin();
    ASSERT_EQ(p.endResult, 2);
    EXPECT_EQ(p.totalDamage, p.totalHP);
    // The strongest card takes 0.6 of the opponent's starting HP (its band is {1, 1}).
    long long strongest = 0;
    int top = 0;
    for (int slot : p.existing(true)) {
        if (run.record().unit(slot)->ballet > strongest) {
            strongest = run.record().unit(slot)->ballet;
            top = slot;
        }
    }
    ASSERT_NE(top, 0);
    EXPECT_EQ(p.damage[top], std::floor(0.6 * p.totalHP));
    EXPECT_EQ(p.getDecryptHP(11).first, hpBefore) << "the cards' HP stay";
    runUntilOver(run);
    EXPECT_EQ(run.reports, std::vector<int>{1});
}

// Automatic shots from the start, no drag ever: the balls are slowed as after a drag from the first
// shot on, so the turns follow a few seconds apart rather than a minute.
TEST(ArenaBattle, AnAutomaticBattlePlaysAtThePaceOfAPlayedOne)
{
    ArenaBattleRun run(13, 1e9, 1e9); // nobody falls
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    long long ticks = 0;
    p.afterTick = [&ticks](long long) { ++ticks; };
    constexpr long long kMinute = 120 * 60;
    for (long long f = 0; ticks < kMinute && f < kMinute; ++f) {
        run.frame(1.0 / 60);
        run.hostNow += 1.0 / 60;
    }
    ASSERT_GE(ticks, kMinute);
    std::size_t shots = 0;
    for (const BattleCommand& c : p.commandLog()) {
        shots += c.kind == BattleCommand::Kind::Shoot ? 1 : 0;
    }
    EXPECT_GE(shots, 8u) << "shots in a minute of battle time (2 when the balls rolled on unslowed)";
    EXPECT_FALSE(p.endResult);
}

// The player's own shot by a drag: shorter than 28 units it does nothing, longer it fires the card
// away from the finger with its shot speed x 28, as a command.
TEST(ArenaBattle, ADragShootsTheCardAwayFromTheFinger)
{
    ArenaBattleRun run(9);
    run.context().player.isautoFight = false;
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    for (int i = 0; i < 400 && run.record().combatState != 1; ++i) {
        run.frame(1.0 / 60);
    }
    ASSERT_EQ(run.record().combatState, 1);
    ASSERT_EQ(p.nowAvailableTarget, 2);
    const Point ball = getinitialPosOf(1);
    ASSERT_TRUE(p.touchBegan(ball));
    p.touchMoved({ball.x, ball.y - 20});
    p.touchEnded({ball.x, ball.y - 20});
    EXPECT_EQ(run.record().combatState, 1) << "a drag of 20 shoots nothing";
    ASSERT_TRUE(p.touchBegan(ball));
    p.touchMoved({ball.x, ball.y - 60});
    p.touchEnded({ball.x, ball.y - 60});
    ASSERT_FALSE(p.commandLog().empty());
    const BattleCommand& shot = p.commandLog().back();
    EXPECT_EQ(shot.kind, BattleCommand::Kind::Shoot);
    EXPECT_FALSE(shot.automatic);
    ASSERT_TRUE(shot.impulse);
    EXPECT_EQ(shot.impulse->x, 0);
    EXPECT_NEAR(shot.impulse->y, p.getDecryptSpeed(2) * 28, 0.1) << "up, away from the finger";
    EXPECT_EQ(run.record().combatState, 2);
}

TEST(ArenaBattle, HealAndOverkillKeepTheirBounds)
{
    ArenaBattleRun run(3);
    ASSERT_TRUE(run.begin());
    ArenaProcedure& p = run.procedure();
    p.setEncryptHP(2, 900, 1000);
    EXPECT_EQ(p.addHp(500, 2), 1000) << "a heal stops at the maximum";
    p.setEncryptHP(11, 50, 1000);
    const double before = p.damage[2];
    p.calDamage(2, 300);
    EXPECT_EQ(p.addHp(-300, 11), 0);
    EXPECT_EQ(p.damage[2] - before, 300) << "overkill counts whole";
    EXPECT_EQ(p.getDecryptHP(11).first, 0);
}

} // namespace
} // namespace combat::test
