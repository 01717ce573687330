/*
 * Writes small sheet files into a scratch directory and loads them through a sprite frame cache
 * that takes its pictures from a texture cache over the same directory. The cases follow a sheet
 * from its name to its frames and texture, then through missing files, malformed text, removal and
 * reload. Ownership matters throughout: frames hold their texture and sprites hold their frame, so
 * unused frames have to go before unused textures can.
 */
#include <gtest/gtest.h>

#include "host/engine/sprite.h"
#include "host/engine/sprite_frame.h"
#include "host/engine/texture.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::ScratchDir;

namespace {

// "btn.png" gives only the required fields, so it shows the defaults; "star.png" sets the optional
// ones.
const char* kSheet = R"({
  "texture": "ui_sheet.png",
  "frames": {
    "btn.png":  {"x": 0, "y": 0, "w": 40, "h": 20},
    "star.png": {"x": 40, "y": 0, "w": 10, "h": 12, "rotated": true, "offsetX": 1, "offsetY": -2,
                 "sourceW": 16, "sourceH": 16}
  }
})";

// The order of the members matters: the texture cache is built from the directory's path and the
// frame cache from the texture cache, and members are constructed in the order they are declared.
struct Sheets : ::testing::Test {
    ScratchDir dir;
    TextureCache textures{dir.path()};
    SpriteFrameCache frames{textures};
};

} // namespace

TEST_F(Sheets, PlistNameReadsOurJsonBesideItAndItsTexture)
{
    dir.write("ui/common.json", kSheet);
    // The picture is 64 by 32, larger than the 52 by 20 the frames need, so the size check below
    // tells the real picture from a placeholder.
    dir.write("ui/ui_sheet.png", sprites_test::pngHeader(64, 32));
    EXPECT_EQ(SpriteFrameCache::sheetFileOf("ui/common.plist"), "ui/common.json");

    const LoadStatus st = frames.addSpriteFramesWithFile("ui/common.plist");
    ASSERT_TRUE(st.ok()) << st.error();
    EXPECT_TRUE(frames.isSheetLoaded("ui/common.plist"));
    EXPECT_EQ(frames.frameCount(), 2u);

    auto btn = frames.spriteFrameByName("btn.png");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getRect(), Rect(0, 0, 40, 20));
    EXPECT_FALSE(btn->isRotated());
    // Without sourceW and sourceH the original size is the frame's own size.
    EXPECT_EQ(btn->getOriginalSize(), Size(40, 20));
    // The sheet says just "ui_sheet.png"; the key shows that the name is taken relative to the
    // sheet's directory.
    EXPECT_EQ(btn->getTexture(), textures.textureForKey("ui/ui_sheet.png"));
    EXPECT_EQ(btn->getTexture()->getPixelSize(), Size(64, 32));
    EXPECT_EQ(btn->name(), "btn.png");

    auto star = frames.spriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isRotated());
    EXPECT_EQ(star->getOffset(), Vec2(1, -2));
    EXPECT_EQ(star->getOriginalSize(), Size(16, 16));
    EXPECT_EQ(frames.spriteFrameByName("nope.png"), nullptr);
}

TEST_F(Sheets, WithoutTextureFieldThePictureIsTheSheetNameWithPng)
{
    // No picture is written either, so this also shows that the texture is entered under the
    // derived name when its file is absent.
    dir.write("fx/speed_up.json", R"({"frames": {"a.png": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("fx/speed_up.plist").ok());
    EXPECT_TRUE(textures.hasTexture("fx/speed_up.png"));
}

TEST_F(Sheets, MissingPictureIsAPlaceholderCoveringEveryFrame)
{
    dir.write("ui/common.json", kSheet);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/common.plist").ok());
    // A missing picture does not fail the load. The placeholder's size comes from the far edges of
    // the frames: 40 + 12 = 52 wide, where 40 + 10 = 50 would mean the rotation was ignored.
    auto t = textures.textureForKey("ui/ui_sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    // btn reaches x 40, y 20; star is rotated: 12 wide and 10 high from x 40
    EXPECT_EQ(t->getPixelSize(), Size(52, 20));
}

TEST_F(Sheets, MissingSheetIsReportedAsMissing)
{
    const LoadStatus st = frames.addSpriteFramesWithFile("ui/absent.plist");
    EXPECT_FALSE(st.ok());
    // A caller can tell an absent sheet from a broken one by this flag. The error names the .json
    // file that was looked for, not the .plist name that was asked for.
    EXPECT_TRUE(st.isMissing());
    EXPECT_NE(st.error().find("ui/absent.json"), std::string::npos);
}

TEST_F(Sheets, MalformedSheetNamesFileAndFieldAndAddsNothing)
{
    struct Case {
        const char* text;
        const char* wanted; // part of the error
    };
    // A frame name that contains a dot is quoted in the error's field path, as in
    // frames."a.png".w, while a plain name is not. The fourth case puts a good frame beside the
    // bad one, to show that a sheet is taken whole or not at all.
    const Case cases[] = {
        {R"([1, 2])", "top"},
        {R"({"texture": "x.png"})", "frames: missing"},
        {R"({"frames": []})", "frames: expected an object"},
        {R"({"frames": {"ok.png": {"x":0,"y":0,"w":1,"h":1}, "a.png": {"x": 0, "y": 0, "w": "4", "h": 4}}})",
         "frames.\"a.png\".w: expected a number"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "h": 4}}})", "frames.a.w: missing"},
        {R"({"frames": {"a": {"x": -1, "y": 0, "w": 4, "h": 4}}})", "frames.a.x: must not be negative"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "frames.a.w: must be above 0"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "rotated": 1}}})", "frames.a.rotated"},
        {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "sourceW": -3}}})", "frames.a.sourceW"},
        {R"({"frames": {"a": 7}})", "frames.a: expected an object"},
        {R"({"texture": 5, "frames": {}})", "texture"},
        {R"({"frames": {)", "not valid JSON"},
    };
    // One cache serves all the cases, so a frame left behind by any of them would fail the count.
    // A failed sheet is not marked as loaded, and the next round reads the rewritten file under
    // the same name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("bad.json", c.text);
        const LoadStatus st = frames.addSpriteFramesWithFile("bad.plist");
        ASSERT_FALSE(st.ok());
        EXPECT_FALSE(st.isMissing());
        // rfind from position 0 can match only at the start, so this checks that the error begins
        // with the file name.
        EXPECT_EQ(st.error().rfind("bad.json: ", 0), 0u) << st.error();
        EXPECT_NE(st.error().find(c.wanted), std::string::npos) << st.error();
        EXPECT_EQ(frames.frameCount(), 0u);
        EXPECT_FALSE(frames.isSheetLoaded("bad.plist"));
    }
}

TEST_F(Sheets, DeepNestingIsRejected)
{
    // The brackets and braces all close, so the text is well-formed JSON and the refusal does not
    // come from broken syntax.
    std::string deep = R"({"frames": {"a": )";
    for (int i = 0; i < 200; ++i) {
        deep += "[";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "]";
    }
    deep += "}}";
    dir.write("deep.json", deep);
    const LoadStatus st = frames.addSpriteFramesWithFile("deep.plist");
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().find("deep.json"), std::string::npos);
}

TEST_F(Sheets, RemoveUnusedFramesKeepsHeldOnesThenTexturesFollow)
{
    dir.write("ui/common.json", kSheet);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/common.plist").ok());
    SpritePtr sprite = Sprite::createWithSpriteFrameName(frames, "btn.png");
    ASSERT_NE(sprite, nullptr);

    // The frames hold the texture, so the texture is not unused yet.
    EXPECT_EQ(textures.removeUnusedTextures(), 0u);
    // Only "star.png" goes; the sprite still holds the frame of "btn.png".
    EXPECT_EQ(frames.removeUnusedSpriteFrames(), 1u);
    EXPECT_NE(frames.spriteFrameByName("btn.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("star.png"), nullptr);
    EXPECT_EQ(textures.removeUnusedTextures(), 0u); // the held frame and the sprite keep it

    // With the sprite gone nothing outside the cache holds the frame. Dropping it releases the
    // last hold on the texture, so the texture can go in the next call.
    sprite.reset();
    EXPECT_EQ(frames.removeUnusedSpriteFrames(), 1u);
    EXPECT_EQ(textures.removeUnusedTextures(), 1u);
    EXPECT_EQ(textures.textureCount(), 0u);

    // Loading the sheet again brings its frames back.
    EXPECT_FALSE(frames.isSheetLoaded("ui/common.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/common.plist").ok());
    EXPECT_EQ(frames.frameCount(), 2u);
}

TEST_F(Sheets, ReloadAddsBackOnlyRemovedFramesAndRemoveFromFileSparesReplacedNames)
{
    dir.write("ui/common.json", kSheet);
    // The same frame name with another rectangle, so the test can tell whose "btn.png" is in the
    // cache.
    dir.write("ui/other.json", R"({"frames": {"btn.png": {"x": 1, "y": 1, "w": 2, "h": 2}}})");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/common.plist").ok());
    // Kept to compare pointers after the reload: an equal frame made anew would not pass.
    auto star = frames.spriteFrameByName("star.png");
    frames.removeSpriteFrameByName("btn.png");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/common.plist").ok());
    EXPECT_NE(frames.spriteFrameByName("btn.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("star.png"), star); // kept, not remade

    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/other.plist").ok()); // replaces btn.png
    // "btn.png" now belongs to the other sheet, so removing this sheet's frames takes "star.png"
    // and leaves it alone.
    frames.removeSpriteFramesFromFile("ui/common.plist");
    EXPECT_EQ(frames.spriteFrameByName("star.png"), nullptr);
    ASSERT_NE(frames.spriteFrameByName("btn.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("btn.png")->getRect(), Rect(1, 1, 2, 2));
}
