/*
 * Gives each test a fresh default world and short ways to fill and read it. SetUp makes the world,
 * addBall and addBox put finished pieces into it, steps advances it, and pos and vel read the
 * result. The pieces are fully elastic, so a bounce keeps the speed. Tests hold on to handles and
 * go through the world for everything else.
 */
#pragma once
// A field with the battle's limits (bottom 100, top 470, left 0, right 320) and helpers that
// build the pieces the tests need.

#include "host/physics/physics_world.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace host::physics::test {

inline constexpr CollisionType kBall = 2;
inline constexpr CollisionType kEnemy = 11;
inline constexpr CollisionType kPickUp = 88;

struct Ball {
    BodyId body;
    ShapeId shape;
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback writes into this fixture, which owns the world and so outlives it.
        auto made = PhysicsWorld::create(WorldConfig{}, [this](double dt) {
            ++stepCalls;
            lastDt = dt;
        });
        ASSERT_TRUE(made.ok()) << made.error();
        world = std::move(made).value();
    }

    // A moving disc, added to the space.
    Ball addBall(Vec2 at, Vec2 velocity, double radius = 10.0, CollisionType type = kBall)
    {
        Ball ball;
        auto body = world->createBody(1.0, momentForCircle(1.0, 0.0, radius));
        EXPECT_TRUE(body.ok());
        ball.body = *body;
        // The body goes in before its shape, because addShape refuses a shape whose body is
        // outside the space.
        EXPECT_TRUE(world->addBody(ball.body));
        EXPECT_TRUE(world->setPosition(ball.body, at));
        EXPECT_TRUE(world->setVelocity(ball.body, velocity));
        auto shape = world->createCircle(ball.body, radius);
        EXPECT_TRUE(shape.ok());
        ball.shape = *shape;
        EXPECT_TRUE(world->setCollisionType(ball.shape, type));
        EXPECT_TRUE(world->setElasticity(ball.shape, 1.0));
        EXPECT_TRUE(world->addShape(ball.shape));
        return ball;
    }

    // A static box on the space's static body, centred at `at`, added to the space.
    ShapeId addBox(Vec2 at, double halfWidth, double halfHeight, CollisionType type = kEnemy)
    {
        // Corners are offsets from the centre; at moves them into place, since the shared static
        // body stays put.
        const std::array<Vec2, 4> corners{Vec2{halfWidth, halfHeight}, Vec2{halfWidth, -halfHeight},
                                          Vec2{-halfWidth, -halfHeight}, Vec2{-halfWidth, halfHeight}};
        auto shape = world->createPolygon(world->staticBody(), corners, at);
        EXPECT_TRUE(shape.ok());
        EXPECT_TRUE(world->setCollisionType(*shape, type));
        EXPECT_TRUE(world->setElasticity(*shape, 1.0));
        EXPECT_TRUE(world->addStaticShape(*shape));
        return *shape;
    }

    // Reads the result unchecked, so the handle must still be valid.
    Vec2 pos(BodyId body) const { return *world->position(body); }
    Vec2 vel(BodyId body) const { return *world->velocity(body); }

    void steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            // A failed assertion leaves only this helper; the calling test runs on.
            ASSERT_TRUE(world->step());
        }
    }

    std::unique_ptr<PhysicsWorld> world;
    int stepCalls = 0;
    double lastDt = 0.0;
};

inline bool involves(const Contact& c, CollisionType a, CollisionType b)
{
    return (c.typeA == a && c.typeB == b) || (c.typeA == b && c.typeB == a);
}

} // namespace host::physics::test
