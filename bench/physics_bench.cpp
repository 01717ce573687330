// Stepping a battle field: 4 player balls among 20 static enemies, every contact reported; and
// the same field as a battle frame at the top speed-up level (6 steps a frame) with every bullet
// of the pools in flight. The reference, timed in the same iterations, is one step of a fixed
// calibration scene of 100 circles in raw Chipmunk; `ratio` is the time of a frame over the time
// of that step.

#include "host/physics/chipmunk_detail.h"
#include "host/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace host::physics;

// 100 circles of radius 10 bouncing without loss in a closed 320 x 480 box, no gravity; the
// same start every time (a 10 x 10 grid, speeds from a fixed seed).
class CalibrationScene {
public:
    CalibrationScene() : space_(newSpaceQuietly())
    {
        cpBody* ground = cpSpaceGetStaticBody(space_);
        const std::array<cpVect, 4> corners{cpv(0, 0), cpv(320, 0), cpv(320, 480), cpv(0, 480)};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            cpShape* wall = cpSegmentShapeNew(ground, corners[i], corners[(i + 1) % corners.size()], 1.0);
            cpShapeSetElasticity(wall, 1.0);
            shapes_.push_back(cpSpaceAddShape(space_, wall));
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> speed(-300.0, 300.0);
        constexpr double kRadius = 10.0;
        for (int i = 0; i < 100; ++i) {
            cpBody* body = cpSpaceAddBody(space_, cpBodyNew(1.0, cpMomentForCircle(1.0, 0.0, kRadius, cpvzero)));
            cpBodySetPosition(body, cpv(25.0 + 30.0 * (i % 10), 40.0 + 40.0 * (i / 10)));
            cpBodySetVelocity(body, cpv(speed(random), speed(random)));
            cpShape* circle = cpCircleShapeNew(body, kRadius, cpvzero);
            cpShapeSetElasticity(circle, 1.0);
            shapes_.push_back(cpSpaceAddShape(space_, circle));
            bodies_.push_back(body);
        }
    }
    ~CalibrationScene()
    {
        for (cpShape* shape : shapes_) {
            cpSpaceRemoveShape(space_, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies_) {
            cpSpaceRemoveBody(space_, body);
            cpBodyFree(body);
        }
        cpSpaceFree(space_);
    }
    CalibrationScene(const CalibrationScene&) = delete;
    CalibrationScene& operator=(const CalibrationScene&) = delete;

    void step() { cpSpaceStep(space_, 1.0 / 60.0); }

private:
    cpSpace* space_;
    std::vector<cpShape*> shapes_;
    std::vector<cpBody*> bodies_;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Bullet {
    BodyId body;
    Vec2 at;
    Vec2 step; // distance per physics step
};

struct Field {
    std::unique_ptr<PhysicsWorld> world;
    std::array<BodyId, 4> balls{};
    std::vector<Bullet> bullets;
    long contacts = 0;
};

// Bullets follow their sprites: each step moves their bodies on, as the battle's skill clock
// does, and one that leaves the field comes back in at the other side.
void moveBullets(Field& field)
{
    const FieldLimits limits;
    for (Bullet& bullet : field.bullets) {
        bullet.at.x += bullet.step.x;
        bullet.at.y += bullet.step.y;
        if (bullet.at.y > limits.top) {
            bullet.at.y = limits.bottom;
        }
        if (bullet.at.x < limits.left || bullet.at.x > limits.right) {
            bullet.at.x = bullet.at.x < limits.left ? limits.right : limits.left;
        }
        (void)field.world->setPosition(bullet.body, bullet.at);
    }
}

// Fills `field` in place: the contact handler keeps a reference to it.
void makeField(Field& field, double reduceNum)
{
    field.world = std::move(PhysicsWorld::create(WorldConfig{}, [&field](double) { moveBullets(field); })).value();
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

// Frames of the field, each beside one calibration step timed in the same iteration.
void measureFrames(benchmark::State& state, Field& field)
{
    CalibrationScene calibration;
    double referenceSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        calibration.step();
        referenceSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(field.world->stepFrame().ok());
        const double seconds = secondsSince(start);
        frameSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * field.world->stepsPerFrame());
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(field.contacts) / static_cast<double>(state.iterations()));
    state.counters["calibration_us"] = referenceSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = frameSeconds / referenceSeconds;
}

// Frames of two steps with no slow-down: the balls keep moving and colliding.
void BM_FieldFrame(benchmark::State& state)
{
    Field field;
    makeField(field, 0.0);
    measureFrames(state, field);
}
BENCHMARK(BM_FieldFrame)->UseManualTime();

// The pools of a battle at their fullest: four cards with a 16-bullet skill each, every bullet
// fired (circles of radius 4 without bounce, each in its own collision slot from 129).
void addBullets(Field& field)
{
    PhysicsWorld& world = *field.world;
    constexpr int kBullets = 64;
    for (int i = 0; i < kBullets; ++i) {
        const double r = 4;
        BodyId body = *world.createBody(4, 0.5 * r * r);
        ShapeId shape = *world.createCircle(body, r);
        (void)world.setCollisionType(shape, 129 + i);
        (void)world.setElasticity(shape, 0);
        (void)world.setFriction(shape, 0);
        (void)world.addBody(body);
        (void)world.addShape(shape);
        const double angle = 0.3 + 2.5 * i / kBullets; // a fan upwards
        const Vec2 at{20.0 + 280.0 * (i % 16) / 15.0, 110.0 + 20.0 * (i / 16)};
        (void)world.setPosition(body, at);
        field.bullets.push_back({body, at, {6.0 * std::cos(angle), 6.0 * std::sin(angle)}});
    }
}

// Battle frames at speed-up level 6: six steps a frame, the balls moving, every bullet flying.
void BM_BattleFrame(benchmark::State& state)
{
    Field field;
    makeField(field, 0.0);
    addBullets(field);
    (void)field.world->setStepsPerFrame(6);
    measureFrames(state, field);
}
BENCHMARK(BM_BattleFrame)->UseManualTime();

// A whole shot: a fresh field slowed down until every ball rests (bounded frames), against one
// calibration step per shot.
void BM_ShotUntilRest(benchmark::State& state)
{
    CalibrationScene calibration;
    double referenceSeconds = 0;
    double shotSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        calibration.step();
        referenceSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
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
        const double seconds = secondsSince(start);
        shotSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = shotSeconds / referenceSeconds; // a shot in calibration steps
}
BENCHMARK(BM_ShotUntilRest)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
