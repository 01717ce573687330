// Drawing a busy battle frame through the SDL renderer (software, offscreen, the dummy video
// driver, as the screenshot tests draw): the solo battle of mission 200103 (combat/solo_battle_run.h) at its
// first shot, its wave filled to twenty enemies and every ball's 16-bullet skill fired, with the
// pictures the build draws. Counters:
//   ratio          the battle frame's drawing (scene visit, clipping and blits, no present) per
//                  reference frame, both measured in this run
//   reference_us   a full-screen textured quad (the battle map), drawn the same way
//   frame_share    the battle frame's drawing as a share of the 16.7 ms frame
//   balls, enemies, bullets  what the frame shows (bullets: those in flight)
// BALL_DRAW_BENCH_SHOT=file.png writes the frame measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "combat/combat_init.h"
#include "combat/combat_skills.h"
#include "combat/combat_slot.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/engine/picture_set.h"
#include "combat/solo_battle_run.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr host::Size kFrameSize{640, 960};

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

// Every ball's 16-bullet skill pooled, as a wave's set-up pools it, then fired.
void fireEveryPool(combat::CombatRecord& rec)
{
    constexpr long long kSixteenBullets = 1004;
    const int running = rec.combatState;
    for (int slot = 2; slot <= 5; ++slot) {
        if (combat::CombatUnit* ball = rec.unit(slot)) {
            ball->PassiveSkillId = kSixteenBullets;
            rec.combatState = 8; // set-up: the skill pools its bullets
            combat::do16BulletStrike(*rec.procedure, slot, ball->nowSkillNum);
            rec.combatState = running; // running: it fires them
            combat::do16BulletStrike(*rec.procedure, slot, ball->nowSkillNum);
        }
    }
}

// The wave filled to twenty enemies: copies of its first, beyond the wave's own slots.
void fillWave(combat::CombatRecord& rec)
{
    constexpr int kEnemies = 20;
    const auto first = rec.army.lower_bound(combat::combat_slot::kFirstEnemy);
    if (first == rec.army.end()) {
        return;
    }
    const combat::CombatUnit model = first->second;
    combat::CombatInit init(*rec.procedure);
    int have = 0;
    for (auto it = first; it != rec.army.end(); ++it) {
        have += it->second.rootNode != nullptr ? 1 : 0;
    }
    for (int slot = 40; have < kEnemies; ++slot, ++have) {
        combat::CombatUnit& unit = rec.army[slot];
        unit.cardId = model.cardId;
        unit.HP = model.HP;
        unit.MaxHP = model.MaxHP;
        unit.scale = model.scale;
        unit.pos = {40.0 + 60 * (have % 5), 250.0 + 45 * (have / 5 % 4)};
        auto enemy = init.addEnemy(slot, *rec.gameLayer, *rec.tempPhySpace, unit.pos.x, unit.pos.y, 0, std::nullopt);
        if (!enemy.ok()) {
            rec.army.erase(slot);
            return;
        }
        unit.rootNode = enemy->node;
        if (host::NodePtr holder = rec.gameLayer->getChildByTag(slot)) {
            holder->setVisible(true);
        }
    }
}

void BusyBattleFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    combat::test::SoloBattleRun battle(7, 6);
    host::Director& director = battle.director();
    host::EngineServices& engine = battle.engine();
    combat::CombatGlobals& globals = battle.globals();
    auto pictures = host::readPictureSet(BALL_PICTURES_DIR);
    if (!pictures.ok()) {
        state.SkipWithError("no generated pictures (the build draws them with tools/picgen)");
        return;
    }
    host::usePictureSet(engine.textures, pictures.value());
    director.setFrameSize(kFrameSize);
    director.setDesignResolutionSize(kFrameSize, host::ResolutionPolicy::ExactFit);

    host::SdlBackend backend(director);
    if (auto failed = backend.open({.frameSize = kFrameSize,
                                    .software = true,
                                    .offscreen = true,
                                    .fixedStep = true,
                                    .resourceRoot = data::testing::resDir()})) {
        state.SkipWithError(failed->c_str());
        return;
    }
    if (!battle.begin()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Into the battle: the first wave stands and the balls wait for the first shot.
    for (int i = 0; i < 60 * 10; ++i) {
        director.mainLoop(kFrame, nullptr);
        const combat::CombatRecord* rec = globals.gCombat.get();
        if (rec == nullptr || rec->combatState == 2) {
            break;
        }
    }
    combat::CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr || rec->combatState != 2) {
        state.SkipWithError("the battle did not reach its first shot");
        return;
    }
    // As the battle screenshot test frames it: the scene has no content size, so its scale of 2
    // works from its origin and the field fills the 640 x 960 frame from there.
    battle.scene().setPosition(0, 0);
    fireEveryPool(*rec);
    for (int i = 0; i < 30; ++i) {
        director.mainLoop(kFrame, nullptr); // the volleys leave their casters
    }
    fillWave(*rec);
    director.mainLoop(kFrame, nullptr); // the new enemies' bars are laid out
    int balls = 0;
    int enemies = 0;
    for (const auto& [slot, unit] : rec->army) {
        const bool shown = unit.rootNode && unit.rootNode->getParent() != nullptr;
        (slot >= combat::combat_slot::kFirstEnemy ? enemies : balls) += shown ? 1 : 0;
    }
    int flying = 0;
    for (const auto& [index, bullet] : rec->bullet) {
        flying += bullet.sprite && bullet.sprite->getParent() != nullptr && bullet.sprite->isVisible();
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
    if (const char* shot = std::getenv("BALL_DRAW_BENCH_SHOT")) {
        (void)backend.saveScreenshot(shot); // to look at the frame measured
    }
    battleFrame(); // pictures loaded and text laid out before anything is timed
    referenceFrame();
    double busy = 0;
    double reference = 0;
    for (auto _ : state) {
        busy = secondsPerDraw(battleFrame, 5);
        reference = secondsPerDraw(referenceFrame, 5);
    }
    state.counters["ratio"] = busy / reference;
    state.counters["reference_us"] = reference * 1e6;
    state.counters["frame_share"] = busy / kFrame;
    state.counters["balls"] = balls;
    state.counters["enemies"] = enemies;
    state.counters["bullets"] = flying;
}
BENCHMARK(BusyBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
