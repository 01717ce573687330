#pragma once
// A progress bar showing part of a sprite.
//
// Bar type as in the classic engine: the shown part grows from `midpoint` (0..1 in each axis of
// the sprite's box) along the axes that `barChangeRate` selects (1 changes with the percentage,
// 0 always shows the full extent). Midpoint (0, y) with rate (1, 0) fills from the left; midpoint
// (x, 0) with rate (0, 1) fills from the bottom. A radial timer shows the sector of the picture
// swept clockwise from straight up about `midpoint` (0..1 of the picture), the percentage of a full
// turn; the rate is not used. The sprite is held, not a child: its picture, flips and own colour
// and opacity are used, not its position. The timer's content size is the sprite's.

#include <memory>
#include <vector>

#include "host/engine/node.h"
#include "host/engine/sprite.h"

namespace host {

enum class ProgressTimerType { Bar, Radial };

class ProgressTimer : public Node {
public:
    ProgressTimer() { setAnchorPoint({0.5, 0.5}); }
    static std::shared_ptr<ProgressTimer> create(const SpritePtr& sprite);
    std::string_view typeName() const override { return "ProgressTimer"; }

    void setSprite(const SpritePtr& sprite);
    const SpritePtr& getSprite() const { return sprite_; }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }

    // 0 to 100 (clamped).
    void setPercentage(double percent);
    double getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return barChangeRate_; }

    // The part of the sprite's box shown now (content space), for a bar.
    Rect shownRect() const;
    // A radial timer's shown sector as a fan (content space): the centre, the point straight above
    // it on the picture's edge, the corners passed clockwise, and the point the sweep has reached.
    // Empty at 0 %.
    std::vector<Vec2> radialFan() const;

    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    SpritePtr sprite_;
    ProgressTimerType type_ = ProgressTimerType::Bar;
    double percentage_ = 0.0;
    Vec2 midpoint_{0.5, 0.5};
    Vec2 barChangeRate_{1, 1};
};

} // namespace host
