/*
 * Draws small node trees straight into a recording renderer and checks the texture calls that come
 * out: where they land, which part of the sheet they read, their tint, flips and blend. The
 * fixture chains a scratch folder, a texture cache that reads from it, and a frame cache on top.
 * Tests mostly ask for pictures that have no file, since the cache then supplies a placeholder of
 * the requested size. Recorded calls pile up across draws, so a test that draws twice clears the
 * list in between. Positions have y pointing up, while source rectangles count y down from the
 * sheet's top.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/scale9_sprite.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_batch_node.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::DrawCall;
using sprites_test::expectRectNear;
using sprites_test::RecordingRenderer;
using sprites_test::ScratchDir;

namespace {

// Member order matters: the texture cache is built from the folder's path and the frame cache from
// the texture cache. Destruction runs in reverse, so the folder is removed after both caches are
// gone.
struct Pictures : ::testing::Test {
    ScratchDir dir;
    TextureCache textures{dir.path()};
    SpriteFrameCache frames{textures};
    RecordingRenderer r;

    void draw(const Node& n) { visitNode(n, r, AffineTransform::identity(), 255.0, Color3B{}); }
    // Fails the test without stopping it when the number of texture calls isn't one. With no call
    // at all it returns a blank Fill record, because front() on an empty vector is undefined
    // behaviour.
    DrawCall onlyTexture()
    {
        auto calls = r.ofKind(DrawCall::Texture);
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? DrawCall{DrawCall::Fill} : calls.front();
    }
};

} // namespace

TEST_F(Pictures, MissingFileSpriteHasAskedSizeAndBoundingBoxFollowsAnchorAndScaleNotFlip)
{
    auto s = Sprite::create(textures, "ui/card.png", Size{40, 20});
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    s->setPosition(100, 50);
    s->setScale(2);
    // The default anchor is the centre. Scaled by 2, the 40 x 20 sprite covers 80 x 40, so its
    // left edge is 100 - 40 = 60 and its bottom 50 - 20 = 30.
    EXPECT_EQ(s->boundingBox(), Rect(60, 30, 80, 40));
    s->setFlipX(true);
    s->setFlipY(true);
    EXPECT_EQ(s->boundingBox(), Rect(60, 30, 80, 40));
    s->setAnchorPoint({0, 1});
    // Anchor (0, 1) is the top left corner: the left edge now sits at x = 100 and the bottom at 50
    // - 40 = 10.
    EXPECT_EQ(s->boundingBox(), Rect(100, 10, 80, 40));
    EXPECT_EQ(Sprite::create(textures, "ui/other.png")->getContentSize(), kPlaceholderTextureSize);
}

TEST_F(Pictures, DrawsWholePictureWithTintFlipsAndBlend)
{
    // A header is enough here, because the texture takes its size from the file's header and the
    // recording renderer never needs pixels.
    dir.write("ui/a.png", sprites_test::pngHeader(40, 20));
    auto parent = Node::create();
    parent->setOpacity(128);
    auto s = Sprite::create(textures, "ui/a.png");
    s->setPosition(100, 50);
    s->setColor({255, 0, 0});
    s->setFlipX(true);
    s->setBlendMode(BlendMode::Additive);
    parent->addChild(s);
    draw(*parent);
    const DrawCall c = onlyTexture();
    expectRectNear(c.local, Rect(0, 0, 40, 20));
    expectRectNear(c.source, Rect(0, 0, 40, 20));
    // Centred on (100, 50), a 40 x 20 picture starts at (100 - 20, 50 - 10). The horizontal flip
    // leaves the box where it is and is passed on as a flag.
    expectRectNear(c.worldRect(), Rect(80, 40, 40, 20));
    // Colour comes from the sprite and alpha from the parent: the sprite's own opacity is full, so
    // the parent's 128 comes through unchanged.
    EXPECT_EQ(c.color, (Color4B{255, 0, 0, 128}));
    EXPECT_TRUE(c.flipX);
    EXPECT_FALSE(c.flipY);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_FALSE(c.texture.grey);
    EXPECT_FALSE(c.texture.placeholder);
}

TEST_F(Pictures, TrimmedFrameSitsAtItsOffsetMirroredWhenFlipped)
{
    auto tex = textures.addImage("sheet.png", Size{64, 64});
    // A 20 x 10 piece cut from a 30 x 20 original. The offset (3, -1) is measured from the
    // original's centre to the piece's centre, and the content size stays that of the original.
    auto frame = SpriteFrame::create(tex, Rect{10, 5, 20, 10}, false, Vec2{3, -1}, Size{30, 20});
    auto s = Sprite::createWithSpriteFrame(frame);
    s->setAnchorPoint({0, 0});
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    draw(*s);
    DrawCall c = onlyTexture();
    // The centred piece would start at ((30 - 20) / 2, (20 - 10) / 2) = (5, 5); adding the offset
    // (3, -1) gives (8, 4).
    expectRectNear(c.local, Rect(8, 4, 20, 10));
    expectRectNear(c.source, Rect(10, 5, 20, 10));

    r.calls.clear();
    s->setFlipX(true);
    draw(*s);
    c = onlyTexture();
    // Flipping mirrors the offset as well as the pixels: 5 - 3 = 2. Without that, the trimmed
    // piece would shift inside its original box. The vertical offset is untouched.
    expectRectNear(c.local, Rect(2, 4, 20, 10));
    EXPECT_TRUE(c.flipX);
}

TEST_F(Pictures, RotatedFrameIsTurnedBackIntoItsBox)
{
    auto tex = textures.addImage("sheet.png", Size{64, 64});
    // Shown 10 x 12; the sheet holds it turned, 12 wide and 10 high at (40, 0).
    auto frame = SpriteFrame::create(tex, Rect{40, 0, 10, 12}, true, Vec2{}, Size{10, 12});
    auto s = Sprite::createWithSpriteFrame(frame);
    s->setAnchorPoint({0, 0});
    s->setPosition(5, 7);
    draw(*s);
    DrawCall c = onlyTexture();
    // The frame's rectangle is given in shown size, 10 x 12, so the area read from the sheet has
    // width and height swapped.
    expectRectNear(c.source, Rect(40, 0, 12, 10));
    // The local box keeps the sheet's orientation too; the turn is carried by the world transform,
    // which is why the next check gets 10 x 12 again.
    expectRectNear(c.local, Rect(0, 0, 12, 10));
    expectRectNear(c.worldRect(), Rect(5, 7, 10, 12));
    // The sheet's top left corner is the picture's bottom left.
    const Vec2 topLeft = c.world.apply(Vec2{0, 10});
    // The local box is 10 high, so (0, 10) is its top left corner. It must land on the sprite's
    // own position, which is the bottom left since the anchor is (0, 0). The box check alone would
    // also accept a turn in the opposite direction.
    EXPECT_NEAR(topLeft.x, 5, 1e-9);
    EXPECT_NEAR(topLeft.y, 7, 1e-9);

    // Horizontal flip of the picture is a vertical flip in the sheet.
    r.calls.clear();
    s->setFlipX(true);
    draw(*s);
    c = onlyTexture();
    EXPECT_FALSE(c.flipX);
    EXPECT_TRUE(c.flipY);
}

TEST_F(Pictures, GreySpriteAndPlaceholderFrameNames)
{
    // The sheet has no file, so its texture is a placeholder, yet the frame can still be
    // registered and looked up by name.
    frames.addSpriteFrame(SpriteFrame::create(textures.addImage("missing_sheet.png"), Rect{0, 0, 8, 8}), "icon_7.png");
    auto grey = GreySprite::createWithSpriteFrameName(frames, "icon_7.png");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->typeName(), "GreySprite");
    draw(*grey);
    const DrawCall c = onlyTexture();
    EXPECT_TRUE(c.texture.grey);
    EXPECT_TRUE(c.texture.placeholder);
    EXPECT_EQ(c.texture.shortName, "icon_7"); // the frame's own name, not the sheet's
    // An unknown frame name gives null from both classes, not an empty sprite, so callers have to
    // test the result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName(frames, "absent.png"), nullptr);
    EXPECT_EQ(GreySprite::createWithSpriteFrameName(frames, "absent.png"), nullptr);
}

TEST_F(Pictures, ChangingFramesAndTextures)
{
    auto tex = textures.addImage("sheet.png", Size{64, 64});
    auto a = SpriteFrame::create(tex, Rect{0, 0, 10, 10});
    auto b = SpriteFrame::create(tex, Rect{10, 0, 20, 30});
    frames.addSpriteFrame(b, "b.png");
    auto s = Sprite::createWithSpriteFrame(a);
    EXPECT_TRUE(s->isFrameDisplayed(a));
    // A failed lookup returns false and leaves the sprite showing its previous frame, as the next
    // line confirms.
    EXPECT_FALSE(s->setSpriteFrame(frames, "nope.png"));
    EXPECT_TRUE(s->isFrameDisplayed(a));
    EXPECT_TRUE(s->setSpriteFrame(frames, "b.png"));
    EXPECT_EQ(s->displayFrame(), b);
    EXPECT_EQ(s->getContentSize(), Size(20, 30));
    EXPECT_NE(s->describe().find("frame=\"b.png\""), std::string::npos) << s->describe();

    // Setting a whole texture drops the frame: the texture rectangle and content size become the
    // full 7 x 9, and the description names a file where it named a frame.
    s->setTexture(textures.addImage("ui/whole.png", Size{7, 9}));
    EXPECT_EQ(s->getContentSize(), Size(7, 9));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 7, 9));
    EXPECT_NE(s->describe().find("file=\"ui/whole.png\""), std::string::npos) << s->describe();
    s->setTextureRect(Rect{1, 2, 3, 4});
    // Choosing a part of the texture resizes the sprite to that part.
    EXPECT_EQ(s->getContentSize(), Size(3, 4));
}

TEST_F(Pictures, BatchNodeDrawsOnlyItsChildrenAndHoldsItsTexture)
{
    auto batch = SpriteBatchNode::create(textures, "ccb/speed_up.png", 4);
    EXPECT_EQ(batch->capacity(), 4u);
    // Has to come before the local `tex` below, which would add a second holder to the count.
    EXPECT_EQ(textures.useCount("ccb/speed_up.png"), 1);
    auto tex = batch->getTexture();
    auto one = Sprite::createWithTexture(tex, Rect{0, 0, 4, 4});
    auto two = Sprite::createWithTexture(tex, Rect{4, 0, 4, 4});
    two->setPositionX(50);
    batch->addChild(one);
    batch->addChild(two);
    draw(*batch);
    // Counts calls of every kind, not just textures, so anything drawn by the batch node itself
    // would show up here as a third.
    ASSERT_EQ(r.calls.size(), 2u);
    expectRectNear(r.calls[0].source, Rect(0, 0, 4, 4));
    expectRectNear(r.calls[1].source, Rect(4, 0, 4, 4));
    EXPECT_NEAR(r.calls[1].worldRect().midX(), 50, 1e-9);
}

TEST_F(Pictures, Scale9DrawsNineParts)
{
    EXPECT_EQ(Scale9Sprite::create(textures, "ui/panel.png")->getPreferredSize(), kPlaceholderTextureSize);
    auto tex = textures.addImage("ui/frame30.png", Size{30, 30});
    // Insets of 10 on a 30 x 30 picture cut it into nine equal 10 x 10 parts.
    auto s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex), Rect{10, 10, 10, 10});
    EXPECT_EQ(s->getPreferredSize(), Size(30, 30));
    s->setPreferredSize(Size{100, 50});
    s->setAnchorPoint({0, 0});
    draw(*s);
    auto parts = r.ofKind(DrawCall::Texture);
    ASSERT_EQ(parts.size(), 9u);
    // Rows top to bottom, columns left to right.
    expectRectNear(parts[0].local, Rect(0, 40, 10, 10));
    // The top left part has its local y at 50 - 10 = 40 but its source y at 0, because the two
    // axes run in opposite directions.
    expectRectNear(parts[0].source, Rect(0, 0, 10, 10));
    // Corners keep their size and the middle takes the rest: 100 - 20 = 80 wide and 50 - 20 = 30
    // high, stretched from a 10 x 10 source.
    expectRectNear(parts[4].local, Rect(10, 10, 80, 30));
    expectRectNear(parts[4].source, Rect(10, 10, 10, 10));
    expectRectNear(parts[8].local, Rect(90, 0, 10, 10));
    expectRectNear(parts[8].source, Rect(20, 20, 10, 10));

    // Smaller than two corners: the corners shrink and there is no middle.
    r.calls.clear();
    // Two 10-wide corners need 20 but there are 10, so each shrinks to 5. Edges and middle are
    // left with no area and are not drawn, which leaves the four corners.
    s->setPreferredSize(Size{10, 10});
    draw(*s);
    parts = r.ofKind(DrawCall::Texture);
    ASSERT_EQ(parts.size(), 4u);
    expectRectNear(parts[3].local, Rect(5, 0, 5, 5));

    // No insets: the middle third.
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex))->effectiveCapInsets(),
              Rect(10, 10, 10, 10));
}
