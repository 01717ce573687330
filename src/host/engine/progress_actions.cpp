/*
 * Each action looks up its bar when it starts, and update then sets `from + (to - from) * t`: from
 * 20 to 80, t 0.5 gives 50.
 */
#include "host/engine/progress_actions.h"

#include "host/engine/progress_timer.h"

namespace host {

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<ProgressTimer*>(target);
    // Read at the start, not at construction, so the action continues from wherever the bar then
    // stands.
    from_ = bar_ != nullptr ? bar_->getPercentage() : 0.0;
    if (from_ == 100.0) {
        from_ = 0.0;
    }
}

void ProgressTo::update(double t)
{
    if (bar_ != nullptr && target_ != nullptr) {
        bar_->setPercentage(from_ + (to_ - from_) * t);
    }
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(double t)
{
    if (bar_ != nullptr && target_ != nullptr) {
        bar_->setPercentage(from_ + (to_ - from_) * t);
    }
}

} // namespace host
