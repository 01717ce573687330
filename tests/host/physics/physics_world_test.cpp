// Creation, walls, checked calls and handles.

#include "physics_fixture.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace host::physics::test {
namespace {

// Ordered comparisons with NaN are false, so a plain range check such as top <= bottom would let
// it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PhysicsWorldCreate, RefusesImpossibleConfigurations)
{
    // Each change spoils one thing in an otherwise default configuration, so a refusal can be put
    // down to that setting.
    struct Case {
        const char* name;
        std::function<void(WorldConfig&)> change;
    };
    const std::vector<Case> cases{
        {"bottom above top", [](WorldConfig& c) { c.limits.bottom = 480; }},
        {"empty width", [](WorldConfig& c) { c.limits.right = c.limits.left; }},
        {"NaN limit", [](WorldConfig& c) { c.limits.top = kNaN; }},
        {"zero step", [](WorldConfig& c) { c.stepSeconds = 0; }},
        {"step that carries any moving body past the largest double", [](WorldConfig& c) { c.stepSeconds = 1e300; }},
        {"limit at the edge of the doubles", [](WorldConfig& c) { c.limits.top = 1e308; }},
        {"vast wall elasticity", [](WorldConfig& c) { c.wallElasticity = 1e300; }},
        {"negative steps per frame", [](WorldConfig& c) { c.stepsPerFrame = -1; }},
        {"no wall thickness", [](WorldConfig& c) { c.wallThickness = 0; }},
        {"negative wall elasticity", [](WorldConfig& c) { c.wallElasticity = -1; }},
    };
    for (const Case& c : cases) {
        WorldConfig config;
        c.change(config);
        auto made = PhysicsWorld::create(config);
        EXPECT_FALSE(made.ok()) << c.name;
        // The error is read only from a failed result, and it has to say something.
        if (!made.ok()) {
            EXPECT_FALSE(made.error().empty()) << c.name;
        }
    }
}

TEST(PhysicsWorldCreate, FastBallsStayInsideTheLimitsGiven)
{
    // The arena's limits; a ball moving up to 160 units a step must not tunnel out.
    for (double speed : {500.0, 1500.0, 5000.0}) {
        WorldConfig config;
        config.limits = {80, 450, 0, 320};
        auto made = PhysicsWorld::create(config);
        ASSERT_TRUE(made.ok()) << made.error();
        // The first star opens the result, the second the pointer inside it. The result keeps
        // owning the world, so it has to stay in scope as long as this reference.
        PhysicsWorld& world = **made;
        auto body = world.createBody(1, momentForCircle(1, 0, 10));
        ASSERT_TRUE(body.ok());
        ASSERT_TRUE(world.addBody(*body));
        ASSERT_TRUE(world.setPosition(*body, {160, 265}));
        // 0.6 and 0.8 split the speed without changing it, as 0.36 + 0.64 = 1. At 5000 that is
        // 3000 across and 4000 down, and 5000 * 0.032 = 160 units a step.
        ASSERT_TRUE(world.setVelocity(*body, {speed * 0.6, -speed * 0.8}));
        auto shape = world.createCircle(*body, 10);
        ASSERT_TRUE(shape.ok());
        ASSERT_TRUE(world.setElasticity(*shape, 1));
        ASSERT_TRUE(world.addShape(*shape));
        double lowest = 1e9;
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(world.step());
            const Vec2 p = *world.position(*body);
            lowest = std::min(lowest, p.y);
            // Within a step a body may sink into a wall by its travel, never further.
            const double m = speed * 0.032;
            // The bounds are the limits drawn in by the radius of 10 and widened by one step's
            // travel: 16 units at speed 500, 160 at 5000.
            ASSERT_TRUE(p.x > 10 - m && p.x < 310 + m && p.y > 90 - m && p.y < 440 + m) << speed << " step " << i;
        }
        EXPECT_LT(lowest, 100.0) << speed; // it went below the battle field's bottom: the arena's is lower
    }
}

// Gives these tests a suite name of their own on the shared fixture.
class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, WallsAreStaticShapesOfTypeOne)
{
    for (ShapeId wall : world->walls()) {
        ASSERT_TRUE(world->contains(wall));
        EXPECT_TRUE(world->inSpace(wall));
        EXPECT_EQ(*world->collisionType(wall), kWallCollisionType);
        EXPECT_EQ(*world->bodyOf(wall), world->staticBody());
    }
    EXPECT_EQ(world->limits().bottom, 100);
    EXPECT_EQ(world->limits().top, 470);
    EXPECT_EQ(world->stepSeconds(), 0.032);
    EXPECT_EQ(world->stepsPerFrame(), 2);
}

TEST_F(PhysicsWorldTest, InvalidCallsAreRefusedWithAReason)
{
    const Ball ball = addBall({160, 285}, {0, 0});
    // Three kinds of handle are prepared: live in the space, live but outside it, and freed. The
    // cases below tell them apart.
    auto loose = world->createBody(1, 1); // never added to the space
    ASSERT_TRUE(loose.ok());
    auto looseShape = world->createCircle(*loose, 5);
    ASSERT_TRUE(looseShape.ok());
    auto freedBody = world->createBody(1, 1);
    ASSERT_TRUE(freedBody.ok());
    auto freedShape = world->createCircle(*freedBody, 5);
    ASSERT_TRUE(freedShape.ok());
    ASSERT_TRUE(world->freeBody(*freedBody)); // frees its shape too
    const std::array<Vec2, 2> twoPoints{Vec2{0, 0}, Vec2{1, 1}};
    // Enough points for a polygon, but all on one line, so they enclose no area.
    const std::array<Vec2, 3> collinear{Vec2{0, 0}, Vec2{1, 1}, Vec2{2, 2}};
    const std::array<Vec2, 3> withNaN{Vec2{0, 0}, Vec2{kNaN, 1}, Vec2{2, 0}};

    struct Case {
        const char* name;
        std::function<bool()> call; // true when the call was refused
    };
    // All cases run in order on the same world, so each also relies on the refused calls before it
    // having changed nothing.
    const std::vector<Case> cases{
        {"zero mass", [&] { return !world->createBody(0, 1).ok(); }},
        {"NaN moment", [&] { return !world->createBody(1, kNaN).ok(); }},
        {"zero radius", [&] { return !world->createCircle(ball.body, 0).ok(); }},
        {"two-point polygon", [&] { return !world->createPolygon(ball.body, twoPoints).ok(); }},
        {"flat polygon", [&] { return !world->createPolygon(ball.body, collinear).ok(); }},
        {"NaN polygon point", [&] { return !world->createPolygon(ball.body, withNaN).ok(); }},
        {"shape added twice", [&] { return !world->addShape(ball.shape).ok(); }},
        {"body added twice", [&] { return !world->addBody(ball.body).ok(); }},
        {"shape of a body outside the space", [&] { return !world->addShape(*looseShape).ok(); }},
        {"moving shape added as static", [&] { return !world->addStaticShape(ball.shape).ok(); }},
        {"removing a shape not in the space", [&] { return !world->removeShape(*looseShape).ok(); }},
        {"removing a body not in the space", [&] { return !world->removeBody(*loose).ok(); }},
        {"NaN velocity",
         [&] {
             return !world->setVelocity(ball.body, {kNaN, 0}).ok();
         }},
        {"infinite impulse",
         [&] {
             return !world->applyImpulse(ball.body, {INFINITY, 0}).ok();
         }},
        {"moving the static body",
         [&] {
             return !world->setVelocity(world->staticBody(), {1, 0}).ok();
         }},
        {"removing the static body", [&] { return !world->removeBody(world->staticBody()).ok(); }},
        {"freeing the static body", [&] { return !world->freeBody(world->staticBody()).ok(); }},
        {"negative collision type", [&] { return !world->setCollisionType(ball.shape, -1).ok(); }},
        {"negative slow-down", [&] { return !world->setReduceNum(-1).ok(); }},
        {"too many steps per frame", [&] { return !world->setStepsPerFrame(1000).ok(); }},
        {"negative hit-stop", [&] { return !world->hitStop(-1).ok(); }},
        {"freed body",
         [&] {
             return !world->applyImpulse(*freedBody, {1, 0}).ok();
         }},
        {"shape of a freed body", [&] { return !world->setCollisionType(*freedShape, 3).ok(); }},
        {"freeing twice", [&] { return !world->freeShape(*freedShape).ok(); }},
        {"never issued handle", [&] { return !world->position(BodyId{9999}).ok(); }},
        {"null handle", [&] { return !world->freeShape(ShapeId{}).ok(); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call()) << c.name;
    }
    // Nothing above disturbed the world.
    EXPECT_TRUE(world->step());
    // The ball was at rest, so a velocity or impulse taken by mistake would have moved it in that
    // step. That is why the position can be compared exactly.
    EXPECT_EQ(pos(ball.body), (Vec2{160, 285}));
}

// Positive, finite values whose products overflow inside the engine; its debug build would abort
// at the next step had any of them been taken.
TEST_F(PhysicsWorldTest, ValuesTheEngineCannotCarryAreRefused)
{
    const Ball ball = addBall({160, 285}, {0, 0});
    // A second ball, so that the slow-down case does not mix with the cases that work on the
    // first.
    const Ball slowed = addBall({60, 200}, {0, 0});
    ASSERT_TRUE(world->setReduceNum(1));
    // A body of a tiny mass or moment is put into the space if it is made at all.
    const auto addedBody = [&](double mass, double moment) {
        // Tells whether the values were accepted. An accepted body gets a place and a shape in the
        // space, so that the engine really works with it in the steps at the end.
        auto body = world->createBody(mass, moment);
        if (!body.ok()) {
            return false;
        }
        EXPECT_TRUE(world->addBody(*body));
        EXPECT_TRUE(world->setPosition(*body, {250, 400}));
        auto shape = world->createCircle(*body, 5);
        EXPECT_TRUE(shape.ok());
        EXPECT_TRUE(world->addShape(*shape));
        return true;
    };
    // Finite corners whose products are not: 1e300 * 1e300 is far above the largest double, about
    // 1.8e308.
    const std::array<Vec2, 3> vast{Vec2{0, 0}, Vec2{1e300, 0}, Vec2{0, 1e300}};
    struct Case {
        const char* name;
        std::function<bool()> call; // true when the call was refused
    };
    // The masses and moments here are above zero, so a test for positive values lets them pass.
    // Their inverse is the trouble: 1 / 1e-320 overflows to infinity.
    const std::vector<Case> cases{
        {"subnormal mass", [&] { return !addedBody(1e-320, 1); }},
        {"subnormal moment", [&] { return !addedBody(1, 1e-320); }},
        {"subnormal mass set later", [&] { return !world->setMass(ball.body, 1e-320).ok(); }},
        {"speed whose square overflows, with the slow-down on",
         [&] {
             // The speed itself is finite, but 1e200 squared is 1e400.
             return !world->setVelocity(slowed.body, {1e200, 1e200}).ok();
         }},
        {"speed that carries the body past the largest double",
         [&] {
             // One step would add 3.2e305 to the position, which is still finite; a few hundred
             // such steps would pass the largest double.
             return !world->setVelocity(ball.body, {1e307, 0}).ok();
         }},
        {"position at the edge of the doubles",
         [&] {
             return !world->setPosition(ball.body, {1e308, 285}).ok();
         }},
        {"impulse that overflows the speed",
         [&] {
             // With mass 1 a single impulse would give a finite speed of 1e308, and two together
             // would overflow. Both calls have to be refused, the first one on its own.
             return !world->applyImpulse(ball.body, {1e308, 0}).ok() &&
                    !world->applyImpulse(ball.body, {1e308, 0}).ok();
         }},
        {"impulse far off the centre that overflows the spin",
         [&] {
             // The lever arm does it: 1e9 * 1e300 = 1e309, although both factors are finite.
             return !world->applyImpulse(ball.body, {0, 1e300}, {1e9, 0}).ok();
         }},
        {"vast circle",
         [&] {
             auto shape = world->createCircle(ball.body, 1e308);
             // Either stage may refuse, when the circle is made or when it is added to the space.
             return !shape.ok() || !world->addShape(*shape).ok();
         }},
        {"vast polygon", [&] { return !world->createPolygon(world->staticBody(), vast).ok(); }},
        {"vast elasticity", [&] { return !world->setElasticity(ball.shape, 1e300).ok(); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call()) << c.name;
    }
    // Both balls now move at ordinary speeds and meet the walls, so a bad mass, elasticity or
    // speed that had slipped in would show in the steps below.
    ASSERT_TRUE(world->setVelocity(ball.body, {300, 200}));
    ASSERT_TRUE(world->setVelocity(slowed.body, {-200, 300}));
    steps(200);
    EXPECT_TRUE(std::isfinite(pos(ball.body).x) && std::isfinite(pos(ball.body).y));
    // Large but ordinary values are still taken.
    EXPECT_TRUE(world->setMass(ball.body, 1e-6));
    EXPECT_TRUE(world->setVelocity(ball.body, {1e6, 0}));
    // On a mass of 1e-6 an impulse of 1 adds 1e6 to the speed, so the body now does 2e6 units a
    // second. The offset of 10 makes it spin as well.
    EXPECT_TRUE(world->applyImpulse(ball.body, {1, 0}, {0, 10}));
    steps(20);
}

TEST_F(PhysicsWorldTest, BodiesAndShapesKeepWhatIsSet)
{
    const Ball ball = addBall({60, 180}, {0, 0}, 15);
    ASSERT_TRUE(world->setMass(ball.body, 2.5));
    EXPECT_EQ(*world->mass(ball.body), 2.5);
    ASSERT_TRUE(world->applyImpulse(ball.body, {50, -25}));
    // The impulse is divided by the mass set above, 50 / 2.5 = 20 and -25 / 2.5 = -10, and it
    // shows at once, without a step.
    EXPECT_DOUBLE_EQ(vel(ball.body).x, 20);
    EXPECT_DOUBLE_EQ(vel(ball.body).y, -10);
    ASSERT_TRUE(world->resetForces(ball.body));
    ASSERT_TRUE(world->setCollisionType(ball.shape, 5));
    EXPECT_EQ(*world->collisionType(ball.shape), 5);
    EXPECT_FALSE(*world->isStatic(ball.body));
    EXPECT_TRUE(*world->isStatic(world->staticBody()));
}

TEST_F(PhysicsWorldTest, RemovedShapeCanComeBackAndFreedBodyTakesItsShapes)
{
    const Ball ball = addBall({160, 285}, {0, 0});
    // Removing takes the body out of the space but keeps it and its shape alive, so the same
    // handles can be added again.
    ASSERT_TRUE(world->removeBody(ball.body));
    EXPECT_FALSE(world->inSpace(ball.body));
    EXPECT_FALSE(world->inSpace(ball.shape)); // the body's shapes left with it
    EXPECT_TRUE(world->contains(ball.shape));
    ASSERT_TRUE(world->addBody(ball.body));
    // The body comes back without its shape. If addBody had brought it along, this call would be
    // refused as a second adding.
    ASSERT_TRUE(world->addShape(ball.shape));
    EXPECT_TRUE(world->inSpace(ball.shape));

    const std::size_t shapes = world->shapeCount();
    const std::size_t bodies = world->bodyCount();
    ASSERT_TRUE(world->freeBody(ball.body));
    // Freeing the body takes its one shape too, and the handle of that shape ends with it.
    EXPECT_EQ(world->shapeCount(), shapes - 1);
    EXPECT_EQ(world->bodyCount(), bodies - 1);
    EXPECT_FALSE(world->contains(ball.shape));
    EXPECT_TRUE(world->step());
}

TEST(PhysicsMoments, CircleAndPolygon)
{
    // The moment is m * (inner² + outer²) / 2, here 900 / 2 = 450. With both radii at 10 and mass
    // 2 it is 2 * 200 / 2 = 200, the moment of a thin ring.
    EXPECT_DOUBLE_EQ(momentForCircle(1, 0, 30), 450); // the ball of half-side 15: outer radius 2r
    EXPECT_DOUBLE_EQ(momentForCircle(2, 10, 10), 200);
    // A square of side 30 and mass 1 about its centre: (30² + 30²) / 12, whatever the winding.
    const std::array<Vec2, 4> clockwise{Vec2{15, 15}, Vec2{15, -15}, Vec2{-15, -15}, Vec2{-15, 15}};
    const std::array<Vec2, 4> counter{Vec2{-15, 15}, Vec2{-15, -15}, Vec2{15, -15}, Vec2{15, 15}};
    EXPECT_NEAR(*momentForPolygon(1, clockwise), 150, 1e-9);
    EXPECT_NEAR(*momentForPolygon(1, counter), 150, 1e-9);
    // Two points enclose no area, so the result is an error and not a zero moment.
    const std::array<Vec2, 2> line{Vec2{0, 0}, Vec2{1, 0}};
    EXPECT_FALSE(momentForPolygon(1, line).ok());
}

// The library's debug build announces the first space of a process on standard output. These
// run in a fresh process (the threadsafe death-test style re-executes the program), where the
// space made is the process's first. Exit code 0: nothing reached standard output.
int exitCodeForStdout(const std::function<void()>& makeSpace)
{
    // A writable array, because mkstemp puts the real name in place of the X's.
    char path[] = "/tmp/physics_stdout_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        // Neither 0 nor 1, so a missing temporary file cannot pass for either outcome.
        return 3;
    }
    // Text already waiting in the buffer must go to the old output first, or it would land in the
    // file and be taken for the banner.
    std::fflush(stdout);
    ::dup2(fd, STDOUT_FILENO);
    // From here on standard output goes to the file and is not put back, so the caller should end
    // the process afterwards.
    makeSpace();
    // Output to a file is held in the buffer, so without this flush a printed banner would not be
    // in the file yet and the check would see nothing.
    std::fflush(stdout);
    // Opened anew by name, so reading starts at the beginning; the descriptor's own position is
    // behind what was written.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ::unlink(path);
    return text.str().empty() ? 0 : 1;
}

TEST(PhysicsBannerDeathTest, FirstWorldPrintsNothing)
{
    // Has to be set before EXPECT_EXIT, which reads the style when it starts the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code alone. _Exit ends it at once, without exit handlers
    // or static destructors that could still write something.
    EXPECT_EXIT(std::_Exit(exitCodeForStdout([] { (void)PhysicsWorld::create(WorldConfig{}); })),
                ::testing::ExitedWithCode(0), "");
}

TEST(PhysicsBannerDeathTest, BareLibraryWouldPrint)
{
    // Shows that the check above can see the banner at all.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Calls Chipmunk directly, past PhysicsWorld, and expects exit code 1. It holds only with a
    // debug build of the library, since that is the one that prints.
    EXPECT_EXIT(std::_Exit(exitCodeForStdout([] { cpSpaceFree(cpSpaceNew()); })), ::testing::ExitedWithCode(1), "");
}

} // namespace
} // namespace host::physics::test
