/*
 * Turns the elapsed fraction of a running action into properties of its target. Most actions
 * record the target's current value in startWithTarget, and update then computes the new value
 * from that record and t, so uneven steps do not add up errors. Moves and curves also shift their
 * recorded start by whatever else moved the node. The classes built on another action run its
 * start first and then replace the deltas or points it left.
 */
#include "host/engine/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "host/engine/node.h"

namespace host {

namespace {

// stop() may come from the target's destructor; a dying node is not touched any more.
bool isAlive(const Node* node)
{
    // The weak pointer has expired once the last shared owner is gone, which is already so while
    // the node's destructor runs. A node never held by a shared_ptr counts as not alive too.
    return node != nullptr && !node->weak_from_this().expired();
}

std::uint8_t channel(double v)
{
    // Clamping comes first because converting an out-of-range double to an 8-bit integer is
    // undefined; fractions are cut off, so 254.9 gives 254.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

} // namespace

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t)
{
    if (target_ == nullptr) {
        return;
    }
    // Whatever moved the target since our last step (another move, a direct placement) is kept.
    start_ += target_->getPosition() - previous_;
    // With start x 0 and delta 100, t 0.5 puts the node at 50. If something then pushes it to 60,
    // start becomes 10 and t 0.6 gives 70.
    const Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // The distance is known only now, so it replaces the zero delta from the constructor. Movement
    // from elsewhere during the run still shifts the end point.
    delta_ = end_ - target->getPosition();
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(double t)
{
    if (target_ != nullptr) {
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
    }
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Here endX_ and endY_ are factors, so the deltas ScaleTo has just set are replaced: scale 2
    // with factor 1.5 gives delta 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    const double r = target->getRotation();
    // Drops whole turns but keeps the sign. From 350 to 10 the difference of -340 becomes 20, so
    // the node turns on to 370 instead of back.
    start_ = r > 0 ? std::fmod(r, 360.0) : std::fmod(r, -360.0);
    diff_ = end_ - start_;
    if (diff_ > 180) {
        diff_ -= 360;
    }
    if (diff_ < -180) {
        diff_ += 360;
    }
}

void RotateTo::update(double t)
{
    if (target_ != nullptr) {
        target_->setRotation(start_ + diff_ * t);
    }
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t)
{
    if (target_ != nullptr) {
        target_->setRotation(start_ + angle_ * t);
    }
}

void FadeIn::update(double t)
{
    if (target_ != nullptr) {
        target_->setOpacity(255.0 * t);
    }
}

void FadeOut::update(double t)
{
    if (target_ != nullptr) {
        target_->setOpacity(255.0 * (1.0 - t));
    }
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t)
{
    if (target_ != nullptr) {
        target_->setOpacity(from_ + (to_ - from_) * t);
    }
}

std::shared_ptr<TintTo> TintTo::create(double duration, int r, int g, int b)
{
    return create(duration, Color3B{channel(r), channel(g), channel(b)});
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(double t)
{
    if (target_ == nullptr) {
        return;
    }
    auto mix = [t](std::uint8_t a, std::uint8_t b) { return channel(a + (static_cast<double>(b) - a) * t); };
    target_->setColor(Color3B{mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(double t)
{
    if (target_ == nullptr) {
        return;
    }
    // Clamps the result, not the progress: 200 with a change of 100 reaches 255 at t 0.55 and
    // stays there.
    target_->setColor(Color3B{channel(from_.r + dr_ * t), channel(from_.g + dg_ * t), channel(from_.b + db_ * t)});
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop()
{
    // A stop midway can fall in a hidden half, so the visibility is put back here as well as at
    // the end of update.
    if (isAlive(target_)) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

void Blink::update(double t)
{
    if (target_ == nullptr) {
        return;
    }
    // At t 1 the remainder below would be about 0 and leave the node hidden; zero blinks would
    // make the slice infinite and hide it throughout.
    if (t >= 1.0 || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    const double slice = 1.0 / times_;
    const double m = std::fmod(t, slice);
    // With two blinks a slice is 0.5: hidden up to t 0.25, shown until 0.5, then hidden again.
    target_->setVisible(m > slice / 2);
}

Vec2 bezierAt(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double t)
{
    const double u = 1.0 - t;
    return a * (u * u * u) + b * (3 * t * u * u) + c * (3 * t * t * u) + d * (t * t * t);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(double t)
{
    if (target_ == nullptr) {
        return;
    }
    start_ += target_->getPosition() - previous_;
    const Vec2 p = start_ + bezierAt({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    const Vec2 s = target->getPosition();
    // Worked out from absolute_ at each start, so starting again from another position still aims
    // at the same points.
    config_ = BezierConfig{absolute_.controlPoint1 - s, absolute_.controlPoint2 - s, absolute_.endPosition - s};
}

} // namespace host
