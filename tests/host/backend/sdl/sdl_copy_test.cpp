// The software renderer copies upright quads with its blitters instead of filling their triangles:
// the pixels must be the ones the triangles give (a mesh of the same corners is still filled so).

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "host/backend/sdl/sdl_renderer.h"
#include "sdl_test_support.h"

namespace {

using host::AffineTransform;
using host::Color4B;
using host::Rect;
using host::Size;

constexpr int kSide = 160;
constexpr Size kPicture{37, 23};

// One quad to draw both ways. A clip with no width means that the case runs unclipped.
struct CopyCase {
    const char* name;
    AffineTransform world; // design units to the frame (y up)
    Rect local;
    Rect source; // in the picture's units
    Color4B tint{255, 255, 255, 255};
    Rect clip{}; // none when empty
};

// GoogleTest finds this overload by the argument's type and shows the name in its messages instead
// of the struct's raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Scales and then moves, with no rotation, so the quad stays upright. A negative sx mirrors it:
// with -1.6 and x at 100, the 37 units run from 100 down to 40.8.
AffineTransform placed(double sx, double sy, double x, double y)
{
    return AffineTransform{sx, 0, 0, sy, x, y};
}

// The fractional positions and scales put edges between pixels, where two ways of filling are most
// likely to disagree. The case past the frame reaches x = 120.2 + 37 * 3.1 = 234.9 and starts at y
// = -15.5, so it leaves the 160 pixel frame on two sides.
const CopyCase kCases[] = {
    {"one_to_one", placed(1, 1, 10, 20), {0, 0, 37, 23}, {0, 0, 37, 23}},
    {"one_to_one_between_pixels", placed(1, 1, 10.5, 20.75), {0, 0, 37, 23}, {0, 0, 37, 23}},
    {"enlarged", placed(2.7, 1.9, 3.3, 5.2), {0, 0, 37, 23}, {0, 0, 37, 23}},
    {"reduced", placed(0.41, 0.63, 50.9, 60.1), {0, 0, 37, 23}, {0, 0, 37, 23}},
    {"part_of_the_picture", placed(1.5, 1.5, 20, 30), {0, 0, 17, 9}, {11, 7, 17, 9}},
    {"tinted_and_faded", placed(1.3, 0.8, 15.4, 40.6), {0, 0, 37, 23}, {0, 0, 37, 23}, {200, 90, 40, 150}},
    {"cut_by_the_clip", placed(2.2, 2.2, 5, 5), {0, 0, 37, 23}, {0, 0, 37, 23}, {}, {30, 20, 40, 25}},
    {"past_the_frame", placed(3.1, 2.4, 120.2, -15.5), {0, 0, 37, 23}, {0, 0, 37, 23}},
    {"mirrored", placed(-1.6, 1.6, 100, 20), {0, 0, 37, 23}, {0, 0, 37, 23}},
};

// Draws into a surface in memory, without a window, and reads the result back as numbers. The
// surface, the SDL renderer and the picture's folder are made afresh for each case.
class SdlSoftwareCopies : public ::testing::TestWithParam<CopyCase> {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        // The fixed seed gives the same noise on every run. Noise makes a texel taken from the
        // wrong place visible, and its random alpha brings blending into the comparison.
        std::mt19937 random(7);
        ASSERT_TRUE(sdl_test::writePng(
            dir.path() / "pic.png", static_cast<int>(kPicture.width), static_cast<int>(kPicture.height), [&](int, int) {
                const auto v = random();
                return Color4B{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
            }));
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after an assertion in SetUp has failed, so either pointer may still
        // be null. The renderer draws into the surface and therefore goes first.
        if (sdl != nullptr) {
            SDL_DestroyRenderer(sdl);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }

    // The frame drawn by `draw` over a striped background, read back.
    template <class Draw>
    std::vector<std::uint32_t> frame(host::SdlRenderer& renderer, const Draw& draw)
    {
        // Each frame starts from the same colour and the same 20 stripes, so two frames can differ
        // only by what draw adds. The stripes let a wrongly blended pixel show against more than
        // one background.
        renderer.beginFrame({kSide, kSide}, AffineTransform::identity(), {20, 40, 60, 255});
        for (int i = 0; i < kSide; i += 8) {
            renderer.fillRect(AffineTransform::identity(), {static_cast<double>(i), 0, 4, kSide},
                              {static_cast<std::uint8_t>(i), 200, 90, 255});
        }
        draw();
        renderer.endFrame();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide * kSide));
        // The last argument is the length of a row in bytes: 160 pixels of 4 bytes, 640.
        EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSide * 4), 0);
        return pixels;
    }

    sdl_test::TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_P(SdlSoftwareCopies, DrawThePixelsOfTheTriangles)
{
    const CopyCase& c = GetParam();
    host::SdlRenderer renderer(sdl, {.resourceRoot = dir.path()});
    const host::TextureRef picture{.file = "pic.png", .size = kPicture};
    const bool clipped = c.clip.size.width > 0;
    const auto copied = frame(renderer, [&] {
        if (clipped) {
            // Pushed inside the callback, after the stripes, so the clip cuts the quad and not the
            // background.
            renderer.pushClip(AffineTransform::identity(), c.clip);
        }
        renderer.drawTexture(c.world, c.local, picture, c.source, c.tint, false, false, host::BlendMode::Normal);
    });
    const auto filled = frame(renderer, [&] {
        if (clipped) {
            renderer.pushClip(AffineTransform::identity(), c.clip);
        }
        // The same corners and texels as the quad: (minX, minY) shows the source's bottom left.
        const std::vector<host::MeshVertex> corners = {
            {{c.local.minX(), c.local.minY()}, {c.source.minX(), c.source.maxY()}},
            {{c.local.maxX(), c.local.minY()}, {c.source.maxX(), c.source.maxY()}},
            {{c.local.maxX(), c.local.maxY()}, {c.source.maxX(), c.source.minY()}},
            {{c.local.minX(), c.local.maxY()}, {c.source.minX(), c.source.minY()}}};
        // Two triangles share the diagonal from corner 0 to corner 2 and together cover the quad.
        renderer.drawMesh(c.world, picture, corners, {0, 1, 2, 2, 3, 0}, c.tint, host::BlendMode::Normal);
    });
    // Without the picture both frames could match while showing nothing of it. Both draws name the
    // same file, so one cached entry is right.
    ASSERT_EQ(renderer.cachedPictures(), 1u) << "the picture did not load";

    // Equal but for the plain blitter's blend rounding: at most a few steps a channel.
    int differing = 0, worst = 0, drawn = 0;
    for (std::size_t i = 0; i < copied.size(); ++i) {
        int most = 0;
        // Shifts 0, 8 and 16 pick blue, green and red out of ARGB; the alpha byte is not compared.
        for (int shift = 0; shift < 24; shift += 8) {
            most = std::max(most, std::abs(static_cast<int>((copied[i] >> shift) & 255) -
                                           static_cast<int>((filled[i] >> shift) & 255)));
        }
        differing += most > 0;
        worst = std::max(worst, most);
    }
    // A frame with the background alone tells how many pixels the quad changed, so two equally
    // empty frames cannot pass as a match.
    const auto bare = frame(renderer, [] {});
    for (std::size_t i = 0; i < bare.size(); ++i) {
        drawn += bare[i] != filled[i];
    }
    EXPECT_GT(drawn, 40) << "the quad drew nothing to compare";
    EXPECT_LE(worst, 4) << differing << " pixels differ";
}

// The case's name becomes the end of the test's name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Quads, SdlSoftwareCopies, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
