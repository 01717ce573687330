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
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "combat/combat_begin.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/data_test_support.h"
#include "data/record.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"

namespace {

constexpr long long kMission = 200103;
constexpr double kFrame = 1.0 / 60;
constexpr int kFrameLimit = 60 * 60 * 20; // 20 minutes of game time

const data::Repository& sample()
{
    static const auto* set = data::testing::loadSample().release();
    return *set->repository;
}

struct BattleRun {
    std::vector<double> frameSeconds;
    bool ended = false;
    bool won = false;
    int wavesLeft = 0;
};

BattleRun runBattle(unsigned seed)
{
    const auto res = data::testing::resDir();
    host::Director director;
    host::EngineServices engine(res);
    host::LayoutReader layouts(res / "layouts", &engine);
    host::registerStandardLayoutTypes(layouts, engine);
    host::HandlerRegistry handlers;
    host::RegistryBinder binder(handlers);
    std::mt19937 ordinary(seed);
    combat::SharedDraw shared;
    combat::BattleRandom random(ordinary, &shared);
    combat::CombatGlobals globals;
    combat::CombatContext ctx{sample(), director, engine, layouts, binder, random, globals};
    ctx.player.level = 60;
    ctx.player.vipLevel = 7; // the top speed-up is allowed
    ctx.player.isautoFight = true;
    ctx.player.speedUpNum = 6;
    ctx.mission = {0, kMission};
    combat::ArmyMgr army;
    for (long long code : {4004001LL, 4004101LL, 4004201LL, 4004301LL}) {
        const data::Record* row = sample().find("Card", static_cast<double>(code));
        combat::LineupCard card;
        card.cardCode = code;
        card.position = static_cast<int>(army.ranks[0].size()) + 1;
        card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
        card.attack = row != nullptr ? row->numberOr("baseAttack", 0) * 5 : 100;
        card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
        army.ranks[0].push_back(card);
    }
    combat::LineupChoice choice;
    combat::BattlePreparation preparation;
    ctx.army = &army;
    ctx.lineupChoice = &choice;
    ctx.preparation = &preparation;
    combat::registerUltimateButtons(handlers, globals, false);

    auto scene = host::Scene::create();
    if (host::NodePtr root = combat::getCCBINode(ctx, std::string("UI_ZD01"), false, false)) {
        scene->addChild(root);
    }
    director.runWithScene(scene);
    director.mainLoop(kFrame, nullptr);
    BattleRun run;
    if (!combat::combatBegin(ctx, *scene, "UI_ZD01", false, false, false).ok()) {
        return run;
    }
    run.frameSeconds.reserve(kFrameLimit);
    for (int i = 0; i < kFrameLimit; ++i) {
        const combat::CombatRecord* rec = globals.gCombat.get();
        if (rec == nullptr || rec->combatState == 3 || rec->combatState == 11) {
            run.ended = rec != nullptr;
            run.won = rec != nullptr && rec->combatState == 3;
            run.wavesLeft = rec != nullptr ? rec->lastCombatTimes : 0;
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        director.mainLoop(kFrame, nullptr);
        run.frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    globals.releaseGcombat();
    director.end();
    return run;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    return values[at];
}

void WholeBattle(benchmark::State& state)
{
    (void)sample();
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
    state.counters["frame_p50"] = quantile(frames, 0.5) / budget;
    state.counters["frame_p99"] = quantile(frames, 0.99) / budget;
    state.counters["frame_us"] = wall / static_cast<double>(frames.size()) * 1e6;
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(battles);
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(battles);
}
BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
