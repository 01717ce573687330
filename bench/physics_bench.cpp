// Stepping a battle field: 4 player balls among 20 static enemies, every contact reported.

#include "host/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using namespace host::physics;

struct Field {
    std::unique_ptr<PhysicsWorld> world;
    std::array<BodyId, 4> balls{};
    long contacts = 0;
};

// Fills `field` in place: the contact handler keeps a reference to it.
void makeField(Field& field, double reduceNum)
{
    field.world = std::move(PhysicsWorld::create(WorldConfig{})).value();
    PhysicsWorld& world = *field.world;
    (void)world.setReduceNum(reduceNum);

    // Enemies: a 5 × 4 grid of squares of half-side 12 in the upper field.
    CollisionType slot = 11;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const std::array<Vec2, 4> outline{Vec2{12, 12}, Vec2{12, -12}, Vec2{-12, -12}, Vec2{-12, 12}};
            const Vec2 at{40.0 + col * 60.0, 270.0 + row * 50.0};
            ShapeId enemy = *world.createPolygon(world.staticBody(), outline, at);
            (void)world.setCollisionType(enemy, slot <= 22 ? slot : 22);
            (void)world.setElasticity(enemy, 1.0);
            (void)world.addStaticShape(enemy);
            ++slot;
        }
    }
    // Player balls: squares of half-side 15 as the battle builds them.
    const std::array<Vec2, 4> square{Vec2{15, 15}, Vec2{15, -15}, Vec2{-15, -15}, Vec2{-15, 15}};
    for (int i = 0; i < 4; ++i) {
        BodyId body = *world.createBody(2.0, momentForCircle(1.0, 0.0, 30.0));
        (void)world.addBody(body);
        (void)world.setPosition(body, {60.0 + 60.0 * i, 180.0});
        (void)world.setVelocity(body, {300.0 + 150.0 * i, 900.0 - 100.0 * i});
        ShapeId shape = *world.createPolygon(body, square);
        (void)world.setCollisionType(shape, 2 + i);
        (void)world.setElasticity(shape, 1.0);
        (void)world.addShape(shape);
        field.balls[static_cast<std::size_t>(i)] = body;
    }
    world.registerScriptBeginHandler([&field](const Contact&) {
        ++field.contacts;
        return kContactResolve;
    });
    world.registerScriptEndHandler([](const Contact&) {});
}

// Frames of two steps with no slow-down: the balls keep moving and colliding.
void BM_FieldFrame(benchmark::State& state)
{
    Field field;
    makeField(field, 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.world->stepFrame().ok());
    }
    state.SetItemsProcessed(state.iterations() * field.world->stepsPerFrame());
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(field.contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FieldFrame);

// A whole shot: a fresh field slowed down until every ball rests (bounded frames).
void BM_ShotUntilRest(benchmark::State& state)
{
    for (auto _ : state) {
        Field field;
        makeField(field, 3.5);
        int frames = 0;
        bool moving = true;
        while (moving && frames < 2000) {
            (void)field.world->stepFrame();
            ++frames;
            moving = false;
            for (BodyId ball : field.balls) {
                const Vec2 v = *field.world->velocity(ball);
                moving = moving || v.x != 0.0 || v.y != 0.0;
            }
        }
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_ShotUntilRest)->Unit(benchmark::kMillisecond);

} // namespace
