// Pictures of a denser picture root, big pictures on the software renderer, and substitutes drawn
// in place of missing pictures.

#include <cstdint>

#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "sdl_test_support.h"

using host::Color4B;
using host::Size;
using sdl_test::near;

using SdlPictures = sdl_test::SdlFixture;

namespace {

// A colour that tells where in the picture a pixel came from.
Color4B mapColour(int x, int y, int w, int h)
{
    return Color4B{static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)), 90, 255};
}

} // namespace

// SDL 2.26's software rasteriser overflows on big textured triangles; the renderer cuts them up.
TEST_F(SdlPictures, PictureBiggerThanTheFrameFillsItWithoutSeams)
{
    const int w = 1280, h = 1920;
    ASSERT_TRUE(
        sdl_test::writePng(dir.path() / "gen" / "bg.png", w, h, [&](int x, int y) { return mapColour(x, y, w, h); }));
    openBackend({640, 960}, 1.0, true);
    host::TextureCache textures(dir.path() / "res");
    textures.addPictureRoot({dir.path() / "gen", 4}); // 1280 x 1920 pixels: 320 x 480 design units
    auto bg = host::Sprite::create(textures, "bg.png");
    ASSERT_EQ(bg->getContentSize(), Size(320, 480));
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg);
    backend.frame();

    const auto shot = shoot();
    ASSERT_TRUE(shot->loaded());
    // Window pixel (x, y) shows picture pixel (2x, 2y) everywhere, across the pieces' edges.
    for (int y = 5; y < 960; y += 73) {
        for (int x = 3; x < 640; x += 59) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_TRUE(near(shot->at(x, y), mapColour(2 * x, 2 * y, w, h), 4));
        }
    }
}

TEST_F(SdlPictures, DensePictureDrawsAtItsDesignSize)
{
    // 40 x 20 pixels at density 2: 20 x 10 design units, left half red, right half blue.
    ASSERT_TRUE(sdl_test::writePng(dir.path() / "gen" / "ui" / "flag.png", 40, 20, [](int x, int) {
        return x < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
    }));
    openBackend({320, 480});
    host::TextureCache textures(dir.path() / "res");
    textures.addPictureRoot({dir.path() / "gen", 2});
    auto flag = host::Sprite::create(textures, "ui/flag.png");
    flag->setAnchorPoint({0, 0});
    flag->setPosition(100, 100);
    scene->addChild(flag);
    backend.frame();

    const auto shot = shoot();
    EXPECT_TRUE(near(shot->at(windowPoint({104, 105})), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(near(shot->at(windowPoint({116, 105})), Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(near(shot->at(windowPoint({124, 105})), Color4B{0, 0, 0, 255})); // past its 20 units
    EXPECT_TRUE(near(shot->at(windowPoint({104, 112})), Color4B{0, 0, 0, 255})); // above its 10 units
}

TEST_F(SdlPictures, MissingPictureOfASubstitutedFolderShowsTheSubstituteNotABox)
{
    ASSERT_TRUE(sdl_test::writePng(dir.path() / "gen" / "generic" / "item.png", 16, 16, [](int, int) {
        return Color4B{20, 200, 60, 255};
    }));
    openBackend({320, 480});
    host::TextureCache textures(dir.path() / "res");
    textures.addPictureRoot({dir.path() / "gen", 1});
    textures.setSubstitute("itemicon/", "generic/item.png");
    auto icon = host::Sprite::create(textures, "itemicon/40012.png", Size{60, 60});
    auto other = host::Sprite::create(textures, "ui/missing.png", Size{60, 60});
    for (auto& [s, x] : {std::pair{icon, 40.0}, std::pair{other, 200.0}}) {
        s->setAnchorPoint({0, 0});
        s->setPosition(x, 200);
        scene->addChild(s);
    }
    backend.frame();

    const auto shot = shoot();
    // The substitute is stretched over the asked size, up to its edges (no outline, no name).
    for (const auto p : {host::Vec2{42, 202}, host::Vec2{70, 230}, host::Vec2{98, 258}}) {
        EXPECT_TRUE(near(shot->at(windowPoint(p)), Color4B{20, 200, 60, 255}));
    }
    // Pictures of other folders stay named boxes.
    EXPECT_TRUE(near(shot->at(windowPoint({205, 255})), host::placeholderFill("missing", {255, 255, 255, 255}, false)));
}
