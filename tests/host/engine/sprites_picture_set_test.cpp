// Picture roots searched after the resource root, densities, substitutes for missing pictures, and
// the index of a generated picture set.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/engine/director.h"
#include "host/engine/picture_set.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_frame.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::DrawCall;
using sprites_test::RecordingRenderer;
using sprites_test::ScratchDir;

// The same picture is stored under several roots in different pixel sizes, so the size and path
// that come back tell which root answered.
TEST(SpritesPictureRoots, ResourceRootWinsThenRootsInOrderEachWithItsDensity)
{
    ScratchDir dir;
    dir.write("res/ui/both.png", sprites_test::pngHeader(10, 10));
    dir.write("gen/ui/both.png", sprites_test::pngHeader(40, 40));
    dir.write("gen/ui/button.png", sprites_test::pngHeader(240, 72));
    dir.write("more/ui/button.png", sprites_test::pngHeader(5, 5));
    dir.write("more/ui/only_here.png", sprites_test::pngHeader(30, 30));
    TextureCache cache(dir.path() / "res");
    // Two pixels of a picture under this root make one design unit. The density belongs to the
    // root, not to the cache.
    cache.addPictureRoot({dir.path() / "gen", 2});
    cache.addPictureRoot({dir.path() / "more", 0}); // no density given: 1

    auto both = cache.addImage("ui/both.png");
    // The picture under the resource root wins although the second root has a larger one, and it
    // keeps its 10 pixels as 10 units because the other root's density does not touch it.
    EXPECT_EQ(both->file(), dir.path() / "res" / "ui" / "both.png");
    EXPECT_EQ(both->getContentSize(), Size(10, 10));

    auto button = cache.addImage("ui/button.png");
    EXPECT_FALSE(button->isPlaceholder());
    EXPECT_EQ(button->file(), dir.path() / "gen" / "ui" / "button.png");
    EXPECT_EQ(button->getPixelSize(), Size(240, 72));
    EXPECT_EQ(button->density(), 2);
    // 240 / 2 = 120 and 72 / 2 = 36. Only getPixelSize still speaks of pixels; content size,
    // texture reference and frame rectangles are in design units.
    EXPECT_EQ(button->getContentSize(), Size(120, 36));
    EXPECT_EQ(button->ref().size, Size(120, 36));
    // This file exists only under the last root, whose density of 0 counts as 1, so 30 pixels stay
    // 30 units instead of being divided by zero.
    EXPECT_EQ(cache.addImage("ui/only_here.png")->getContentSize(), Size(30, 30));

    // A sprite of a dense picture is its design size, and draws the whole picture in those units.
    auto sprite = Sprite::createWithTexture(button);
    EXPECT_EQ(sprite->getContentSize(), Size(120, 36));
    RecordingRenderer r;
    visitNode(*sprite, r, AffineTransform::identity(), 255.0, Color3B{});
    const auto calls = r.ofKind(DrawCall::Texture);
    ASSERT_EQ(calls.size(), 1u);
    // The source rectangle is in the same units as the reference's size. Whoever draws it has to
    // scale by the real pixel size, or only a quarter of this picture would show.
    EXPECT_EQ(calls[0].source, Rect(0, 0, 120, 36));
    EXPECT_EQ(SpriteFrame::createWithTexture(button)->getRect(), Rect(0, 0, 120, 36));

    // Other resource files (sheets, particle definitions) are found the same way.
    dir.write("gen/ui/sheet.json", "{}");
    EXPECT_EQ(cache.resolve("ui/sheet.json"), dir.path() / "gen" / "ui" / "sheet.json");
    // When no root has the file, the path under the resource root comes back. The result is
    // therefore a place to look and no proof that a file exists.
    EXPECT_EQ(cache.resolve("ui/none.json"), dir.path() / "res" / "ui" / "none.json");
}

// The sheet is asked for as .plist and found as .json under a picture root, and the texture it
// names is found beside it.
TEST(SpritesPictureRoots, GeneratedSheetGivesFramesInDesignUnits)
{
    ScratchDir dir;
    dir.write("gen/ui/icons.json",
              R"({"texture": "icons.png", "frames": {"star.png": {"x": 10, "y": 0, "w": 20, "h": 10}}})");
    dir.write("gen/ui/icons.png", sprites_test::pngHeader(200, 100));
    TextureCache cache(dir.path() / "res");
    cache.addPictureRoot({dir.path() / "gen", 2});
    SpriteFrameCache frames(cache);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/icons.plist").ok());
    auto star = frames.spriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->getTexture()->isPlaceholder());
    // The sheet's picture has 200 x 100 pixels at density 2, hence 100 x 50 units.
    EXPECT_EQ(star->getTexture()->getContentSize(), Size(100, 50));
    // Frame numbers in the sheet are already design units and are taken as they stand. Dividing
    // them by the density as well would give (5, 0, 10, 5).
    EXPECT_EQ(star->getRect(), Rect(10, 0, 20, 10));
    EXPECT_EQ(Sprite::createWithSpriteFrame(star)->getContentSize(), Size(20, 10));
}

TEST(SpritesPictureRoots, RelativeResourceRootGivesAbsoluteFiles)
{
    ScratchDir dir;
    dir.write("res/a.png", sprites_test::pngHeader(4, 4));
    const auto here = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is changed only for as long as the
    // cache is built and the picture is looked up.
    std::filesystem::current_path(dir.path());
    TextureCache cache("res");
    auto t = cache.addImage("a.png");
    // Goes back before the first assertion: a failing ASSERT leaves the function at once, and the
    // tests after it would run in the scratch folder.
    std::filesystem::current_path(here);
    ASSERT_FALSE(t->isPlaceholder());
    // The back-end has its own root; a relative file would be looked up under it a second time.
    EXPECT_TRUE(t->file().is_absolute());
    // Checked after the directory was changed back, so a path that still depended on it would no
    // longer match.
    EXPECT_EQ(t->file(), dir.path() / "res" / "a.png");
}

TEST(SpritesPictureRoots, MissingPictureOfASubstitutedFolderIsDrawnAsItsSubstitute)
{
    ScratchDir dir;
    dir.write("gen/common/item.png", sprites_test::pngHeader(120, 120));
    dir.write("gen/common/card_item.png", sprites_test::pngHeader(60, 60));
    TextureCache cache(dir.path() / "res");
    cache.addPictureRoot({dir.path() / "gen", 2});
    // A substitute is set for a folder prefix ending in a slash and is itself looked up through
    // the roots. The slash is what keeps "iconsx/1.png" from matching "icons/".
    cache.setSubstitute("icons/", "common/item.png");
    cache.setSubstitute("icons/cards/", "common/card_item.png");
    cache.setSubstitute("balls/", "common/missing.png");

    struct Case {
        const char* picture;
        const char* drawnFrom; // empty: a named box
    };
    const Case cases[] = {
        {"icons/1234.png", "gen/common/item.png"},
        {"icons/cards/77.png", "gen/common/card_item.png"}, // the longest folder wins
        {"balls/fire.png", ""},                             // its substitute is missing too
        {"ui/other.png", ""},                               // no substitute for the folder
        {"iconsx/1.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto t = cache.addImage(c.picture, Size{40, 40});
        // Game code still sees a missing picture (it may choose its own stand-in).
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->getContentSize(), Size(40, 40));
        // Only this reference carries the substitute's file to the drawing side. Its placeholder
        // flag stays set, so a drawer has to look at the file as well to know whether there is a
        // picture.
        const TextureRef ref = t->ref();
        EXPECT_TRUE(ref.placeholder);
        EXPECT_EQ(ref.size, Size(40, 40));
        // An empty file is expected where no substitute could be found; otherwise it is the full
        // path of the substitute.
        EXPECT_EQ(ref.file, std::string(c.drawnFrom).empty() ? "" : (dir.path() / c.drawnFrom).string());
    }
}

TEST(SpritesPictureSet, IndexIsReadOrRefusedNamingTheField)
{
    struct Case {
        const char* name;
        const char* text;
        const char* error; // empty: accepted
    };
    // The first entry uses every field and is read again by index after the loop, so it has to
    // stay first. Of the accepted texts the empty object shows that each field may be left out.
    const Case cases[] = {
        {"full", R"({"density": 2, "pictures": {"a/b.png": {"size": [120, 36], "kind": "button"}},
                    "substitutes": {"icons/": "a/b.png"}, "files": ["a/b.png"]})",
         ""},
        {"empty object", "{}", ""},
        {"not JSON", "{", "idx"},
        {"not an object", "[1]", "expected an object"},
        {"density zero", R"({"density": 0})", "density"},
        {"density text", R"({"density": "2"})", "density"},
        {"density huge", R"({"density": 1000})", "density"},
        {"pictures not an object", R"({"pictures": []})", "pictures"},
        {"size missing", R"({"pictures": {"a.png": {}}})", "pictures.\"a.png\".size"},
        {"size negative", R"({"pictures": {"a.png": {"size": [-1, 2]}}})", "pictures.\"a.png\".size"},
        {"size short", R"({"pictures": {"a.png": {"size": [1]}}})", "pictures.\"a.png\".size"},
        {"substitute not text", R"({"substitutes": {"icons/": 3}})", "substitutes.\"icons/\""},
        {"substitute for no folder", R"({"substitutes": {"": "a.png"}})", "substitutes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is handed in as a path only and need not exist, while the last argument is
        // the name that has to appear in every error.
        const auto set = parsePictureSet(c.text, "/gen", "idx");
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(set.ok()) << set.error();
        } else {
            ASSERT_FALSE(set.ok());
            EXPECT_NE(set.error().find("idx"), std::string::npos) << set.error();
            // The file name and the field are searched for separately, so the wording between them
            // may change without breaking the test.
            EXPECT_NE(set.error().find(c.error), std::string::npos) << set.error();
        }
    }
    const auto full = parsePictureSet(cases[0].text, "/gen", "idx");
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->density, 2);
    // Sizes in the index are design units already: the density of 2 stands beside them and is not
    // applied.
    EXPECT_EQ(full->pictures.at("a/b.png"), Size(120, 36));
    EXPECT_EQ(full->substitutes.at("icons/"), "a/b.png");
    EXPECT_EQ(parsePictureSet("{}", "/gen", "idx")->density, 1);
}

// The game reads its own index, not the whole one: a whole index that is broken or absent does not
// matter to it, and its own one is checked as the whole one is.
TEST(SpritesPictureSet, TheGameReadsItsOwnIndexAlone)
{
    ScratchDir dir;
    // The whole index is cut off in the middle, so any attempt to read it fails. That makes it a
    // witness for the later reads, which must not touch it.
    dir.write("gen/pictures.json", R"({"density": 2, "pictures": {"a.png": )");
    EXPECT_FALSE(readPictureSet(dir.path() / "gen").ok());
    // Passing false selects the game's own index. It is not written yet, and the error has to name
    // that file and not the broken one beside it.
    const auto none = readPictureSet(dir.path() / "gen", false);
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().find("pictures_game.json"), std::string::npos) << none.error();

    dir.write("gen/pictures_game.json", R"({"density": 2, "substitutes": {"icons/": "a/b.png"}})");
    const auto game = readPictureSet(dir.path() / "gen", false);
    ASSERT_TRUE(game.ok()) << game.error();
    EXPECT_EQ(game->density, 2);
    // An index without a "pictures" field gives an empty map and not an error.
    EXPECT_TRUE(game->pictures.empty());
    EXPECT_EQ(game->substitutes, (std::map<std::string, std::string>{{"icons/", "a/b.png"}}));

    // The same file is overwritten and read again, so each call has to read the disk and may not
    // hand back an earlier result.
    dir.write("gen/pictures_game.json", R"({"density": 2, "substitutes": {"icons/": 3}})");
    const auto bad = readPictureSet(dir.path() / "gen", false);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("pictures_game.json: substitutes.\"icons/\""), std::string::npos) << bad.error();
}

// Goes the whole way from an index on disk to a drawn picture: read the set, hand it to a cache,
// then ask the cache for pictures.
TEST(SpritesPictureSet, ReadFromItsFolderAndUsedByTheCache)
{
    ScratchDir dir;
    EXPECT_FALSE(readPictureSet(dir.path() / "gen").ok()); // no index: an error the caller reports
    dir.write("gen/pictures.json", R"({"density": 2, "pictures": {"ui/ok.png": {"size": [50, 20]}},
                                       "substitutes": {"items/": "ui/ok.png"}})");
    dir.write("gen/ui/ok.png", sprites_test::pngHeader(100, 40));
    const auto set = readPictureSet(dir.path() / "gen");
    ASSERT_TRUE(set.ok()) << set.error();
    TextureCache cache(dir.path() / "res");
    // This one call gives the cache the set's folder as a picture root with its density, and its
    // substitutes; the test sets neither by hand.
    usePictureSet(cache, *set);
    // The file has 100 x 40 pixels, and the density of 2 makes that 50 x 20, the size the index
    // states.
    EXPECT_EQ(cache.addImage("ui/ok.png")->getContentSize(), Size(50, 20));
    // No such item exists, so its folder's substitute is used and found through the root that was
    // just added.
    EXPECT_EQ(cache.addImage("items/9.png")->ref().file, (dir.path() / "gen" / "ui" / "ok.png").string());
}
