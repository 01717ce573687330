/*
 * Plays an animation by turning the overall fraction into a loop number and a position within that
 * loop, then showing each frame whose start time has come. The constructor fixes the duration and
 * start times, so later changes to the animation's delays or loops do not reach them.
 */
#include "host/engine/animate.h"

#include <cmath>

#include "host/engine/sprite.h"

namespace host {

namespace {
constexpr double kTimeSlack = 1e-9; // frame times summed from 1/60 s steps fall just short
}

Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->getDuration() * animation->getLoops() : 0.0),
      animation_(std::move(animation))
{
    if (!animation_) {
        return;
    }
    const double total = animation_->getTotalDelayUnits();
    double acc = 0.0;
    for (const auto& f : animation_->getFrames()) {
        // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75.
        splitTimes_.push_back(total > 0 ? acc / total : 0.0);
        acc += f.delayUnits;
    }
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    nextFrame_ = 0;
    executedLoops_ = 0;
    originalFrame_ =
        (sprite_ != nullptr && animation_ && animation_->getRestoreOriginalFrame()) ? sprite_->displayFrame() : nullptr;
}

void Animate::stop()
{
    // stop() may come from the sprite's destructor: a dying sprite is not touched.
    if (sprite_ != nullptr && target_ != nullptr && originalFrame_ && !target_->weak_from_this().expired()) {
        sprite_->setDisplayFrame(originalFrame_);
    }
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(double t)
{
    if (sprite_ == nullptr || !animation_) {
        return;
    }
    // At t 1 the wrap is skipped, since it would give 0 and the last loop's remaining frames would
    // not be shown.
    if (t < 1.0) {
        t *= animation_->getLoops();
        const auto loop = static_cast<unsigned>(t + kTimeSlack);
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t + kTimeSlack, 1.0) - kTimeSlack;
    }
    const auto& frames = animation_->getFrames();
    // One long step may pass several frames; the last one due stays on the sprite.
    for (std::size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > t + kTimeSlack) {
            break;
        }
        sprite_->setDisplayFrame(frames[i].frame);
        nextFrame_ = i + 1;
    }
}

} // namespace host
