// Pictures decoded ahead on worker threads: the same pixels as a decode on the spot, failures
// reported once, and the bound on what is held before it is drawn.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/backend/sdl/picture_decoder.h"
#include "host/backend/sdl/sdl_pictures.h"
#include "host/engine/sprite.h"
#include "host/engine/texture.h"
#include "sdl_test_support.h"

using host::Color4B;
using host::PictureDecoder;

namespace {

// The colour depends on the position, so shifted rows or swapped channels change the bytes.
// Products wrap at 256: x = 40 gives a red of 280 - 256 = 24. Alpha stays between 56 and 255, so
// no pixel is fully transparent.
Color4B patternAt(int x, int y)
{
    return Color4B{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(x ^ y),
                   static_cast<std::uint8_t>(255 - (x + y) % 200)};
}

// Copies row by row because pitch, the distance between rows, may exceed the pixels' own bytes. It
// assumes four bytes per pixel: a picture 61 wide and 37 high gives 244 * 37 = 9028 bytes.
std::vector<std::uint8_t> surfaceBytes(const SDL_Surface& s)
{
    std::vector<std::uint8_t> out;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
        out.insert(out.end(), row, row + s.w * 4);
    }
    return out;
}

// A streaming texture's pixels (the software renderer's are its surfaces).
std::vector<std::uint8_t> textureBytes(SDL_Texture* t)
{
    int w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    std::vector<std::uint8_t> out;
    // SDL locks only streaming textures. If the size query or the lock fails, the result is empty.
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        return out;
    }
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(pixels) + y * pitch;
        out.insert(out.end(), row, row + w * 4);
    }
    SDL_UnlockTexture(t);
    return out;
}

class PictureDecoderTest : public sdl_test::SdlFixture {
protected:
    std::filesystem::path picture(const std::string& name, int w = 61, int h = 37)
    {
        const auto file = dir.path() / "pics" / name;
        // ASSERT_TRUE cannot be used here, since it returns without a value and this function
        // returns a path. After a failed write the test goes on with the path.
        EXPECT_TRUE(sdl_test::writePng(file, w, h, patternAt));
        return file;
    }
};

TEST_F(PictureDecoderTest, TakenSurfaceHasTheSpotDecodesPixelsOnceAndOnlyWhenAskedFor)
{
    const auto file = picture("a.png");
    PictureDecoder decoder;
    EXPECT_FALSE(decoder.take("a").has_value()) << "not asked for";
    EXPECT_EQ(decoder.threads(), 0u) << "workers start with the first request";
    decoder.request("a", file);
    decoder.request("a", file); // once
    EXPECT_EQ(decoder.files(), 1u);
    // Nothing waits for the worker first, so take has to deliver the finished picture even if its
    // decode has not ended yet.
    auto got = decoder.take("a");
    ASSERT_TRUE(got.has_value());
    ASSERT_NE(got->surface, nullptr) << got->error;
    // This format has four bytes per pixel, which surfaceBytes relies on.
    EXPECT_EQ(got->surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    const host::DecodedPicture spot = host::decodePicture(file);
    ASSERT_NE(spot.surface, nullptr);
    EXPECT_EQ(surfaceBytes(*got->surface), surfaceBytes(*spot.surface));
    EXPECT_FALSE(decoder.take("a").has_value()) << "taken once";
    EXPECT_EQ(decoder.files(), 0u);
    EXPECT_EQ(decoder.heldBytes(), 0u);
}

TEST_F(PictureDecoderTest, FilesThatAreNoPicturesComeBackWithTheirReason)
{
    dir.write("pics/text.png", "not a picture");
    PictureDecoder decoder;
    for (const auto& name : {"pics/text.png", "pics/missing.png"}) {
        SCOPED_TRACE(name);
        decoder.request(name, dir.path() / name);
        // A failed decode still gives a result, with a null surface and a reason. That differs
        // from the empty optional, which means the decoder holds nothing under that key.
        auto got = decoder.take(name);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->surface, nullptr);
        EXPECT_FALSE(got->error.empty());
    }
}

TEST_F(PictureDecoderTest, HeldSurfacesStayWithinTheBoundOldestLetGoFirst)
{
    const int w = 64, h = 32;
    // One picture takes 64 * 32 * 4 = 8192 bytes, so the bound of 16384 has room for two of the
    // three.
    const std::size_t one = std::size_t{w} * h * 4;
    PictureDecoder decoder(2 * one, 1);
    for (const auto* name : {"a.png", "b.png", "c.png"}) {
        decoder.request(name, picture(name, w, h));
    }
    // Without this wait the held bytes would depend on how far the decoding had come.
    decoder.waitForDecodes();
    EXPECT_EQ(decoder.heldBytes(), 2 * one);
    EXPECT_FALSE(decoder.take("a.png").has_value()) << "let go: its taker decodes it itself";
    EXPECT_TRUE(decoder.take("b.png").has_value());
    EXPECT_TRUE(decoder.take("c.png").has_value());

    // One bigger than the whole bound is not kept at all.
    decoder.request("big.png", picture("big.png", 2 * w, 2 * h));
    // Twice the width and height make 32768 bytes, over the bound of 16384. The two earlier
    // pictures have been taken, so nothing else is held and the count must be zero.
    decoder.waitForDecodes();
    EXPECT_EQ(decoder.heldBytes(), 0u);
    EXPECT_FALSE(decoder.take("big.png").has_value());
}

TEST_F(PictureDecoderTest, PictureCacheDrawsTheSamePixelsGreyOrNotWithOrWithoutDecodingAhead)
{
    // The back-end has to be open first, because both caches create their textures with its
    // renderer.
    openBackend({320, 480});
    const std::string file = picture("p.png").string();
    host::SdlPictureCache ahead(backend.renderer().sdl(), dir.path());
    host::SdlPictureCache spot(backend.renderer().sdl(), dir.path());
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        // Only this cache gets a decode ahead; the other decodes inside picture. Equal bytes show
        // that the route makes no difference, and the file count of zero shows that no decode is
        // left waiting after the picture is made.
        ahead.decodeAhead(file);
        const host::SdlPicture* a = ahead.picture(file, grey);
        const host::SdlPicture* s = spot.picture(file, grey);
        ASSERT_TRUE(a != nullptr && s != nullptr);
        EXPECT_EQ(a->width, s->width);
        EXPECT_EQ(textureBytes(a->texture.get()), textureBytes(s->texture.get()));
        EXPECT_EQ(ahead.decoder().files(), 0u);
    }
    // Cached: nothing to decode ahead any more.
    ahead.decodeAhead(file);
    EXPECT_EQ(ahead.decoder().files(), 0u);
}

TEST_F(PictureDecoderTest, FailedFileIsReportedOnceAndNotDecodedAheadAgain)
{
    openBackend({320, 480});
    dir.write("pics/bad.png", "not a picture");
    const std::string file = (dir.path() / "pics" / "bad.png").string();
    host::SdlPictureCache cache(backend.renderer().sdl(), dir.path());
    cache.decodeAhead(file);
    EXPECT_EQ(cache.picture(file, false), nullptr);
    EXPECT_EQ(cache.failedFiles(), 1u);
    cache.decodeAhead(file);
    EXPECT_EQ(cache.decoder().files(), 0u) << "a failed file is remembered";
    // The grey form of the file is refused without a second report: a failure is remembered for
    // the file, not for each form of it.
    EXPECT_EQ(cache.picture(file, true), nullptr);
    EXPECT_EQ(cache.failedFiles(), 1u);
}

TEST_F(PictureDecoderTest, BackEndDecodesTheTexturesOfItsCacheAheadUntilClosed)
{
    openBackend({320, 480});
    host::TextureCache textures(dir.path() / "res");
    textures.addPictureRoot({dir.path() / "pics", 1});
    picture("hero.png");
    picture("early.png");
    // This texture exists before the back-end is told of the cache, so decodePicturesAhead must
    // also go through the textures already made, not only wait for new ones.
    const auto early = textures.addImage("early.png");
    backend.decodePicturesAhead(&textures);
    EXPECT_EQ(backend.renderer().pictures().decoder().files(), 1u) << "made before, not drawn yet either";
    // Making the picture takes the waiting decode, so the count of one after the next sprite
    // belongs to that sprite's file alone.
    EXPECT_NE(backend.renderer().pictures().picture(early->file().string(), false), nullptr);
    auto hero = host::Sprite::create(textures, "hero.png");
    EXPECT_EQ(backend.renderer().pictures().decoder().files(), 1u) << "asked for as the texture was made";
    // Anchored at its corner, the sprite lies wholly on the screen at the origin and gets drawn.
    hero->setAnchorPoint({0, 0});
    scene->addChild(hero);
    backend.frame();
    EXPECT_EQ(backend.renderer().pictures().decoder().files(), 0u) << "taken by the drawing";
    EXPECT_EQ(backend.renderer().cachedPictures(), 2u);

    // The texture cache stays in use after the back-end closes, so close has to end the link
    // between them. A texture made afterwards must still load as a real picture.
    backend.close();
    picture("late.png");
    EXPECT_FALSE(textures.addImage("late.png")->isPlaceholder()) << "the cache no longer calls the closed back-end";
}

} // namespace
