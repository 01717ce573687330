/*
 * Distorts a node's picture by drawing it as a mesh whose corners are shifted. The actions do not
 * draw: their update() stores a GridWarp in the NodeGrid attached to the target, and
 * drawGridMesh() reads it and asks gridShift() how far each corner moves. Starting a grid action
 * attaches the NodeGrid if there is none and makes it active. Stopping the action only flattens
 * the grid; it stays active until StopGrid or setGridActive() turns it off.
 */
#include "host/engine/actions_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "host/engine/node.h"
#include "host/util/portable_math.h"

namespace host {

namespace {

bool isAlive(const Node* node)
{
    return node != nullptr && !node->weak_from_this().expired();
}

} // namespace

GridShift gridShift(const GridWarp& warp, Vec2 point, int i, int j)
{
    switch (warp.kind) {
    case GridWarp::Kind::Waves:
        // Moves corners in depth only. The wave runs along the diagonal, at 0.01 radian for each
        // unit of x + y, so it repeats about every 628 units.
        return GridShift{0, 0, host::math::sin(warp.phase + (point.x + point.y) * 0.01) * warp.amplitude};
    case GridWarp::Kind::Shake: {
        if (warp.range <= 0) {
            return {};
        }
        // A hash of the step, the corner and the axis: no state, so drawing order does not matter.
        auto shift = [&warp, i, j](unsigned axis) {
            std::uint32_t h = warp.step * 0x9E3779B9u ^ static_cast<std::uint32_t>(i) * 0x85EBCA6Bu ^
                              static_cast<std::uint32_t>(j) * 0xC2B2AE35u ^ axis * 0x27D4EB2Fu;
            // Mixes the bits so that neighbouring corners and successive steps do not move in a
            // visible pattern.
            h ^= h >> 16;
            h *= 0x7FEB352Du;
            h ^= h >> 15;
            h *= 0x846CA68Bu;
            h ^= h >> 16;
            // Both ends are included: a range of 2 gives a span of 5, and h % 5 - 2 lies between
            // -2 and 2.
            const std::uint32_t span = static_cast<std::uint32_t>(warp.range) * 2 + 1;
            return static_cast<double>(static_cast<int>(h % span) - warp.range);
        };
        return GridShift{shift(0), shift(1), warp.shakeZ ? shift(2) : 0.0};
    }
    case GridWarp::Kind::Rest:
        break;
    }
    return {};
}

NodeGrid* nodeGrid(Node& node)
{
    return node.attachment<NodeGrid>(kGridAttachment);
}

const NodeGrid* nodeGrid(const Node& node)
{
    return node.attachment<NodeGrid>(kGridAttachment);
}

void setGridActive(Node& node, bool active)
{
    if (auto* g = nodeGrid(node)) {
        g->active = active;
        if (!active) {
            // Cleared so that a grid switched on again starts flat.
            g->warp = {};
        }
    }
}

void GridAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    NodeGrid* g = nodeGrid(*target);
    if (g == nullptr) {
        target->setAttachment(kGridAttachment, NodeGrid{});
        g = nodeGrid(*target);
    }
    // A grid left by an earlier action is reused, and its size and warp are overwritten.
    g->gridSize = gridSize_;
    g->active = true;
    g->warp = {};
}

void GridAction::stop()
{
    if (isAlive(target_)) {
        setWarp({});
    }
    ActionInterval::stop();
}

void GridAction::setWarp(const GridWarp& warp)
{
    if (target_ == nullptr) {
        return;
    }
    if (auto* g = nodeGrid(*target_)) {
        g->warp = warp;
    }
}

void Waves3D::update(double t)
{
    // The waves do not fade by themselves, so the end value flattens the grid explicitly.
    if (t >= 1.0) {
        setWarp({});
        return;
    }
    GridWarp w;
    w.kind = GridWarp::Kind::Waves;
    // Makes waves_ turns over the whole action: with 4 waves, t = 0.25 is one full turn.
    w.phase = 2 * std::numbers::pi * waves_ * t;
    w.amplitude = amplitude_ * amplitudeRate_;
    setWarp(w);
}

void Shaky3D::startWithTarget(Node* target)
{
    GridAction::startWithTarget(target);
    steps_ = 0;
}

void Shaky3D::update(double t)
{
    if (t >= 1.0) {
        setWarp({});
        return;
    }
    GridWarp w;
    w.kind = GridWarp::Kind::Shake;
    w.range = range_;
    w.shakeZ = shakeZ_;
    // The step number feeds the hash, so each update shakes the corners anew, whatever t is. As it
    // restarts from 0, a second run goes through the same series of shifts.
    w.step = ++steps_;
    setWarp(w);
}

unsigned long long gridTargetId(const Node& node)
{
    // Render textures use their own even addresses; an odd number is no render texture's.
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&node)) | 1u;
}

void drawGridMesh(Renderer& renderer, const NodeGrid& grid, unsigned long long target, Size area)
{
    // Whole cells, from 1 to 256 each way: 7.9 becomes 7, and a size of 0 still gives one cell.
    const int cols = static_cast<int>(std::clamp(std::floor(grid.gridSize.width), 1.0, 256.0));
    const int rows = static_cast<int>(std::clamp(std::floor(grid.gridSize.height), 1.0, 256.0));
    const Size pixels{area.width * kGridPixelsPerUnit, area.height * kGridPixelsPerUnit};
    if (pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    const Vec2 centre{pixels.width / 2, pixels.height / 2};
    const double eye = pixels.height / 1.1566; // the classic camera's distance
    std::vector<MeshVertex> vertices;
    vertices.reserve(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const Vec2 p{pixels.width * i / cols, pixels.height * j / rows};
            const GridShift s = gridShift(grid.warp, p, i, j);
            // A positive s.z brings the corner nearer the eye and spreads it away from the centre;
            // at half the eye distance it lies twice as far out. Keeping a tenth of the distance
            // limits the scale to 10 and rules out a division by zero.
            const double depth = std::max(eye - s.z, eye * 0.1);
            const Vec2 seen = centre + (p + Vec2{s.x, s.y} - centre) * (eye / depth);
            // The position goes back to units, while the texture coordinate keeps the unshifted
            // point in pixels with y flipped. This difference is what bends the picture.
            vertices.push_back(MeshVertex{seen / kGridPixelsPerUnit, Vec2{p.x, pixels.height - p.y}});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(cols * rows * 6));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Corners are stored row by row, cols + 1 to a row. With 2 columns, the first cell has
            // a = 0, b = 1, c = 4 and d = 3, giving the triangles 0 1 4 and 4 3 0.
            const int a = j * (cols + 1) + i, b = a + 1, c = a + cols + 2, d = a + cols + 1;
            indices.insert(indices.end(), {a, b, c, c, d, a});
        }
    }
    TextureRef picture;
    picture.size = pixels;
    picture.renderTargetId = target;
    renderer.drawMesh(AffineTransform::identity(), picture, vertices, indices, Color4B{255, 255, 255, 255},
                      BlendMode::Normal);
}

void StopGrid::update(double)
{
    if (target_ != nullptr) {
        // The attachment stays on the node, ready for the next grid action.
        setGridActive(*target_, false);
    }
}

} // namespace host
