/*
 * Dims a box with translucent black, leaves lighter holes in it, and takes the touches that start
 * outside them. The touch handler set in create and the drawing read the same list of holes, so
 * what looks open is also what lets touches through. The drawing itself is a free function that
 * gets its size, holes and alphas from the caller and needs no mask object.
 */
#include "app/tutorial_mask.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "host/engine/renderer.h"
#include "host/engine/sprite.h"

namespace app {

namespace {

constexpr double kDimAlpha = 127.5;                                // black at half alpha
// 127.5 * 35 / 255 = 17.5, so a hole stays faintly dark.
constexpr double kHoleAlpha = kDimAlpha * (255.0 - 220.0) / 255.0; // what the erasing box leaves

} // namespace

std::shared_ptr<TutorialMask> TutorialMask::create(host::Size size, std::vector<host::Rect> holes)
{
    auto mask = std::make_shared<TutorialMask>();
    mask->setContentSize(size);
    mask->holes_ = std::move(holes);
    // Weak, so the handler does not keep its own mask alive.
    auto self = std::weak_ptr<TutorialMask>(mask);
    mask->enableTouch(kTutorialMaskPriority, true, [self](TouchEvent e, const host::Touch& t) {
        if (e != TouchEvent::Began) {
            return false;
        }
        auto m = self.lock();
        // Inside a hole the touch is left to the control below; anywhere else it is taken.
        return m && !m->inHole(m->convertToNodeSpace(t.location));
    });
    return mask;
}

bool TutorialMask::inHole(host::Vec2 local) const
{
    return std::any_of(holes_.begin(), holes_.end(), [&](const host::Rect& r) { return r.containsPoint(local); });
}

void drawDimWithHoles(host::Renderer& renderer, const host::AffineTransform& world, host::Size s,
                      const std::vector<host::Rect>& holes, double dimAlpha, double holeAlpha)
{
    if (s.width <= 0 || s.height <= 0) {
        return;
    }
    // Cut the box into cells along every hole edge; each cell is either dimmed or a hole.
    std::vector<double> xs{0, s.width};
    std::vector<double> ys{0, s.height};
    // Edges are clamped to the box, so a hole that sticks out adds no cell beyond it: in a width
    // of 100, a hole from -20 to 50 gives the cuts 0, 50, 100 and thus two columns.
    for (const auto& h : holes) {
        xs.push_back(std::clamp(h.minX(), 0.0, s.width));
        xs.push_back(std::clamp(h.maxX(), 0.0, s.width));
        ys.push_back(std::clamp(h.minY(), 0.0, s.height));
        ys.push_back(std::clamp(h.maxY(), 0.0, s.height));
    }
    // Sorting must come first, because unique drops only equal neighbours; a leftover duplicate
    // would make a cell of zero size.
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    const host::Color3B black{0, 0, 0};
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const host::Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // No hole edge runs through the inside of a cell, so its midpoint speaks for all of
            // it. Each cell is filled at most once, so overlapping holes do not add up.
            const bool hole = std::any_of(holes.begin(), holes.end(), [&](const host::Rect& r) {
                return r.containsPoint({cell.midX(), cell.midY()});
            });
            const double alpha = hole ? holeAlpha : dimAlpha;
            if (alpha > 0) {
                renderer.fillRect(world, cell, host::tintOf(black, alpha));
            }
        }
    }
}

void TutorialMask::draw(host::Renderer& renderer, const host::AffineTransform& world, double opacity,
                        host::Color3B color) const
{
    (void)color; // always black
    // The node's opacity scales both alphas alike: at 51 of 255 the dim is 25.5 and a hole 3.5.
    drawDimWithHoles(renderer, world, getContentSize(), holes_, kDimAlpha * opacity / 255.0,
                     kHoleAlpha * opacity / 255.0);
}

std::string TutorialMask::describe() const
{
    std::ostringstream out;
    out << host::Layer::describe() << " holes=" << holes_.size();
    return out.str();
}

} // namespace app
