/*
 * Checks how pictures get from a resource folder into textures: reading a size from a file's first
 * bytes, caching textures by path, and answering queued requests on a later poll. The cache tests
 * separate a missing file, which quietly becomes a placeholder, from a file that can't be read,
 * which becomes a placeholder with a reason. The loader works on top of the cache, so its answers
 * are the cache's own textures. Files are tiny headers written to a scratch folder that lasts for
 * one test.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "host/engine/async_image_loader.h"
#include "host/engine/image_header.h"
#include "host/engine/texture.h"
#include "sprites_test_support.h"

using namespace host;
using sprites_test::ScratchDir;

TEST(SpritesImageHeader, ReadsPngAndJpegSizesAndRejectsOthers)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        Size size;
    };
    // The cut-short row keeps 20 bytes: 8 of signature, 4 of length, 4 of chunk name and 4 of
    // width, so the height is missing. A complete header with a zero width is refused as well.
    const Case cases[] = {
        {"png", sprites_test::pngHeader(37, 5), true, {37, 5}},
        {"jpeg", sprites_test::jpegHeader(640, 960), true, {640, 960}},
        {"png cut short", sprites_test::pngHeader(37, 5).substr(0, 20), false, {}},
        {"png zero width", sprites_test::pngHeader(0, 5), false, {}},
        {"jpeg without frame header", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false, {}},
        {"text", "hello, not a picture", false, {}},
        {"empty", "", false, {}},
    };
    for (const auto& c : cases) {
        // Adds the row's name to failure messages, which would otherwise all point at the same
        // lines.
        SCOPED_TRACE(c.name);
        const auto got = readImageHeader(c.bytes);
        // The result holds either a header or a reason. This has to stop the test on a mismatch,
        // because std::get on the wrong alternative throws.
        ASSERT_EQ(std::holds_alternative<ImageHeader>(got), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::get<ImageHeader>(got).pixelSize, c.size);
        } else {
            EXPECT_FALSE(std::get<std::string>(got).empty());
        }
    }
}

TEST(SpritesTextureCache, MissingPictureGivesPlaceholderOfAskedOrDefaultSize)
{
    ScratchDir dir;
    TextureCache cache(dir.path());
    auto plain = cache.addImage("ui/nothing_here.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isPlaceholder());
    EXPECT_EQ(plain->getPixelSize(), kPlaceholderTextureSize);
    EXPECT_EQ(plain->shortName(), "nothing_here");
    EXPECT_TRUE(plain->loadError().empty()); // missing art is not an error
    const TextureRef ref = plain->ref();
    EXPECT_TRUE(ref.placeholder);
    // A placeholder's reference has no file path; it is recognised by its flag and short name,
    // which is the file name without folder or extension.
    EXPECT_TRUE(ref.file.empty());
    EXPECT_EQ(ref.shortName, "nothing_here");

    auto sized = cache.addImage("ui/bar.png", Size{120, 14});
    EXPECT_EQ(sized->getPixelSize(), Size(120, 14));
    // Once cached, the same texture comes back whatever size is asked.
    EXPECT_EQ(cache.addImage("ui/bar.png", Size{5, 5}), sized);
    // An empty path is the case that gives null rather than a placeholder.
    EXPECT_EQ(cache.addImage(""), nullptr);
}

TEST(SpritesTextureCache, RealPictureSizeComesFromItsHeader)
{
    ScratchDir dir;
    dir.write("res/a/hero.png", sprites_test::pngHeader(48, 72));
    dir.write("res/a/map.jpg", sprites_test::jpegHeader(320, 200));
    TextureCache cache(dir.path() / "res");
    auto hero = cache.addImage("a/hero.png");
    EXPECT_FALSE(hero->isPlaceholder());
    EXPECT_EQ(hero->getPixelSize(), Size(48, 72));
    // The reference carries the full path under the cache's root, not the relative name that was
    // asked for.
    EXPECT_EQ(hero->ref().file, (dir.path() / "res" / "a" / "hero.png").string());
    EXPECT_EQ(cache.addImage("a/map.jpg")->getPixelSize(), Size(320, 200));
    // A JPEG whose frame header comes after a large metadata block.
    std::string big("\xFF\xD8\xFF\xE1\x07\xD2", 6);
    // The segment's length field, 07 D2, is 2002: its own two bytes plus these 2000. The reader
    // has to skip the whole block to find the size.
    big += std::string(2000, '\0');
    // Drops the helper's start marker and first segment, 2 + 18 bytes, so just the frame header
    // follows the metadata.
    big += sprites_test::jpegHeader(12, 34).substr(20);
    dir.write("res/a/big.jpg", big);
    EXPECT_EQ(cache.addImage("a/big.jpg")->getPixelSize(), Size(12, 34));
    // The same picture by another spelling of its path is the same texture.
    EXPECT_EQ(cache.addImage("./a//hero.png"), hero);
    // Hero, map and big: the second spelling of the hero path added no entry.
    EXPECT_EQ(cache.textureCount(), 3u);
}

TEST(SpritesTextureCache, UnreadablePictureIsAPlaceholderWithItsReason)
{
    ScratchDir dir;
    dir.write("broken.png", "this is not a png");
    TextureCache cache(dir.path());
    auto t = cache.addImage("broken.png", Size{10, 20});
    EXPECT_TRUE(t->isPlaceholder());
    // The requested size still applies when the file exists but can't be read.
    EXPECT_EQ(t->getPixelSize(), Size(10, 20));
    EXPECT_FALSE(t->loadError().empty());
}

TEST(SpritesTextureCache, BackEndIsToldOfEachPictureFileOnceWhenItsTextureIsMade)
{
    ScratchDir dir;
    dir.write("res/a/hero.png", sprites_test::pngHeader(48, 72));
    dir.write("res/icons/none.png", sprites_test::pngHeader(8, 8));
    dir.write("res/a/broken.png", "this is not a png");
    TextureCache cache(dir.path() / "res");
    // Missing pictures under "icons/" are drawn from this file instead.
    cache.setSubstitute("icons/", "icons/none.png");
    std::vector<std::filesystem::path> told;
    cache.setOnPictureFile([&](const std::filesystem::path& f) { told.push_back(f); });

    cache.addImage("a/hero.png");
    cache.addImage("./a/hero.png");     // already made
    cache.addImage("a/missing.png");    // a plain placeholder has no file
    cache.addImage("a/broken.png");     // nor one for a file that is not a picture
    cache.addImage("icons/item_7.png"); // a substitute is drawn from its own file
    // Five requests but two reports: the repeat, the missing file and the broken file add nothing,
    // and the substitute is reported under its own path.
    const std::vector<std::filesystem::path> want{dir.path() / "res" / "a" / "hero.png",
                                                  dir.path() / "res" / "icons" / "none.png"};
    EXPECT_EQ(told, want);

    cache.setOnPictureFile(nullptr);
    // Emptying the cache forces the hero texture to be made again. Otherwise the request below
    // would be a cache hit, and the unchanged count would not prove that the callback is gone.
    cache.removeAllTextures();
    cache.addImage("a/hero.png");
    EXPECT_EQ(told.size(), 2u);
}

TEST(SpritesTextureCache, UseCountsAndRemovingUnusedKeepsHeldTextures)
{
    ScratchDir dir;
    TextureCache cache(dir.path());
    // An unknown key gives nullopt, which differs from 0, the answer for a cached texture that
    // nobody holds.
    EXPECT_EQ(cache.useCount("a.png"), std::nullopt);
    TexturePtr held = cache.addImage("a.png");
    cache.addImage("b.png");
    TexturePtr extra = held; // a second outside hold
    // The cache's own reference is left out of the count: `held` and `extra` make 2, while b.png,
    // whose returned pointer was dropped at once, has 0.
    EXPECT_EQ(cache.useCount("a.png"), 2);
    EXPECT_EQ(cache.useCount("b.png"), 0);
    extra.reset();
    EXPECT_EQ(cache.useCount("a.png"), 1);

    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_TRUE(cache.hasTexture("a.png"));
    EXPECT_FALSE(cache.hasTexture("b.png"));

    // Removing a held texture from the cache leaves the holder's texture alive.
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.textureForKey("a.png"), nullptr);
    // One owner left shows that the cache has let go of its reference.
    EXPECT_EQ(held.use_count(), 1);
    // Asking again makes a new texture.
    EXPECT_NE(cache.addImage("a.png"), held);
}

TEST(SpritesAsyncImageLoader, AnswersOnALaterPollInRequestOrder)
{
    ScratchDir dir;
    dir.write("p/one.png", sprites_test::pngHeader(3, 4));
    TextureCache cache(dir.path());
    AsyncImageLoader loader(cache);
    std::vector<std::pair<std::string, TexturePtr>> answers;
    loader.setCallback([&](const std::string& path, const TexturePtr& t) { answers.emplace_back(path, t); });

    loader.addImageAsync("p/one.png");
    loader.addImageAsync("p/missing.png");
    EXPECT_TRUE(answers.empty()); // never during the request
    EXPECT_EQ(loader.pendingCount(), 2u);

    loader.poll();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].first, "p/one.png");
    ASSERT_NE(answers[0].second, nullptr);
    EXPECT_EQ(answers[0].second->getPixelSize(), Size(3, 4));
    // The callback receives the same object that the cache stores, not a copy.
    EXPECT_EQ(answers[0].second, cache.textureForKey("p/one.png"));
    ASSERT_NE(answers[1].second, nullptr); // a missing file answers with its placeholder
    EXPECT_TRUE(answers[1].second->isPlaceholder());
    EXPECT_EQ(loader.pendingCount(), 0u);
}

TEST(SpritesAsyncImageLoader, RequestsFromACallbackWaitForTheNextPoll)
{
    ScratchDir dir;
    dir.write("bad.png", "junk");
    TextureCache cache(dir.path());
    AsyncImageLoader loader(cache);
    std::vector<std::string> order;
    std::vector<bool> gotTexture;
    loader.setCallback([&](const std::string& path, const TexturePtr& t) {
        order.push_back(path);
        gotTexture.push_back(t != nullptr);
        // Makes a request while poll is handing out answers, which changes the queue in the middle
        // of that work.
        if (path == "first.png") {
            loader.addImageAsync("second.png");
        }
    });
    loader.addImageAsync("first.png");
    loader.addImageAsync("bad.png");
    loader.poll();
    // The nested request is not in the list yet. Answering it in the same poll would let a
    // callback that keeps requesting hold up the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"first.png", "bad.png"}));
    // first.png is missing and arrives as a placeholder; bad.png exists but is junk and arrives as
    // null. A direct addImage gives a placeholder in both cases.
    EXPECT_EQ(gotTexture, (std::vector<bool>{true, false})); // an unreadable file is a failed load
    loader.poll();
    EXPECT_EQ(order.back(), "second.png");

    // Without a callback the picture still reaches the cache.
    loader.removeCallback();
    loader.addImageAsync("third.png");
    loader.poll();
    EXPECT_TRUE(cache.hasTexture("third.png"));
    // Still first, bad and second: the third picture was loaded without an answer.
    EXPECT_EQ(order.size(), 3u);
}
