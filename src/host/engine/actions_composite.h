#pragma once
// Actions made of actions: one after another, side by side, repeated, for ever, faster or slower.
//
// Each part is started when its turn comes and stopped when it is over; a part that has reached its
// end is not updated again, so an instant part (a call-back) happens exactly once however large the
// step. When a part stops the whole action (a call-back that stops the node's actions, a RemoveSelf
// with cleanup) the rest of the step is dropped.

#include <concepts>
#include <memory>
#include <vector>

#include "host/engine/action.h"
#include "host/engine/actions_interval.h"

namespace host {

// The parts one after another; its duration is the sum of theirs. Null parts are skipped.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions)
    {
        return std::make_shared<Sequence>(std::move(actions));
    }
    template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, FiniteTimeActionPtr> &&
                                  ...)) static std::shared_ptr<Sequence> create(A&&... actions)
    {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::forward<A>(actions))...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    const std::vector<FiniteTimeActionPtr>& actions() const { return actions_; }

private:
    void enter(std::size_t index);
    void leave();

    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<double> ends_; // where each part ends, seconds from the start
    std::size_t current_ = 0;
    bool started_ = false;  // some part has been entered
    bool running_ = false;  // the current part is started and not stopped
    bool finished_ = false; // the current part has had its end value
};

// The parts together; its duration is the longest of theirs. A part shorter than the whole ends at
// its own end. Null parts are skipped.
class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions)
    {
        return std::make_shared<Spawn>(std::move(actions));
    }
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::convertible_to<A, FiniteTimeActionPtr> && ...)) static std::shared_ptr<Spawn> create(A&&... actions)
    {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::forward<A>(actions))...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    struct Part {
        FiniteTimeActionPtr action;
        bool running = false;
    };
    std::vector<Part> parts_;
};

// Runs the action `times` times; each round starts it afresh (so a "By" action goes on from where
// the last round left the target) and time left over from one round goes into the next.
class Repeat : public ActionInterval {
public:
    Repeat(FiniteTimeActionPtr action, unsigned times);
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times)
    {
        return std::make_shared<Repeat>(std::move(action), times);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    bool isDone() const override;
    unsigned timesDone() const { return done_; }

private:
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool running_ = false;
    bool finished_ = false;
};

// Runs the action again and again until stopped; left-over time carries into the next round.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action)
    {
        return std::make_shared<RepeatForever>(std::move(action));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    // Rounds completed since the start.
    unsigned long long rounds() const { return rounds_; }

private:
    ActionIntervalPtr inner_;
    bool running_ = false;
    unsigned long long rounds_ = 0;
};

// Runs an action faster (speed > 1) or slower.
class Speed : public Action {
public:
    Speed(ActionPtr action, double speed) : inner_(std::move(action)), speed_(speed) {}
    static std::shared_ptr<Speed> create(ActionPtr action, double speed)
    {
        return std::make_shared<Speed>(std::move(action), speed);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override;
    double speed() const { return speed_; }
    void setSpeed(double s) { speed_ = s; }

private:
    ActionPtr inner_;
    double speed_;
    bool running_ = false;
};

} // namespace host
