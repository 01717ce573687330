// Steps per frame, start and stop, the slow-down, hit-stops and the 0 s step.

#include "physics_fixture.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace host::physics::test {
namespace {

class SteppingTest : public PhysicsFixture {};

TEST_F(SteppingTest, FrameRunsTheConfiguredStepsWhileRunning)
{
    const Ball ball = addBall({160, 285}, {100, 0});
    struct Case {
        int stepsPerFrame;
        bool running;
        int expectedSteps;
    };
    // The ball keeps its velocity from case to case, so only its position is put back before each
    // frame. Six steps should bring it to 160 + 100 * 0.032 * 6 = 179.2. The last case asks for
    // four steps in a stopped world and must get none, while the setting still reads 4.
    for (const Case& c : {Case{2, true, 2}, Case{4, true, 4}, Case{6, true, 6}, Case{0, true, 0}, Case{4, false, 0}}) {
        ASSERT_TRUE(world->setStepsPerFrame(c.stepsPerFrame));
        c.running ? world->start() : world->stop();
        ASSERT_TRUE(world->setPosition(ball.body, {160, 285}));
        stepCalls = 0;
        ASSERT_TRUE(world->stepFrame());
        EXPECT_EQ(stepCalls, c.expectedSteps) << c.stepsPerFrame << " running " << c.running;
        EXPECT_NEAR(pos(ball.body).x, 160 + 100 * 0.032 * c.expectedSteps, 1e-9);
        EXPECT_EQ(world->stepsPerFrame(), c.stepsPerFrame);
    }
    // The last two cases make no step, so this length was left by the six-step case.
    EXPECT_DOUBLE_EQ(lastDt, 0.032);
}

// A plain TEST, because the step length goes in through the config at creation and this world
// needs its own. One step of 1/60 s at speed 60 moves the body by exactly 1, from 100 to 101.
TEST(SteppingConfig, StepLengthIsConfigurable)
{
    WorldConfig config;
    config.stepSeconds = 1.0 / 60.0;
    config.stepsPerFrame = 1;
    double seen = 0;
    auto made = PhysicsWorld::create(config, [&](double dt) { seen = dt; });
    ASSERT_TRUE(made.ok());
    PhysicsWorld& world = **made;
    auto body = world.createBody(1, 1);
    ASSERT_TRUE(body.ok());
    ASSERT_TRUE(world.addBody(*body));
    ASSERT_TRUE(world.setPosition(*body, {100, 200}));
    ASSERT_TRUE(world.setVelocity(*body, {60, 0}));
    ASSERT_TRUE(world.stepFrame());
    EXPECT_DOUBLE_EQ(seen, 1.0 / 60.0);
    EXPECT_NEAR(world.position(*body)->x, 101, 1e-9);
}

TEST_F(SteppingTest, SlowDownTakesSpeedOffLinearlyWhileSwitchedOn)
{
    struct Case {
        const char* name;
        double reduceNum;
        bool enabled;
        Vec2 velocity;
        int steps;
        Vec2 expected;
    };
    // The number is taken off the speed once per step, and both components shrink by the same
    // ratio. In the last case the speed is 25, and three steps take it 25, 15, 5, 0: the third has
    // only 5 left to remove and must stop there instead of going to -5.
    const Case cases[] = {
        {"on", 10, true, {180, 240}, 10, {120, 160}}, // speed 300 → 200, direction kept
        {"off", 10, false, {180, 240}, 10, {180, 240}},
        {"zero number", 0, true, {180, 240}, 10, {180, 240}},
        {"stops, never reverses", 10, true, {15, 20}, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        const Ball ball = addBall({160, 285}, c.velocity);
        ASSERT_TRUE(world->setReduceNum(c.reduceNum));
        // The switch and the number are independent settings: in the "off" case the number still
        // reads back as 10 although it has no effect.
        world->setReduceEnabled(c.enabled);
        EXPECT_EQ(world->getReduceNum(), c.reduceNum);
        EXPECT_EQ(world->reduceEnabled(), c.enabled);
        steps(c.steps);
        EXPECT_NEAR(vel(ball.body).x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(vel(ball.body).y, c.expected.y, 1e-9) << c.name;
        // Every case starts its ball at the same spot, so the old one has to go before the next is
        // added.
        ASSERT_TRUE(world->freeBody(ball.body));
    }
}

TEST_F(SteppingTest, SlowedBallComesToRest)
{
    const Ball ball = addBall({60, 285}, {200, 0});
    ASSERT_TRUE(world->setReduceNum(3.5));
    int frames = 0;
    // The exact comparison with zero works only because the last step sets the speed to zero
    // instead of leaving a small remainder: 57 steps leave 0.5, less than the 3.5 the 58th would
    // take. The limit of 1000 frames turns a ball that never rests into a failed check, not an
    // endless loop.
    while (vel(ball.body) != Vec2{0, 0} && frames < 1000) {
        ASSERT_TRUE(world->stepFrame());
        ++frames;
    }
    EXPECT_EQ(frames, 29); // 200 / 3.5 = 57.1: rest after 58 steps, two a frame
    const Vec2 rest = pos(ball.body);
    steps(5);
    EXPECT_EQ(pos(ball.body), rest);
}

TEST_F(SteppingTest, HitStopHoldsTheGivenStepsThenCallsItsEndOnce)
{
    const Ball ball = addBall({100, 285}, {100, 0});
    int ended = 0;
    // The count is in steps, not frames, and the end runs inside the last held step, so it has
    // already been called when that step() returns and the remaining count reads 0.
    ASSERT_TRUE(world->hitStop(3, [&] { ++ended; }));
    const Vec2 start = pos(ball.body);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(world->step());
        EXPECT_EQ(pos(ball.body), start) << "held step " << i;
        EXPECT_EQ(ended, i == 3 ? 1 : 0) << "held step " << i;
        EXPECT_EQ(world->hitStopRemaining(), 3 - i);
    }
    EXPECT_EQ(stepCalls, 0); // held steps pass no time
    steps(2);
    // Motion resumes with the velocity the ball had before the hold: two steps of 100 * 0.032 =
    // 3.2 each.
    EXPECT_NEAR(pos(ball.body).x, start.x + 2 * 3.2, 1e-9);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(stepCalls, 2);
}

TEST_F(SteppingTest, HitStopAskedAtAContactHoldsTheRestOfTheFrame)
{
    // The ball first touches the box in step 7, the third of the second frame.
    const Ball ball = addBall({62.8, 285}, {400, 0});
    addBox({170, 285}, 20, 25);
    ASSERT_TRUE(world->setStepsPerFrame(4));
    int ended = 0;
    bool asked = false;
    // The hit-stop is requested in the middle of a step. That step still completes and counts in
    // stepCalls; holding starts with the next one. The flag keeps a later contact from setting the
    // count again.
    world->registerScriptBeginHandler([&](const Contact& c) {
        if (involves(c, kBall, kEnemy) && !asked) {
            asked = true;
            EXPECT_TRUE(world->hitStop(6, [&] { ++ended; }));
        }
        return kContactResolve;
    });
    // The ball covers 400 * 0.032 = 12.8 a step. The limit ends the loop if the contact never
    // comes, and the assertion after it reports that.
    while (!asked && stepCalls < 40) {
        ASSERT_TRUE(world->stepFrame());
    }
    ASSERT_TRUE(asked);
    // The contact came in step k of this frame: the frame's 4 - k later steps were held.
    const int advancedThisFrame = ((stepCalls - 1) % 4) + 1;
    // With contact in step 7, (7 - 1) % 4 + 1 = 3 steps of this frame advanced, so one was held
    // and 5 of the 6 remain.
    const int heldThisFrame = 4 - advancedThisFrame;
    EXPECT_EQ(stepCalls, 7);
    EXPECT_EQ(heldThisFrame, 1);
    EXPECT_EQ(world->hitStopRemaining(), 6 - heldThisFrame);
    const Vec2 held = pos(ball.body);
    // Held steps use up the frame's share of steps. The first frame here takes the count from 5 to
    // 1; the second holds one more step, runs the end and spends its other three steps moving.
    while (world->hitStopRemaining() > 0) {
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(world->stepFrame());
    }
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(world->stepFrame());
    EXPECT_NE(pos(ball.body), held);
    EXPECT_EQ(ended, 1);
}

TEST_F(SteppingTest, NewHitStopSetsTheCountAndEveryEndRunsOnce)
{
    std::vector<int> order;
    ASSERT_TRUE(world->hitStop(5, [&] { order.push_back(1); }));
    steps(2);
    // Three steps are left of the first hit-stop at this point. The new request replaces that
    // count with 2; it neither adds to it nor keeps the larger one. The first end is not dropped:
    // both wait for the shared count to reach zero and run in the order they were asked for.
    ASSERT_TRUE(world->hitStop(2, [&] { order.push_back(2); }));
    EXPECT_EQ(world->hitStopRemaining(), 2);
    steps(1);
    EXPECT_TRUE(order.empty());
    steps(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    steps(5);
    EXPECT_EQ(order.size(), 2u);

    // Zero steps: the end runs at once.
    ASSERT_TRUE(world->hitStop(0, [&] { order.push_back(3); }));
    EXPECT_EQ(order.back(), 3);
}

TEST_F(SteppingTest, ZeroStepDetectsContactsWithoutMovingAnything)
{
    const Ball ball = addBall({160, 285}, {100, 50});
    addBox({160, 285}, 12, 12, kPickUp); // laid under the ball
    // The slow-down and the hit-stop are set up only to show that a 0 s step applies neither: the
    // velocity must stay as it was and the count must still be 2 afterwards.
    ASSERT_TRUE(world->setReduceNum(10));
    ASSERT_TRUE(world->hitStop(2));
    int begins = 0;
    int afterContact = 0;
    world->registerScriptBeginHandler([&](const Contact& c) {
        begins += involves(c, kBall, kPickUp) ? 1 : 0;
        // Registered during the contact, this handler has to run before the same stepZero()
        // returns.
        world->registerDealSpeedHandler([&] { ++afterContact; });
        return kContactIgnore;
    });
    const Vec2 p = pos(ball.body);
    const Vec2 v = vel(ball.body);
    ASSERT_TRUE(world->stepZero());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(afterContact, 1);
    EXPECT_EQ(pos(ball.body), p);
    EXPECT_EQ(vel(ball.body), v); // no slow-down either: no time passed
    EXPECT_EQ(stepCalls, 0);
    EXPECT_EQ(world->hitStopRemaining(), 2);
    // The shapes still overlap, and begin reports only the start of a touch, so a second pass adds
    // nothing.
    ASSERT_TRUE(world->stepZero());
    EXPECT_EQ(begins, 1); // still the same contact
}

TEST(SteppingZero, InterleavedZeroStepsLeaveTheMotionAsItWas)
{
    // Two fields with a ball bouncing off walls and a box; one of them also makes a 0 s step
    // after every step. The contact caches must not turn the extra steps into kicks.
    auto run = [](bool withZeroSteps) {
        auto made = PhysicsWorld::create(WorldConfig{});
        // The checks in this lambda are EXPECT because ASSERT returns without a value, which a
        // lambda that returns a pair cannot do.
        EXPECT_TRUE(made.ok());
        PhysicsWorld& world = **made;
        auto body = world.createBody(1, momentForCircle(1, 0, 15));
        EXPECT_TRUE(world.addBody(*body));
        EXPECT_TRUE(world.setPosition(*body, {60, 180}));
        EXPECT_TRUE(world.setVelocity(*body, {700, 900}));
        auto ball = world.createCircle(*body, 15);
        // Ball and box both get elasticity 1, so a bounce between them is not meant to damp the
        // speed, and an extra impulse from a zero step would stay visible to the end.
        EXPECT_TRUE(world.setElasticity(*ball, 1));
        EXPECT_TRUE(world.addShape(*ball));
        const std::array<Vec2, 4> box{Vec2{20, 20}, Vec2{20, -20}, Vec2{-20, -20}, Vec2{-20, 20}};
        auto enemy = world.createPolygon(world.staticBody(), box, {200, 330});
        EXPECT_TRUE(world.setElasticity(*enemy, 1));
        EXPECT_TRUE(world.addStaticShape(*enemy));
        for (int i = 0; i < 120; ++i) {
            EXPECT_TRUE(world.step());
            if (withZeroSteps) {
                EXPECT_TRUE(world.stepZero());
            }
        }
        return std::pair{*world.position(*body), *world.velocity(*body)};
    };
    const auto [plainPos, plainVel] = run(false);
    const auto [mixedPos, mixedVel] = run(true);
    // Speed is held to a tighter tolerance than position, since a kick changes the speed itself.
    EXPECT_NEAR(std::hypot(mixedVel.x, mixedVel.y), std::hypot(plainVel.x, plainVel.y), 1e-6);
    EXPECT_NEAR(mixedPos.x, plainPos.x, 1e-3);
    EXPECT_NEAR(mixedPos.y, plainPos.y, 1e-3);
}

TEST_F(SteppingTest, StepIsRefusedFromInsideItsOwnCallbacks)
{
    bool refused = false;
    bool zeroAllowed = false;
    world->setStepCallback([&](double) {
        // Both calls have to fail for the flag to be set. It starts as false, so the test also
        // fails if the callback never runs.
        refused = !world->step().ok() && !world->stepFrame().ok();
        zeroAllowed = world->stepZero().ok();
    });
    steps(1);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(zeroAllowed);
}

TEST_F(SteppingTest, RunOutsideStepWaitsForTheStepInsideAHandler)
{
    addBall({50, 285}, {400, 0});
    const ShapeId enemy = addBox({170, 285}, 20, 25);
    std::vector<const char*> log;
    world->registerScriptBeginHandler([&](const Contact&) {
        // The handler runs in the middle of a step, so the work is queued until that step is over;
        // "begin" is therefore logged first although it comes later in the code.
        world->runOutsideStep([&] {
            log.push_back("outside");
            EXPECT_TRUE(world->freeShape(enemy)); // carried out at once here
            EXPECT_FALSE(world->contains(enemy));
        });
        log.push_back("begin");
        return kContactResolve;
    });
    // No step is under way here, so the function runs before the call returns.
    world->runOutsideStep([&] { log.push_back("now"); });
    // Twenty steps carry the ball up to 256 units, more than the 120 between the two centres, so
    // the contact has time to happen.
    for (int i = 0; i < 20 && log.size() < 3; ++i) {
        ASSERT_TRUE(world->step());
    }
    EXPECT_EQ(log, (std::vector<const char*>{"now", "begin", "outside"}));
}

} // namespace
} // namespace host::physics::test
