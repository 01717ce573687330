// The battle's outcome is the seed's and the commands' alone: the same automatic battle of mission
// 200103 under very different frame sequences goes through the same state after every tick and
// ends alike, and a replay of its commands without any frame reproduces it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arena_battle_run.h"
#include "solo_battle_run.h"

namespace combat::test {
namespace {

constexpr unsigned kSeed = 20260;
constexpr long long kTickLimit = 120LL * 60 * 20; // 20 minutes of battle time

// Frame times as a window loop gave them under load: mostly 1/60 s, with late and short frames.
constexpr double kJitteryFrames[] = {0.0167, 0.0171, 0.0158, 0.0333, 0.0012, 0.0169, 0.0166, 0.0502,
                                     0.0166, 0.0083, 0.0250, 0.0166, 0.0167, 0.0004, 0.0301, 0.0167};

// The player's taps at fixed ticks, as commands: speed-up changes (they change how many ticks a
// frame runs, never what a tick does) and the automatic fight off for a while.
const std::vector<std::pair<long long, BattleCommand>> kTaps{
    {900, BattleCommand::speedUp(4)},       {2400, BattleCommand::speedUp(6)}, {3000, BattleCommand::autoFight(false)},
    {3400, BattleCommand::autoFight(true)}, {5200, BattleCommand::speedUp(2)},
};

struct Outcome {
    std::vector<std::uint64_t> hashes; // after tick 1, 2, ...
    long long endTick = 0;             // the first tick the battle stood over at
    bool won = false;
    double teamHp = 0;
    int wavesLeft = 0;
    std::size_t shots = 0;
    std::vector<BattleCommand> commands;
};

// Watches every tick: the hash, the end, and the taps due.
void watch(SoloBattleRun& run, Outcome& out, bool tap)
{
    CombatProcedure* p = &run.procedure();
    p->afterTick = [&run, &out, p, tap](long long tick) {
        out.hashes.push_back(p->stateHash());
        if (out.endTick == 0 && run.over()) {
            out.endTick = tick;
        }
        if (tap) {
            for (const auto& [at, command] : kTaps) {
                if (tick == at) {
                    p->command(command);
                }
            }
        }
    };
}

void finish(SoloBattleRun& run, Outcome& out)
{
    out.won = run.won();
    if (run.over() && run.context().globals.gCombat) {
        out.teamHp = run.procedure().getDecryptHP().first;
        out.wavesLeft = run.record().lastCombatTimes;
        out.shots = run.record().verifyTable.size();
        out.commands = run.procedure().commandLog();
    }
}

Outcome byFrames(const std::function<double(long long)>& frameTime)
{
    Outcome out;
    SoloBattleRun run(kSeed);
    EXPECT_TRUE(run.begin());
    watch(run, out, true);
    for (long long f = 0; !run.over() && static_cast<long long>(out.hashes.size()) < kTickLimit; ++f) {
        run.frame(frameTime(f));
    }
    finish(run, out);
    return out;
}

void expectSameBattle(const Outcome& reference, const Outcome& other, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_GT(reference.endTick, 0) << "the reference battle did not end";
    ASSERT_EQ(other.endTick, reference.endTick);
    for (long long t = 0; t < reference.endTick; ++t) {
        ASSERT_EQ(other.hashes[static_cast<std::size_t>(t)], reference.hashes[static_cast<std::size_t>(t)])
            << "the states part after tick " << t + 1;
    }
    EXPECT_EQ(other.won, reference.won);
    EXPECT_EQ(other.teamHp, reference.teamHp);
    EXPECT_EQ(other.wavesLeft, reference.wavesLeft);
    EXPECT_EQ(other.shots, reference.shots);
}

TEST(BattleDeterminism, FrameSequencesDoNotChangeTheBattle)
{
    const Outcome steady = byFrames([](long long) { return 1.0 / 60; });
    ASSERT_GT(steady.endTick, 0);
    EXPECT_GT(steady.shots, 3U) << "the battle should take several shots";
    // Each tap took effect at its tick, between ticks.
    std::vector<std::pair<long long, BattleCommand::Kind>> taps;
    for (const BattleCommand& c : steady.commands) {
        if (!c.automatic) {
            EXPECT_FALSE(c.duringTick) << c.text();
            taps.emplace_back(c.tick, c.kind);
        }
    }
    std::vector<std::pair<long long, BattleCommand::Kind>> given;
    for (const auto& [at, command] : kTaps) {
        given.emplace_back(at, command.kind);
    }
    EXPECT_EQ(taps, given);

    expectSameBattle(steady, byFrames([](long long f) { return f % 2 == 0 ? 1.0 / 45 : 1.0 / 90; }), "1/45 and 1/90");
    expectSameBattle(steady, byFrames([](long long) { return 1.0 / 30; }), "1/30");
    expectSameBattle(steady, byFrames([](long long f) { return kJitteryFrames[f % std::size(kJitteryFrames)]; }),
                     "jittery");
}

TEST(BattleDeterminism, TheRecordedCommandsAloneReplayTheBattle)
{
    const Outcome recorded = byFrames([](long long) { return 1.0 / 60; });
    ASSERT_GT(recorded.endTick, 0);

    // No frame at all after the start: the ticks one by one, the player's commands at their ticks;
    // the automatic fighter makes its own shots again.
    Outcome replayed;
    SoloBattleRun run(kSeed);
    ASSERT_TRUE(run.begin());
    watch(run, replayed, false);
    CombatProcedure& p = run.procedure();
    p.setReplay(true);
    for (const BattleCommand& c : recorded.commands) {
        if (!c.duringTick) {
            p.queueCommand(c);
        }
    }
    while (!run.over() && static_cast<long long>(replayed.hashes.size()) < kTickLimit) {
        ASSERT_EQ(p.clock().runTicks(1), 1);
    }
    finish(run, replayed);
    expectSameBattle(recorded, replayed, "replay");
    EXPECT_EQ(replayed.commands, recorded.commands);
}

// An arena battle: the opponent's shots are made by the battle's own timers and go through the
// same command entry, so its ticks are the same under any frame sequence too.
struct ArenaOutcome {
    std::vector<std::uint64_t> hashes;
    long long endTick = 0;
    std::vector<int> reports;
    std::vector<BattleCommand> commands;
};

// `hostStart`: what the host clock reads when the battle begins (seconds).
ArenaOutcome arenaByFrames(const std::function<double(long long)>& frameTime, double hostStart = 1000)
{
    ArenaOutcome out;
    ArenaBattleRun run(kSeed);
    run.hostNow = hostStart;
    EXPECT_TRUE(run.begin());
    ArenaProcedure* p = &run.procedure();
    p->afterTick = [&out, p](long long tick) {
        out.hashes.push_back(p->stateHash());
        if (out.endTick == 0 && p->endResult) {
            out.endTick = tick;
        }
    };
    for (long long f = 0; !run.over() && static_cast<long long>(out.hashes.size()) < kTickLimit; ++f) {
        const double dt = frameTime(f);
        run.frame(dt);
        run.hostNow += dt; // the host clock moves with the frames; the battle never reads it
    }
    out.reports = run.reports;
    out.commands = p->commandLog();
    return out;
}

void expectSameArenaBattle(const ArenaOutcome& reference, const ArenaOutcome& other)
{
    ASSERT_EQ(other.endTick, reference.endTick);
    for (long long t = 0; t < reference.endTick; ++t) {
        ASSERT_EQ(other.hashes[static_cast<std::size_t>(t)], reference.hashes[static_cast<std::size_t>(t)])
            << "the states part after tick " << t + 1;
    }
    EXPECT_EQ(other.commands, reference.commands);
    EXPECT_EQ(other.reports, reference.reports);
}

TEST(BattleDeterminism, AnArenaBattleIsTheSameAtAnyFrameRate)
{
    const ArenaOutcome steady = arenaByFrames([](long long) { return 1.0 / 60; });
    ASSERT_GT(steady.endTick, 0) << "the arena battle did not end";
    ASSERT_EQ(steady.reports, std::vector<int>{1});
    bool opponentShot = false;
    for (const BattleCommand& c : steady.commands) {
        opponentShot = opponentShot || (c.kind == BattleCommand::Kind::Shoot && c.slot > 10 && c.duringTick);
    }
    EXPECT_TRUE(opponentShot) << "the opponent's shots are commands of the battle's own timers";
    for (const auto& [name, frames] : std::vector<std::pair<std::string, std::function<double(long long)>>>{
             {"1/30", [](long long) { return 1.0 / 30; }},
             {"jittery", [](long long f) { return kJitteryFrames[f % std::size(kJitteryFrames)]; }}}) {
        SCOPED_TRACE(name);
        expectSameArenaBattle(steady, arenaByFrames(frames));
    }
}

// The seed alone makes the battle: the host clock at its start (a run begun at another moment of
// the day) changes nothing of it.
TEST(BattleDeterminism, AnArenaBattleRepeatsWhateverTheHostClockReadsAtItsStart)
{
    const auto steady = [](long long) { return 1.0 / 60; };
    const ArenaOutcome first = arenaByFrames(steady);
    ASSERT_GT(first.endTick, 0) << "the arena battle did not end";
    for (const double hostStart : {1000.437, 86'399.999, 1.7e9}) {
        SCOPED_TRACE(hostStart);
        expectSameArenaBattle(first, arenaByFrames(steady, hostStart));
    }
}

} // namespace
} // namespace combat::test
