// Drawing a busy battle frame through the SDL renderer (software, offscreen, the dummy video
// driver, as the screenshot tests draw): the solo battle of mission 200103 with four cards at
// speed-up level 6, run on automatic shots until its balls and bullets are in flight, with the
// pictures the build draws. Counters:
//   ratio        the battle frame's drawing (scene visit, clipping and blits, no present) per
//                reference frame, both measured in this run
//   reference_us a full-screen textured quad, drawn the same way
//   frame_share  the battle frame's drawing as a share of the 16.7 ms frame
//   units, bullets the battle's units (balls and enemies) and its pooled bullets when drawn

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include "combat/combat_begin.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/data_test_support.h"
#include "data/record.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"
#include "host/engine/picture_set.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr host::Size kFrameSize{640, 960};

const data::Repository& sample()
{
    static const auto* set = data::testing::loadSample().release();
    return *set->repository;
}

// Seconds per call of `draw`, the best of a few rounds so that a stall of the shared machine does
// not count.
template <class Draw>
double secondsPerDraw(const Draw& draw, int calls)
{
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) {
            draw();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls);
    }
    return best;
}

void BusyBattleFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto res = data::testing::resDir();
    host::Director director;
    host::EngineServices engine(res);
    auto pictures = host::readPictureSet(BALL_PICTURES_DIR);
    if (!pictures.ok()) {
        state.SkipWithError("no generated pictures (the build draws them with tools/picgen)");
        return;
    }
    host::usePictureSet(engine.textures, pictures.value());
    host::LayoutReader layouts(res / "layouts", &engine);
    host::registerStandardLayoutTypes(layouts, engine);
    host::HandlerRegistry handlers;
    host::RegistryBinder binder(handlers);
    std::mt19937 ordinary(7);
    combat::SharedDraw shared;
    combat::BattleRandom random(ordinary, &shared);
    combat::CombatGlobals globals;
    combat::CombatContext ctx{sample(), director, engine, layouts, binder, random, globals};
    ctx.player.level = 60;
    ctx.player.vipLevel = 7;
    ctx.player.isautoFight = true;
    ctx.player.speedUpNum = 6;
    ctx.mission = {0, 200103};
    combat::ArmyMgr army;
    for (long long code : {4004001LL, 4004101LL, 4004201LL, 4004301LL}) {
        const data::Record* row = sample().find("Card", static_cast<double>(code));
        combat::LineupCard card;
        card.cardCode = code;
        card.position = static_cast<int>(army.ranks[0].size()) + 1;
        card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
        card.attack = row != nullptr ? row->numberOr("baseAttack", 0) : 100;
        card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
        army.ranks[0].push_back(card);
    }
    combat::LineupChoice choice;
    combat::BattlePreparation preparation;
    ctx.army = &army;
    ctx.lineupChoice = &choice;
    ctx.preparation = &preparation;
    combat::registerUltimateButtons(handlers, globals, false);
    director.setFrameSize(kFrameSize);
    director.setDesignResolutionSize(kFrameSize, host::ResolutionPolicy::ExactFit);

    host::SdlBackend backend(director);
    if (auto failed = backend.open(
            {.frameSize = kFrameSize, .software = true, .offscreen = true, .fixedStep = true, .resourceRoot = res})) {
        state.SkipWithError(failed->c_str());
        return;
    }
    auto scene = host::Scene::create();
    if (host::NodePtr root = combat::getCCBINode(ctx, std::string("UI_ZD01"), false, false)) {
        scene->addChild(root);
    }
    director.runWithScene(scene);
    director.mainLoop(kFrame, nullptr);
    if (!combat::combatBegin(ctx, *scene, "UI_ZD01", false, false, false).ok()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Into the battle until the most bullets fly (a few seconds of play at most).
    std::size_t mostBullets = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        director.mainLoop(kFrame, nullptr);
        const combat::CombatRecord* rec = globals.gCombat.get();
        if (rec == nullptr || rec->combatState == 3 || rec->combatState == 11) {
            break;
        }
        mostBullets = std::max(mostBullets, rec->bullet.size());
        if (mostBullets > 0 && rec->bullet.size() == mostBullets && i > 600) {
            break;
        }
    }
    host::SdlRenderer& renderer = backend.renderer();
    const host::AffineTransform toFrame = director.designToFrame();
    const host::TexturePtr map = engine.textures.addImage("fightmap/fightmap01.png");
    if (!map || map->isPlaceholder()) {
        state.SkipWithError("no battle map picture");
        return;
    }
    const host::TextureRef quad = map->ref();
    auto battleFrame = [&] {
        renderer.beginFrame(kFrameSize, toFrame);
        director.drawScene(renderer);
        renderer.endFrame();
    };
    auto referenceFrame = [&] {
        renderer.beginFrame(kFrameSize, toFrame);
        renderer.drawTexture(host::AffineTransform::identity(), {0, 0, kFrameSize.width, kFrameSize.height}, quad,
                             {0, 0, quad.size.width, quad.size.height}, {255, 255, 255, 255}, false, false,
                             host::BlendMode::Normal);
        renderer.endFrame();
    };
    battleFrame(); // pictures loaded and text laid out before anything is timed
    referenceFrame();
    double battle = 0;
    double reference = 0;
    for (auto _ : state) {
        battle = secondsPerDraw(battleFrame, 5);
        reference = secondsPerDraw(referenceFrame, 5);
    }
    const combat::CombatRecord* rec = globals.gCombat.get();
    state.counters["ratio"] = battle / reference;
    state.counters["reference_us"] = reference * 1e6;
    state.counters["frame_share"] = battle / kFrame;
    state.counters["units"] = rec != nullptr ? static_cast<double>(rec->army.size()) : 0;
    state.counters["bullets"] = rec != nullptr ? static_cast<double>(rec->bullet.size()) : 0;
    globals.releaseGcombat();
    director.end();
}
BENCHMARK(BusyBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
