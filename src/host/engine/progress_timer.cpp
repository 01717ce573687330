#include "host/engine/progress_timer.h"

#include <algorithm>
#include <sstream>

namespace host {

std::shared_ptr<ProgressTimer> ProgressTimer::create(const SpritePtr& sprite)
{
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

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

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (!sprite_ || percentage_ <= 0.0) {
        return;
    }
    const Rect part = shownRect();
    if (part.size.width <= 0 || part.size.height <= 0) {
        return;
    }
    const Color3B own = sprite_->getColor();
    const Color3B c{static_cast<std::uint8_t>(color.r * own.r / 255), static_cast<std::uint8_t>(color.g * own.g / 255),
                    static_cast<std::uint8_t>(color.b * own.b / 255)};
    sprite_->drawPart(renderer, world, part, opacity * sprite_->getOpacity() / 255.0, c);
}

std::string ProgressTimer::describe() const
{
    std::ostringstream out;
    out << Node::describe() << " percent=" << percentage_;
    if (sprite_) {
        const std::string inner = sprite_->describe();
        if (auto at = inner.find(" frame="); at != std::string::npos) {
            out << inner.substr(at);
        } else if (auto f = inner.find(" file="); f != std::string::npos) {
            out << inner.substr(f);
        }
    }
    return out.str();
}

} // namespace host
