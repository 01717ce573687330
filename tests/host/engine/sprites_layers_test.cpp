/*
 * Runs render textures, layers and the engine's bundle of caches against a recording renderer and
 * checks the draw calls that come out. A test builds nodes, visits them directly or through a
 * Director's scene, and then reads the recorded kind, colour, blend and rectangle of each call.
 * Rectangles are in a space whose origin is the bottom left. The order of the recorded calls
 * matters, because it is the order of painting. Layers that depend on a running scene get one
 * frame of the main loop first.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layer.h"
#include "host/engine/render_texture.h"
#include "host/engine/sprite.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::DrawCall;
using sprites_test::expectRectNear;
using sprites_test::RecordingRenderer;

// The renderer handed to beginWithClear is the one later visits draw into, so visit needs no
// renderer argument and does nothing while no target is open.
TEST(SpritesRenderTexture, DrawsNodesBetweenBeginAndEndAndShowsThemThroughItsSprite)
{
    TextureCache textures;
    auto rt = RenderTexture::create(64, 32);
    auto a = Sprite::create(textures, "a.png", Size{10, 10});
    a->setPosition(5, 5);
    auto b = LayerColor::create(Color4B{0, 255, 0, 255}, Size{4, 4});
    RecordingRenderer r;

    rt->visit(*a); // no target open: nothing
    EXPECT_TRUE(r.calls.empty());
    rt->beginWithClear(r, Color4B{0, 0, 0, 0});
    EXPECT_TRUE(rt->isDrawing());
    rt->visit(*a);
    rt->visit(*b);
    rt->end();
    rt->end(); // once only
    // Four calls are the opening, one per visited node and the closing. A fifth would mean that
    // the early visit drew or that the second end closed the target again.
    ASSERT_EQ(r.calls.size(), 4u);
    EXPECT_EQ(r.calls[0].kind, DrawCall::BeginTarget);
    EXPECT_EQ(r.calls[0].target, rt->targetId());
    EXPECT_NE(rt->targetId(), 0u);
    EXPECT_TRUE(r.calls[0].clearFirst);
    EXPECT_EQ(r.calls[0].local.size, Size(64, 32));
    EXPECT_EQ(r.calls[1].kind, DrawCall::Texture);
    expectRectNear(r.calls[1].worldRect(), Rect(0, 0, 10, 10)); // its own place in the target
    EXPECT_EQ(r.calls[2].kind, DrawCall::Fill);
    EXPECT_EQ(r.calls[3].kind, DrawCall::EndTarget);

    // The node on screen draws the target's picture.
    r.calls.clear();
    // A render texture is centred on its position: 100 - 64 / 2 = 68 and 100 - 32 / 2 = 84 give
    // the bottom left checked below.
    rt->setPosition(100, 100);
    rt->getSprite()->setBlendMode(BlendMode::Multiply);
    visitNode(*rt, r, AffineTransform::identity(), 255, Color3B{});
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture.renderTargetId, rt->targetId());
    EXPECT_EQ(r.calls[0].blend, BlendMode::Multiply);
    expectRectNear(r.calls[0].worldRect(), Rect(68, 84, 64, 32));
    // Both textures are alive when the ids are compared, so sharing an id would mean that one
    // draws over the other's picture.
    EXPECT_NE(RenderTexture::create(8, 8)->targetId(), rt->targetId());
}

TEST(SpritesLayers, ColourLayerFillsWindowSizeByDefaultAndItsGivenSizeOtherwise)
{
    // The design size is set before the layer is created and a frame runs before its size is read,
    // so the check holds whether the size is taken at creation or on entering the scene.
    Director d;
    d.setDesignResolutionSize(Size{640, 960});
    auto scene = Scene::create();
    d.runWithScene(scene);
    auto full = LayerColor::create(Color4B{0, 0, 0, 178});
    auto given = LayerColor::create(Color4B{255, 0, 0, 255}, Size{20, 10});
    given->setPosition(30, 40);
    scene->addChild(full);
    scene->addChild(given);
    d.mainLoop(1.0 / 60, nullptr);
    EXPECT_EQ(full->getContentSize(), Size(640, 960));
    EXPECT_EQ(given->getContentSize(), Size(20, 10));
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(full->getColor4B(), (Color4B{0, 0, 0, 178}));
    RecordingRenderer r;
    d.drawScene(r);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].color, (Color4B{0, 0, 0, 178}));
    expectRectNear(r.calls[0].worldRect(), Rect(0, 0, 640, 960));
    expectRectNear(r.calls[1].worldRect(), Rect(30, 40, 20, 10)); // position is the bottom left
    EXPECT_NE(given->describe().find("color=(255,0,0,255)"), std::string::npos) << given->describe();
}

// Mended: a black layer drew what it holds black too (a banner over a darkened field showed nothing).
// Its opacity still carries over to its children; its colour is only its own fill.
TEST(SpritesLayers, AColourLayersColourIsItsFillNotATintOfItsChildren)
{
    Director d;
    d.setDesignResolutionSize(Size{640, 960});
    auto scene = Scene::create();
    d.runWithScene(scene);
    auto black = LayerColor::create(Color4B{0, 0, 0, 255}, Size{100, 100});
    // White shows a tint best: had the black parent's colour been passed on, this fill would come
    // out as 0, 0, 0.
    auto inner = LayerColor::create(Color4B{255, 255, 255, 255}, Size{10, 10});
    auto tinted = Node::create();
    tinted->setColor(Color3B{255, 0, 0});
    auto innermost = LayerColor::create(Color4B{255, 255, 255, 255}, Size{5, 5});
    tinted->addChild(innermost);
    black->addChild(inner);
    black->addChild(tinted);
    scene->addChild(black);
    d.mainLoop(1.0 / 60, nullptr);
    // This replaces the layer's own alpha of 255, and the children's full alpha is scaled by it:
    // 255 * 128 / 255 = 128 in each of the three fills.
    black->setOpacity(128);
    RecordingRenderer r;
    d.drawScene(r);
    // Parents are drawn before their children and siblings in the order they were added, so the
    // fills are black, inner, innermost.
    const auto fills = r.ofKind(DrawCall::Fill);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].color, (Color4B{0, 0, 0, 128}));
    EXPECT_EQ(fills[1].color, (Color4B{255, 255, 255, 128})) << "white inside the black layer";
    EXPECT_EQ(fills[2].color, (Color4B{255, 0, 0, 128})) << "another node's colour still tints its children";
}

TEST(SpritesLayers, EnableTouchRoutesEveryPhaseToOneHandler)
{
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    // No other frame is run after the layers are added, so their touch handling has to be in force
    // by the time the touches are sent.
    d.mainLoop(0, nullptr);
    auto below = Layer::create();
    auto modal = LayerColor::create(Color4B{0, 0, 0, 128});
    std::vector<Layer::TouchEvent> events;
    int belowBegan = 0;
    below->enableTouch(0, false, [&](Layer::TouchEvent e, const Touch&) {
        belowBegan += e == Layer::TouchEvent::Began ? 1 : 0;
        return true;
    });
    // The lower number is asked first, so -128 comes before the 0 of the layer below. Returning
    // true for Began claims the touch, which brings the later phases here, and the swallow flag
    // keeps it from the other layer.
    modal->enableTouch(-128, true, [&](Layer::TouchEvent e, const Touch&) {
        events.push_back(e);
        return true;
    });
    scene->addChild(below);
    scene->addChild(modal);
    d.touchDispatcher().touchBegan({10, 10});
    d.touchDispatcher().touchMoved({12, 10});
    d.touchDispatcher().touchEnded({12, 10});
    EXPECT_EQ(events, (std::vector<Layer::TouchEvent>{Layer::TouchEvent::Began, Layer::TouchEvent::Moved,
                                                      Layer::TouchEvent::Ended}));
    EXPECT_EQ(belowBegan, 0); // swallowed by the modal layer
    // The layer stays in the scene and only its touch handling goes, so the next touch reaches the
    // layer below and the event list keeps its three entries.
    modal->disableTouch();
    d.touchDispatcher().touchBegan({10, 10});
    d.touchDispatcher().touchEnded({10, 10});
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(events.size(), 3u);
}

TEST(SpritesEngineServices, OwnsTheCachesOverOneRootAndPurgesFramesBeforeTextures)
{
    EngineServices services("/nonexistent-root");
    EXPECT_EQ(services.resourceRoot(), "/nonexistent-root");
    auto tex = services.textures.addImage("sheet.png");
    services.spriteFrames.addSpriteFrame(SpriteFrame::createWithTexture(tex), "whole.png");
    // The test's own reference has to go first, or the texture would still be in use when the
    // unused ones are purged.
    tex.reset();
    // The cached frame holds the texture. Purging textures first would find it in use and leave
    // it, so one call empties both caches only if frames go first.
    services.purgeUnused();
    EXPECT_EQ(services.spriteFrames.frameCount(), 0u);
    EXPECT_EQ(services.textures.textureCount(), 0u);

    bool answered = false;
    // A file that does not exist still answers with a texture object, so the callback tests for
    // non-null and not for a loaded picture.
    services.imageLoader.setCallback([&](const std::string&, const TexturePtr& t) { answered = t != nullptr; });
    services.imageLoader.addImageAsync("x.png");
    // The answer to an asynchronous request is due by the time the pollable has been polled, which
    // is why the flag is read only after this.
    services.pollable().poll();
    EXPECT_TRUE(answered);
}

TEST(SpritesLayers, GradientRunsFromStartToEndAlongItsVector)
{
    // The vector points down and the layer is 160 high. The bands checked below are 10 high, the
    // first at y = 150 and the last at y = 0, which fits sixteen equal bands.
    auto g = LayerGradient::create(Color4B{255, 0, 0, 255}, Color4B{0, 0, 255, 255}, Vec2{0, -1}, Size{10, 160});
    RecordingRenderer r;
    visitNode(*g, r, AffineTransform::identity(), 255, Color3B{});
    ASSERT_EQ(r.calls.size(), static_cast<std::size_t>(LayerGradient::kBands));
    // Downwards: the first band is the top one and nearly the start colour.
    expectRectNear(r.calls.front().local, Rect(0, 150, 10, 10));
    EXPECT_GT(r.calls.front().color.r, 240);
    expectRectNear(r.calls.back().local, Rect(0, 0, 10, 10));
    EXPECT_GT(r.calls.back().color.b, 240);
}
