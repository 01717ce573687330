// Contact reporting: begin answers, separations, the post-contact handler and structural
// changes asked for from inside handlers.

#include "physics_fixture.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace host::physics::test {
namespace {

// Keeps two logs that the world's handlers append to. The logs belong to the fixture and not to
// the world, so they outlive a world that is replaced in mid-test.
class ContactsTest : public PhysicsFixture {
protected:
    std::vector<Contact> begins;
    std::vector<Contact> separations;

    // Needs the world from SetUp. The handlers capture this, and the begin handler gives the same
    // answer to each contact. A test that registers its own begin handler afterwards replaces this
    // one but keeps the separation log.
    void record(int answer = kContactResolve)
    {
        world->registerScriptBeginHandler([this, answer](const Contact& c) {
            begins.push_back(c);
            return answer;
        });
        world->registerScriptEndHandler([this](const Contact& c) { separations.push_back(c); });
    }

    // Counts a pair in either order, since a contact may name either shape first.
    int count(const std::vector<Contact>& list, CollisionType a, CollisionType b) const
    {
        int n = 0;
        for (const Contact& c : list) {
            n += involves(c, a, b) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ContactsTest, BallBouncesBetweenAllFourWalls)
{
    record();
    const Ball ball = addBall({160, 285}, {300, 400});
    std::set<ShapeId> wallsHit;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(world->step());
        const Vec2 p = pos(ball.body);
        // The limits are held against the ball's centre, so a disc of radius 10 may sink into a
        // wall by less than its radius.
        ASSERT_TRUE(p.x > 0 && p.x < 320 && p.y > 100 && p.y < 470) << "step " << i;
    }
    for (const Contact& c : begins) {
        ASSERT_TRUE(involves(c, kWallCollisionType, kBall));
        // The A and B sides of a contact are not in a fixed order, so the ball's side is found by
        // type before the handles are compared.
        const bool ballFirst = c.typeA == kBall;
        EXPECT_EQ(ballFirst ? c.shapeA : c.shapeB, ball.shape);
        EXPECT_EQ(ballFirst ? c.bodyA : c.bodyB, ball.body);
        EXPECT_EQ(ballFirst ? c.bodyB : c.bodyA, world->staticBody());
        wallsHit.insert(ballFirst ? c.shapeB : c.shapeA);
    }
    // 6.4 s at 300 and 400 units/s across a 300 × 350 field: several hits on each wall.
    EXPECT_GE(count(begins, kWallCollisionType, kBall), 8);
    EXPECT_EQ(wallsHit, (std::set<ShapeId>(world->walls().begin(), world->walls().end())));
    // The last touch may still be going on when the loop ends, which leaves one begin without its
    // separation.
    EXPECT_GE(count(separations, kWallCollisionType, kBall), count(begins, kWallCollisionType, kBall) - 1);
    const Vec2 v = vel(ball.body);
    EXPECT_NEAR(std::hypot(v.x, v.y), 500, 1); // walls and ball are fully elastic
}

TEST_F(ContactsTest, BeginAnswerDecidesPassOrBounceAndSeparationFollowsEither)
{
    // A ball at x 50 moving right at 400 meets an enemy box spanning x 150..190.
    for (int answer : {kContactIgnore, kContactResolve}) {
        // Builds a new world for the second answer, so no ball, box or handler is left from the
        // first. The logs survive that and are cleared by hand.
        SetUp();
        begins.clear();
        separations.clear();
        record(answer);
        const Ball ball = addBall({50, 285}, {400, 0});
        addBox({170, 285}, 20, 25);
        // The ball covers 12.8 units a step and touches the box once its centre passes 140, in
        // step 8 at x 152.4. Passing through, it ends at 50 + 179.2 = 229.2, clear of the far
        // side, which it leaves at x 200.
        steps(14); // 179 units: past the box's far side when passing through
        EXPECT_EQ(count(begins, kBall, kEnemy), 1) << answer;
        EXPECT_EQ(count(separations, kBall, kEnemy), 1) << answer;
        if (answer == kContactIgnore) {
            EXPECT_GT(pos(ball.body).x, 200);
            // An ignored contact must leave the velocity exactly as it was; a bounce goes through
            // the solver and gets a tolerance.
            EXPECT_DOUBLE_EQ(vel(ball.body).x, 400);
        } else {
            EXPECT_LT(pos(ball.body).x, 140);
            EXPECT_NEAR(vel(ball.body).x, -400, 1e-6);
        }
    }
}

TEST_F(ContactsTest, PostContactHandlerRunsOnceAfterTheResolvingStep)
{
    const Ball ball = addBall({50, 285}, {400, 0});
    addBox({170, 285}, 20, 25);
    std::vector<double> seen; // the ball's vx as the handler saw it
    double vxAtBegin = 0;
    world->registerScriptBeginHandler([&](const Contact& c) {
        if (involves(c, kBall, kEnemy)) {
            // The begin handler runs before the solver, so it still reads the incoming 400. The
            // handler registered from here waits until the step has resolved the contact, and so
            // reads the bounced speed.
            vxAtBegin = vel(ball.body).x;
            world->registerDealSpeedHandler([&] { seen.push_back(vel(ball.body).x); });
        }
        return kContactResolve;
    });
    int stepOfContact = -1;
    for (int i = 0; i < 20 && stepOfContact < 0; ++i) {
        ASSERT_TRUE(world->step());
        if (!seen.empty()) {
            stepOfContact = i;
        }
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(vxAtBegin, 400);
    EXPECT_NEAR(seen[0], -400, 1e-6); // the engine had already bounced the ball
    // The ball is moving away from the box by now, so a second entry could only come from the
    // handler running again.
    steps(10);
    EXPECT_EQ(seen.size(), 1u);

    // Registered outside a step, it runs after the next one.
    world->registerDealSpeedHandler([&] { seen.push_back(0); });
    // Registering does not run the handler by itself; it waits for a step and is then dropped.
    EXPECT_EQ(seen.size(), 1u);
    steps(1);
    EXPECT_EQ(seen.size(), 2u);
    steps(1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ContactsTest, FreeingInsideABeginHandlerIsDeferredAndSafe)
{
    // Wanted here for the separation log; the begin handler is replaced below.
    record();
    const Ball ball = addBall({50, 285}, {400, 0});
    const ShapeId enemy = addBox({170, 285}, 20, 25);
    const std::size_t shapesBefore = world->shapeCount();
    bool inHandler = false;
    world->registerScriptBeginHandler([&](const Contact& c) {
        begins.push_back(c);
        if (involves(c, kBall, kEnemy)) {
            inHandler = true;
            // Freeing has two stages. The handle is dead to callers at once, so contains() and a
            // second free say no, while the shape stays counted until the step is over.
            EXPECT_TRUE(world->freeShape(enemy));
            EXPECT_FALSE(world->freeShape(enemy)); // already on its way out
            EXPECT_TRUE(world->freeBody(ball.body));
            EXPECT_FALSE(world->contains(enemy));
            EXPECT_EQ(world->shapeCount(), shapesBefore); // nothing is freed yet
            EXPECT_FALSE(world->step());                  // no stepping from in here
            EXPECT_FALSE(world->stepZero());
        }
        return kContactResolve;
    });
    for (int i = 0; i < 20 && !inHandler; ++i) {
        ASSERT_TRUE(world->step());
    }
    ASSERT_TRUE(inHandler);
    // Two shapes are gone: the box, and the ball's disc, which went with its body.
    EXPECT_EQ(world->shapeCount(), shapesBefore - 2);
    EXPECT_FALSE(world->contains(ball.body));
    EXPECT_FALSE(world->contains(ball.shape));
    // The pair's separation came when the shapes left, with the handles it began with.
    ASSERT_EQ(count(separations, kBall, kEnemy), 1);
    const Contact& gone = separations.back();
    EXPECT_TRUE(gone.shapeA == enemy || gone.shapeB == enemy);
    // Stepping on shows that the space holds nothing of the freed pair.
    steps(5);
}

TEST_F(ContactsTest, ShapeFreedByOneContactMeetsNothingElseInTheSameStep)
{
    // Two balls reach one pick-up in the same step; the first contact collects it.
    const ShapeId pickUp = addBox({160, 285}, 10, 10, kPickUp);
    // The box spans x 150..170 and the balls' edges start at 145 and 175. Each ball moves 9.6
    // units a step, so both overlap the box after the first one.
    addBall({135, 285}, {300, 0});
    addBall({185, 285}, {-300, 0}, 10, kBall + 1);
    int collected = 0;
    world->registerScriptBeginHandler([&](const Contact& c) {
        // The balls also run into each other during these steps, so contacts without the pick-up
        // are left out.
        if (c.typeA == kPickUp || c.typeB == kPickUp) {
            ++collected;
            EXPECT_TRUE(world->freeShape(pickUp));
        }
        return kContactIgnore;
    });
    int separated = 0;
    world->registerScriptEndHandler(
        [&](const Contact& c) { separated += (c.typeA == kPickUp || c.typeB == kPickUp) ? 1 : 0; });
    steps(3);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(separated, 1); // only the reported contact gets a separation
    EXPECT_FALSE(world->contains(pickUp));
}

TEST_F(ContactsTest, RemovedAndReAddedFromAHandlerEndsInTheSpace)
{
    const Ball ball = addBall({50, 285}, {400, 0});
    const ShapeId enemy = addBox({170, 285}, 20, 25);
    bool done = false;
    world->registerScriptBeginHandler([&](const Contact&) {
        // The handler may run again for a later contact, and the calls below expect the box to be
        // in the space when they start.
        if (!done) {
            done = true;
            // Each request is checked against the ones before it, although the step is still
            // running. That is why the second removal and the second adding are refused.
            EXPECT_TRUE(world->removeShape(enemy));
            EXPECT_FALSE(world->inSpace(enemy));
            EXPECT_FALSE(world->removeShape(enemy));
            EXPECT_TRUE(world->addStaticShape(enemy));
            EXPECT_FALSE(world->addStaticShape(enemy));
        }
        return kContactResolve;
    });
    for (int i = 0; i < 20 && !done; ++i) {
        ASSERT_TRUE(world->step());
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(world->inSpace(enemy));
    steps(3);
    // Had the box been lost from the space, the ball would have flown on at 400.
    EXPECT_LT(vel(ball.body).x, 0);
}

TEST_F(ContactsTest, StaticBodyMovedFromAHandlerTakesItsShapeAlong)
{
    // A trap on a static body of its own, moved away by the first contact it gets.
    record(kContactIgnore);
    // The walls sit on the shared static body, so the trap gets its own and can be moved without
    // them.
    auto trapBody = world->createStaticBody();
    ASSERT_TRUE(trapBody.ok());
    ASSERT_TRUE(world->setPosition(*trapBody, {120, 285}));
    auto trap = world->createCircle(*trapBody, 25);
    ASSERT_TRUE(trap.ok());
    ASSERT_TRUE(world->setCollisionType(*trap, 71));
    ASSERT_TRUE(world->addStaticShape(*trap));
    world->registerScriptBeginHandler([&](const Contact& c) {
        begins.push_back(c);
        // The contact was logged just above, so a count of 1 means this is the first.
        if (involves(c, kBall, 71) && count(begins, kBall, 71) == 1) {
            EXPECT_TRUE(world->setPosition(*trapBody, {250, 285}));
        }
        return kContactIgnore;
    });
    addBall({50, 285}, {400, 0});
    steps(20); // 256 units: through the trap's first place and into its second
    EXPECT_EQ(pos(*trapBody), (Vec2{250, 285}));
    // The ball reaches the trap in step 3 and its new place in step 13. Chipmunk keeps a static
    // shape where it was last indexed, so the second begin shows that the move reached the index
    // as well.
    EXPECT_EQ(count(begins, kBall, 71), 2);
}

TEST_F(ContactsTest, CollisionTypeChangedOnALiveShapeIsWhatTheNextContactReports)
{
    record(kContactIgnore);
    const Ball ball = addBall({50, 285}, {400, 0});
    const ShapeId box = addBox({170, 285}, 20, 25, kPickUp);
    steps(14);
    ASSERT_EQ(count(begins, kBall, kPickUp), 1);
    // The ball is at x 229.2 and clear of the box, so no contact is open while the type changes.
    // Turned round, it crosses the box again.
    ASSERT_TRUE(world->setCollisionType(box, 0));
    ASSERT_TRUE(world->setVelocity(ball.body, {-400, 0}));
    steps(14);
    EXPECT_EQ(count(begins, kBall, 0), 1);
    EXPECT_EQ(count(separations, kBall, 0), 1);
}

TEST_F(ContactsTest, HandlerErrorSurfacesFromTheStepAndTheWorldGoesOn)
{
    const Ball ball = addBall({50, 285}, {400, 0});
    addBox({170, 285}, 20, 25);
    world->registerScriptBeginHandler([](const Contact&) -> int { throw std::runtime_error("handler failed"); });
    bool thrown = false;
    for (int i = 0; i < 20 && !thrown; ++i) {
        try {
            (void)world->step();
        } catch (const std::runtime_error& e) {
            thrown = true;
            EXPECT_STREQ(e.what(), "handler failed");
        }
    }
    EXPECT_TRUE(thrown);
    // An empty handler takes the throwing one away, so the steps below run without it.
    world->registerScriptBeginHandler({});
    steps(5);
    // The ball bounced although the handler never gave an answer.
    EXPECT_LT(vel(ball.body).x, 0);
}

} // namespace
} // namespace host::physics::test
