// The SDL back-end's plain parts: the cache bounds, text placement, frame fitting, placeholder
// colours, choosing the back-end and the one-call game run.

#include <fstream>

#include "host/backend/sdl/frame_view.h"
#include "host/backend/sdl/lru_cache.h"
#include "host/backend/sdl/placeholder_style.h"
#include "host/backend/sdl/sdl_game.h"
#include "host/backend/sdl/sdl_text.h"
#include "host/engine/layer.h"
#include "host/store/settings_store.h"
#include "sdl_test_support.h"

namespace {

using host::Rect;
using host::Size;
using host::Vec2;

// Each cache puts one bound out of reach, the cost of 1000 or the count of 100, so every eviction
// here has a single cause.
TEST(LruCache, DropsTheLeastRecentPastEitherBound)
{
    host::LruCache<int> byCount(3, 1000);
    byCount.insert("a", 1, 1);
    byCount.insert("b", 2, 1);
    byCount.insert("c", 3, 1);
    ASSERT_NE(byCount.find("a"), nullptr); // "a" is now the most recent
    // The fourth entry passes the count of 3. Since the lookup above, the order from oldest is b,
    // c, a, so "b" goes and not "a".
    byCount.insert("d", 4, 1);
    EXPECT_EQ(byCount.find("b"), nullptr);
    EXPECT_EQ(*byCount.find("a"), 1);
    EXPECT_EQ(byCount.size(), 3u);

    host::LruCache<int> byCost(100, 10);
    byCost.insert("a", 1, 4);
    byCost.insert("b", 2, 4);
    byCost.insert("a", 5, 4); // replaces, costs once
    EXPECT_EQ(byCost.cost(), 8u);
    // 8 + 4 = 12 passes the bound of 10. Replacing "a" also made it recent, so "b" is the oldest,
    // and dropping it leaves 4 + 4.
    byCost.insert("c", 3, 4);
    EXPECT_EQ(byCost.find("b"), nullptr);
    EXPECT_EQ(*byCost.find("a"), 5);
    byCost.insert("huge", 9, 50); // alone past the bound: kept, everything else goes
    EXPECT_EQ(byCost.size(), 1u);
    EXPECT_EQ(*byCost.find("huge"), 9);
    // Erasing has to give back the entry's cost of 50, or the total would no longer match what is
    // held.
    byCost.erase("huge");
    EXPECT_EQ(byCost.cost(), 0u);
}

TEST(PlaceTextLines, LinesFollowTheMetricAndTheAlignment)
{
    host::TextStyle style;
    style.fontSize = 10; // lines 12 high; a wide character 10, a narrow one 5
    const Rect box{0, 0, 100, 60};
    // Boxes are {x, y, width, height} with y up, so the first line has the higher y. The two lines
    // are 24 high together: centred in 60 they start at (60 - 24) / 2 = 18, with the first line on
    // top at 30. Widths are 2 * 10 = 20 and 3 * 5 = 15, so centring gives x = 40 and 42.5, and
    // right alignment 80 and 85.
    const struct {
        host::HAlign h;
        host::VAlign v;
        Rect first, second;
    } cases[] = {
        {host::HAlign::Left, host::VAlign::Top, {0, 48, 20, 12}, {0, 36, 15, 12}},
        {host::HAlign::Center, host::VAlign::Center, {40, 30, 20, 12}, {42.5, 18, 15, 12}},
        {host::HAlign::Right, host::VAlign::Bottom, {80, 12, 20, 12}, {85, 0, 15, 12}},
    };
    for (const auto& c : cases) {
        style.hAlign = c.h;
        style.vAlign = c.v;
        const auto lines = host::placeTextLines(box, "你好\nabc", style);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "你好");
        EXPECT_EQ(lines[0].box, c.first);
        EXPECT_EQ(lines[1].text, "abc");
        EXPECT_EQ(lines[1].box, c.second);
    }
    style.wrap = true;
    style.hAlign = host::HAlign::Left;
    style.vAlign = host::VAlign::Top;
    // A width of 25 holds two characters of 10, so five characters break into 2 + 2 + 1.
    EXPECT_EQ(host::placeTextLines(Rect{0, 0, 25, 60}, "一二三四五", style).size(), 3u);
    // Empty text gives no lines at all, not one blank line, and so does a font size of 0 below.
    EXPECT_TRUE(host::placeTextLines(box, "", style).empty());
    style.fontSize = 0;
    EXPECT_TRUE(host::placeTextLines(box, "abc", style).empty());
}

TEST(FrameView, FitsTheFrameCentredAndMapsBothWays)
{
    // The smaller of the two ratios is the scale, and the space left over is split evenly. 1000 x
    // 960 has scale 1 and (1000 - 640) / 2 = 180 on each side; 640 x 1200 has (1200 - 960) / 2 =
    // 120 above and below.
    const struct {
        int w, h;
        double scale, ox, oy;
    } cases[] = {{640, 960, 1, 0, 0}, {320, 480, 0.5, 0, 0}, {1000, 960, 1, 180, 0}, {640, 1200, 1, 0, 120}};
    for (const auto& c : cases) {
        const host::FrameView v = host::FrameView::fit(Size{640, 960}, c.w, c.h);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
        EXPECT_DOUBLE_EQ(v.offsetX, c.ox);
        EXPECT_DOUBLE_EQ(v.offsetY, c.oy);
        // The frame's bottom left is the output's lower left corner of the fitted box.
        const Vec2 bottomLeft = v.frameToOutput().apply(Vec2{0, 0});
        EXPECT_DOUBLE_EQ(bottomLeft.x, c.ox);
        // Frame y runs up and output y runs down, so frame y 0 lands at the far end: 120 + 960 =
        // 1080 in the last case.
        EXPECT_DOUBLE_EQ(bottomLeft.y, c.oy + 960 * c.scale);
        // The two coordinates differ so that swapped axes would show; the tolerance allows for
        // rounding on the way there and back.
        const Vec2 back = v.outputToFrame(v.frameToOutput().apply(Vec2{123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-9);
        EXPECT_NEAR(back.y, 456, 1e-9);
    }
    // A scale of 0 could not be inverted, so an output without a size gets 1.
    EXPECT_DOUBLE_EQ(host::FrameView::fit(Size{640, 960}, 0, 0).scale, 1.0); // no output yet
}

TEST(PlaceholderStyle, SameNameSameColourAndTheTintMultiplies)
{
    EXPECT_EQ(host::placeholderBaseColor("btn_ok"), host::placeholderBaseColor("btn_ok"));
    EXPECT_NE(host::placeholderBaseColor("btn_ok"), host::placeholderBaseColor("btn_cancel"));
    const host::Color3B base = host::placeholderBaseColor("btn_ok");
    // A tint of 255 keeps the base channel, 0 clears it, and the tint's alpha of 128 is passed on.
    const host::Color4B red = host::placeholderFill("btn_ok", {255, 0, 0, 128}, false);
    EXPECT_EQ(red, (host::Color4B{base.r, 0, 0, 128}));
    // With the grey flag only equal channels are required; the level itself is left open.
    const host::Color4B grey = host::placeholderFill("btn_ok", {255, 255, 255, 255}, true);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // Ink stands out: dark on light, light on dark.
    EXPECT_LT(host::placeholderInk({230, 230, 230, 255}).r, 100);
    EXPECT_GT(host::placeholderInk({20, 20, 20, 255}).r, 150);
}

TEST(DisplayAvailable, TheDummyDriverIsNoDisplay)
{
    // The driver is forced through the environment, so the answer does not depend on the machine's
    // real display.
    sdl_test::useStandInDrivers();
    EXPECT_FALSE(host::displayAvailable());
}

// Holds only a folder and a director, because runSdlGame opens the back-end itself.
class RunSdlGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        // 320 x 480 has the same 2:3 shape as the 480 x 720 and 48 x 72 frames below, so the
        // design fills them evenly.
        director.setDesignResolutionSize({320, 480});
    }
    sdl_test::TempDir dir;
    host::Director director;
};

TEST_F(RunSdlGame, ScreenshotRunWritesTheFrameAfterNFramesAndFlushesTheSettings)
{
    host::store::SettingsStore settings(dir.path() / "settings.json");
    host::SdlGameOptions options;
    options.window.frameSize = {480, 720};
    options.window.resourceRoot = dir.path();
    options.screenshot = dir.path() / "frame.png";
    options.frames = 3;
    // Counts frames from inside the run: three polls for three frames means one poll a frame.
    struct Counter final : host::Pollable {
        int polls = 0;
        void poll() override { ++polls; }
    } counter;
    host::SdlGameHooks hooks;
    hooks.pollables = {&counter};
    hooks.settings = &settings;
    int setups = 0;
    // The set-up runs once, with the back-end already open and the director already given the
    // frame size from the options.
    const int code = host::runSdlGame(director, options, hooks, [&](host::SdlBackend& backend) {
        ++setups;
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(director.getFrameSize(), (Size{480, 720}));
        auto scene = host::Scene::create();
        scene->addChild(host::LayerColor::create({10, 120, 230, 255}, Size{320, 480}));
        director.runWithScene(scene);
        // The test never saves this itself, so finding it in the file afterwards shows that the
        // run did.
        settings.setString("seen", "yes");
        EXPECT_TRUE(backend.isOpen());
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(counter.polls, 3);
    EXPECT_EQ(director.frameCount(), 3u);
    const sdl_test::Picture shot(dir.path() / "frame.png");
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 480);
    EXPECT_TRUE(sdl_test::near(shot.at(240, 360), {10, 120, 230, 255}));
    // A second store on the same path sees what reached the file, not what the first one holds in
    // memory.
    host::store::SettingsStore reread(dir.path() / "settings.json");
    EXPECT_EQ(reread.getString("seen"), "yes");
}

// The game's first scene comes a few frames in: a shot asked for earlier waits for it.
TEST_F(RunSdlGame, AScreenshotBeforeTheFirstSceneWaitsUntilItIsDrawn)
{
    host::SdlGameOptions options;
    options.window.frameSize = {48, 72};
    options.window.resourceRoot = dir.path();
    options.screenshot = dir.path() / "early.png";
    // One frame would be over long before the scene arrives at the fifth poll.
    options.frames = 1;
    struct LateScene final : host::Pollable {
        host::Director* director = nullptr;
        int polls = 0;
        void poll() override
        {
            // Testing for exactly 5 starts the scene once, however many polls follow.
            if (++polls == 5) {
                auto scene = host::Scene::create();
                scene->addChild(host::LayerColor::create({200, 40, 40, 255}, host::Size{320, 480}));
                director->runWithScene(scene);
            }
        }
    } late;
    // A local struct cannot reach the fixture's members, so it is handed the director before the
    // run starts.
    late.director = &director;
    host::SdlGameHooks hooks;
    hooks.pollables = {&late};
    EXPECT_EQ(host::runSdlGame(director, options, hooks), 0);
    // A lower bound only: the run may poll again before it ends.
    EXPECT_GE(late.polls, 5);
    const sdl_test::Picture shot(dir.path() / "early.png");
    ASSERT_TRUE(shot.loaded());
    EXPECT_TRUE(sdl_test::near(shot.at(24, 36), {200, 40, 40, 255}));
}

TEST_F(RunSdlGame, ClosingTheWindowEndsTheRunAndFlushesTheSettings)
{
    host::store::SettingsStore settings(dir.path() / "settings.json");
    host::SdlGameOptions options;
    options.window.hidden = true;
    options.window.software = true;
    options.window.fixedStep = true;
    host::SdlGameHooks hooks;
    hooks.settings = &settings;
    const int code = host::runSdlGame(director, options, hooks, [&](host::SdlBackend&) {
        settings.setInteger("volume", 7);
        // Pushed from the set-up, when SDL's event queue is running. SDL copies the event, so a
        // local variable will do.
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(host::store::SettingsStore(dir.path() / "settings.json").getInteger("volume"), 7);
}

TEST_F(RunSdlGame, FailuresGiveExitCodeOne)
{
    host::SdlGameOptions badFrame;
    badFrame.window.frameSize = {0, 0};
    EXPECT_EQ(host::runSdlGame(director, badFrame, {}), 1);

    host::SdlGameOptions badShot;
    badShot.window.frameSize = {48, 72};
    // Nothing creates this folder, so the picture cannot be written, and the run reports that
    // through its exit code.
    badShot.screenshot = dir.path() / "no-such-folder" / "frame.png";
    EXPECT_EQ(host::runSdlGame(director, badShot, {}), 1);
}

} // namespace
