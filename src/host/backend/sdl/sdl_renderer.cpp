#include "host/backend/sdl/sdl_renderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "host/backend/sdl/mesh_fill.h"
#include "host/backend/sdl/placeholder_style.h"
#include "host/engine/text_metrics.h"

namespace host {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
// SDL 2.26's software rasteriser multiplies a texel coordinate by twice a triangle's area in an
// int and crashes when that overflows (a 640 px picture drawn over a 640 x 960 frame does), so
// textured quads are cut into pieces small enough, with a wide margin.
constexpr double kMaxTexelsTimesArea = 2e7;
constexpr int kMaxPiecesPerSide = 64;
constexpr double kMaxCoordinate = 1 << 24; // keeps far-off boxes within int
// Meshes of a render target with at least this many triangles are filled by our own loop on the
// software renderer (a grid effect's are thousands; a progress timer's a few).
constexpr std::size_t kOwnFillTriangles = 64;
// Pictures drawn over at least this many output pixels that cannot be copied are filled so too
// (the login's rays, a background breathing in and out); smaller ones keep SDL's fill.
constexpr double kOwnFillArea = 256.0 * 256.0;

SDL_Color sdlColor(Color4B c)
{
    return SDL_Color{c.r, c.g, c.b, c.a};
}

SDL_BlendMode sdlBlend(BlendMode mode, SDL_BlendMode screen)
{
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MUL;
    case BlendMode::Screen:
        return screen;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Normal:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Output pixels per local unit along the local x and y axes.
double scaleX(const AffineTransform& t)
{
    return std::hypot(t.a, t.b);
}
double scaleY(const AffineTransform& t)
{
    return std::hypot(t.c, t.d);
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return out.w > 0 && out.h > 0;
}

// Whether a copy of `texels` - 1 texels scaled to `pixels` takes, at each pixel, the texel the
// triangle fill takes over `texels` (its last edge's one left out): the blitter steps through the
// texels in 16.16 fixed point from half a step, the triangle fill divides exactly at pixel centres.
bool scaledCopySamplesAsTriangles(int texels, int pixels)
{
    const auto span = static_cast<std::uint64_t>(texels - 1);
    const std::uint64_t step = (span << 16) / static_cast<std::uint64_t>(pixels);
    std::uint64_t at = step / 2;
    for (std::uint64_t k = 0; k < static_cast<std::uint64_t>(pixels); ++k, at += step) {
        if ((at >> 16) != (2 * k + 1) * span / (2 * static_cast<std::uint64_t>(pixels))) {
            return false;
        }
    }
    return true;
}

SDL_Rect pixelRect(const Rect& r)
{
    const double x0 = std::round(r.minX()), y0 = std::round(r.minY());
    const double x1 = std::round(r.maxX()), y1 = std::round(r.maxY());
    auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)); };
    return SDL_Rect{clampi(x0), clampi(y0), std::max(0, clampi(x1) - clampi(x0)), std::max(0, clampi(y1) - clampi(y0))};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlRendererConfig config)
    : renderer_(renderer), pictures_(renderer, config.resourceRoot), text_(renderer, config.font, config.resourceRoot),
      targets_(kMaxTargets, std::numeric_limits<std::size_t>::max()),
      // Screen: src * (1 - dst) + dst. Renderers that cannot blend so fall back to additive.
      software_(isSoftwareRenderer(renderer)),
      screenBlend_(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD))
{}

SdlRenderer::~SdlRenderer()
{
    closeTargets();
}

void SdlRenderer::beginFrame(Size frameSize, const AffineTransform& designToFrame, Color4B clear)
{
    closeTargets();
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame_ = FrameView::fit(frameSize, w, h);
    view_ = frame_.designToOutput(designToFrame);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    clips_.assign(1, pixelRect(frame_.outputRect()));
    applyClip();
}

void SdlRenderer::endFrame()
{
    closeTargets();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::closeTargets()
{
    while (!savedTargets_.empty()) {
        spdlog::warn("render texture left open at the end of a frame; closing it");
        endTarget();
    }
}

bool SdlRenderer::drawsNothing() const
{
    return discard_ || (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0));
}

void SdlRenderer::applyClip()
{
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clips_.back().w > 0 && clips_.back().h > 0) {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

void SdlRenderer::setBlend(SDL_Texture* texture, BlendMode blend)
{
    const SDL_BlendMode mode = sdlBlend(blend, screenBlend_);
    if (texture != nullptr) {
        if (SDL_SetTextureBlendMode(texture, mode) != 0) {
            SDL_SetTextureBlendMode(texture, blend == BlendMode::Screen ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        }
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, blend == BlendMode::Screen ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& v, const std::vector<int>& indices)
{
    int tw = 0, th = 0;
    if (texture == nullptr || !software_ || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) {
        SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
        return;
    }
    // The software rasteriser's limit (see kMaxTexelsTimesArea): big triangles are halved along
    // each side until small enough.
    const double side = std::max(tw, th);
    std::vector<SDL_Vertex> out;
    auto mid = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        auto avg = [](float x, float y) { return (x + y) / 2; };
        auto avgc = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y) / 2); };
        return SDL_Vertex{SDL_FPoint{avg(a.position.x, b.position.x), avg(a.position.y, b.position.y)},
                          SDL_Color{avgc(a.color.r, b.color.r), avgc(a.color.g, b.color.g), avgc(a.color.b, b.color.b),
                                    avgc(a.color.a, b.color.a)},
                          SDL_FPoint{avg(a.tex_coord.x, b.tex_coord.x), avg(a.tex_coord.y, b.tex_coord.y)}};
    };
    std::function<void(const SDL_Vertex&, const SDL_Vertex&, const SDL_Vertex&, int)> add =
        [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
            const double area = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                          (b.position.y - a.position.y) * (c.position.x - a.position.x));
            if (depth >= 8 || !(area * side > kMaxTexelsTimesArea)) {
                out.insert(out.end(), {a, b, c});
                return;
            }
            const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            add(a, ab, ca, depth + 1);
            add(ab, b, bc, depth + 1);
            add(ca, bc, c, depth + 1);
            add(ab, bc, ca, depth + 1);
        };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        add(v[static_cast<std::size_t>(indices[i])], v[static_cast<std::size_t>(indices[i + 1])],
            v[static_cast<std::size_t>(indices[i + 2])], 0);
    }
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

void SdlRenderer::quad(const AffineTransform& toOutput, const Rect& local, SDL_Texture* texture, Uv uv, Color4B color,
                       BlendMode blend)
{
    if (local.size.width <= 0 || local.size.height <= 0 || (color.a == 0 && blend != BlendMode::None)) {
        return;
    }
    const SDL_Color c = sdlColor(color);
    auto vertex = [&](double x, double y, float u, float v) {
        const Vec2 p = toOutput.apply(Vec2{x, y});
        return SDL_Vertex{SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}, c, SDL_FPoint{u, v}};
    };
    const SDL_Vertex v[4] = {
        vertex(local.minX(), local.minY(), uv.u0, uv.v1), vertex(local.maxX(), local.minY(), uv.u1, uv.v1),
        vertex(local.maxX(), local.maxY(), uv.u1, uv.v0), vertex(local.minX(), local.maxY(), uv.u0, uv.v0)};
    setBlend(texture, blend);
    // The software renderer fills triangles pixel by pixel; a quad that is neither rotated nor
    // skewed is copied by its blitters where that gives the same pixels.
    const bool upright = software_ && toOutput.b == 0 && toOutput.c == 0;
    const int pieces = texture != nullptr && software_ ? softwareQuadPieces(v, texture) : 1;
    // Large pictures that cannot be copied (rotated, or scaled where the copy would sample
    // otherwise) are filled by our own loop, many times faster than SDL's triangles.
    const double area = std::fabs((v[1].position.x - v[0].position.x) * (v[3].position.y - v[0].position.y) -
                                  (v[1].position.y - v[0].position.y) * (v[3].position.x - v[0].position.x));
    const bool ownFill = software_ && texture != nullptr && blend != BlendMode::None && area >= kOwnFillArea;
    if (pieces <= 1 || (ownFill && !upright)) {
        copies_.clear();
        if (upright && planCopy(v[0], v[2], texture)) {
            drawCopies(texture, color);
            return;
        }
        if (ownFill) {
            grid_.assign(std::begin(v), std::end(v));
            gridIndices_.assign(std::begin(kQuadIndices), std::end(kQuadIndices));
            if (fillMeshOwn(texture, grid_, gridIndices_, color, blend)) {
                return;
            }
        }
        if (pieces <= 1) {
            SDL_RenderGeometry(renderer_, texture, v, 4, kQuadIndices, 6);
            return;
        }
    }
    // A grid of pieces over the same quad; shared edges take the same vertices, so no seams.
    const int side = pieces + 1;
    grid_.clear();
    gridIndices_.clear();
    for (int j = 0; j <= pieces; ++j) {
        const double fy = static_cast<double>(j) / pieces;
        for (int i = 0; i <= pieces; ++i) {
            const double fx = static_cast<double>(i) / pieces;
            grid_.push_back(vertex(local.minX() + local.size.width * fx, local.minY() + local.size.height * fy,
                                   static_cast<float>(uv.u0 + (uv.u1 - uv.u0) * fx),
                                   static_cast<float>(uv.v1 + (uv.v0 - uv.v1) * fy)));
        }
    }
    // Pieces cover pixels of their own, so those that can be copied are, and the rest filled.
    copies_.clear();
    for (int j = 0; j < pieces; ++j) {
        for (int i = 0; i < pieces; ++i) {
            const int a = j * side + i, b = a + 1, c2 = a + side + 1, d = a + side;
            if (!upright ||
                !planCopy(grid_[static_cast<std::size_t>(a)], grid_[static_cast<std::size_t>(c2)], texture)) {
                gridIndices_.insert(gridIndices_.end(), {a, b, c2, c2, d, a});
            }
        }
    }
    if (!copies_.empty()) {
        drawCopies(texture, color);
    }
    if (gridIndices_.empty() || (ownFill && fillMeshOwn(texture, grid_, gridIndices_, color, blend))) {
        return;
    }
    SDL_RenderGeometry(renderer_, texture, grid_.data(), static_cast<int>(grid_.size()), gridIndices_.data(),
                       static_cast<int>(gridIndices_.size()));
}

bool SdlRenderer::planCopy(const SDL_Vertex& low, const SDL_Vertex& high, SDL_Texture* texture)
{
    // As the triangle fill takes them: corners cut towards zero to whole pixels, texture
    // coordinates to whole texels.
    const auto limit = static_cast<float>(kMaxCoordinate);
    for (const float p : {low.position.x, low.position.y, high.position.x, high.position.y}) {
        if (!(std::fabs(p) < limit)) {
            return false;
        }
    }
    const int x0 = static_cast<int>(low.position.x), x1 = static_cast<int>(high.position.x);
    const int y0 = static_cast<int>(low.position.y), y1 = static_cast<int>(high.position.y);
    if (x0 == x1 || y0 == y1) {
        return true; // covers no pixel centre
    }
    const int left = std::min(x0, x1), top = std::min(y0, y1);
    const int width = std::abs(x1 - x0), height = std::abs(y1 - y0);
    if (texture == nullptr) {
        copies_.push_back({SDL_Rect{}, SDL_Rect{left, top, width, height}});
        return true;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) {
        return false;
    }
    const auto ftw = static_cast<float>(tw), fth = static_cast<float>(th);
    const int uLow = static_cast<int>(low.tex_coord.x * ftw), uHigh = static_cast<int>(high.tex_coord.x * ftw);
    const int vLow = static_cast<int>(low.tex_coord.y * fth), vHigh = static_cast<int>(high.tex_coord.y * fth);
    // The texels at the output's left and right edges, and at its top and bottom ones.
    const int uLeft = x0 < x1 ? uLow : uHigh, uRight = x0 < x1 ? uHigh : uLow;
    const int vTop = y0 < y1 ? vLow : vHigh, vBottom = y0 < y1 ? vHigh : vLow;
    if (uLeft >= uRight || vTop >= vBottom || uLeft < 0 || vTop < 0 || uRight > tw || vBottom > th) {
        return false; // mirrored (the copies' flips sample otherwise), or past the picture
    }
    // The triangle fill spreads the texels from the first edge's to the one before the last edge's
    // over the quad, sampled at pixel centres. With as many texels as pixels that is the texels one
    // to one up to the middle and one texel back from there on: two plain copies a side. Otherwise a
    // scaled copy of those texels samples the same ones where its fixed-point steps land on them
    // (checked), unless the clip cuts it: it would then take its texels anew from the part left.
    const int across = uRight - uLeft, down = vBottom - vTop;
    if (across == width && down == height && width >= 2 && height >= 2) {
        const int firstWidth = (width - 1) / 2 + 1, firstHeight = (height - 1) / 2 + 1;
        const int xs[2][3] = {{left, uLeft, firstWidth},
                              {left + firstWidth, uLeft + firstWidth - 1, width - firstWidth}};
        const int ys[2][3] = {{top, vTop, firstHeight},
                              {top + firstHeight, vTop + firstHeight - 1, height - firstHeight}};
        for (const auto& y : ys) {
            for (const auto& x : xs) {
                copies_.push_back({SDL_Rect{x[1], y[1], x[2], y[2]}, SDL_Rect{x[0], y[0], x[2], y[2]}});
            }
        }
        return true;
    }
    const SDL_Rect target{left, top, width, height};
    SDL_Rect inside{};
    if (across < 2 || down < 2 || clips_.empty() || !intersect(target, clips_.back(), inside) || inside.x != target.x ||
        inside.y != target.y || inside.w != target.w || inside.h != target.h ||
        !scaledCopySamplesAsTriangles(across, width) || !scaledCopySamplesAsTriangles(down, height)) {
        return false;
    }
    copies_.push_back({SDL_Rect{uLeft, vTop, across - 1, down - 1}, target});
    return true;
}

void SdlRenderer::drawCopies(SDL_Texture* texture, Color4B color)
{
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        for (const auto& copy : copies_) {
            SDL_RenderFillRect(renderer_, &copy.second);
        }
        return;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // The triangle fill samples the nearest texel whatever the texture's scale mode; a scaled copy
    // would filter. Copies are the software renderer's alone, so its textures stay nearest.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    for (const auto& [source, target] : copies_) {
        SDL_RenderCopy(renderer_, texture, &source, &target);
    }
    // Triangles take their tint from their corners alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

int SdlRenderer::softwareQuadPieces(const SDL_Vertex (&v)[4], SDL_Texture* texture) const
{
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) {
        return 1;
    }
    const double ax = v[1].position.x - v[0].position.x, ay = v[1].position.y - v[0].position.y;
    const double bx = v[3].position.x - v[0].position.x, by = v[3].position.y - v[0].position.y;
    const double area = std::fabs(ax * by - ay * bx); // the quad's, in output pixels
    const double load = area * std::max(tw, th) / kMaxTexelsTimesArea;
    if (!(load > 1)) {
        return 1;
    }
    return static_cast<int>(std::min<double>(kMaxPiecesPerSide, std::ceil(std::sqrt(load))));
}

void SdlRenderer::fillRect(const AffineTransform& world, const Rect& local, Color4B color)
{
    if (!drawsNothing()) {
        quad(world.then(view_), local, nullptr, Uv{}, color, BlendMode::Normal);
    }
}

void SdlRenderer::drawTexture(const AffineTransform& world, const Rect& local, const TextureRef& texture,
                              const Rect& source, Color4B tint, bool flipX, bool flipY, BlendMode blend)
{
    if (drawsNothing()) {
        return;
    }
    const AffineTransform toOutput = world.then(view_);
    const Resolved r = resolve(texture);
    if (r.skip) {
        return;
    }
    SDL_Texture* tex = r.texture;
    const double w = r.width, h = r.height;
    if (tex == nullptr || w <= 0 || h <= 0) {
        placeholder(toOutput, local, texture, source, tint, flipX, flipY);
        return;
    }
    Uv uv{static_cast<float>(source.minX() / w), static_cast<float>(source.minY() / h),
          static_cast<float>(source.maxX() / w), static_cast<float>(source.maxY() / h)};
    if (flipX) {
        std::swap(uv.u0, uv.u1);
    }
    if (flipY) {
        std::swap(uv.v0, uv.v1);
    }
    quad(toOutput, local, tex, uv, tint, blend);
}

SdlRenderer::Resolved SdlRenderer::resolve(const TextureRef& texture)
{
    Resolved r;
    if (texture.renderTargetId != 0) {
        if (texture.renderTargetId == activeTarget_) {
            r.skip = true; // a target cannot show itself while it is drawn into
            return r;
        }
        const RenderTarget* t = targets_.find(std::to_string(texture.renderTargetId));
        if (t == nullptr) {
            r.skip = true; // nothing was ever drawn into it
            return r;
        }
        r.texture = t->texture.get();
        r.width = t->width;
        r.height = t->height;
    } else if (!texture.file.empty()) {
        if (const SdlPicture* p = pictures_.picture(texture.file, texture.grey)) {
            r.texture = p->texture.get();
            // Source rects are in the picture's own units (its pixels over its density, or a
            // placeholder's size when a substitute stands in for it).
            const bool sized = texture.size.width > 0 && texture.size.height > 0;
            r.width = sized ? texture.size.width : p->width;
            r.height = sized ? texture.size.height : p->height;
        }
    }
    return r;
}

void SdlRenderer::drawMesh(const AffineTransform& world, const TextureRef& texture,
                           const std::vector<MeshVertex>& vertices, const std::vector<int>& indices, Color4B tint,
                           BlendMode blend)
{
    if (drawsNothing() || vertices.empty() || indices.size() < 3 || (tint.a == 0 && blend != BlendMode::None)) {
        return;
    }
    for (const int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            spdlog::warn("mesh index {} past its {} vertices; not drawn", i, vertices.size());
            return;
        }
    }
    const Resolved r = resolve(texture);
    if (r.skip) {
        return;
    }
    const AffineTransform toOutput = world.then(view_);
    const bool textured = r.texture != nullptr && r.width > 0 && r.height > 0;
    // Without its picture the mesh is a flat patch in the placeholder's colour.
    const SDL_Color c = sdlColor(textured ? tint : placeholderFill(texture.shortName, tint, texture.grey));
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const MeshVertex& m : vertices) {
        const Vec2 p = toOutput.apply(m.position);
        const float u = textured ? static_cast<float>(m.texCoord.x / r.width) : 0.0f;
        const float t = textured ? static_cast<float>(m.texCoord.y / r.height) : 0.0f;
        v.push_back(SDL_Vertex{SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}, c, SDL_FPoint{u, t}});
    }
    SDL_Texture* tex = textured ? r.texture : nullptr;
    if (software_ && textured && texture.renderTargetId != 0 && blend != BlendMode::None &&
        indices.size() >= kOwnFillTriangles * 3 && fillMeshOwn(tex, v, indices, tint, blend)) {
        return;
    }
    setBlend(tex, textured ? blend : BlendMode::Normal);
    triangles(tex, v, indices);
}

bool SdlRenderer::fillMeshOwn(SDL_Texture* picture, const std::vector<SDL_Vertex>& v, const std::vector<int>& indices,
                              Color4B tint, BlendMode blend)
{
    // The box the mesh covers, within the clip (or the whole target drawn into).
    const SDL_Vertex& first = v[static_cast<std::size_t>(indices[0])];
    float x0 = first.position.x, y0 = first.position.y, x1 = x0, y1 = y0;
    for (const int i : indices) {
        const SDL_Vertex& p = v[static_cast<std::size_t>(i)];
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    const SDL_Rect covered = pixelRect(Rect{x0, y0, x1 - x0 + 1.0, y1 - y0 + 1.0});
    SDL_Rect bounds{};
    if (!clips_.empty()) {
        bounds = clips_.back();
    } else if (SDL_Texture* current = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(current, nullptr, nullptr, &bounds.w, &bounds.h);
    } else {
        SDL_GetRendererOutputSize(renderer_, &bounds.w, &bounds.h);
    }
    SDL_Rect box{};
    if (!intersect(covered, bounds, box)) {
        return true;
    }
    Uint32 format = 0;
    int access = 0, pw = 0, ph = 0;
    if (SDL_QueryTexture(picture, &format, &access, &pw, &ph) != 0 || pw <= 0 || ph <= 0 ||
        format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    // The picture's pixels: a streaming texture's in place, a target's read back.
    MeshPicture source{nullptr, pw, ph, pw};
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) {
            return false;
        }
        source.pixels = static_cast<const std::uint32_t*>(pixels);
        source.pitch = pitch / static_cast<int>(sizeof(std::uint32_t));
    } else if (access == SDL_TEXTUREACCESS_TARGET) {
        meshPicture_.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
        SDL_Texture* current = SDL_GetRenderTarget(renderer_);
        const bool read = SDL_SetRenderTarget(renderer_, picture) == 0 &&
                          SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, meshPicture_.data(),
                                               pw * static_cast<int>(sizeof(std::uint32_t))) == 0;
        SDL_SetRenderTarget(renderer_, current);
        applyClip();
        if (!read) {
            return false;
        }
        source.pixels = meshPicture_.data();
    } else {
        return false;
    }
    const bool drawn = blendOwnFill(source, v, indices, box, tint, blend);
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        SDL_UnlockTexture(picture);
    }
    return drawn;
}

bool SdlRenderer::blendOwnFill(const MeshPicture& source, const std::vector<SDL_Vertex>& v,
                               const std::vector<int>& indices, const SDL_Rect& box, Color4B tint, BlendMode blend)
{
    if (!meshTexture_ || meshTextureWidth_ < box.w || meshTextureHeight_ < box.h) {
        const int w = std::max(box.w, meshTextureWidth_), h = std::max(box.h, meshTextureHeight_);
        meshTexture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        meshTextureWidth_ = meshTexture_ ? w : 0;
        meshTextureHeight_ = meshTexture_ ? h : 0;
        if (!meshTexture_) {
            return false;
        }
        SDL_SetTextureScaleMode(meshTexture_.get(), SDL_ScaleModeNearest);
    }
    const SDL_Rect area{0, 0, box.w, box.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(meshTexture_.get(), &area, &pixels, &pitch) != 0) {
        return false;
    }
    const MeshPixels out{static_cast<std::uint32_t*>(pixels), box.w, box.h,
                         pitch / static_cast<int>(sizeof(std::uint32_t))};
    for (int y = 0; y < box.h; ++y) {
        std::fill_n(out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch, box.w, 0u);
    }
    fillMeshNearest(source, v, indices, out, box.x, box.y);
    SDL_UnlockTexture(meshTexture_.get());
    // Blended once, as the triangles would have been each.
    setBlend(meshTexture_.get(), blend);
    SDL_SetTextureColorMod(meshTexture_.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(meshTexture_.get(), tint.a);
    SDL_RenderCopy(renderer_, meshTexture_.get(), &area, &box);
    return true;
}

void SdlRenderer::placeholder(const AffineTransform& toOutput, const Rect& local, const TextureRef& texture,
                              const Rect& source, Color4B tint, bool flipX, bool flipY)
{
    const Color4B fill = placeholderFill(texture.shortName, tint, texture.grey);
    quad(toOutput, local, nullptr, Uv{}, fill, BlendMode::Normal);

    // Outline only the edges that are the picture's own, so a nine-slice box gets one frame round
    // the whole, not one round each piece.
    const Size pic = texture.size;
    const bool known = pic.width > 0 && pic.height > 0;
    const double eps = 1e-6;
    const bool srcLeft = !known || source.minX() <= eps;
    const bool srcRight = !known || source.maxX() >= pic.width - eps;
    const bool srcTop = !known || source.minY() <= eps;
    const bool srcBottom = !known || source.maxY() >= pic.height - eps;
    const bool left = flipX ? srcRight : srcLeft;
    const bool right = flipX ? srcLeft : srcRight;
    const bool top = flipY ? srcBottom : srcTop;
    const bool bottom = flipY ? srcTop : srcBottom;
    const double sx = scaleX(toOutput), sy = scaleY(toOutput);
    if (sx <= 0 || sy <= 0) {
        return;
    }
    const double tx = std::min(1.0 / sx, local.size.width / 2), ty = std::min(1.0 / sy, local.size.height / 2);
    const Color4B ink = placeholderInk(fill);
    if (left) {
        quad(toOutput, Rect{local.minX(), local.minY(), tx, local.size.height}, nullptr, Uv{}, ink, BlendMode::Normal);
    }
    if (right) {
        quad(toOutput, Rect{local.maxX() - tx, local.minY(), tx, local.size.height}, nullptr, Uv{}, ink,
             BlendMode::Normal);
    }
    if (bottom) {
        quad(toOutput, Rect{local.minX(), local.minY(), local.size.width, ty}, nullptr, Uv{}, ink, BlendMode::Normal);
    }
    if (top) {
        quad(toOutput, Rect{local.minX(), local.maxY() - ty, local.size.width, ty}, nullptr, Uv{}, ink,
             BlendMode::Normal);
    }

    // The name goes in the piece that holds the picture's middle.
    const bool middle = !known || source.containsPoint(Vec2{pic.width / 2, pic.height / 2});
    if (!middle || texture.shortName.empty()) {
        return;
    }
    TextStyle style;
    style.fontSize = std::min(12.0, local.size.height / kLineHeightFactor * 0.8);
    style.color = ink;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Center;
    if (style.fontSize * sy >= 6) {
        textLines(toOutput, local, texture.shortName, style);
    }
}

void SdlRenderer::drawText(const AffineTransform& world, const Rect& local, const std::string& utf8,
                           const TextStyle& style)
{
    if (!drawsNothing()) {
        textLines(world.then(view_), local, utf8, style);
    }
}

void SdlRenderer::textLines(const AffineTransform& toOutput, const Rect& local, const std::string& utf8,
                            const TextStyle& style)
{
    if (style.fontSize <= 0 || style.color.a == 0) {
        return;
    }
    const int px = static_cast<int>(std::lround(style.fontSize * scaleY(toOutput)));
    if (px < 1) {
        return;
    }
    // Glyphs bigger than the cache draws them at are scaled up from its largest size.
    const double unitsPerPixel = style.fontSize / std::min(px, SdlTextCache::kMaxPixelSize);
    for (const PlacedLine& line : placeTextLines(local, utf8, style)) {
        const LineTexture* glyphs = text_.line(style.font, line.text, px);
        if (glyphs == nullptr || line.box.size.width <= 0) {
            continue;
        }
        // Real glyphs go inside the metric's box: shrunk when wider, aligned as the line is.
        double w = glyphs->width * unitsPerPixel, h = glyphs->height * unitsPerPixel;
        if (w > line.box.size.width) {
            h *= line.box.size.width / w;
            w = line.box.size.width;
        }
        double x = line.box.minX();
        if (style.hAlign == HAlign::Center) {
            x = line.box.midX() - w / 2;
        } else if (style.hAlign == HAlign::Right) {
            x = line.box.maxX() - w;
        }
        quad(toOutput, Rect{x, line.box.midY() - h / 2, w, h}, glyphs->texture.get(), Uv{}, style.color,
             BlendMode::Normal);
    }
}

void SdlRenderer::pushClip(const AffineTransform& world, const Rect& local)
{
    const SDL_Rect box = pixelRect(world.then(view_).apply(local));
    SDL_Rect clipped = box;
    if (!clips_.empty()) {
        intersect(clips_.back(), box, clipped);
    }
    clips_.push_back(clipped);
    applyClip();
}

void SdlRenderer::popClip()
{
    if (clips_.size() <= (savedTargets_.empty() ? 1u : 0u)) {
        return; // unbalanced; the frame's own clip stays
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::beginTarget(unsigned long long id, Size pixelSize, Color4B clear, bool clearFirst)
{
    openTarget(id, pixelSize, pixelSize, clear, clearFirst);
}

void SdlRenderer::beginShownTarget(unsigned long long id, Size pixelSize, Size shown, Color4B clear)
{
    // As many pixels as the picture gets where it is shown, never more than it asks for.
    const Size kept{std::min(pixelSize.width, shown.width * scaleX(view_)),
                    std::min(pixelSize.height, shown.height * scaleY(view_))};
    openTarget(id, pixelSize, kept, clear, true);
}

void SdlRenderer::openTarget(unsigned long long id, Size pixelSize, Size kept, Color4B clear, bool clearFirst)
{
    savedTargets_.push_back(SavedTarget{SDL_GetRenderTarget(renderer_), view_, clips_, activeTarget_, discard_});
    auto side = [](double v) {
        return static_cast<int>(std::clamp(std::lround(v), 1L, static_cast<long>(kMaxTargetSide)));
    };
    const int w = side(pixelSize.width), h = side(pixelSize.height);
    const int tw = std::min(w, side(kept.width)), th = std::min(h, side(kept.height));
    const std::string key = std::to_string(id);
    RenderTarget* target = targets_.find(key);
    bool fresh = false;
    if (target == nullptr || target->width != w || target->height != h || target->texelsWide != tw ||
        target->texelsHigh != th) {
        SdlTextureHandle made(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th));
        if (!made) {
            spdlog::warn("render texture of {}x{} cannot be made ({}); its drawing is dropped", tw, th, SDL_GetError());
            targets_.erase(key);
            discard_ = true;
            activeTarget_ = id;
            return;
        }
        SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        target = &targets_.insert(key, RenderTarget{std::move(made), w, h, tw, th}, 0);
        fresh = true;
    }
    discard_ = false;
    activeTarget_ = id;
    SDL_SetRenderTarget(renderer_, target->texture.get());
    view_ = flipToTopDown(th);
    view_.a = static_cast<double>(tw) / w;
    view_.d = -static_cast<double>(th) / h;
    clips_.clear();
    applyClip();
    if (clearFirst || fresh) {
        const Color4B c = clearFirst ? clear : Color4B{0, 0, 0, 0};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderer::endTarget()
{
    if (savedTargets_.empty()) {
        return;
    }
    SavedTarget saved = std::move(savedTargets_.back());
    savedTargets_.pop_back();
    SDL_SetRenderTarget(renderer_, saved.target);
    view_ = saved.view;
    clips_ = std::move(saved.clips);
    activeTarget_ = saved.id;
    discard_ = saved.discard;
    applyClip();
}

} // namespace host
