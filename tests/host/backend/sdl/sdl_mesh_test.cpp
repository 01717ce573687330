// Pictures the SDL back-end warps over meshes: radial progress timers and grid effects.

#include <cmath>
#include <numbers>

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

} // namespace
