#pragma once
// Actions that run over a duration: moves, scales, rotations, fades, tints, blinking, waiting and
// cubic curves. update(t) receives the elapsed fraction 0..1. "By" actions are relative to the
// value the target has when the action starts; "To" actions head for a fixed value from there.
//
// Moves and curves stack: each step adds its own progress to wherever the target is, so two moves
// running on one node add up, and a node placed elsewhere during a move continues from there.
//
// An action object runs on one target at a time; build a new one for each node.

#include <memory>

#include "host/engine/action.h"
#include "host/engine/geometry.h"

namespace host {

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class MoveBy : public ActionInterval {
public:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(double duration, Vec2 delta)
    {
        return std::make_shared<MoveBy>(duration, delta);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(double duration, Vec2 end) : MoveBy(duration, Vec2{}), end_(end) {}
    static std::shared_ptr<MoveTo> create(double duration, Vec2 end) { return std::make_shared<MoveTo>(duration, end); }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    ScaleTo(double duration, double sx, double sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    static std::shared_ptr<ScaleTo> create(double duration, double s)
    {
        return std::make_shared<ScaleTo>(duration, s, s);
    }
    static std::shared_ptr<ScaleTo> create(double duration, double sx, double sy)
    {
        return std::make_shared<ScaleTo>(duration, sx, sy);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    double endX_;
    double endY_;
    double startX_ = 1.0;
    double startY_ = 1.0;
    double deltaX_ = 0.0;
    double deltaY_ = 0.0;
};

// Multiplies the scale the target has at the start by (sx, sy).
class ScaleBy : public ScaleTo {
public:
    using ScaleTo::ScaleTo;
    static std::shared_ptr<ScaleBy> create(double duration, double s)
    {
        return std::make_shared<ScaleBy>(duration, s, s);
    }
    static std::shared_ptr<ScaleBy> create(double duration, double sx, double sy)
    {
        return std::make_shared<ScaleBy>(duration, sx, sy);
    }
    void startWithTarget(Node* target) override;
};

// Turns to an angle in degrees (clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    RotateTo(double duration, double degrees) : ActionInterval(duration), end_(degrees) {}
    static std::shared_ptr<RotateTo> create(double duration, double degrees)
    {
        return std::make_shared<RotateTo>(duration, degrees);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double end_;
    double start_ = 0.0;
    double diff_ = 0.0;
};

class RotateBy : public ActionInterval {
public:
    RotateBy(double duration, double degrees) : ActionInterval(duration), angle_(degrees) {}
    static std::shared_ptr<RotateBy> create(double duration, double degrees)
    {
        return std::make_shared<RotateBy>(duration, degrees);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double angle_;
    double start_ = 0.0;
};

// Opacity 0 to 255 whatever it was.
class FadeIn : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static std::shared_ptr<FadeIn> create(double duration) { return std::make_shared<FadeIn>(duration); }
    void update(double t) override;
};

// Opacity 255 to 0 whatever it was.
class FadeOut : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static std::shared_ptr<FadeOut> create(double duration) { return std::make_shared<FadeOut>(duration); }
    void update(double t) override;
};

// From the current opacity to `opacity` (0 to 255).
class FadeTo : public ActionInterval {
public:
    FadeTo(double duration, double opacity) : ActionInterval(duration), to_(opacity) {}
    static std::shared_ptr<FadeTo> create(double duration, double opacity)
    {
        return std::make_shared<FadeTo>(duration, opacity);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double to_;
    double from_ = 255.0;
};

class TintTo : public ActionInterval {
public:
    TintTo(double duration, Color3B to) : ActionInterval(duration), to_(to) {}
    static std::shared_ptr<TintTo> create(double duration, Color3B to)
    {
        return std::make_shared<TintTo>(duration, to);
    }
    static std::shared_ptr<TintTo> create(double duration, int r, int g, int b);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Color3B to_;
    Color3B from_;
};

// Adds (dr, dg, db) to the colour the target has at the start; channels stay within 0..255.
class TintBy : public ActionInterval {
public:
    TintBy(double duration, int dr, int dg, int db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
    static std::shared_ptr<TintBy> create(double duration, int dr, int dg, int db)
    {
        return std::make_shared<TintBy>(duration, dr, dg, db);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    int dr_, dg_, db_;
    Color3B from_;
};

// Hides and shows the target `times` times over the duration (hidden in the first half of each
// blink); the visibility it had at the start comes back when the action ends or is stopped.
class Blink : public ActionInterval {
public:
    Blink(double duration, unsigned times) : ActionInterval(duration), times_(times) {}
    static std::shared_ptr<Blink> create(double duration, unsigned times)
    {
        return std::make_shared<Blink>(duration, times);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    unsigned times_;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static std::shared_ptr<DelayTime> create(double duration) { return std::make_shared<DelayTime>(duration); }
};

// A cubic curve: from the start through the pull of two control points to the end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Point of the cubic curve a→d with control points b and c at t.
Vec2 bezierAt(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double t);

// Control points and end relative to the position at the start.
class BezierBy : public ActionInterval {
public:
    BezierBy(double duration, BezierConfig config) : ActionInterval(duration), config_(config) {}
    static std::shared_ptr<BezierBy> create(double duration, BezierConfig config)
    {
        return std::make_shared<BezierBy>(duration, config);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// Control points and end in the parent's coordinates.
class BezierTo : public BezierBy {
public:
    BezierTo(double duration, BezierConfig config) : BezierBy(duration, config), absolute_(config) {}
    static std::shared_ptr<BezierTo> create(double duration, BezierConfig config)
    {
        return std::make_shared<BezierTo>(duration, config);
    }
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

} // namespace host
