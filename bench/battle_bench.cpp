// A whole solo battle of the sample data, headless: the three-wave campaign mission 200103 with a
// line-up of four cards (every projectile pool filled), automatic shots at the top speed-up level
// (6), frames of 1/60 s of game time on the virtual clock, from the battle start to its end
// (state 3, after the coins). Counters:
//   battle_s_per_wall_s  game seconds simulated per wall second
//   frame_p50, frame_p99 per-frame CPU time as a share of the 16.7 ms frame
//   frame_us             the mean frame, microseconds
//   frames               frames the battle took
//   won                  the share of battles won through all three waves

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "combat/solo_battle_run.h"
#include "host/util/frame_stats.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrameLimit = 60 * 60 * 20; // 20 minutes of game time

struct BattleRun {
    std::vector<double> frameSeconds;
    bool ended = false;
    bool won = false;
    int wavesLeft = 0;
};

BattleRun runBattle(unsigned seed)
{
    combat::test::SoloBattleRun battle(seed, 6); // the top speed-up level: six ticks a frame
    BattleRun run;
    if (!battle.begin()) {
        return run;
    }
    run.frameSeconds.reserve(kFrameLimit);
    for (int i = 0; i < kFrameLimit; ++i) {
        if (battle.over()) {
            run.ended = battle.context().globals.gCombat != nullptr;
            run.won = battle.won();
            run.wavesLeft = run.ended ? battle.record().lastCombatTimes : 0;
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        battle.frame(kFrame);
        run.frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return run;
}

void WholeBattle(benchmark::State& state)
{
    (void)combat::test::sampleRepository();
    std::vector<double> frames;
    double wall = 0;
    std::size_t battles = 0;
    std::size_t won = 0;
    unsigned seed = 7;
    for (auto _ : state) {
        BattleRun run = runBattle(seed++);
        if (!run.ended) {
            state.SkipWithError("the battle did not end");
            return;
        }
        for (double f : run.frameSeconds) {
            wall += f;
        }
        frames.insert(frames.end(), run.frameSeconds.begin(), run.frameSeconds.end());
        ++battles;
        won += run.won && run.wavesLeft == 1 ? 1 : 0;
    }
    if (frames.empty() || wall <= 0) {
        return;
    }
    const double budget = kFrame;
    state.counters["battle_s_per_wall_s"] = static_cast<double>(frames.size()) * kFrame / wall;
    state.counters["frame_p50"] = host::quantile(frames, 0.5) / budget;
    state.counters["frame_p99"] = host::quantile(frames, 0.99) / budget;
    state.counters["frame_us"] = wall / static_cast<double>(frames.size()) * 1e6;
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(battles);
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(battles);
}
BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
