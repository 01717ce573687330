/*
 * Draws the part of a sprite that matches a percentage, either as a bar or as a clockwise sweep.
 * The setters clamp their input, and the geometry relies on that: percentages lie in 0 to 100, the
 * midpoint and change rate in 0 to 1. For a bar, draw asks shownRect for a rectangle; for a radial
 * timer it asks radialFan for an outline and cuts it into triangles. The sprite does the actual
 * drawing with the combined colour and opacity.
 */
#include "host/engine/progress_timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>

#include "host/util/portable_math.h"

namespace host {

std::shared_ptr<ProgressTimer> ProgressTimer::create(const SpritePtr& sprite)
{
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

// The size is copied once, so a sprite that changes size later must be set again. A null sprite
// gives a size of zero.
void ProgressTimer::setSprite(const SpritePtr& sprite)
{
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(double percent)
{
    percentage_ = std::clamp(percent, 0.0, 100.0);
}

void ProgressTimer::setMidpoint(Vec2 m)
{
    midpoint_ = {std::clamp(m.x, 0.0, 1.0), std::clamp(m.y, 0.0, 1.0)};
}

void ProgressTimer::setBarChangeRate(Vec2 r)
{
    barChangeRate_ = {std::clamp(r.x, 0.0, 1.0), std::clamp(r.y, 0.0, 1.0)};
}

// On each axis the shown share is `(1 - rate) + alpha * rate`, so rate 0 always shows the full
// extent and rate 1 follows the percentage. At 40 percent with rate (1, 0) and midpoint (0, 0.5),
// x runs from -0.2 to 0.2 and is slid to 0 to 0.4, while y covers 0 to 1: the bar fills from the
// left.
Rect ProgressTimer::shownRect() const
{
    const double alpha = percentage_ / 100.0;
    const Vec2 half{((1.0 - barChangeRate_.x) + alpha * barChangeRate_.x) / 2,
                    ((1.0 - barChangeRate_.y) + alpha * barChangeRate_.y) / 2};
    Vec2 lo = midpoint_ - half;
    Vec2 hi = midpoint_ + half;
    // Keep the extent, sliding it back inside the box.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    const Size s = getContentSize();
    return Rect{lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height};
}

// Gives the outline as the centre, the point straight above it, the corners passed and the end of
// the sweep. At 25 percent around (0.5, 0.5) that is the centre, (0.5, 1), (1, 1) and (1, 0.5),
// each mapped into the picture's rectangle.
std::vector<Vec2> ProgressTimer::radialFan() const
{
    if (!sprite_ || percentage_ <= 0.0) {
        return {};
    }
    const Rect q = sprite_->pictureRect();
    auto at = [&q](Vec2 f) { return Vec2{q.minX() + f.x * q.size.width, q.minY() + f.y * q.size.height}; };
    // Angles clockwise from straight up, in the picture's unit box, as the sweep is measured.
    auto clockwise = [this](Vec2 f) {
        // With x passed before y, atan2 measures from straight up and clockwise: a point directly
        // to the right gives a quarter turn. The left half comes out negative and is moved up by a
        // full turn.
        const double a = host::math::atan2(f.x - midpoint_.x, f.y - midpoint_.y);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    const double sweep = 2 * std::numbers::pi * percentage_ / 100.0;
    std::vector<Vec2> fan{at(midpoint_), at(Vec2{midpoint_.x, 1})};
    // The corners in the order the sweep passes them; one on the centre, or straight above it
    // (the start itself), adds nothing.
    std::vector<std::pair<double, Vec2>> corners;
    for (const Vec2& c : std::array<Vec2, 4>{Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        const double a = clockwise(c);
        if ((c - midpoint_).length() > 1e-12 && a > 1e-12 && a < sweep) {
            corners.emplace_back(a, c);
        }
    }
    // The angles depend on where the midpoint lies, so the corners are sorted by them; points out
    // of order would make the triangles overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [a, c] : corners) {
        fan.push_back(at(c));
    }
    // A full turn ends where it began, so the start point closes the outline and no ray is needed.
    if (percentage_ >= 100.0) {
        fan.push_back(at(Vec2{midpoint_.x, 1}));
        return fan;
    }
    // Where the ray at the sweep's angle leaves the box.
    const Vec2 d{host::math::sin(sweep), host::math::cos(sweep)};
    // The ray leaves through the side it reaches first, hence the smaller distance. An axis it
    // hardly moves along is skipped to avoid dividing by nearly 0; sine and cosine are not both
    // that small, so `t` ends up finite.
    double t = std::numeric_limits<double>::infinity();
    if (std::fabs(d.x) > 1e-12) {
        t = std::min(t, ((d.x > 0 ? 1.0 : 0.0) - midpoint_.x) / d.x);
    }
    if (std::fabs(d.y) > 1e-12) {
        t = std::min(t, ((d.y > 0 ? 1.0 : 0.0) - midpoint_.y) / d.y);
    }
    fan.push_back(at(midpoint_ + d * std::max(0.0, t)));
    return fan;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (!sprite_ || percentage_ <= 0.0) {
        return;
    }
    const Color3B own = sprite_->getColor();
    // Node and sprite colours multiply, as the opacities do below: 128 and 128 give about 64.
    const Color3B c{static_cast<std::uint8_t>(color.r * own.r / 255), static_cast<std::uint8_t>(color.g * own.g / 255),
                    static_cast<std::uint8_t>(color.b * own.b / 255)};
    const double shown = opacity * sprite_->getOpacity() / 255.0;
    if (type_ == ProgressTimerType::Radial) {
        const std::vector<Vec2> fan = radialFan();
        std::vector<int> indices;
        // Every triangle shares point 0, the centre: four points give (0, 1, 2) and (0, 2, 3).
        // Fewer than three points give no triangles.
        for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
            indices.insert(indices.end(), {0, i, i + 1});
        }
        sprite_->drawMesh(renderer, world, fan, indices, shown, c);
        return;
    }
    const Rect part = shownRect();
    if (part.size.width <= 0 || part.size.height <= 0) {
        return;
    }
    sprite_->drawPart(renderer, world, part, shown, c);
}

std::string ProgressTimer::describe() const
{
    std::ostringstream out;
    out << Node::describe() << (type_ == ProgressTimerType::Radial ? " radial" : "") << " percent=" << percentage_;
    if (sprite_) {
        const std::string inner = sprite_->describe();
        // Takes the tail of the sprite's own description, from its frame if it has one, else from
        // its file, and leaves out what comes before.
        if (auto at = inner.find(" frame="); at != std::string::npos) {
            out << inner.substr(at);
        } else if (auto f = inner.find(" file="); f != std::string::npos) {
            out << inner.substr(f);
        }
    }
    return out.str();
}

} // namespace host
