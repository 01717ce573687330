// Our own fill of large meshes on the software renderer: which pixels a triangle takes and which
// texel each shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/backend/sdl/mesh_fill.h"

namespace {

constexpr std::uint32_t kUntouched = 0xdeadbeef;

// A picture whose texel tells where it is: x in the low byte, y in the next.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> texels;
    Picture(int w, int h) : width(w), height(h), texels(static_cast<std::size_t>(w * h))
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                texels[static_cast<std::size_t>(y * w + x)] = 0xff000000u | static_cast<std::uint32_t>(y << 8 | x);
            }
        }
    }
    host::MeshPicture view() const { return {texels.data(), width, height, width}; }
};

struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
    host::MeshPixels view() { return {pixels.data(), width, height, width}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

SDL_Vertex corner(float x, float y, float u, float v)
{
    return SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{255, 255, 255, 255}, SDL_FPoint{u, v}};
}

std::uint32_t texel(int x, int y)
{
    return 0xff000000u | static_cast<std::uint32_t>(y << 8 | x);
}

TEST(MeshFill, QuadsShowTheirTexelsAtPixelCentres)
{
    struct Case {
        const char* name;
        float u0, v0, u1, v1; // texture coordinates at the quad's top left and bottom right
        int scale;            // output pixels per texel
        bool mirrored;
    };
    const Case cases[] = {
        {"one to one", 0, 0, 1, 1, 1, false},
        {"doubled", 0, 0, 1, 1, 2, false},
        {"mirrored across", 1, 0, 0, 1, 1, true},
    };
    const Picture picture(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float side = 16.0f * static_cast<float>(c.scale);
        Canvas canvas(60, 60);
        // At (3, 5) of the output; the canvas starts at (1, 1).
        const std::vector<SDL_Vertex> v = {corner(3, 5, c.u0, c.v0), corner(3 + side, 5, c.u1, c.v0),
                                           corner(3 + side, 5 + side, c.u1, c.v1), corner(3, 5 + side, c.u0, c.v1)};
        host::fillMeshNearest(picture.view(), v, {0, 1, 2, 2, 3, 0}, canvas.view(), 1, 1);
        const int s = c.scale, n = 16 * s;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const int qx = x + 1 - 3, qy = y + 1 - 5; // the pixel within the quad
                const bool inside = qx >= 0 && qy >= 0 && qx < n && qy < n;
                const int tx = c.mirrored ? 15 - qx / s : qx / s;
                ASSERT_EQ(canvas.at(x, y), inside ? texel(tx, qy / s) : kUntouched) << x << "," << y;
            }
        }
    }
}

TEST(MeshFill, CornersAreCutToWholePixelsAsTheCopiesCutThem)
{
    // A piece of a large picture filled here meets one copied beside it (whose box is its corners
    // cut towards zero): it covers the same columns and rows, with no seam between them.
    const Picture picture(16, 16);
    Canvas canvas(40, 40);
    const std::vector<SDL_Vertex> v = {corner(3.7f, 5.6f, 0, 0), corner(20.7f, 5.6f, 1, 0), corner(20.7f, 30.6f, 1, 1),
                                       corner(3.7f, 30.6f, 0, 1)};
    host::fillMeshNearest(picture.view(), v, {0, 1, 2, 2, 3, 0}, canvas.view(), 0, 0);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const bool inside = x >= 3 && x < 20 && y >= 5 && y < 30;
            ASSERT_EQ(canvas.at(x, y) != kUntouched, inside) << x << "," << y;
        }
    }
}

TEST(MeshFill, AWarpedGridLeavesNoGapBetweenItsCellsAndNothingOutside)
{
    // 12 x 12 cells over (0.3, 0.7) to (48.3, 48.7), inner corners moved by up to a pixel and a
    // half, as a ripple moves them.
    const Picture picture(32, 32);
    const int cells = 12;
    std::vector<SDL_Vertex> v;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const bool inner = i > 0 && j > 0 && i < cells && j < cells;
            const float dx = inner ? 1.5f * static_cast<float>((i * 7 + j * 3) % 5 - 2) / 2 : 0;
            const float dy = inner ? 1.5f * static_cast<float>((i * 5 + j * 11) % 5 - 2) / 2 : 0;
            v.push_back(corner(0.3f + 4.0f * static_cast<float>(i) + dx, 0.7f + 4.0f * static_cast<float>(j) + dy,
                               static_cast<float>(i) / cells, static_cast<float>(j) / cells));
        }
    }
    std::vector<int> indices;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            indices.insert(indices.end(), {a, b, c, c, d, a});
        }
    }
    Canvas canvas(56, 56);
    host::fillMeshNearest(picture.view(), v, indices, canvas.view(), 0, 0);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Corners cut to whole pixels: (0, 0) to (48, 48).
            const bool inside = x <= 47 && y <= 47;
            EXPECT_EQ(canvas.at(x, y) != kUntouched, inside) << x << "," << y;
        }
    }
}

TEST(MeshFill, TrianglesPastTheCanvasAreCutAtItsEdges)
{
    const Picture picture(8, 8);
    Canvas canvas(10, 10);
    // A quad from (-30, -30) to (50, 50) of the output over a canvas at (5, 5).
    const std::vector<SDL_Vertex> v = {corner(-30, -30, 0, 0), corner(50, -30, 1, 0), corner(50, 50, 1, 1),
                                       corner(-30, 50, 0, 1)};
    host::fillMeshNearest(picture.view(), v, {0, 1, 2, 2, 3, 0}, canvas.view(), 5, 5);
    // Output pixel (5, 5) is 35 of the quad's 80 pixels in: texel 3.
    EXPECT_EQ(canvas.at(0, 0), texel(3, 3));
    EXPECT_EQ(canvas.at(9, 9), texel(4, 4));
    // A degenerate triangle draws nothing.
    Canvas flat(10, 10);
    host::fillMeshNearest(picture.view(), {corner(0, 0, 0, 0), corner(9, 9, 1, 1), corner(4.5f, 4.5f, 0, 1)}, {0, 1, 2},
                          flat.view(), 0, 0);
    for (const std::uint32_t p : flat.pixels) {
        ASSERT_EQ(p, kUntouched);
    }
}

} // namespace
