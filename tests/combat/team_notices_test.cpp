// The team battle's turn loop and its notices on two phones of one room: whose ball is next and
// the enemy phase after each shot, the automatic shot of an offline member's ball, the idle sync
// stopped by a shot notice, the aim sender's pace and rounding, the drag threshold, a shot notice
// by angle, an old timstamp, a too fast impulse and an aim outside the field dropped, and the end
// notice that waits outside the player's turn and the wave end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_skills.h"
#include "data/repository.h"
#include "team_battle_run.h"

namespace combat::test {
namespace {

class TeamNoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.begin());
        ASSERT_TRUE(mate.begin());
    }

    // Frames on both phones until both stand in the player's turn of the same turn.
    void untilBothInTurn(int limit = 4000)
    {
        for (int i = 0; i < limit; ++i) {
            if (owner.state() == 1 && mate.state() == 1 &&
                owner.procedure().turnStartTick == mate.procedure().turnStartTick) {
                return;
            }
            owner.frame();
            mate.frame();
        }
        FAIL() << "no common turn: " << owner.state() << " " << mate.state();
    }

    static Point ballAt(TeamBattleRun& run, int slot)
    {
        const auto at = run.record().tempPhySpace->position(run.record().unit(slot)->body).value();
        return {at.x, at.y};
    }

    TeamBattleRun owner{1, 4242};
    TeamBattleRun mate{2, 4242};
};

TEST_F(TeamNoticesTest, AimsArePacedRoundedUpAndOnlyTheOwnersTouchIsTaken)
{
    untilBothInTurn();
    NetCbtProcedure& p = owner.procedure();
    long long now = 1000;
    p.hostMillis = [&now] { return now; };
    std::vector<std::vector<int>> aims;
    p.sendAim = [&aims](int card, int x, int y, bool final) { aims.push_back({card, x, y, final ? 1 : 0}); };
    const Point from = ballAt(owner, 2);
    ASSERT_TRUE(p.touchBegan(from));
    now += 300;
    p.touchMoved({from.x - 10.2, from.y - 40.5});
    now += 300; // 600 ms after the first: the next move goes
    p.touchMoved({from.x - 12.4, from.y - 50.6});
    ASSERT_EQ(aims.size(), 2u);
    EXPECT_EQ(aims[0], (std::vector<int>{1, 0, 0, 0})) << "touch-down: (0, 0)";
    const Point start{std::floor(from.x * 10) / 10, std::floor(from.y * 10) / 10};
    EXPECT_EQ(aims[1][1], static_cast<int>(std::ceil(from.x - 12.4 - start.x)) * 10);
    EXPECT_EQ(aims[1][2], static_cast<int>(std::ceil(from.y - 50.6 - start.y)) * 10);
    // Let go 20 units from the start: shorter than 28, nothing is shot or sent.
    std::vector<ShotSnapshot> sent;
    p.sendShot = [&sent](const ShotSnapshot& s) { sent.push_back(s); };
    p.touchMoved({from.x, from.y - 20});
    p.touchEnded({from.x, from.y - 20});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(owner.state(), 1);

    // On the mate's phone the owner's ball takes no touch and sends no aim.
    std::vector<int> mateAims;
    mate.procedure().sendAim = [&mateAims](int, int x, int, bool) { mateAims.push_back(x); };
    EXPECT_FALSE(mate.procedure().touchBegan(from));
    EXPECT_TRUE(mateAims.empty());
    // The owner's aim reaches the mate as a queued notice, which draws the arrow; one outside ten
    // times the field is dropped.
    mate.procedure().aimNotice(-120, 340, false, false);
    ASSERT_EQ(mate.procedure().infoQueue.size(), 1u);
    EXPECT_EQ(mate.procedure().infoQueue[0].kind, 1);
    mate.runLink(0.3);
    EXPECT_TRUE(mate.procedure().infoQueue.empty());
    ASSERT_NE(mate.procedure().arrowNode, nullptr);
    EXPECT_TRUE(mate.procedure().arrowNode->isVisible()) << "the owner's arrow on the ball";
    const std::size_t before = mate.echoed().size();
    mate.procedure().aimNotice(40000, 0, false, true);
    ASSERT_GT(mate.echoed().size(), before);
    EXPECT_NE(mate.echoed().back().find("outside the field"), std::string::npos);
}

TEST_F(TeamNoticesTest, RelayedShotsThatCannotBePlayedAreDroppedAlike)
{
    untilBothInTurn();
    NetCbtProcedure& receiver = mate.procedure();
    ShotSnapshot shot;
    shot.memberPosition = 1;
    shot.cardPosition = 1;
    shot.x = 0;
    shot.y = 900;
    shot.random = 5;
    shot.screenNo = owner.record().lastCombatTimes;
    shot.timstamp = 3;
    receiver.fillShotSnapshot(shot);
    // Faster than the card can shoot: dropped with a line.
    const double fastest = receiver.longestImpulse(2);
    shot.y = static_cast<int>(fastest) + 3;
    EXPECT_FALSE(receiver.playRelayedShot(shot));
    EXPECT_NE(mate.echoed().back().find("faster than its card"), std::string::npos);
    // Older than the newest one played: not taken.
    receiver.scrollTimstamp = 5;
    shot.y = 100;
    EXPECT_FALSE(receiver.takeRelayedShot(shot));
    EXPECT_TRUE(receiver.infoQueue.empty());
}

TEST_F(TeamNoticesTest, AnOwnBallShotAutomaticallyTakesNoDragAndNoUltimate)
{
    // A phone back in the battle after it dropped out: the room record has its member offline,
    // as the others have it, so its own balls are shot automatically here too.
    NetCbtProcedure& p = owner.procedure();
    for (int slot : {2, 3}) {
        p.seats.at(slot).isOffline = true;
    }
    owner.toTeamTurn();
    ASSERT_EQ(owner.state(), 1);
    ASSERT_TRUE(p.isMyTurn());
    EXPECT_FALSE(p.touchBegan(ballAt(owner, p.nowAvailableTarget))) << "no drag";
    const int slot = p.nowAvailableTarget;
    p.juejiSelfPoint[slot] = 0;
    p.juejiPressed(slot);
    EXPECT_FALSE(owner.record().unit(slot)->juejiThisHit) << "no ultimate armed";
    for (int i = 0; i < 60 && owner.state() == 1; ++i) {
        owner.frame();
    }
    const auto& log = p.commandLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [slot](const BattleCommand& c) {
        return c.automatic && c.slot == slot;
    })) << "shot automatically";
}

TEST(TeamUltimateSpeed, TheLaunchsOwnSpeedBuffsOnTheCasterWidenTheLongestRelayedImpulse)
{
    // Hand-made rows: effect 1 (+20 % and +30 speed), effect 2 (+50 %), effect 3 (no speed).
    data::Repository rows;
    rows.RepositoryInsertData("SkillEffect", {{"ID", 1.0}, {"SpeedPer", 2000.0}, {"Speed", 30.0}});
    rows.RepositoryInsertData("SkillEffect", {{"ID", 2.0}, {"SpeedPer", 5000.0}, {"Speed", 0.0}});
    rows.RepositoryInsertData("SkillEffect", {{"ID", 3.0}, {"SpeedPer", 0.0}, {"Speed", 0.0}});
    struct Case {
        const char* name;
        double a, aTarget, b, bTarget, c, cTarget;
        double per, flat;
    };
    const Case cases[] = {
        {"no trigger", 0, 0, 0, 0, 0, 0, 0, 0},
        {"on the caster", 1, 3, 0, 0, 0, 0, 0.2, 30},
        {"on the enemies: not the caster's", 1, 4, 2, 2, 0, 0, 0, 0},
        {"two on the caster, one without speed", 1, 3, 3, 3, 2, 3, 0.7, 30},
        {"an effect that is not in the table", 9, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const double id = static_cast<double>(&c - cases) + 10;
        rows.RepositoryInsertData("Skill", {{"ID", id},
                                            {"TriggerA", c.a},
                                            {"TriggerATarget", c.aTarget},
                                            {"TriggerB", c.b},
                                            {"TriggerBTarget", c.bTarget},
                                            {"TriggerC", c.c},
                                            {"TriggerCTarget", c.cTarget}});
        const auto [per, flat] = launchSpeedBonus(rows, *rows.find("Skill", id));
        EXPECT_DOUBLE_EQ(per, c.per) << c.name;
        EXPECT_DOUBLE_EQ(flat, c.flat) << c.name;
    }
}

TEST_F(TeamNoticesTest, AShotNoticeStopsTheIdleCounterAndAnAutomaticOneFliesByItsAngle)
{
    untilBothInTurn();
    NetCbtProcedure& p = mate.procedure();
    EXPECT_GT(p.autoScrollHandle, 0) << "the turn started the idle counter";
    mate.runLink(10);
    EXPECT_EQ(p.autoScrollCount, 10);
    // The team server's own shot for the owner's ball, at 90 degrees: straight down (the impulse
    // points against the angle) with the card's own speed, played at once on every phone.
    ShotSnapshot automatic;
    automatic.memberPosition = 1;
    automatic.cardPosition = 1;
    automatic.random = 77;
    automatic.screenNo = mate.record().lastCombatTimes;
    automatic.timstamp = 1;
    automatic.automatic = true;
    automatic.angle = 90;
    p.fillShotSnapshot(automatic);
    const double speed = p.getDecryptSpeed(2) * 28;
    for (TeamBattleRun* run : {&owner, &mate}) {
        ShotSnapshot copy = automatic;
        run->procedure().scrollNotice(copy, false);
        EXPECT_EQ(run->procedure().autoScrollHandle, -1) << "the idle counter stopped";
        ASSERT_FALSE(run->procedure().commandLog().empty());
        const BattleCommand& fired = run->procedure().commandLog().back();
        ASSERT_TRUE(fired.impulse);
        EXPECT_EQ(fired.impulse->x, roundUp(-speed * std::cos(std::acos(-1.0) / 2)));
        EXPECT_EQ(fired.impulse->y, roundUp(-speed));
    }
    EXPECT_EQ(owner.procedure().teamStateHash(false), mate.procedure().teamStateHash(false));
}

TEST_F(TeamNoticesTest, TurnsGoInSlotOrderWithAnEnemyPhaseAfterEachAndAnOfflineBallShotByEveryPhone)
{
    // The mate is gone from the start: its balls (slots 4 and 5) are shot automatically.
    for (TeamBattleRun* run : {&owner, &mate}) {
        for (auto& [slot, seat] : run->procedure().seats) {
            seat.isOffline = seat.memPos == 2;
        }
    }
    std::vector<std::pair<int, int>> ends;
    owner.procedure().sendAutoScrollEnd = [&ends](int member, int card) { ends.emplace_back(member, card); };
    std::vector<int> order;
    std::vector<int> states;
    int lastTurn = -1;
    int round = owner.procedure().type5BossRound;
    for (int i = 0; i < 30000 && order.size() < 5; ++i) {
        NetCbtProcedure& p = owner.procedure();
        if (owner.state() == 1 && p.turnStartTick != lastTurn) {
            lastTurn = static_cast<int>(p.turnStartTick);
            order.push_back(p.nowAvailableTarget);
            EXPECT_EQ(p.type5BossRound, round + static_cast<int>(order.size()) - 1) << "a round after each phase";
            if (p.isMyTurn()) {
                // The owner shoots straight up at once; the mate's phone waits for it.
                std::optional<ShotSnapshot> sent;
                p.sendShot = [&sent](const ShotSnapshot& s) { sent = s; };
                p.command(BattleCommand::shoot(p.nowAvailableTarget, Point{0, 900}, false));
                ASSERT_TRUE(sent);
                ShotSnapshot relayed = *sent;
                relayed.timstamp = static_cast<long long>(order.size());
                mate.procedure().scrollNotice(relayed, false);
            }
        }
        if (states.empty() || states.back() != owner.state()) {
            states.push_back(owner.state());
        }
        owner.frame();
        mate.frame();
    }
    ASSERT_EQ(order, (std::vector<int>{2, 3, 4, 5, 2}));
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}})) << "one automatic-shot end each";
    EXPECT_EQ(std::count(states.begin(), states.end(), 4), 4) << "an enemy phase after every shot";
    for (int slot : {4, 5}) {
        const auto& log = mate.procedure().commandLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [slot](const BattleCommand& c) { return c.automatic && c.slot == slot; }))
            << "the mate's phone shot its own offline ball " << slot << " too";
    }
    // Every tick both phones ran left them in the same state.
    const std::size_t both = std::min(owner.tickHashes().size(), mate.tickHashes().size());
    ASSERT_GT(both, 1000u);
    for (std::size_t t = 0; t < both; ++t) {
        ASSERT_EQ(owner.tickHashes()[t], mate.tickHashes()[t]) << "tick " << t + 1;
    }
}

TEST_F(TeamNoticesTest, AnEndNoticeWaitsOutsideTheTurnAndTheWaveEnd)
{
    untilBothInTurn();
    NetCbtProcedure& p = mate.procedure();
    // In the enemy phase a lost battle's end waits in the queue; team HP stays until it is played.
    p.doAutoCombat(4);
    const double hp = p.getDecryptHP().first;
    p.endNotice(false, false);
    ASSERT_EQ(p.infoQueue.size(), 1u);
    EXPECT_EQ(p.infoQueue[0].kind, 4);
    EXPECT_TRUE(p.bQueueEnd());
    EXPECT_EQ(p.getDecryptHP().first, hp);
    EXPECT_EQ(p.isWin, -1);
    // Without `win` the tip shows and nothing changes.
    std::vector<std::string> tips;
    p.showTip = [&tips](const std::string& t) { tips.push_back(t); };
    p.endNotice(std::nullopt, false);
    EXPECT_EQ(tips, std::vector<std::string>{"游戏结果消息接收错误"});
    EXPECT_EQ(p.infoQueue.size(), 1u);
    // Played, it loses the battle.
    ASSERT_TRUE(p.dealQueue(false));
    EXPECT_EQ(p.isWin, 0);
    EXPECT_EQ(p.getDecryptHP().first, 0);
}

} // namespace
} // namespace combat::test
