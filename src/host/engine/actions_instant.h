#pragma once
// Actions that happen at once: on their first step, or at their moment inside a sequence.

#include <functional>
#include <memory>

#include "host/engine/action.h"
#include "host/engine/geometry.h"

namespace host {

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn)
    {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    void update(double t) override;

private:
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn)
    {
        return std::make_shared<CallFuncN>(std::move(fn));
    }
    void update(double t) override;

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void update(double t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void update(double t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    void update(double t) override;
};

class Place : public ActionInstant {
public:
    explicit Place(Vec2 position) : position_(position) {}
    static std::shared_ptr<Place> create(Vec2 position) { return std::make_shared<Place>(position); }
    void update(double t) override;

private:
    Vec2 position_;
};

// Removes the target from its parent. With `cleanup` the target's actions and timers stop, this
// one included: actions after it in the same sequence do not run.
class RemoveSelf : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    void update(double t) override;

private:
    bool cleanup_;
};

} // namespace host
