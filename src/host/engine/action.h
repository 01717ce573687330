#pragma once
// Base classes of actions and the manager that steps them.

#include <memory>
#include <vector>

namespace host {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

inline constexpr int kInvalidTag = -1;

class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;

    // Called when the action starts on a target; resets the action so it can run again.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called when the action ends or is stopped; the target is no longer touched afterwards.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(double t) { (void)t; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }

protected:
    double duration_ = 0.0;
};

// Runs once over `duration` seconds; update() receives the elapsed fraction.
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(double duration) { duration_ = duration; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

// Happens at once: runs update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(ActionPtr action, Node* target, bool paused);
    void removeAction(const Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;
    std::size_t actionCount() const;

    void update(double dt);

private:
    struct Entry {
        ActionPtr action;
        Node* target = nullptr;
        bool removed = false;
    };
    void sweep();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    std::vector<const Node*> pausedTargets_;
    bool updating_ = false;
};

} // namespace host
