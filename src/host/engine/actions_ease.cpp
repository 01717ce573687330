#include "host/engine/actions_ease.h"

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
    return std::pow(t, rate_);
}

double EaseOut::ease(double t) const
{
    return rate_ == 0.0 ? 1.0 : std::pow(t, 1.0 / rate_);
}

double EaseInOut::ease(double t) const
{
    const double u = t * 2;
    return u < 1 ? 0.5 * std::pow(u, rate_) : 1.0 - 0.5 * std::pow(2.0 - u, rate_);
}

double EaseSineIn::ease(double t) const
{
    return 1.0 - std::cos(t * std::numbers::pi / 2);
}

double EaseSineOut::ease(double t) const
{
    return std::sin(t * std::numbers::pi / 2);
}

double EaseSineInOut::ease(double t) const
{
    return -0.5 * (std::cos(std::numbers::pi * t) - 1.0);
}

} // namespace host
