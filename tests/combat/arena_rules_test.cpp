// The arena battle's rules without a field: HP coefficients and their rounding, the shot order with
// dead and empty slots, the opponent's ultimate countdowns and attack counters, damage by element
// and buff, the end test, the time label and the skip's figures.

#include <gtest/gtest.h>

#include "combat/arena_procedure.h"
#include "solo_battle_run.h"

namespace combat::test {
namespace {

LineupCard card(long long code, int lvl, int position = 0)
{
    LineupCard c;
    c.cardCode = code;
    c.lvl = lvl;
    c.position = position;
    return c;
}

TEST(ArenaRules, HpCoefficientFollowsEachSidesLowestLevelAndRoundsUp)
{
    const data::Repository& data = sampleRepository();
    const data::Record* low = data.find("ArenaHPCoe", 7);
    const data::Record* high = data.find("ArenaHPCoe", 18);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // One low card lowers the whole side; the other side's cards do not count.
    const auto mixed = seatsOf({card(4004001, 18, 1), card(4004101, 7, 2)});
    const auto strong = seatsOf({card(4004001, 18, 1), card(4004101, 18, 2)});
    EXPECT_DOUBLE_EQ(arenaHpCoefficient(data, mixed), low->numberOr("hpCoe", 0) / 100);
    EXPECT_DOUBLE_EQ(arenaHpCoefficient(data, strong), high->numberOr("hpCoe", 0) / 100);
    EXPECT_DOUBLE_EQ(arenaHpCoefficient(data, {}), 1);

    struct Case {
        double hp, coefficient, stored;
    };
    for (const Case& c : {Case{101, 1.5, 152}, Case{100, 2.5, 250}, Case{333, 1.1, 367}, Case{820, 1, 820}}) {
        EXPECT_EQ(arenaHp(c.hp, c.coefficient), c.stored) << c.hp << " x " << c.coefficient;
    }
}

TEST(ArenaRules, SeatsComeFromThePositionOrTheListOrder)
{
    const auto given = seatsOf({card(1, 1, 3), card(2, 1, 1)});
    EXPECT_EQ(given.at(3).cardCode, 1);
    EXPECT_EQ(given.at(1).cardCode, 2);
    const auto listed = seatsOf({card(7, 1), card(8, 1), card(9, 1)});
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.at(1).cardCode, 7);
    EXPECT_EQ(listed.at(3).cardCode, 9);
    EXPECT_EQ(listed.count(4), 0u);
}

// The turns of both sides, alternating, with the slots that exist and those that died.
std::vector<int> shotOrder(const std::set<int>& mine, const std::set<int>& theirs, int turns,
                           const std::set<int>& dead = {})
{
    std::map<int, bool> ready;
    for (int s = 2; s <= 5; ++s) {
        ready[s] = true;
    }
    for (int s = 11; s <= 14; ++s) {
        ready[s] = true;
    }
    std::vector<int> order;
    for (int t = 0; t < turns; ++t) {
        const bool player = t % 2 == 0;
        int slot = pickShooter(ready, player ? mine : theirs, player ? 2 : 11);
        if (slot != 0) {
            ready[slot] = false;
            if (dead.count(slot) != 0) {
                slot = -slot; // a dead card's turn is given up
            }
        }
        order.push_back(slot);
    }
    return order;
}

TEST(ArenaRules, ShotOrderAlternatesAndEmptyOrDeadSlotsCostTheirTurn)
{
    const std::set<int> four{2, 3, 4, 5};
    const std::set<int> theirs{11, 12, 13, 14};
    EXPECT_EQ(shotOrder(four, theirs, 10), (std::vector<int>{2, 11, 3, 12, 4, 13, 5, 14, 2, 11}));
    // Slot 14 empty: every fourth opponent turn is given up (0).
    EXPECT_EQ(shotOrder(four, {11, 12, 13}, 10), (std::vector<int>{2, 11, 3, 12, 4, 13, 5, 0, 2, 11}));
    // Slot 3 dead: its turn passes without a shot.
    EXPECT_EQ(shotOrder(four, theirs, 6, {3}), (std::vector<int>{2, 11, -3, 12, 4, 13}));
}

TEST(ArenaRules, OpponentUltimateFiresOnlyOnItsOwnShotAtOne)
{
    // Slot 12 starts at ceil(6 / 2) = 3 beside slot 11 at 5.
    std::map<int, int> points{{11, 5}, {12, 3}};
    std::map<int, bool> ready{{11, true}, {12, true}};
    EXPECT_FALSE(enemyCountdownStep(points, ready, 11)); // 11 shoots: 12 to 2
    ready[11] = false;
    EXPECT_EQ(points[12], 2);
    EXPECT_FALSE(enemyCountdownStep(points, ready, 12)); // its own shot: 1, a normal shot
    EXPECT_EQ(points[12], 1);
    ready = {{11, true}, {12, true}};
    EXPECT_FALSE(enemyCountdownStep(points, ready, 11)); // it holds at 1
    EXPECT_EQ(points[12], 1);
    ready[11] = false;
    EXPECT_TRUE(enemyCountdownStep(points, ready, 12)); // and its shot is the ultimate
    // A countdown that starts at 0 never fires.
    std::map<int, int> zero{{13, 0}};
    std::map<int, bool> ready13{{13, true}};
    EXPECT_FALSE(enemyCountdownStep(zero, ready13, 13));
    EXPECT_EQ(zero[13], 0);
}

TEST(ArenaRules, AttackCountersRestartAtTheLivingCount)
{
    std::vector<int> counters{1, 2, 3, 4};
    for (int& c : counters) {
        c = nextAttackCounter(c, 4);
    }
    EXPECT_EQ(counters, (std::vector<int>{4, 1, 2, 3}));
    // The card showing 1 dies: those above it count down at once, with three alive.
    std::vector<int> after{nextAttackCounter(4, 3), nextAttackCounter(2, 3), nextAttackCounter(3, 3)};
    EXPECT_EQ(after, (std::vector<int>{3, 1, 2}));
}

TEST(ArenaRules, DamageByElementBuffAndTheTenthFloor)
{
    const DamagePart plain{1, 10000, 0};
    struct Case {
        const char* name;
        DamageInput in;
        double damage;
    };
    const Case cases[] = {
        {"no element edge", {.attack = 100, .parts = {plain}}, 100},
        {"fire on wood", {.attack = 100, .parts = {plain}, .restrained = true}, 130},
        {"wood defence 0.5", {.attack = 100, .parts = {plain}, .restrained = true, .defence = 0.5}, 80},
        {"defence past the floor", {.attack = 100, .parts = {plain}, .restrained = true, .defence = 5}, 10},
        {"attack buff", {.attack = 100, .buffPer = 0.2, .buffFlat = 5, .parts = {plain}}, 125},
        {"half and flat", {.attack = 100, .parts = {{1, 5000, 7}}}, 57},
        {"passive friend bonus", {.attack = 100, .friendPer = 0.5, .passive = true, .parts = {plain}}, 150},
        {"friend bonus only passive", {.attack = 100, .friendPer = 0.5, .parts = {plain}}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arenaDamage(c.in).damage, c.damage) << c.name;
    }
    const DamageOutcome healing = arenaDamage({.attack = 100, .parts = {{2, 5000, 10}, plain}});
    EXPECT_EQ(healing.heal, 60);
    EXPECT_EQ(healing.damage, 100);
}

TEST(ArenaRules, EndTestTimeLabelAndBars)
{
    EXPECT_EQ(allHpZero(0, {100}), 2);
    EXPECT_EQ(allHpZero(0, {0, 0}), 2) << "both last cards in one shot: a win";
    EXPECT_EQ(allHpZero(2, {0, 0}), 1);
    EXPECT_EQ(allHpZero(2, {0, 5}), 0);
    EXPECT_EQ(timeLeftText(kArenaSeconds), "15:04");
    EXPECT_EQ(timeLeftText(kArenaSeconds - 1), "15:03");
    EXPECT_EQ(timeLeftText(59), "00:59");
    EXPECT_EQ(timeLeftText(-3), "00:00");
    EXPECT_DOUBLE_EQ(damagePercent(80, 120), 80.0 / 120 * 100);
    EXPECT_EQ(damagePercent(0, 0), 0) << "no damage at all shows empty bars";
}

TEST(ArenaRules, SkipDamagesRankThePlayersCardsByPower)
{
    // The draw gives the lower bound: the strongest card takes 0.6 of the opponent's HP.
    const auto lower = [](double lo, double) { return lo; };
    const auto made = skipDamages({{2, 50}, {3, 90}, {4, 10}}, {11, 13}, 1000, lower);
    EXPECT_EQ(made.at(3), 600);
    EXPECT_EQ(made.at(2), 360);
    EXPECT_EQ(made.at(4), 240);
    EXPECT_EQ(made.at(11), 300);
    EXPECT_EQ(made.at(13), 180);
    EXPECT_EQ(made.count(5), 0u);
}

} // namespace
} // namespace combat::test
