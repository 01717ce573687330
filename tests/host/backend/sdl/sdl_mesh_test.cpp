// Pictures the SDL back-end warps over meshes: radial progress timers and grid effects.

#include <cmath>
#include <numbers>
#include <set>

#include "host/engine/actions_grid.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "sdl_test_support.h"

namespace {

using host::Color4B;
using host::Size;
using host::Vec2;
using sdl_test::near;

const Color4B kBlack{0, 0, 0, 255};

// Each pixel tells where it is in the picture: red runs right, green runs down.
Color4B gradientAt(int x, int y)
{
    return Color4B{static_cast<std::uint8_t>(40 + x * 2), static_cast<std::uint8_t>(40 + y * 2), 160, 255};
}

class SdlMesh : public sdl_test::SdlFixture {
protected:
    void SetUp() override
    {
        SdlFixture::SetUp();
        ASSERT_TRUE(sdl_test::writePng(dir.path() / "pic" / "dial.png", 100, 100, gradientAt));
        openBackend({320, 480});
    }
    host::TextureCache textures{dir.path()};
};

TEST_F(SdlMesh, RadialTimerShowsTheSectorSweptClockwiseFromTheTop)
{
    struct Case {
        double percent;
        double sweepDegrees; // where the sector ends
    };
    const Case cases[] = {{12.5, 45}, {37.5, 135}, {50, 180}, {80, 288}, {100, 360}};
    const Vec2 centre{160, 240};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        scene->removeAllChildren();
        auto timer = host::ProgressTimer::create(host::Sprite::create(textures, "pic/dial.png"));
        timer->setType(host::ProgressTimerType::Radial);
        timer->setPercentage(c.percent);
        timer->setPosition(centre.x, centre.y);
        scene->addChild(timer);
        backend.frame();
        const auto shot = shoot();

        // Probes on a circle inside the picture, every 15 degrees clockwise from the top, away from
        // the sector's edges.
        for (int deg = 7; deg < 360; deg += 15) {
            const double a = deg * std::numbers::pi / 180;
            const Vec2 offset{35 * std::sin(a), 35 * std::cos(a)};
            const Color4B got = shot->at(windowPoint(centre + offset));
            if (std::abs(deg - c.sweepDegrees) < 4) {
                continue;
            }
            if (deg < c.sweepDegrees) {
                // The picture's own pixel under the probe (y down from its top left).
                const Color4B want = gradientAt(static_cast<int>(50 + offset.x), static_cast<int>(50 - offset.y));
                EXPECT_TRUE(near(got, want, 6)) << deg << " degrees";
            } else {
                EXPECT_TRUE(near(got, kBlack)) << deg << " degrees";
            }
        }
        if (c.percent == 37.5) {
            sdl_test::expectLikeReference("radial_progress_37_5", dir.path() / "shot.png");
        }
    }
}

TEST_F(SdlMesh, RadialTimerTurnsAboutItsMidpointAndKeepsAFlippedPictureFlipped)
{
    // Midpoint at the bottom left: 25 % is the whole quarter turn from up to right, the full box.
    auto sprite = host::Sprite::create(textures, "pic/dial.png");
    sprite->setFlipX(true);
    auto timer = host::ProgressTimer::create(sprite);
    timer->setType(host::ProgressTimerType::Radial);
    timer->setMidpoint({0, 0});
    timer->setPercentage(25);
    timer->setPosition(160, 240);
    scene->addChild(timer);
    backend.frame();
    const auto shot = shoot();
    // Mirrored: the picture's left column shows on the right.
    EXPECT_TRUE(near(shot->at(windowPoint({205, 280})), gradientAt(5, 10), 6));
    EXPECT_TRUE(near(shot->at(windowPoint({115, 200})), gradientAt(95, 90), 6));
    EXPECT_TRUE(near(shot->at(windowPoint({100, 240})), kBlack));
}

// A picture in a node under a grid effect, placed as the battle places one: the holder at twice
// its scale and position while the effect runs.
class SdlGrid : public SdlMesh {
protected:
    static constexpr Vec2 kAt{120, 300};

    host::NodePtr holder(const host::ActionPtr& effect)
    {
        auto node = host::Node::create();
        node->setScale(2);
        node->setPosition(kAt.x * 2, kAt.y * 2);
        node->addChild(host::Sprite::create(textures, "pic/dial.png"));
        scene->addChild(node);
        if (effect) {
            node->runAction(effect);
        }
        return node;
    }
    std::unique_ptr<sdl_test::Picture> plainShot()
    {
        auto plain = host::Sprite::create(textures, "pic/dial.png");
        plain->setPosition(kAt.x, kAt.y);
        scene->addChild(plain);
        backend.frame();
        auto shot = shoot("plain.png");
        scene->removeAllChildren();
        return shot;
    }
    int differing(const sdl_test::Picture& a, const sdl_test::Picture& b) const
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                n += !near(a.at(x, y), b.at(x, y), 24);
            }
        }
        return n;
    }
    // Where the picture starts on each row it covers (window pixels).
    std::set<int> leftEdges(const sdl_test::Picture& p) const
    {
        std::set<int> edges;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                if (!near(p.at(x, y), kBlack, 12)) {
                    edges.insert(x);
                    break;
                }
            }
        }
        return edges;
    }
};

TEST_F(SdlGrid, NodeInAGridAtRestShowsWhereItWouldWithoutTheDoubling)
{
    const auto plain = plainShot();
    auto node = holder(host::Waves3D::create(10, {16, 16}, 1, 0)); // a grid that never lifts
    backend.frame();
    ASSERT_TRUE(host::nodeGrid(*node)->active);
    const auto shot = shoot();
    EXPECT_LT(differing(*shot, *plain), 40);
    EXPECT_TRUE(near(shot->at(windowPoint(kAt + Vec2{30, 30})), gradientAt(80, 20), 6));
}

TEST_F(SdlGrid, WavesRippleTheNodesPicture)
{
    const auto plain = plainShot();
    auto node = holder(host::Waves3D::create(2, {32, 32}, 2, 80));
    for (int i = 0; i < 15; ++i) {
        backend.frame();
    }
    const auto shot = shoot();
    EXPECT_GT(differing(*shot, *plain), 300);
    // Raised and lowered parts lean out and in from the screen's centre: the left edge bends.
    EXPECT_GE(leftEdges(*shot).size(), 3u);
    EXPECT_EQ(leftEdges(*plain).size(), 1u);
    sdl_test::expectLikeReference("grid_waves", dir.path() / "shot.png");

    // Switched off, the node is drawn as it is again.
    host::setGridActive(*node, false);
    node->setScale(1);
    node->setPosition(kAt.x, kAt.y);
    backend.frame();
    EXPECT_LT(differing(*shoot(), *plain), 40);
}

TEST_F(SdlGrid, ShakeMovesEachCornerOfTheMeshOnItsOwn)
{
    const auto plain = plainShot();
    holder(host::Shaky3D::create(2, {16, 16}, 6, false));
    for (int i = 0; i < 5; ++i) {
        backend.frame();
    }
    const auto shot = shoot();
    EXPECT_GT(differing(*shot, *plain), 100);
    EXPECT_GE(leftEdges(*shot).size(), 3u); // not one shift of the whole picture
    sdl_test::expectLikeReference("grid_shake", dir.path() / "shot.png");
}

// Large pictures that the software renderer cannot copy are filled by a loop of our own.
class SdlLargePicture : public SdlMesh {
protected:
    static constexpr int kSide = 400;
    static Color4B wideGradientAt(int x, int y)
    {
        return Color4B{static_cast<std::uint8_t>(20 + x * 200 / kSide), static_cast<std::uint8_t>(20 + y * 200 / kSide),
                       160, 255};
    }
    void SetUp() override
    {
        SdlMesh::SetUp();
        ASSERT_TRUE(sdl_test::writePng(dir.path() / "pic" / "wide.png", kSide, kSide, wideGradientAt));
    }
};

TEST_F(SdlLargePicture, ARotatedPictureShowsItsTexelsTurned)
{
    auto sprite = host::Sprite::create(textures, "pic/wide.png");
    sprite->setScale(0.7);
    sprite->setRotation(30); // clockwise
    sprite->setPosition(160, 240);
    scene->addChild(sprite);
    backend.frame();
    const auto shot = shoot();
    const double a = 30 * std::numbers::pi / 180;
    for (const Vec2 texel : {Vec2{200, 200}, Vec2{40, 60}, Vec2{350, 90}, Vec2{120, 330}, Vec2{340, 340}}) {
        SCOPED_TRACE(testing::Message() << texel.x << "," << texel.y);
        // From the picture's middle, in design units (y up), turned clockwise.
        const Vec2 local{(texel.x - kSide / 2.0) * 0.7, (kSide / 2.0 - texel.y) * 0.7};
        const Vec2 turned{local.x * std::cos(a) + local.y * std::sin(a),
                          -local.x * std::sin(a) + local.y * std::cos(a)};
        const Color4B got = shot->at(windowPoint(Vec2{160, 240} + turned));
        EXPECT_TRUE(near(got, wideGradientAt(static_cast<int>(texel.x), static_cast<int>(texel.y)), 6));
    }
    EXPECT_TRUE(near(shot->at(5, 5), kBlack));
}

} // namespace
