/*
 * Bends the progress of an inner action. The wrapper keeps the time itself and hands ease(t) to
 * the inner update(); the inner step() is never called. Start and stop are passed on, and each
 * concrete class adds just its curve.
 */
#include "host/engine/actions_ease.h"
#include "host/util/portable_math.h"

#include <cmath>
#include <numbers>

namespace host {

ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(inner ? inner->duration() : 0.0), inner_(std::move(inner))
{}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    running_ = false;
    if (inner_) {
        inner_->startWithTarget(target);
        running_ = true;
    }
}

void ActionEase::stop()
{
    if (running_) {
        running_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(double t)
{
    if (inner_ && running_) {
        inner_->update(ease(t));
    }
}

double EaseIn::ease(double t) const
{
    return host::math::pow(t, rate_);
}

double EaseOut::ease(double t) const
{
    // A rate of 0 would divide by zero, so the curve goes straight to its end value.
    return rate_ == 0.0 ? 1.0 : host::math::pow(t, 1.0 / rate_);
}

double EaseInOut::ease(double t) const
{
    const double u = t * 2;
    // The halves meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return u < 1 ? 0.5 * host::math::pow(u, rate_) : 1.0 - 0.5 * host::math::pow(2.0 - u, rate_);
}

double EaseSineIn::ease(double t) const
{
    return 1.0 - host::math::cos(t * std::numbers::pi / 2);
}

double EaseSineOut::ease(double t) const
{
    return host::math::sin(t * std::numbers::pi / 2);
}

double EaseSineInOut::ease(double t) const
{
    return -0.5 * (host::math::cos(std::numbers::pi * t) - 1.0);
}

} // namespace host
