// The turn rules: the rotation of turn positions, anger at low health by the battle's draws, the
// acid mist's side, weak points moving, and the record of finished shots.

#include <cmath>
#include <deque>
#include <numbers>

#include "battle_fixture.h"

namespace combat::test {
namespace {

class TurnRulesTest : public BattleFixture {};

TEST_F(TurnRulesTest, TheRotationSkipsNoPositionAndWraps)
{
    startBattle(200101);
    placeLineup(lineup({4004001, 4004101, 4004701})); // position 5 empty
    struct Case {
        int last;
        int next;
        bool unit;
    };
    // Each call moves lastMyTurn on by one, from 5 back to 2, and a start value of 0 also leads to
    // 2. An empty position still takes its place in the rotation: after 4 comes 5 with a null
    // unit, and lastMyTurn is moved all the same.
    for (const Case& c : {Case{5, 2, true}, Case{2, 3, true}, Case{3, 4, true}, Case{4, 5, false}, Case{0, 2, true}}) {
        rec().lastMyTurn = c.last;
        const CombatUnit* unit = proc().checkMyTurn();
        EXPECT_EQ(rec().lastMyTurn, c.next) << c.last;
        EXPECT_EQ(unit != nullptr, c.unit) << c.last;
        if (unit != nullptr) {
            EXPECT_EQ(unit, rec().unit(c.next));
        }
    }
}

TEST_F(TurnRulesTest, AngerByHealthAndTheBattlesDraws)
{
    startBattle(200101);
    placeLineup(lineup({4004001}));
    placeWave();
    std::deque<double> draws;
    int drawn = 0;
    // Replaces the battle's draws with queued ones and counts them. An empty queue gives 0.99,
    // which is above both anger limits, so an unplanned draw angers nobody but still shows in the
    // count.
    shared = [&](bool, double, double) {
        ++drawn;
        const double d = draws.empty() ? 0.99 : draws.front();
        if (!draws.empty()) {
            draws.pop_front();
        }
        return d;
    };
    CombatUnit& enemy = rec().army.at(12);
    // Leaves slot 12 as the one enemy that can draw; the enemy in slot 15 would otherwise add to
    // the counts. The living flag is cleared along with the army entry to keep the two in step.
    rec().army.erase(15);
    globals.cardLivable[15] = false;
    struct Case {
        long long monster; // 5109001 is of type 5, 5109002 of type 3, 5100101 of type 1
        double health;     // fraction of MaxHP
        double draw;
        bool angry;
        int draws;
    };
    // Type 5 may turn angry at 30 % health or less with a draw below 0.5, types 1 and 3 at 20 % or
    // less with a draw below 0.3. The health limit is inclusive and the draw limit is not: 0.30
    // with 0.49 angers, 0.30 with 0.50 does not. Above the health limit no number is drawn at all,
    // which matters because a needless draw would shift all later ones.
    const Case cases[] = {
        {5109001, 0.30, 0.49, true, 1},  {5109001, 0.30, 0.50, false, 1}, {5109001, 0.31, 0.0, false, 0},
        {5100101, 0.20, 0.29, true, 1},  {5100101, 0.20, 0.30, false, 1}, {5100101, 0.21, 0.0, false, 0},
        {5109002, 0.25, 0.10, false, 0}, {5109002, 0.20, 0.29, true, 1},
    };
    for (const Case& c : cases) {
        // The cases reuse one unit, so a false after a true also shows that checkAngry takes anger
        // away again.
        enemy.cardId = c.monster;
        enemy.MaxHP = 1000;
        enemy.HP = 1000 * c.health;
        draws = {c.draw};
        drawn = 0;
        proc().checkAngry();
        EXPECT_EQ(enemy.angry, c.angry) << c.monster << " at " << c.health;
        EXPECT_EQ(drawn, c.draws) << c.monster << " at " << c.health;
    }
    // Angry shows its effect and sound; calm hides it again.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "fight 1"), sounds.end());

    // With the runtime's seeded generator the draw is the generator's next real number.
    shared = nullptr;
    enemy.cardId = 5109001;
    enemy.HP = 300;
    // Copied before the call to foretell its draw. The generators being equal afterwards proves
    // that checkAngry took exactly one real number. HP 300 of 1000 sits on the type 5 limit, so a
    // draw is certain.
    std::mt19937 copy = ordinary;
    const double expected = std::uniform_real_distribution<double>(0.0, 1.0)(copy);
    proc().checkAngry();
    EXPECT_EQ(enemy.angry, expected < 0.5);
    EXPECT_EQ(ordinary, copy);
}

TEST_F(TurnRulesTest, TheMistStrikesOnlyAtTheEndOfItsOwnSide)
{
    startBattle(200101);
    placeLineup(lineup({4004001}));
    placeWave();
    proc().setEncryptAttack(2, 100);
    const double before = rec().army.at(12).HP;
    // The third field is the caster's slot and decides the side, 2 for the player and 12 for an
    // enemy. The last is the flag that lets the mist strike: a refused call leaves it set, a
    // strike clears it and resetMist sets it again.
    rec().mist = AcidMist{nullptr, 2, 2, true};
    EXPECT_FALSE(proc().checkRoundDamage(false)); // the player's mist at the enemies' end
    EXPECT_TRUE(rec().mist->flag);
    EXPECT_TRUE(proc().checkRoundDamage(true));
    EXPECT_FALSE(rec().mist->flag);
    EXPECT_LT(rec().army.at(12).HP, before);
    EXPECT_FALSE(proc().checkRoundDamage(true)); // once per side's end
    proc().resetMist();
    EXPECT_TRUE(rec().mist->flag);

    // Every enemy dead: nothing to hit, yet it struck, and the pause holds the turn 0.8 s.
    for (int slot = 11; slot <= 22; ++slot) {
        globals.cardLivable[slot] = false;
    }
    EXPECT_TRUE(proc().checkRoundDamage(true));
    proc().startRoundDamage();
    EXPECT_TRUE(rec().roundWait);
    EXPECT_TRUE(proc().checkEnemyOverReturn());
    // 50 frames at sixty a second are 0.83 s, just past the pause.
    for (int i = 0; i < 50; ++i) {
        frame();
    }
    EXPECT_FALSE(rec().roundWait);

    // A new mist with its flag set, so the refusal comes from the side alone and not from a spent
    // flag.
    rec().mist = AcidMist{nullptr, 2, 12, true};
    EXPECT_FALSE(proc().checkRoundDamage(true)); // an enemy's mist at the player's end
}

TEST_F(TurnRulesTest, WeakPointsMoveByDrawnDirections)
{
    startBattle(200104);
    placeLineup(lineup({4004001}));
    // The wave index is the wave count minus lastCombatTimes: 3 - 1 = 2, the third wave.
    rec().lastCombatTimes = 1; // the third wave's big boss has a weak point
    placeWave();
    CombatUnit* boss = nullptr;
    for (int slot = 11; slot <= 22 && boss == nullptr; ++slot) {
        if (CombatUnit* unit = rec().unit(slot); unit != nullptr && unit->tempNodeWP) {
            boss = unit;
        }
    }
    ASSERT_NE(boss, nullptr);
    std::deque<double> draws;
    shared = [&](bool, double, double) {
        // front() needs a filled queue and each pass queues one number, so resetWeakPoint may draw
        // just once per pass.
        const double d = draws.front();
        draws.pop_front();
        return d;
    };
    const host::Vec2 centre = boss->tempNodeWP->getParent()->getAnchorPointInPoints();
    for (int d = 1; d <= 8; ++d) {
        draws = {static_cast<double>(d)};
        proc().resetWeakPoint();
        EXPECT_EQ(boss->weakPointNum, d);
        // Directions go in steps of 45 degrees on a circle of radius 55 around the parent's anchor
        // point: 1 is -45 degrees, 2 points right, 4 is 90 degrees with an offset of (0, 55), and
        // 8 is 270 degrees, straight down.
        const double theta = 45.0 * (d - 2) * std::numbers::pi / 180;
        EXPECT_NEAR(boss->tempNodeWP->getPositionX() - centre.x, 55 * std::cos(theta), 1e-9) << d;
        EXPECT_NEAR(boss->tempNodeWP->getPositionY() - centre.y, 55 * std::sin(theta), 1e-9) << d;
    }
}

TEST_F(TurnRulesTest, AFinishedShotIsRecorded)
{
    startBattle(200101);
    auto cards = lineup({4004001});
    cards[0].id = "c-17";
    placeLineup(cards);
    // The recorded card id comes from the unit in this slot, where the lineup's first card stands.
    // The damage is cut, not rounded, from 451.8 to 451, and both counters return to 0 so the next
    // shot starts afresh.
    proc().nowAvailableTarget = 2;
    rec().verifyCollision = 3;
    rec().verifyDamage = 451.8;
    proc().resetVerify();
    ASSERT_EQ(rec().verifyTable.size(), 1u);
    EXPECT_EQ(rec().verifyTable[0].collisions, 3);
    EXPECT_EQ(rec().verifyTable[0].damage, 451);
    EXPECT_EQ(rec().verifyTable[0].cardId, "c-17");
    EXPECT_EQ(rec().verifyCollision, 0);
    EXPECT_EQ(rec().verifyDamage, 0);
}

TEST_F(TurnRulesTest, OneHandOverWaitsAtATime)
{
    startBattle(200101);
    int calls = 0;
    double at = 0;
    proc().addPushWaitAct([&] { ++calls; });
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    // Added while the first is still waiting, this one replaces it and starts the wait anew. Only
    // this callback sets `at`, so one call in total at 0.3 s after `second` rules out both the
    // first having run and the second having been ignored.
    proc().addPushWaitAct([&] {
        ++calls;
        at = director.totalTime();
    });
    const double second = director.totalTime();
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at - second, 0.3, 1.5 / 60);
}

} // namespace
} // namespace combat::test
