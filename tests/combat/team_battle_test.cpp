// The team battle: the seats and whose turn it is, the snapshot's rounding and countdown text, the
// check a relayed snapshot passes, and the lockstep of two members' phones: started from one seed
// they agree tick by tick, and a shot relayed with its snapshot and seed, applied with
// forceChange and fired with the relayed impulse, leaves both in the same state.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "team_battle_run.h"

namespace combat::test {
namespace {

TEST(TeamSnapshot, RoundingUpIsTheCeilingNegativesIncluded)
{
    const std::pair<double, int> cases[] = {{100.2, 101}, {300.7, 301}, {3.0, 3}, {-2.5, -2}, {-35.0, -35}, {-0.2, 0}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundUp(value), expected) << value;
    }
}

TEST(TeamSnapshot, CountdownTextAndItsCheck)
{
    EXPECT_EQ(countdownText({3, 0, 2, 1}), "[3,0,2,1]");
    EXPECT_EQ(countdownText({std::nullopt, 4, std::nullopt, std::nullopt}), "[0,4,0,0]");
    EXPECT_EQ(parseCountdowns("[3,0,2,1]"), (std::array<int, 4>{3, 0, 2, 1}));
    for (const char* bad : {"[3,0,2]", "[3,0,2,1,5]", "[3,-1,2,1]", "[3,0.5,2,1]", "[\"3\",0,2,1]", "{}", "",
                            "[[1],0,0,0]", "[3,0,2,1"}) {
        EXPECT_EQ(parseCountdowns(bad), std::nullopt) << bad;
    }
}

class TeamBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.begin());
        ASSERT_TRUE(mate.begin());
    }

    // Frames on both phones until both stand in `state` with the same ball in play, checking
    // after every frame that they agree.
    void runBothUntil(int state, int limit = 4000)
    {
        for (int i = 0; i < limit; ++i) {
            ASSERT_EQ(owner.procedure().teamStateHash(), mate.procedure().teamStateHash()) << "frame " << i;
            if (owner.state() == state && mate.state() == state) {
                return;
            }
            owner.frame();
            mate.frame();
        }
        FAIL() << "state " << state << " not reached: " << owner.state() << " " << mate.state();
    }

    TeamBattleRun owner{1, 4242};
    TeamBattleRun mate{2, 4242};
};

TEST_F(TeamBattleTest, TheStartSeatsTheRoomsLineup)
{
    NetCbtProcedure& p = owner.procedure();
    EXPECT_EQ(owner.record().combatType, 2);
    EXPECT_EQ(owner.record().maxCombatTimes, 2);
    EXPECT_EQ(p.myPos1, 2);
    EXPECT_EQ(p.myPos2, 3);
    EXPECT_EQ(mate.procedure().myPos1, 4);
    for (int slot = 2; slot <= 5; ++slot) {
        ASSERT_NE(owner.record().unit(slot), nullptr) << slot;
        EXPECT_EQ(p.seats.at(slot).memPos, slot <= 3 ? 1 : 2);
        EXPECT_EQ(p.seats.at(slot).posNCB, slot % 2 == 0 ? 1 : 2);
        EXPECT_FALSE(p.seats.at(slot).isOffline);
    }
    double hp = 0;
    for (const LineupCard& card : owner.army().ranks[0]) {
        hp += card.hp;
    }
    EXPECT_EQ(p.getDecryptHP(), (std::pair<double, double>{std::ceil(hp), std::ceil(hp)}));
    EXPECT_EQ(owner.procedure().teamStateHash(), mate.procedure().teamStateHash());
}

TEST(TeamTurns, IsMyTurnBySeats)
{
    TeamBattleRun run(1, 1);
    ASSERT_TRUE(run.begin());
    NetCbtProcedure& p = run.procedure();
    struct Case {
        int myPos1, myPos2, current;
        bool mine;
    };
    const Case cases[] = {
        {2, 3, 2, true},  {2, 3, 3, true},  {2, 3, 4, false}, // a team of two: two balls each
        {4, 5, 5, true},  {4, 5, 2, false},                   //
        {3, 0, 3, true},  {3, 0, 0, false}, {3, 0, 2, false}, // a team of four: one ball, current 0 is nobody's
        {0, 0, 0, false}, {0, 0, 2, false},                   // no seat: never the player's turn
    };
    for (const Case& c : cases) {
        p.myPos1 = c.myPos1;
        p.myPos2 = c.myPos2;
        p.nowAvailableTarget = c.current;
        EXPECT_EQ(p.isMyTurn(), c.mine) << c.myPos1 << "/" << c.myPos2 << " current " << c.current;
    }
}

TEST_F(TeamBattleTest, TheSnapshotRoundsWhatItSendsAndTheSenderGoesOnFromIt)
{
    runBothUntil(1);
    NetCbtProcedure& p = owner.procedure();
    CombatRecord& rec = owner.record();
    const CombatUnit& ball = *rec.unit(2);
    ASSERT_TRUE(rec.tempPhySpace->setPosition(ball.body, {100.2, 300.7}).ok());
    int enemy = 0;
    for (int slot = 11; slot <= 22 && enemy == 0; ++slot) {
        if (rec.unit(slot) != nullptr) {
            enemy = slot;
        }
    }
    ASSERT_NE(enemy, 0);
    rec.unit(enemy)->HP = -35;
    p.juejiEnemyPoint[enemy] = 3;
    p.juejiEnemypasPoint[enemy] = 0;
    p.juejiEnemycomPoint[enemy] = 2;
    p.juejiEnemyleadPoint[enemy] = 1;
    const auto shot = p.prepareShot(-30.4, 251.2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->x, -30);
    EXPECT_EQ(shot->y, 252);
    EXPECT_EQ(shot->memberPosition, 1);
    EXPECT_EQ(shot->cardPosition, 1);
    EXPECT_GE(shot->random, 1);
    EXPECT_LE(shot->random, 1000000);
    EXPECT_EQ(seededState(owner.netCRD()), static_cast<std::uint32_t>(shot->random)); // reseeded, not yet drawn
    EXPECT_EQ(shot->screenNo, 2);
    EXPECT_FALSE(shot->bigSkill.has_value());
    ASSERT_EQ(shot->balls.size(), 4u);
    EXPECT_EQ(shot->balls[0], (SnapshotBall{1, 1, 101, 301, p.juejiSelfPoint.at(2)}));
    EXPECT_EQ(rec.tempPhySpace->position(ball.body).value().x, 101);
    EXPECT_EQ(rec.tempPhySpace->position(ball.body).value().y, 301);
    bool sawEnemy = false;
    for (const SnapshotMonster& m : shot->monsters) {
        if (m.n == enemy) {
            sawEnemy = true;
            EXPECT_EQ(m.hp, 0);
            EXPECT_EQ(m.monsterSkillPoint, "[3,0,2,1]");
        }
    }
    EXPECT_TRUE(sawEnemy);
    EXPECT_EQ(rec.unit(enemy)->HP, 0);

    // The current ball without a seat sends nothing.
    p.nowAvailableTarget = 0;
    EXPECT_FALSE(p.prepareShot(1, 1));
}

TEST_F(TeamBattleTest, ARelayedSnapshotIsCheckedEntryByEntry)
{
    runBothUntil(1);
    NetCbtProcedure& p = mate.procedure();
    auto shot = owner.procedure().prepareShot(0, 200);
    ASSERT_TRUE(shot);
    const std::size_t balls = shot->balls.size();
    const std::size_t monsters = shot->monsters.size();
    ASSERT_GE(monsters, 1u);
    ShotSnapshot bad = *shot;
    bad.ourHp = 1 << 30;
    bad.balls.push_back({7, 1, 10, 10, 0});                              // no such member
    bad.balls.push_back({2, 1, -5, 10, 0});                              // outside the field
    bad.balls.push_back({2, 2, 10, 10, -1});                             // a countdown below 0
    bad.monsters.push_back({9, 0, "[0,0,0,0]"});                         // not an enemy slot
    bad.monsters.push_back({shot->monsters[0].n, 1 << 30, "[0,0,0,0]"}); // above its maximum HP
    bad.monsters.push_back({shot->monsters[0].n, 0, "[0,0,0]"});         // three countdowns
    bad.monsters.push_back({shot->monsters[0].n, -1, "[0,0,0,0]"});
    p.checkSnapshot(bad);
    EXPECT_EQ(bad.balls, shot->balls);
    EXPECT_EQ(bad.monsters, shot->monsters);
    EXPECT_EQ(bad.ourHp, roundUp(p.getDecryptHP().first));
    EXPECT_EQ(bad.balls.size(), balls);
    // An unknown shooter is dropped: nothing changes.
    const std::uint64_t before = p.teamStateHash();
    ShotSnapshot stranger = *shot;
    stranger.memberPosition = 3;
    p.forceChange(stranger, false);
    EXPECT_EQ(p.teamStateHash(), before);
}

TEST_F(TeamBattleTest, ForceChangeMakesTheShooterCurrentAndTakesItsCountdowns)
{
    runBothUntil(1);
    auto shot = owner.procedure().prepareShot(0, 200);
    ASSERT_TRUE(shot);
    NetCbtProcedure& p = mate.procedure();
    // As if the second ball of member 2 shot: slot 5.
    shot->memberPosition = 2;
    shot->cardPosition = 2;
    shot->bossRound = 4;
    for (SnapshotBall& ball : shot->balls) {
        ball.playerSkillPoint = 1;
    }
    p.forceChange(*shot, true);
    EXPECT_EQ(p.nowAvailableTarget, 5);
    EXPECT_EQ(p.type5BossRound, 4);
    for (int slot = 2; slot <= 5; ++slot) {
        EXPECT_EQ(p.cardReady[slot], slot == 5) << slot;
        if (mate.record().unit(slot)->activeSkillCode != 0) {
            EXPECT_EQ(p.juejiSelfPoint[slot], 1) << slot;
        }
    }
    // bossRound 0 keeps the round counter.
    shot->bossRound = 0;
    p.forceChange(*shot, false);
    EXPECT_EQ(p.type5BossRound, 4);
}

// Every turn: the owner of the ball in play aims at the nearest living enemy, sends the shot and
// fires; the other phone checks and applies the relayed snapshot, takes the seed, makes the
// shooter current with forceChange and fires the relayed impulse. The two phones agree after
// every frame, through the shots, the enemies' turns and into the second wave.
TEST_F(TeamBattleTest, RelayedShotsLeaveBothPhonesInTheSameState)
{
    runBothUntil(1);
    EXPECT_TRUE(owner.procedure().isMyTurn());
    EXPECT_FALSE(mate.procedure().isMyTurn());
    int shots = 0;
    std::set<int> shooters;
    for (int turn = 0; turn < 12 && owner.record().lastCombatTimes == 2; ++turn) {
        TeamBattleRun& from = owner.procedure().isMyTurn() ? owner : mate;
        TeamBattleRun& to = &from == &owner ? mate : owner;
        NetCbtProcedure& sender = from.procedure();
        NetCbtProcedure& receiver = to.procedure();
        ASSERT_FALSE(receiver.isMyTurn());
        const int slot = sender.nowAvailableTarget;
        shooters.insert(slot);
        CombatRecord& rec = from.record();
        const auto own = rec.tempPhySpace->position(rec.unit(slot)->body).value();
        std::optional<Point> target;
        for (const auto& [n, unit] : rec.army) {
            if (n >= 11 && !unit.isDead &&
                (!target || std::hypot(unit.pos.x - own.x, unit.pos.y - own.y) <
                                std::hypot(target->x - own.x, target->y - own.y))) {
                target = unit.pos;
            }
        }
        ASSERT_TRUE(target);
        const auto impulse = CombatProcedure::autoImpulse(*target, {own.x, own.y}, sender.getDecryptSpeed(slot));
        ASSERT_TRUE(impulse);
        auto shot = sender.prepareShot(impulse->x, impulse->y);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->x, roundUp(impulse->x));
        sender.command(
            BattleCommand::shoot(slot, Point{static_cast<double>(shot->x), static_cast<double>(shot->y)}, false));

        ShotSnapshot relayed = *shot;
        receiver.checkSnapshot(relayed);
        EXPECT_EQ(relayed.balls, shot->balls);
        EXPECT_EQ(relayed.monsters, shot->monsters);
        receiver.applyShotState(relayed);
        receiver.forceChange(relayed, false);
        ASSERT_EQ(receiver.findSeq(relayed.memberPosition, relayed.cardPosition), slot);
        receiver.command(
            BattleCommand::shoot(slot, Point{static_cast<double>(relayed.x), static_cast<double>(relayed.y)}, false));
        ASSERT_EQ(sender.teamStateHash(), receiver.teamStateHash()) << "shot " << shots;
        ++shots;

        // The shot flies and settles, the enemies may strike back; the next turn begins.
        bool left = false;
        for (int i = 0; i < 8000; ++i) {
            owner.frame();
            mate.frame();
            ASSERT_EQ(owner.procedure().teamStateHash(), mate.procedure().teamStateHash())
                << "shot " << shots << " frame " << i;
            left = left || owner.state() != 1;
            if (left && owner.state() == 1 && mate.state() == 1) {
                break;
            }
        }
        ASSERT_TRUE(left) << "shot " << shots << " never left the player's turn";
        if (owner.state() != 1) {
            break; // the battle is over
        }
    }
    EXPECT_GE(shots, 4);
    EXPECT_EQ(shooters, (std::set<int>{2, 3, 4, 5})) << "every ball shot, on both phones";
    double enemyHp = 0;
    double enemyMax = 0;
    for (const auto& [n, unit] : owner.record().army) {
        if (n >= 11) {
            enemyHp += unit.HP;
            enemyMax += unit.MaxHP;
        }
    }
    EXPECT_EQ(owner.record().lastCombatTimes, 1) << "the relayed shots cleared the first wave";
    EXPECT_EQ(enemyHp, enemyMax) << "the second wave stands whole";
}

} // namespace
} // namespace combat::test
