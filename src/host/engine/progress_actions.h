#pragma once
// Actions that move a progress bar's percentage. On a target that is not a ProgressTimer they do
// nothing.

#include <memory>

#include "host/engine/action.h"

namespace host {

class ProgressTimer;

// From the bar's percentage when started to `percent`. As in the classic engine, a bar at exactly
// 100 starts from 0 (callers that want a bar to shrink from full keep it just under 100).
class ProgressTo : public ActionInterval {
public:
    ProgressTo(double duration, double percent) : ActionInterval(duration), to_(percent) {}
    static std::shared_ptr<ProgressTo> create(double duration, double percent)
    {
        return std::make_shared<ProgressTo>(duration, percent);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double to_;
    double from_ = 0.0;
    ProgressTimer* bar_ = nullptr;
};

class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo(double duration, double from, double to) : ActionInterval(duration), from_(from), to_(to) {}
    static std::shared_ptr<ProgressFromTo> create(double duration, double from, double to)
    {
        return std::make_shared<ProgressFromTo>(duration, from, to);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double from_;
    double to_;
    ProgressTimer* bar_ = nullptr;
};

} // namespace host
