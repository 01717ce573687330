// What the SDL back-end draws, read back from its screenshots.

#include <memory>

#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/render_texture.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "sdl_test_support.h"

namespace {

using host::Color4B;
using host::Size;
using host::Vec2;
using sdl_test::near;

// One way of opening the back-end: the frame's size in pixels, the output pixels for each frame
// pixel, and whether to draw offscreen.
struct FrameCase {
    const char* name;
    Size frame;
    double scale;
    bool offscreen;
};

// googletest finds this by argument lookup, so it must stay in FrameCase's namespace. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

// SdlFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SdlRenderScene : public sdl_test::SdlFixture, public ::testing::WithParamInterface<FrameCase> {};

// A colour layer, a Chinese label and a placeholder sprite, at frame sizes other than the design size.
TEST_P(SdlRenderScene, LayerLabelAndPlaceholderLandWhereTheDesignPutsThem)
{
    const FrameCase& c = GetParam();
    openBackend(c.frame, c.scale, c.offscreen);
    // Stops here when the font is absent, since the ink checks below would then fail without
    // saying why.
    ASSERT_TRUE(backend.renderer().textReady()) << "the CJK font did not open";

    const Color4B layerColour{200, 40, 60, 255};
    // Covers the left half of the 320 unit design, leaving the right half black for the label and
    // the sprite.
    auto layer = host::LayerColor::create(layerColour, Size{160, 480});
    scene->addChild(layer);

    auto label = host::LabelTTF::create("你好世界", "", 24);
    label->setAnchorPoint({0, 0});
    label->setPosition(180, 300);
    label->setColor({255, 255, 0});
    scene->addChild(label);

    host::TextureCache textures(dir.path());
    // The scratch folder has no such file, so the sprite becomes a placeholder of the size asked
    // for.
    auto sprite = host::Sprite::create(textures, "ui/missing_button.png", Size{100, 60});
    ASSERT_TRUE(sprite->getTexture()->isPlaceholder());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(190, 60);
    sprite->setColor({255, 128, 255});
    scene->addChild(sprite);
    backend.frame();

    const auto shot = shoot();
    ASSERT_TRUE(shot->loaded());
    // The shot has the scaled size: 640 x 960 at 0.5 is read back as 320 x 480.
    EXPECT_EQ(shot->width(), static_cast<int>(c.frame.width * c.scale));
    EXPECT_EQ(shot->height(), static_cast<int>(c.frame.height * c.scale));

    EXPECT_TRUE(near(shot->at(windowPoint({80, 240}, c.scale)), layerColour));
    EXPECT_TRUE(near(shot->at(windowPoint({240, 240}, c.scale)), Color4B{0, 0, 0, 255}));

    // Glyphs inside the label's box (4 wide characters of 24: 96 x 28.8), none just right of it.
    const Vec2 topLeft = windowPoint({180, 300 + 28.8}, c.scale), bottomRight = windowPoint({276, 300}, c.scale);
    const int box = static_cast<int>((bottomRight.x - topLeft.x) * (bottomRight.y - topLeft.y));
    const int ink =
        shot->countDiffering(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(bottomRight.x),
                             static_cast<int>(bottomRight.y), Color4B{0, 0, 0, 255});
    // At 1.5 pixels a unit the box is 144 x 43.2, about 6220 pixels, so more than 311 must be ink.
    // The bound is loose because strokes cover only part of a character.
    EXPECT_GT(ink, box / 20);
    const Vec2 beyond = windowPoint({290, 315}, c.scale);
    // A 10 x 10 pixel square that starts 14 units past the label's right edge at 276.
    EXPECT_EQ(shot->countDiffering(static_cast<int>(beyond.x), static_cast<int>(beyond.y) - 5,
                                   static_cast<int>(beyond.x) + 10, static_cast<int>(beyond.y) + 5,
                                   Color4B{0, 0, 0, 255}),
              0);
    // Label ink is the label's colour where it is solid.
    bool yellow = false;
    // One matching pixel is enough. Glyph edges blend into the black, so a fixed position could
    // miss the full colour.
    for (int y = static_cast<int>(topLeft.y); y < bottomRight.y && !yellow; ++y) {
        for (int x = static_cast<int>(topLeft.x); x < bottomRight.x && !yellow; ++x) {
            yellow = near(shot->at(x, y), Color4B{255, 255, 0, 255}, 8);
        }
    }
    EXPECT_TRUE(yellow);

    // The placeholder: its own colour times the tint, away from the outline and the name.
    const Color4B fill = host::placeholderFill("missing_button", Color4B{255, 128, 255, 255}, false);
    // The sprite covers (190,60)-(290,120). This point and the next lie 7 units in from opposite
    // corners, clear of both the outline and the centred name.
    EXPECT_TRUE(near(shot->at(windowPoint({197, 113}, c.scale)), fill));
    EXPECT_TRUE(near(shot->at(windowPoint({283, 67}, c.scale)), fill));
    // Its name is written in the middle, in ink that is not the fill.
    const Vec2 mid0 = windowPoint({215, 96}, c.scale), mid1 = windowPoint({265, 84}, c.scale);
    // The box is 50 x 12 units around the sprite's centre, (240,90).
    EXPECT_GT(shot->countDiffering(static_cast<int>(mid0.x), static_cast<int>(mid0.y), static_cast<int>(mid1.x),
                                   static_cast<int>(mid1.y), fill),
              0);
}

// The cases give 1.5, 1, 2 and again 1.5 output pixels a design unit, the last one offscreen. The
// lambda's result becomes part of the test name, so names must keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Frames, SdlRenderScene,
                         ::testing::Values(FrameCase{"Frame480x720", {480, 720}, 1.0, false},
                                           FrameCase{"Frame640x960Half", {640, 960}, 0.5, false},
                                           FrameCase{"Frame320x480Double", {320, 480}, 2.0, false},
                                           FrameCase{"Offscreen480x720", {480, 720}, 1.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using SdlRender = sdl_test::SdlFixture;

TEST_F(SdlRender, ScrollViewClipsItsContainerToTheView)
{
    openBackend({480, 720});
    for (const bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        // Both passes share one scene; without this the first view would still be drawn in the
        // second.
        scene->removeAllChildren();
        auto view = host::ScrollView::create(Size{100, 100});
        // The view covers (50,50)-(150,150) while its container is three times as wide and high,
        // so there is content to cut off on the right and at the top.
        view->setPosition(50, 50);
        view->setClippingToBounds(clipping);
        view->setContainerSize(Size{300, 300});
        view->getContainer()->addChild(host::LayerColor::create(Color4B{0, 200, 0, 255}, Size{300, 300}));
        scene->addChild(view);
        backend.frame();
        const auto shot = shoot();
        EXPECT_TRUE(near(shot->at(windowPoint({100, 100})), Color4B{0, 200, 0, 255}));
        // Close to the view's corner, so a clip that is too tight shows up as well.
        EXPECT_TRUE(near(shot->at(windowPoint({145, 140})), Color4B{0, 200, 0, 255}));
        const Color4B outside = clipping ? Color4B{0, 0, 0, 255} : Color4B{0, 200, 0, 255};
        // Ten units past the right edge, and in the next line ten past the top.
        EXPECT_TRUE(near(shot->at(windowPoint({160, 100})), outside));
        EXPECT_TRUE(near(shot->at(windowPoint({100, 160})), outside));
    }
}

TEST_F(SdlRender, PictureFilesAreDrawnWithTintBlendAndGrey)
{
    ASSERT_TRUE(sdl_test::writePng(dir.path() / "pic" / "red.png", 16, 16, [](int, int) {
        return Color4B{255, 0, 0, 255};
    }));
    openBackend({320, 480});
    host::TextureCache textures(dir.path());
    // Lies only under the additive sprite at y 20; the sprites at y 200 stand on black.
    scene->addChild(host::LayerColor::create(Color4B{0, 255, 0, 255}, Size{320, 100}));
    // Returns the sprite so that the one setting under test can be chained on. Scaled by 2, the 16
    // pixel picture covers 32 units, so its middle is 16 in from its position: (10,200) is checked
    // at (26,216).
    auto place = [&](const host::SpritePtr& s, double x, double y) {
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setScale(2);
        scene->addChild(s);
        return s;
    };
    auto plain = place(host::Sprite::create(textures, "pic/red.png"), 10, 200);
    // Makes sure the file was found, as a placeholder's colour would mislead the checks below.
    ASSERT_FALSE(plain->getTexture()->isPlaceholder());
    place(host::Sprite::create(textures, "pic/red.png"), 60, 200)->setOpacity(128);
    place(host::Sprite::create(textures, "pic/red.png"), 110, 200)->setColor({128, 255, 255});
    place(host::Sprite::create(textures, "pic/red.png"), 10, 20)->setBlendMode(host::BlendMode::Additive);
    place(host::GreySprite::create(textures, "pic/red.png"), 160, 200);
    backend.frame();

    const auto shot = shoot();
    EXPECT_TRUE(near(shot->at(windowPoint({26, 216})), Color4B{255, 0, 0, 255}));
    // Half opacity over black and, in the next check, a red tint of 128 both come to 255 * 128 /
    // 255 = 128.
    EXPECT_TRUE(near(shot->at(windowPoint({76, 216})), Color4B{128, 0, 0, 255}, 4));
    EXPECT_TRUE(near(shot->at(windowPoint({126, 216})), Color4B{128, 0, 0, 255}, 4));
    // Red added onto the green layer.
    EXPECT_TRUE(near(shot->at(windowPoint({26, 36})), Color4B{255, 255, 0, 255}));
    // Grey by luminance: 255 * 77 / 256.
    EXPECT_TRUE(near(shot->at(windowPoint({176, 216})), Color4B{76, 76, 76, 255}, 4));
    // Five sprites need two cached pictures: opacity, tint and blend mode do not add copies.
    EXPECT_EQ(backend.renderer().cachedPictures(), 2u); // the file and its grey copy
}

TEST_F(SdlRender, DigitSheetLabelDrawsCellsOrTextWithoutTheSheet)
{
    // Ten cells of 8 x 12 side by side; cell i is coloured (20 * i, 100, 200).
    ASSERT_TRUE(sdl_test::writePng(dir.path() / "font" / "digits.png", 80, 12, [](int x, int) {
        // Integer division gives the cell: columns 24 to 31 are cell 3, with red 60.
        return Color4B{static_cast<std::uint8_t>(20 * (x / 8)), 100, 200, 255};
    }));
    openBackend({320, 480});
    host::TextureCache textures(dir.path());
    // '0' names the first cell, so '3' takes cell 3 and '7' cell 7.
    auto sheet = host::LabelAtlas::create(textures, "37", "font/digits.png", 8, 12, '0');
    sheet->setAnchorPoint({0, 0});
    sheet->setPosition(20, 300);
    sheet->setScale(3);
    scene->addChild(sheet);
    auto noSheet = host::LabelAtlas::create(textures, "42", "font/none.png", 16, 24, '0');
    noSheet->setAnchorPoint({0, 0});
    noSheet->setPosition(20, 100);
    scene->addChild(noSheet);
    backend.frame();

    const auto shot = shoot();
    // Scaled by 3, a cell is 24 x 36 units. The '3' spans x 20 to 44 with its middle at (32,318),
    // and the '7' spans 44 to 68 with its middle at (56,318) and red 20 * 7 = 140.
    EXPECT_TRUE(near(shot->at(windowPoint({32, 318})), Color4B{60, 100, 200, 255}));
    EXPECT_TRUE(near(shot->at(windowPoint({56, 318})), Color4B{140, 100, 200, 255}));
    // Two cells of 16 x 24 at (20,100) give the box (20,100)-(52,124). Window y runs down, so the
    // top left corner takes the higher design y.
    const Vec2 a = windowPoint({20, 124}), b = windowPoint({52, 100});
    EXPECT_GT(shot->countDiffering(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                                   static_cast<int>(b.y), Color4B{0, 0, 0, 255}),
              10);
}

TEST_F(SdlRender, RenderTextureShowsWhatWasDrawnIntoItUpright)
{
    openBackend({320, 480});
    auto rt = host::RenderTexture::create(40, 40);
    rt->setPosition(100, 100); // its sprite is centred here: the target covers (80,80)-(120,120)
    scene->addChild(rt);

    auto corner = host::LayerColor::create(Color4B{0, 0, 255, 255}, Size{10, 10});
    corner->setPosition(0, 30); // top left of the target, y up
    // The drawing goes between begin and end, and needs the renderer that openBackend has opened.
    rt->beginWithClear(backend.renderer(), Color4B{0, 255, 0, 255});
    // The layer is never added to the scene, so its blue can reach the screen only through the
    // target.
    rt->visit(*corner);
    rt->end();
    backend.frame();
    EXPECT_EQ(backend.renderer().cachedTargets(), 1u);

    const auto shot = shoot();
    // The layer lands on (80,110)-(90,120). An upside-down target would show blue at (85,85)
    // instead, which the next check requires to be green.
    EXPECT_TRUE(near(shot->at(windowPoint({85, 115})), Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(near(shot->at(windowPoint({85, 85})), Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(near(shot->at(windowPoint({115, 115})), Color4B{0, 255, 0, 255}));
    // Outside the target the scene stays black, so the green clear did not spill onto the window.
    EXPECT_TRUE(near(shot->at(windowPoint({70, 100})), Color4B{0, 0, 0, 255}));
}

TEST_F(SdlRender, ResizedWindowFitsTheFrameAndCutsDrawingAtItsEdges)
{
    openBackend({480, 720});
    // Resized after opening, so the director's frame stays 480 x 720 while the output becomes 640
    // wide.
    SDL_SetWindowSize(backend.window(), 640, 720);
    auto wide = host::LayerColor::create(Color4B{255, 255, 255, 255}, Size{720, 480});
    // At 1.5 pixels a unit this spans window x -220 to 860, so without the cut at the frame's
    // edges it would paint over both bars.
    wide->setPosition(-200, 0); // reaches far outside the design area on both sides
    scene->addChild(wide);
    backend.frame();
    const auto shot = shoot();
    ASSERT_EQ(shot->width(), 640);
    // The frame keeps its shape, centred: bars of 80 pixels left and right stay black.
    EXPECT_TRUE(near(shot->at(40, 360), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(near(shot->at(600, 360), Color4B{0, 0, 0, 255}));
    // The frame spans x 80 to 560; this point and the next lie 10 pixels inside its two edges.
    EXPECT_TRUE(near(shot->at(90, 360), Color4B{255, 255, 255, 255}));
    EXPECT_TRUE(near(shot->at(550, 360), Color4B{255, 255, 255, 255}));
}

} // namespace

// Text past the glyph cache's largest pixel size is scaled up from it, so a big label's glyphs fill
// their box as a small label's do.
TEST_F(SdlRender, BigTextKeepsItsSizeBeyondTheLargestGlyphSize)
{
    openBackend({640, 960});
    ASSERT_TRUE(backend.renderer().textReady()) << "the CJK font did not open";
    // Gives the height of the ink as a share of the font size in pixels, which should be the same
    // at any size.
    auto inkPerUnit = [&](double fontSize) {
        scene->removeAllChildren();
        auto label = host::LabelTTF::create("你", "", fontSize);
        label->setAnchorPoint({0, 0});
        label->setPosition(10, 10);
        scene->addChild(label);
        backend.frame();
        const auto shot = shoot();
        int top = -1, bottom = -1;
        for (int y = 0; y < shot->height(); ++y) {
            // The high slack counts only strong ink, so faint smoothed edges do not stretch the
            // height.
            if (shot->countDiffering(0, y, shot->width(), y + 1, Color4B{0, 0, 0, 255}, 200) > 0) {
                // The first inked row stays as top while bottom moves on to the last. With no ink
                // both remain -1 and the result is 0.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return (bottom - top) / (2.0 * fontSize); // 2 frame pixels a design unit
    };
    const double small = inkPerUnit(60); // 120 pixels an em
    const double big = inkPerUnit(150);  // 300 pixels an em, beyond the glyph cache's 256
    // Catches a blank label, which would give 0, and keeps the comparison below meaningful.
    ASSERT_GT(small, 0.5);
    // Glyphs left at 256 pixels would reach only 256 / 300, about 0.85, of the small label's
    // share. With that share above 0.5 the gap is at least 0.07, outside this tolerance.
    EXPECT_NEAR(big, small, 0.05);
}
