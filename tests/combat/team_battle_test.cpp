// The team battle: the seats and whose turn it is, the snapshot's rounding and countdown text, the
// check a relayed snapshot passes, and the lockstep of two members' phones: started from one seed
// they agree tick by tick, and a shot relayed with its snapshot and seed, applied with
// forceChange and fired with the relayed impulse, leaves both in the same state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/node_helpers.h"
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

    // Every tick both phones have run left them in the same state (a phone that waits for the
    // other's shot runs its ticks later, not other ones).
    void expectSameTicks(const char* where, int at)
    {
        const auto& a = owner.tickHashes();
        const auto& b = mate.tickHashes();
        const std::size_t both = std::min(a.size(), b.size());
        for (; compared_ < both; ++compared_) {
            ASSERT_EQ(a[compared_], b[compared_]) << where << " " << at << ": tick " << compared_ + 1;
        }
    }

    // Frames on both phones until both stand in `state` at the same tick, checking after every
    // frame that they agree tick by tick.
    void runBothUntil(int state, int limit = 4000)
    {
        for (int i = 0; i < limit; ++i) {
            expectSameTicks("frame", i);
            if (owner.state() == state && mate.state() == state &&
                owner.procedure().clock().ticks() == mate.procedure().clock().ticks()) {
                ASSERT_EQ(owner.procedure().teamStateHash(), mate.procedure().teamStateHash()) << "frame " << i;
                return;
            }
            owner.frame();
            mate.frame();
        }
        FAIL() << "state " << state << " not reached: " << owner.state() << " " << mate.state();
    }
    // The owner's shot as the team server relays it to the mate, played there at its tick.
    void relayToMate(const ShotSnapshot& sent, long long timstamp)
    {
        ShotSnapshot relayed = sent;
        relayed.timstamp = timstamp;
        ASSERT_TRUE(mate.procedure().takeRelayedShot(relayed));
        for (int i = 0; i < 600 && mate.procedure().scrollTimstamp != relayed.timstamp; ++i) {
            owner.frame();
            mate.frame();
        }
        ASSERT_EQ(mate.procedure().scrollTimstamp, relayed.timstamp);
    }
    std::size_t compared_ = 0;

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

// A rejoin starts at the wave its snapshot names; screenNo 0 means the first.
TEST(TeamStart, ARejoinStartsAtTheSnapshotsWave)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 2}}; // screenNo -> waves left (of 2)
    for (const auto& [screenNo, left] : cases) {
        TeamBattleRun run(2, 9);
        ShotSnapshot snapshot;
        snapshot.screenNo = screenNo;
        ASSERT_TRUE(run.begin(snapshot));
        EXPECT_EQ(run.record().lastCombatTimes, left) << screenNo;
        EXPECT_TRUE(run.procedure().linkReset);
        EXPECT_EQ(run.procedure().linkResetScreen, screenNo);
        EXPECT_EQ(run.procedure().scrollInfoDTO->screenNo, left);
    }
}

// An offline member's balls start offline; a line-up of three leaves slot 5 empty with its panel
// hidden, and team HP is the sum of the present cards; a card without its row leaves its slot
// empty (on every phone alike), logged.
TEST(TeamStart, OfflineOwnersShortLineupsAndUnknownCards)
{
    TeamBattleRun run(1, 9);
    run.army().status[2] = 2;
    run.army().status[3] = 2;
    run.army().ranks[0].pop_back();
    run.army().ranks[0][1].cardCode = 4999999; // no such card
    ASSERT_TRUE(run.begin());
    NetCbtProcedure& p = run.procedure();
    EXPECT_FALSE(p.seats.at(2).isOffline);
    EXPECT_TRUE(p.seats.at(4).isOffline);
    EXPECT_EQ(run.record().unit(3), nullptr);
    EXPECT_EQ(run.record().unit(5), nullptr);
    EXPECT_EQ(p.seats.count(3), 0u);
    const double hp = std::ceil(run.army().ranks[0][0].hp + run.army().ranks[0][2].hp);
    EXPECT_EQ(p.getDecryptHP(), (std::pair<double, double>{hp, hp}));
    for (int tag : {12, 14}) {
        const host::Node* panel = p.interfacePanel()->getChildByTag(tag).get();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible()) << tag;
    }
    EXPECT_NE(std::find(run.echoed().begin(), run.echoed().end(), "Error! no cardData 4999999"), run.echoed().end());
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
    EXPECT_EQ(mate.echoed().back(), "find seq error  3 " + std::to_string(shot->cardPosition));
    // A snapshot ball no seat holds is an impossible state of its own name; the others are placed.
    ShotSnapshot unknownBall = *shot;
    unknownBall.balls.push_back({7, 1, 10, 10, 0});
    p.applyShotState(unknownBall);
    EXPECT_EQ(mate.echoed().back(), "find Army error  7 1");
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

    // Enemy countdowns: the last entry of a slot counts; an enemy's own skills take their values
    // and its labels show them; a slot without an entry keeps its own.
    ASSERT_GE(shot->monsters.size(), 2u);
    const int first = shot->monsters[0].n;
    const int second = shot->monsters[1].n;
    CombatUnit& enemy = *mate.record().unit(first);
    enemy.activeSkillCode = 5000101;
    enemy.commonSkillCode = 5000102;
    p.juejiEnemyPoint[first] = 9;
    p.juejiEnemyPoint[second] = 6;
    const std::vector<SnapshotMonster> monsters{{first, 10, "[1,1,1,1]"}, {first, 10, "[4,0,2,0]"}};
    p.applyEnemyCountdowns(monsters);
    EXPECT_EQ(p.juejiEnemyPoint[first], 4);
    EXPECT_EQ(p.juejiEnemycomPoint[first], 2);
    EXPECT_EQ(p.juejiEnemyPoint[second], 6);
    const host::Node* label = childByTags(enemy.rootNode.get(), {2, 6});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(labelText(label), "4");
    // A slot that is neither a ball's nor an enemy's only logs.
    setJuejiPoint(p, {1, 1, 1, 1}, 8);
    EXPECT_EQ(mate.echoed().back(), "Error!Invalide pos!");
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
    std::vector<int> ownerPushes;
    std::vector<int> matePushes;
    owner.procedure().sendPushScreenMessage = [&ownerPushes](int wave) { ownerPushes.push_back(wave); };
    mate.procedure().sendPushScreenMessage = [&matePushes](int wave) { matePushes.push_back(wave); };
    for (int turn = 0; turn < 12 && owner.record().lastCombatTimes == 2 && owner.state() != 7; ++turn) {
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
        // The owner's release: the shot goes out first, then the ball fires with the impulse rounded up.
        std::optional<ShotSnapshot> sent;
        sender.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
        sender.command(BattleCommand::shoot(slot, impulse, false));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->x, roundUp(impulse->x));
        EXPECT_EQ(sender.commandLog().back().impulse,
                  (Point{static_cast<double>(sent->x), static_cast<double>(sent->y)}));
        // A touch on the other phone's idea of this ball does nothing there.
        const std::size_t before = receiver.commandLog().size();
        receiver.command(BattleCommand::shoot(slot, impulse, false));
        EXPECT_EQ(receiver.commandLog().size(), before);

        // The team server hands it on with a rising timstamp; the receiver checks and plays it.
        ShotSnapshot relayed = *sent;
        relayed.timstamp = shots + 1;
        ShotSnapshot checked = relayed;
        receiver.checkSnapshot(checked);
        EXPECT_EQ(checked.balls, relayed.balls);
        EXPECT_EQ(checked.monsters, relayed.monsters);
        ASSERT_TRUE(receiver.takeRelayedShot(relayed));
        EXPECT_FALSE(receiver.takeRelayedShot(relayed)) << "the same shot twice";
        // The receiver waited at the turn's start; the pump hands the shot to the command path,
        // which fires it at the tick it was fired at on the sender.
        const long long firedAt = sender.commandLog().back().tick;
        for (int i = 0; i < 600 && receiver.scrollTimstamp != relayed.timstamp; ++i) {
            owner.frame();
            mate.frame();
        }
        ASSERT_EQ(receiver.scrollTimstamp, relayed.timstamp) << "shot " << shots;
        ASSERT_EQ(receiver.commandLog().back().slot, slot);
        EXPECT_EQ(receiver.commandLog().back().tick, firedAt) << "shot " << shots;
        expectSameTicks("shot", shots);
        ++shots;

        // The shot flies and settles, the enemies may strike back; the next turn begins.
        bool left = false;
        for (int i = 0; i < 8000; ++i) {
            owner.frame();
            mate.frame();
            expectSameTicks("shot", shots);
            left = left || owner.state() != 1;
            if (left && owner.state() == 1 && mate.state() == 1 &&
                owner.procedure().turnStartTick == mate.procedure().turnStartTick) {
                break;
            }
        }
        ASSERT_TRUE(left) << "shot " << shots << " never left the player's turn";
        if (owner.state() != 1) {
            break; // the battle is over
        }
    }
    // The wave is cleared: both phones ask once to push to wave 2 and wait for the team server.
    for (int i = 0; i < 600 && !(owner.procedure().waitingServer && mate.procedure().waitingServer); ++i) {
        owner.frame();
        mate.frame();
        expectSameTicks("wave end", i);
    }
    ASSERT_TRUE(owner.procedure().waitingServer && mate.procedure().waitingServer);
    EXPECT_EQ(ownerPushes, std::vector<int>{2});
    EXPECT_EQ(matePushes, std::vector<int>{2});
    EXPECT_EQ(owner.record().lastCombatTimes, 2) << "no wave moves before the server allows it";
    // The owner's push is answered; the mate hears of it by the notice. Both go on alike.
    owner.procedure().pushScreenReply(1, false);
    mate.procedure().pushScreenNotice(2, false);
    for (int i = 0; i < 4000 && !(owner.state() == 1 && mate.state() == 1); ++i) {
        owner.frame();
        mate.frame();
        expectSameTicks("wave 2", i);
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

TEST_F(TeamBattleTest, AShotWhileAnotherBallStillCreepsLeavesBothPhonesAlike)
{
    // A turn begins once the balls are slow enough, not still: one may keep a little speed. The
    // snapshot carries places only, so the sender must go on from them at rest as the receiver does.
    runBothUntil(1);
    ASSERT_TRUE(owner.procedure().isMyTurn());
    for (TeamBattleRun* run : {&owner, &mate}) {
        CombatRecord& rec = run->record();
        ASSERT_TRUE(rec.tempPhySpace->setVelocity(rec.unit(4)->body, {6.9, 1.4}).ok());
    }
    ASSERT_EQ(owner.procedure().teamStateHash(), mate.procedure().teamStateHash());
    NetCbtProcedure& sender = owner.procedure();
    const int slot = sender.nowAvailableTarget;
    std::optional<ShotSnapshot> sent;
    sender.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
    sender.command(BattleCommand::shoot(slot, Point{0, 300}, false));
    ASSERT_TRUE(sent);
    EXPECT_EQ(owner.record().tempPhySpace->velocity(owner.record().unit(4)->body).value(), (Point{0, 0}));
    ASSERT_NO_FATAL_FAILURE(relayToMate(*sent, 1));
    for (int i = 0; i < 300; ++i) {
        owner.frame();
        mate.frame();
        ASSERT_NO_FATAL_FAILURE(expectSameTicks("after the shot", i));
    }
}

// The team server's own shot for a stalled ball can reach a phone that is still playing the shot
// before it (it runs behind the one whose idle sync settled the turn). Played at once there, it
// would be fired into balls still rolling, with the turn's end and the enemies' phase still to
// come, and the phones would part; waiting for that ball's turn, the behind phone plays it from
// the same state as the one ahead.
TEST_F(TeamBattleTest, AnAutomaticShotThatFindsAPhoneBehindIsPlayedInItsBallsTurnThere)
{
    runBothUntil(1);
    ASSERT_TRUE(owner.procedure().isMyTurn());
    NetCbtProcedure& sender = owner.procedure();
    const int slot = sender.nowAvailableTarget;
    std::optional<ShotSnapshot> sent;
    sender.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
    sender.command(BattleCommand::shoot(slot, Point{40, 900}, false));
    ASSERT_TRUE(sent);
    ASSERT_NO_FATAL_FAILURE(relayToMate(*sent, 1));
    // The owner runs on into the next ball's turn; the mate is left a few frames into the shot.
    const long long firstTurn = sender.turnStartTick;
    for (int i = 0; i < 8000 && !(owner.state() == 1 && sender.turnStartTick != firstTurn); ++i) {
        owner.frame();
    }
    ASSERT_EQ(owner.state(), 1);
    ASSERT_NE(mate.state(), 1) << "the mate is behind, its shot still running";
    // The ball in play stalls; the server shoots it by angle with the waiting phone's state.
    const int stalled = sender.nowAvailableTarget;
    const BallSeat seat = sender.seats.at(stalled);
    ShotSnapshot automatic;
    sender.fillShotSnapshot(automatic);
    automatic.memberPosition = seat.memPos;
    automatic.cardPosition = seat.posNCB;
    automatic.automatic = true;
    automatic.angle = 270;
    automatic.random = 98765;
    automatic.timstamp = 2;
    automatic.screenNo = owner.record().lastCombatTimes;
    automatic.bossRound = sender.type5BossRound;
    sender.scrollNotice(automatic, false);
    mate.procedure().scrollNotice(automatic, false);
    EXPECT_EQ(sender.scrollTimstamp, 2) << "played at once where its ball is in play";
    // Both phones reach the turn after it in the same state (the ticks aside: the mate fired it
    // later on its own clock).
    const long long autoTurn = sender.turnStartTick;
    for (int i = 0; i < 12000; ++i) {
        if (owner.state() != 1 || sender.turnStartTick == autoTurn) {
            owner.frame();
        }
        if (mate.state() != 1 || mate.procedure().turnStartTick <= autoTurn || mate.procedure().scrollTimstamp != 2) {
            mate.frame();
        }
        if (owner.state() == 1 && sender.turnStartTick != autoTurn && mate.state() == 1 &&
            mate.procedure().scrollTimstamp == 2 && mate.procedure().nowAvailableTarget == sender.nowAvailableTarget &&
            mate.procedure().type5BossRound == sender.type5BossRound) {
            break;
        }
    }
    ASSERT_EQ(mate.procedure().scrollTimstamp, 2);
    ASSERT_EQ(owner.state(), 1);
    ASSERT_EQ(mate.state(), 1);
    EXPECT_EQ(mate.procedure().nowAvailableTarget, sender.nowAvailableTarget);
    EXPECT_EQ(mate.procedure().teamStateHash(false), sender.teamStateHash(false));
}

// A phone that rejoins with the latest relayed shot resynchronises from it when its first wave
// intro ends: it plays that shot from the snapshot's places, round and seed, and starts the next
// turn in the state the shooter's phone starts it (the shot was the battle's first, so nothing
// before it is missing on the rejoining phone).
TEST_F(TeamBattleTest, ARejoiningPhonePlaysItsSnapshotWhenTheFirstWaveIntroEnds)
{
    runBothUntil(1);
    for (int i = 0; i < 5; ++i) {
        owner.frame();
        mate.frame();
    }
    NetCbtProcedure& sender = owner.procedure();
    ASSERT_TRUE(sender.isMyTurn());
    std::optional<ShotSnapshot> sent;
    sender.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
    sender.command(BattleCommand::shoot(sender.nowAvailableTarget, Point{40, 320}, false));
    ASSERT_TRUE(sent);
    ShotSnapshot relayed = *sent;
    relayed.timstamp = 1;

    TeamBattleRun back(2, 99); // a fresh start: another seed, the relayed one takes over
    ASSERT_TRUE(back.begin(relayed));
    NetCbtProcedure& p = back.procedure();
    std::optional<std::uint64_t> shooterNext;
    std::optional<std::uint64_t> backNext;
    for (int i = 0; i < 8000 && !(shooterNext && backNext); ++i) {
        owner.frame();
        back.frame();
        if (!shooterNext && owner.state() == 1 && sender.type5BossRound == 2) {
            shooterNext = sender.teamStateHash(false);
        }
        if (!backNext && back.state() == 1 && p.type5BossRound == 2) {
            backNext = p.teamStateHash(false);
        }
    }
    EXPECT_FALSE(p.linkReset);
    EXPECT_EQ(p.scrollTimstamp, 1) << "the snapshot's shot was played";
    ASSERT_TRUE(shooterNext);
    ASSERT_TRUE(backNext) << "the rejoining phone's next turn, in round " << p.type5BossRound;
    EXPECT_EQ(*backNext, *shooterNext);
}

// A phone away (in the background, running no frames) while the owner plays both its balls comes
// back with the second shot as the team server's latest. Resynchronised from its snapshot, it
// starts the turn after that shot in the owner's state: what it missed and no message carries,
// the record of the first shot and the damage label totals shown then, must not part them.
TEST_F(TeamBattleTest, APhoneBackFromTheBackgroundMatchesAtTheTurnAfterItsResynchronisation)
{
    runBothUntil(1);
    NetCbtProcedure& sender = owner.procedure();
    NetCbtProcedure& back = mate.procedure();
    std::optional<ShotSnapshot> sent;
    sender.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
    back.sendShot = [&sent](const ShotSnapshot& shot) { sent = shot; };
    // One round of short pushes, each relayed, until the buffs of the start have run out.
    long long timstamp = 0;
    for (int turn = 0; turn < 4; ++turn) {
        TeamBattleRun& from = sender.isMyTurn() ? owner : mate;
        TeamBattleRun& to = &from == &owner ? mate : owner;
        sent.reset();
        from.procedure().command(BattleCommand::shoot(from.procedure().nowAvailableTarget, Point{0, 40}, false));
        ASSERT_TRUE(sent) << turn;
        ShotSnapshot relayed = *sent;
        relayed.timstamp = ++timstamp;
        ASSERT_TRUE(to.procedure().takeRelayedShot(relayed));
        const long long turnStart = sender.turnStartTick;
        for (int i = 0; i < 8000 && !(owner.state() == 1 && mate.state() == 1 && sender.turnStartTick != turnStart &&
                                      back.turnStartTick == sender.turnStartTick);
             ++i) {
            owner.frame();
            mate.frame();
            ASSERT_NO_FATAL_FAILURE(expectSameTicks("round", turn));
        }
        ASSERT_EQ(back.teamStateHash(false), sender.teamStateHash(false)) << turn;
    }
    ASSERT_TRUE(sender.isMyTurn());
    ASSERT_EQ(sender.nowAvailableTarget, 2);
    // The first shot (a short push) is never relayed to the mate: it is away.
    sender.command(BattleCommand::shoot(2, Point{0, 40}, false));
    ASSERT_TRUE(sent);
    const long long firstTurn = sender.turnStartTick;
    for (int i = 0; i < 8000 && !(owner.state() == 1 && sender.turnStartTick != firstTurn); ++i) {
        owner.frame();
    }
    ASSERT_EQ(owner.state(), 1);
    ASSERT_EQ(sender.nowAvailableTarget, 3);
    // The second, at the nearest enemy; the team server holds it as the room's latest shot.
    CombatRecord& rec = owner.record();
    const auto own = rec.tempPhySpace->position(rec.unit(3)->body).value();
    std::optional<Point> target;
    for (const auto& [n, unit] : rec.army) {
        if (n >= 11 && !unit.isDead &&
            (!target ||
             std::hypot(unit.pos.x - own.x, unit.pos.y - own.y) < std::hypot(target->x - own.x, target->y - own.y))) {
            target = unit.pos;
        }
    }
    ASSERT_TRUE(target);
    const auto impulse = CombatProcedure::autoImpulse(*target, {own.x, own.y}, sender.getDecryptSpeed(3));
    ASSERT_TRUE(impulse);
    std::optional<std::uint64_t> senderUnshared;
    std::optional<std::uint64_t> backUnshared;
    sender.onShotFired = [&] { senderUnshared = sender.unsharedStateHash(); };
    back.onShotFired = [&] { backUnshared = back.unsharedStateHash(); };
    sent.reset();
    sender.command(BattleCommand::shoot(3, impulse, false));
    ASSERT_TRUE(sent);
    ShotSnapshot latest = *sent;
    latest.timstamp = ++timstamp;
    const long long secondTurn = sender.turnStartTick;

    // Back: still in the first shot's turn, it resynchronises from the latest shot at once.
    ASSERT_EQ(mate.state(), 1);
    back.reEnterScrollInfo(latest);
    EXPECT_EQ(back.scrollTimstamp, latest.timstamp) << "the snapshot's shot was played";
    for (int i = 0; i < 8000 && !(owner.state() == 1 && sender.turnStartTick != secondTurn); ++i) {
        owner.frame();
    }
    for (int i = 0; i < 8000 && !(mate.state() == 1 && back.nowAvailableTarget == 4); ++i) {
        mate.frame();
    }
    ASSERT_EQ(owner.state(), 1);
    ASSERT_EQ(mate.state(), 1);
    ASSERT_TRUE(senderUnshared && backUnshared);
    ASSERT_EQ(*backUnshared, *senderUnshared) << "what no message carries stood alike when the shot fired";
    EXPECT_EQ(back.nowAvailableTarget, sender.nowAvailableTarget);
    EXPECT_EQ(back.type5BossRound, sender.type5BossRound);
    EXPECT_EQ(back.teamStateHash(false), sender.teamStateHash(false));
}

// A damage label's running total goes with the label: a phone that missed the hits it showed
// (away while they were dealt) agrees with the others once the labels have faded.
TEST_F(TeamBattleTest, AFadedDamageLabelLeavesNoTotalBehind)
{
    runBothUntil(1);
    NetCbtProcedure& shown = owner.procedure();
    shown.DamageEfc(3, 77);
    shown.DamageEfc(3, 12);
    EXPECT_EQ(owner.record().unit(3)->curDamage, 89);
    EXPECT_NE(shown.teamStateHash(false), mate.procedure().teamStateHash(false));
    shown.closeDamegeFont();
    mate.procedure().closeDamegeFont();
    EXPECT_EQ(shown.teamStateHash(false), mate.procedure().teamStateHash(false));
    // The next label counts from 0 again.
    shown.DamageEfc(3, 5);
    EXPECT_EQ(owner.record().unit(3)->curDamage, 5);
}

// A snapshot's enemy HP moves the enemy's bar to it, the boss's bar too: a phone that missed the
// hits shows what the shooter's phone shows, and the shooter's bar follows the whole HP it sends.
TEST_F(TeamBattleTest, ASnapshotsEnemyHpMovesTheBarsToIt)
{
    runBothUntil(1);
    for (TeamBattleRun* run : {&owner, &mate}) {
        ASSERT_NE(run->record().unit(11), nullptr);
        run->record().unit(11)->nKind = 1; // the wave's first enemy stands for a boss
    }
    NetCbtProcedure& shooter = owner.procedure();
    const double maxHp = owner.record().unit(11)->MaxHP;
    ASSERT_EQ(maxHp, std::floor(maxHp));
    shooter.makeDamage(11, 35.5);
    EXPECT_DOUBLE_EQ(owner.record().bossHpPer, (maxHp - 35.5) / maxHp * 100);
    ShotSnapshot shot;
    shooter.fillShotSnapshot(shot);
    const double share = (maxHp - 35) / maxHp * 100; // sent whole, rounded up
    EXPECT_DOUBLE_EQ(owner.record().bossHpPer, share);
    mate.procedure().applyShotState(shot);
    EXPECT_EQ(mate.record().unit(11)->HP, owner.record().unit(11)->HP);
    EXPECT_DOUBLE_EQ(mate.record().bossHpPer, share);
}

// With one entry queued during a teammate's turn the pump plays it 1.024 / 4 s later, looks once
// more 1.024 / 2 s after that, and stops.
TEST_F(TeamBattleTest, ThePumpPlaysOneEntryAtItsPace)
{
    runBothUntil(1);
    NetCbtProcedure& p = mate.procedure(); // the owner's ball is in play: not this phone's turn
    ASSERT_FALSE(p.isMyTurn());
    int played = 0;
    p.addQueue(QueueEntry{1, std::nullopt, [&played] { ++played; }});
    EXPECT_EQ(p.speedUpNum, 4);
    EXPECT_GT(p.netCbtHandle, 0);
    // The pump counts frame time: the battle's clock waits for the owner's shot meanwhile.
    const long long waitingAt = p.clock().ticks();
    EXPECT_TRUE(p.awaitingMember());
    mate.runLink(0.25);
    EXPECT_EQ(played, 0);
    mate.runLink(1.0 / 60);
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(p.infoQueue.empty());
    EXPECT_EQ(p.speedUpNum, 2);
    EXPECT_GT(p.netCbtHandle, 0) << "armed again for another look";
    mate.runLink(0.52);
    EXPECT_EQ(p.netCbtHandle, -1) << "nothing waited: the pump stopped";
    mate.frame();
    EXPECT_EQ(p.clock().ticks(), waitingAt) << "no tick ran while the owner's shot is not known";
    // On this phone's own turn an entry waits.
    owner.procedure().addQueue(QueueEntry{1, std::nullopt, [&played] { ++played; }});
    owner.runLink(2);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(owner.procedure().infoQueue.size(), 1u);
}

// With 15 seconds counted and no shot, the sixteenth tick of the idle counter sends one
// SynAutoScroll with the snapshot and the round counter, and the counter stops.
TEST_F(TeamBattleTest, TheIdleCounterSendsOneSyncOnItsSixteenthTick)
{
    runBothUntil(1);
    NetCbtProcedure& p = owner.procedure();
    std::vector<ShotSnapshot> syncs;
    p.sendSynAutoScroll = [&syncs](const ShotSnapshot& s) { syncs.push_back(s); };
    p.type5BossRound = 3;
    p.startAutoScroll();
    owner.runLink(15.5);
    EXPECT_EQ(p.autoScrollCount, 15);
    EXPECT_TRUE(syncs.empty());
    owner.runLink(1);
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].bossRound, 3);
    EXPECT_EQ(syncs[0].random, 0) << "no seed";
    EXPECT_EQ(syncs[0].x, 0) << "no impulse";
    EXPECT_EQ(syncs[0].balls.size(), 4u);
    EXPECT_EQ(p.autoScrollHandle, -1);
    EXPECT_EQ(p.autoScrollCount, 0);
    owner.runLink(20);
    EXPECT_EQ(syncs.size(), 1u);
    // Leaving the battle scene stops a running counter.
    p.startAutoScroll();
    EXPECT_GT(p.autoScrollHandle, 0);
    owner.scene().onExit();
    EXPECT_EQ(p.autoScrollHandle, -1);

    // The offline member's automatic shot and the push to a wave name the ball and the wave.
    std::vector<std::pair<int, int>> ends;
    std::vector<int> pushes;
    p.sendAutoScrollEnd = [&ends](int member, int card) { ends.emplace_back(member, card); };
    p.sendPushScreenMessage = [&pushes](int wave) { pushes.push_back(wave); };
    p.sendAutoTongBu(5);
    p.sendAutoTongBu(9); // no ball there: nothing
    p.sendPushScreen(owner.record().maxCombatTimes - owner.record().lastCombatTimes + 2);
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(pushes, std::vector<int>{2});
}

TEST_F(TeamBattleTest, AtAWaveEndOnlyAnEndOrPushEntryIsTaken)
{
    NetCbtProcedure& p = owner.procedure();
    std::vector<int> played;
    auto entry = [&played](int kind) {
        return QueueEntry{kind, std::nullopt, [&played, kind] { played.push_back(kind); }};
    };
    p.infoQueue = {entry(1), entry(1)};
    EXPECT_FALSE(p.dealQueue(false));
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(p.bQueueEnd());
    p.infoQueue = {entry(2), entry(4), entry(1)};
    EXPECT_TRUE(p.bQueueEnd());
    EXPECT_TRUE(p.dealQueue(false));
    EXPECT_EQ(played, std::vector<int>{4});
    ASSERT_EQ(p.infoQueue.size(), 2u);
    EXPECT_EQ(p.infoQueue[0].kind, 2);
    EXPECT_FALSE(p.bQueueEnd());

    // The newest queued shot newer than the one given, compared with the given one each time.
    ShotSnapshot given;
    given.timstamp = 5;
    auto shotEntry = [](long long t) {
        ShotSnapshot s;
        s.timstamp = t;
        return QueueEntry{0, s, {}};
    };
    p.infoQueue = {shotEntry(7), shotEntry(3), shotEntry(6)};
    EXPECT_EQ(p.checkQueueScrollInfo(given).timstamp, 6);
    p.infoQueue = {shotEntry(2)};
    EXPECT_EQ(&p.checkQueueScrollInfo(given), &given);
}

} // namespace
} // namespace combat::test
