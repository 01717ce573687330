/*
 * Wraps an interval action so that it plays along a curve instead of evenly. ActionEase takes on
 * the inner action's duration, forwards start and stop, and sends ease(t) on in place of t. The
 * concrete classes differ only in ease(): some use a power set by a rate, the others a piece of a
 * sine or cosine wave.
 */
#pragma once
// Easing: runs an inner action with its time bent by a curve f, f(0) = 0 and f(1) = 1.

#include <memory>

#include "host/engine/actions_interval.h"

namespace host {

class ActionEase : public ActionInterval {
public:
    // The duration is read once here, so a later setDuration() on the inner action does not reach
    // the wrapper. A null inner action gives a duration of 0 and no effect.
    explicit ActionEase(ActionIntervalPtr inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The curve, for any t in [0, 1].
    virtual double ease(double t) const = 0;
    const ActionIntervalPtr& inner() const { return inner_; }

private:
    ActionIntervalPtr inner_;
    // True while the inner action is started and not stopped; update() passes nothing on
    // otherwise.
    bool running_ = false;
};

class EaseRateAction : public ActionEase {
public:
    EaseRateAction(ActionIntervalPtr inner, double rate) : ActionEase(std::move(inner)), rate_(rate) {}
    double rate() const { return rate_; }

protected:
    // Rate 1 is a straight line; with rate 2, t = 0.5 becomes 0.25 in EaseIn and about 0.71 in
    // EaseOut.
    double rate_;
};

// Slow start: t^rate.
class EaseIn : public EaseRateAction {
public:
    using EaseRateAction::EaseRateAction;
    static std::shared_ptr<EaseIn> create(ActionIntervalPtr inner, double rate)
    {
        return std::make_shared<EaseIn>(std::move(inner), rate);
    }
    double ease(double t) const override;
};

// Slow end: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    using EaseRateAction::EaseRateAction;
    static std::shared_ptr<EaseOut> create(ActionIntervalPtr inner, double rate)
    {
        return std::make_shared<EaseOut>(std::move(inner), rate);
    }
    double ease(double t) const override;
};

// Slow start and end: the EaseIn curve on each half, the second half mirrored.
class EaseInOut : public EaseRateAction {
public:
    using EaseRateAction::EaseRateAction;
    static std::shared_ptr<EaseInOut> create(ActionIntervalPtr inner, double rate)
    {
        return std::make_shared<EaseInOut>(std::move(inner), rate);
    }
    double ease(double t) const override;
};

// Slow start: 1 - cos(t * pi / 2), about 0.29 at t = 0.5.
class EaseSineIn : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<EaseSineIn> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseSineIn>(std::move(inner));
    }
    double ease(double t) const override;
};

// Slow end: sin(t * pi / 2), about 0.71 at t = 0.5.
class EaseSineOut : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<EaseSineOut> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseSineOut>(std::move(inner));
    }
    double ease(double t) const override;
};

// Slow start and end: half a cosine wave, about 0.15 at t = 0.25 and 0.5 at t = 0.5.
class EaseSineInOut : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<EaseSineInOut> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseSineInOut>(std::move(inner));
    }
    double ease(double t) const override;
};

} // namespace host
