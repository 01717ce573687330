#include "host/backend/sdl/mesh_fill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host {

namespace {

struct Corner {
    double x, y, u, v; // u, v in texels
};

// Where the row through `yc` crosses the edge from `a` to `b`, taken in the same order whichever
// triangle asks, so that two triangles sharing the edge agree to the last bit.
bool crossing(Corner a, Corner b, double yc, double& x)
{
    if (a.y > b.y || (a.y == b.y && a.x > b.x)) {
        std::swap(a, b);
    }
    if (!(a.y <= yc && yc < b.y)) {
        return false;
    }
    x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
    return true;
}

void fillTriangle(const MeshPicture& picture, const Corner (&c)[3], const MeshPixels& out)
{
    const double x1 = c[1].x - c[0].x, y1 = c[1].y - c[0].y;
    const double x2 = c[2].x - c[0].x, y2 = c[2].y - c[0].y;
    const double det = x1 * y2 - x2 * y1;
    if (!(std::fabs(det) > 1e-12)) {
        return; // covers no area
    }
    const double u1 = c[1].u - c[0].u, u2 = c[2].u - c[0].u;
    const double v1 = c[1].v - c[0].v, v2 = c[2].v - c[0].v;
    const double dudx = (u1 * y2 - u2 * y1) / det, dudy = (u2 * x1 - u1 * x2) / det;
    const double dvdx = (v1 * y2 - v2 * y1) / det, dvdy = (v2 * x1 - v1 * x2) / det;

    const double top = std::min({c[0].y, c[1].y, c[2].y}), bottom = std::max({c[0].y, c[1].y, c[2].y});
    // Rows whose centre lies in [top, bottom).
    const double firstRow = std::max(0.0, std::ceil(top - 0.5));
    const double endRow = std::min(static_cast<double>(out.height), std::ceil(bottom - 0.5));
    const double maxU = picture.width - 1, maxV = picture.height - 1;
    for (double row = firstRow; row < endRow; ++row) {
        const double yc = row + 0.5;
        double xs[3];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
            if (crossing(c[e], c[(e + 1) % 3], yc, xs[n])) {
                ++n;
            }
        }
        if (n < 2) {
            continue;
        }
        const double left = std::min(xs[0], xs[1]), right = std::max(xs[0], xs[1]);
        // Pixels whose centre lies in [left, right).
        const double firstCol = std::max(0.0, std::ceil(left - 0.5));
        const double endCol = std::min(static_cast<double>(out.width), std::ceil(right - 0.5));
        if (!(firstCol < endCol)) {
            continue;
        }
        double u = c[0].u + dudx * (firstCol + 0.5 - c[0].x) + dudy * (yc - c[0].y);
        double v = c[0].v + dvdx * (firstCol + 0.5 - c[0].x) + dvdy * (yc - c[0].y);
        std::uint32_t* dst = out.pixels + static_cast<std::ptrdiff_t>(row) * out.pitch;
        const auto end = static_cast<int>(endCol);
        for (auto x = static_cast<int>(firstCol); x < end; ++x, u += dudx, v += dvdx) {
            const auto tx = static_cast<int>(std::clamp(u, 0.0, maxU));
            const auto ty = static_cast<int>(std::clamp(v, 0.0, maxV));
            dst[x] = picture.pixels[static_cast<std::ptrdiff_t>(ty) * picture.pitch + tx];
        }
    }
}

} // namespace

void fillMeshNearest(const MeshPicture& picture, const std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices, const MeshPixels& out, int originX, int originY)
{
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 || out.pixels == nullptr) {
        return;
    }
    auto corner = [&](int i) {
        const SDL_Vertex& s = vertices[static_cast<std::size_t>(i)];
        // Corners cut towards zero to whole pixels, as SDL's fill cuts them, so that cells filled
        // here meet the pieces of the same picture that it copies or fills without a seam.
        return Corner{std::trunc(static_cast<double>(s.position.x)) - originX,
                      std::trunc(static_cast<double>(s.position.y)) - originY,
                      static_cast<double>(s.tex_coord.x) * picture.width,
                      static_cast<double>(s.tex_coord.y) * picture.height};
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Corner c[3] = {corner(indices[i]), corner(indices[i + 1]), corner(indices[i + 2])};
        fillTriangle(picture, c, out);
    }
}

} // namespace host
