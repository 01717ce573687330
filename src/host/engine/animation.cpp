/*
 * Builds frame lists with their timing and keeps finished animations by name. The cache hands out
 * shared pointers, so a change to an animation is seen by everyone holding it.
 */
#include "host/engine/animation.h"

namespace host {

AnimationPtr Animation::create(const std::vector<SpriteFramePtr>& frames, double delayPerUnit, unsigned loops)
{
    auto a = create();
    for (const auto& f : frames) {
        a->addSpriteFrame(f);
    }
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(const SpriteFramePtr& frame, double delayUnits)
{
    // A null frame is dropped along with its delay, which shortens the animation.
    if (frame) {
        frames_.push_back(AnimationFrame{frame, delayUnits});
    }
}

double Animation::getTotalDelayUnits() const
{
    double total = 0.0;
    for (const auto& f : frames_) {
        total += f.delayUnits;
    }
    return total;
}

void AnimationCache::addAnimation(const AnimationPtr& animation, const std::string& name)
{
    // A null animation is ignored and leaves an earlier entry of that name in place.
    if (animation) {
        animations_[name] = animation;
    }
}

AnimationPtr AnimationCache::animationByName(const std::string& name) const
{
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

} // namespace host
