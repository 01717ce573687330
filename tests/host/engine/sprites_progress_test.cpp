/*
 * Checks which part of a picture a progress timer shows at a given percentage, and the actions
 * that change the percentage over time. The fixture builds bars and records what a visit draws: a
 * straight bar gives one textured rectangle, a radial one a single mesh. Places on the node count
 * y upwards, while places in the picture count y downwards, so the two agree only where the shown
 * part is as high as the picture or centred in it. The action test drives bars through a Director,
 * because actions advance with its frames.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::DrawCall;
using sprites_test::expectRectNear;
using sprites_test::RecordingRenderer;

namespace {

// The recorder is shared by all visits of a test, so it is cleared before each new drawing that is
// to be counted.
struct Bars : ::testing::Test {
    TextureCache textures;
    RecordingRenderer r;
    int bars = 0;

    // The midpoint is the point, in fractions of the size, that the fill grows from. The rate says
    // which axes shrink with the percentage: an axis with rate 0 stays at its full length.
    std::shared_ptr<ProgressTimer> bar(Size size, Vec2 midpoint, Vec2 rate)
    {
        // A picture per bar: the first size asked for a missing picture is the one it keeps.
        const std::string file = "ui/bar" + std::to_string(++bars) + ".png";
        auto p = ProgressTimer::create(Sprite::create(textures, file, size));
        p->setType(ProgressTimerType::Bar);
        p->setMidpoint(midpoint);
        p->setBarChangeRate(rate);
        p->setAnchorPoint({0, 0});
        return p;
    }
    // Returns textured rectangles only, so a radial timer, which draws a mesh, would look empty
    // here. The radial test visits its nodes itself for that reason.
    std::vector<DrawCall> drawn(const Node& n)
    {
        r.calls.clear();
        visitNode(n, r, AffineTransform::identity(), 255.0, Color3B{});
        return r.ofKind(DrawCall::Texture);
    }
};

} // namespace

TEST_F(Bars, DrawsTheShownPartForEachFillDirection)
{
    struct Case {
        const char* name;
        Size size;
        Vec2 midpoint, rate;
        double percent;
        Rect local, source;
    };
    // The shown part starts at midpoint * (size - shown). From the right at 25 percent that is 1 *
    // (100 - 25) = 75, from the centre at 50 percent 0.5 * 50 = 25. From the bottom at 40 percent
    // the node shows y 0 to 40, which in the picture is y 60 to 100.
    const Case cases[] = {
        {"from the left", {100, 10}, {0, 0}, {1, 0}, 30, {0, 0, 30, 10}, {0, 0, 30, 10}},
        {"from the left, midpoint y ignored", {100, 10}, {0, 0.5}, {1, 0}, 99.99, {0, 0, 99.99, 10}, {0, 0, 99.99, 10}},
        {"from the bottom", {10, 100}, {0, 0}, {0, 1}, 40, {0, 0, 10, 40}, {0, 60, 10, 40}},
        {"from the right", {100, 10}, {1, 0}, {1, 0}, 25, {75, 0, 25, 10}, {75, 0, 25, 10}},
        {"from the centre", {100, 10}, {0.5, 0.5}, {1, 0}, 50, {25, 0, 50, 10}, {25, 0, 50, 10}},
        {"both axes", {100, 10}, {0.5, 0.5}, {1, 1}, 50, {25, 2.5, 50, 5}, {25, 2.5, 50, 5}},
        {"clamped above 100", {100, 10}, {0, 0}, {1, 0}, 150, {0, 0, 100, 10}, {0, 0, 100, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = bar(c.size, c.midpoint, c.rate);
        p->setPercentage(c.percent);
        auto calls = drawn(*p);
        ASSERT_EQ(calls.size(), 1u);
        expectRectNear(calls[0].local, c.local, 1e-6);
        expectRectNear(calls[0].source, c.source, 1e-6);
    }
}

TEST_F(Bars, EmptyBarDrawsNothingAndFlippedSpriteFillsFromTheOtherSideOfThePicture)
{
    auto p = bar({100, 10}, {0, 0}, {1, 0});
    EXPECT_EQ(p->getContentSize(), Size(100, 10));
    // A percentage below zero is stored as 0, not merely drawn as 0.
    p->setPercentage(-5);
    EXPECT_EQ(p->getPercentage(), 0);
    EXPECT_TRUE(drawn(*p).empty());

    p->setPercentage(30);
    p->getSprite()->setFlipX(true);
    // The bar draws in its sprite's place, so the sprite's opacity and flip have to show up in the
    // bar's one draw call.
    p->getSprite()->setOpacity(51);
    auto calls = drawn(*p);
    ASSERT_EQ(calls.size(), 1u);
    expectRectNear(calls[0].local, Rect(0, 0, 30, 10));
    expectRectNear(calls[0].source, Rect(70, 0, 30, 10)); // mirrored picture: its right end shows at the left
    EXPECT_TRUE(calls[0].flipX);
    EXPECT_EQ(calls[0].color.a, 51);
    EXPECT_NE(p->describe().find("percent=30"), std::string::npos) << p->describe();
}

TEST_F(Bars, RadialTimerFansClockwiseFromTheTopAboutItsMidpoint)
{
    struct Case {
        const char* name;
        Vec2 midpoint;
        double percent;
        std::vector<Vec2> fan; // content space of a 100 x 100 picture
    };
    // A fan is the midpoint, the start straight above it, each corner passed, and the end point on
    // the edge. 60 percent is 216 degrees, 36 past straight down, so the end lies at x = 50 - 50 *
    // tan 36 = 13.673 on the bottom edge.
    const Case cases[] = {
        {"a quarter", {0.5, 0.5}, 25, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {"past two corners", {0.5, 0.5}, 60, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {13.673, 0}}},
        {"full turn closes at the top",
         {0.5, 0.5},
         100,
         {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
        // About a corner: the corner itself and the start straight above it are no corners passed.
        {"about the bottom left", {0, 0}, 25, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"about the top middle", {0.5, 1}, 50, {{50, 100}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = bar({100, 100}, c.midpoint, {1, 1});
        p->setType(ProgressTimerType::Radial);
        p->setPercentage(c.percent);
        const auto fan = p->radialFan();
        // Must hold before the loop, which indexes both lists with one counter.
        ASSERT_EQ(fan.size(), c.fan.size());
        for (std::size_t i = 0; i < fan.size(); ++i) {
            // The expected 13.673 is itself rounded to three places, which sets this tolerance.
            EXPECT_NEAR(fan[i].x, c.fan[i].x, 1e-3) << i;
            EXPECT_NEAR(fan[i].y, c.fan[i].y, 1e-3) << i;
        }
    }

    // Drawn as one mesh of that fan: its corners show the picture's points under them (y down).
    auto p = bar({100, 100}, {0.5, 0.5}, {1, 1});
    p->setType(ProgressTimerType::Radial);
    p->setPercentage(25);
    r.calls.clear();
    visitNode(*p, r, AffineTransform::identity(), 255.0, Color3B{});
    const auto meshes = r.ofKind(DrawCall::Mesh);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_TRUE(r.ofKind(DrawCall::Texture).empty());
    // Four points make two triangles that share the midpoint, index 0.
    EXPECT_EQ(meshes[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(meshes[0].mesh.size(), 4u);
    // Point 1 is (50, 100) on the node, the top middle, and with y counted downwards in the
    // picture that is (50, 0).
    EXPECT_EQ(meshes[0].mesh[1].texCoord, Vec2(50, 0));
    EXPECT_EQ(meshes[0].mesh[3].texCoord, Vec2(100, 50));
    EXPECT_NE(p->describe().find("radial percent=25"), std::string::npos) << p->describe();
    p->setPercentage(0);
    r.calls.clear();
    visitNode(*p, r, AffineTransform::identity(), 255.0, Color3B{});
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(Bars, ProgressActionsMoveThePercentageOverTime)
{
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoop(0, nullptr);
    auto to = bar({100, 10}, {0, 0}, {1, 0});
    auto fromTo = bar({100, 10}, {0, 0}, {1, 0});
    auto full = bar({100, 10}, {0, 0}, {1, 0});
    scene->addChild(to);
    scene->addChild(fromTo);
    scene->addChild(full);
    // The starting percentages are set before the first step, which is when ProgressTo reads them.
    to->setPercentage(20);
    full->setPercentage(100);
    to->runAction(ProgressTo::create(1.0, 80));
    fromTo->runAction(ProgressFromTo::create(1.0, 90, 10));
    full->runAction(ProgressTo::create(1.0, 50));
    // A plain node is no progress bar: nothing happens to it.
    auto plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(1.0, 50));

    d.mainLoop(0.25, nullptr); // first step: start values
    EXPECT_DOUBLE_EQ(to->getPercentage(), 20);
    EXPECT_DOUBLE_EQ(fromTo->getPercentage(), 90);
    EXPECT_DOUBLE_EQ(full->getPercentage(), 0); // a bar at exactly 100 starts from 0
    // Half of the second has now passed: 20 + (80 - 20) / 2 = 50 and 90 - (90 - 10) / 2 = 50. The
    // 0.25 s of the first step does not count towards it.
    d.mainLoop(0.5, nullptr);
    EXPECT_DOUBLE_EQ(to->getPercentage(), 50);
    EXPECT_DOUBLE_EQ(fromTo->getPercentage(), 50);
    // Completes the second, so each bar has to stand exactly on its target.
    d.mainLoop(0.5, nullptr);
    EXPECT_DOUBLE_EQ(to->getPercentage(), 80);
    EXPECT_DOUBLE_EQ(fromTo->getPercentage(), 10);
    EXPECT_DOUBLE_EQ(full->getPercentage(), 50);
    // A finished action is taken off its node and does not stay behind at its end value.
    EXPECT_EQ(to->numberOfRunningActions(), 0u);
}
