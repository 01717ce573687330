/*
 * Steps actions on their target nodes and keeps the list of those running. The manager's update()
 * calls step() on entries that are neither removed nor paused; an interval action turns elapsed
 * time into a fraction and passes it to its own update(), an instant one passes 1 at once. When
 * isDone() holds after a step, the entry is marked removed and the action stopped. During an
 * update entries are only marked, and new actions wait in added_, so indices into entries_ stay
 * valid while callbacks run.
 */
#include "host/engine/action.h"

#include <algorithm>

#include "host/engine/node.h"

namespace host {

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(double dt)
{
    // The first step counts no time, whatever dt is, so the action begins at its start value: with
    // a duration of 1 s, three steps of 0.5 s give 0, 0.5 and 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    // Done (as isDone() counts it) means the end value: a sum of 0.1 s frames falls a hair short.
    const double t =
        (duration_ <= 0.0 || elapsed_ + 1e-9 >= duration_) ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(t);
}

bool ActionInterval::isDone() const
{
    // The firstTick_ test keeps an action of zero duration from counting as done before its first
    // step has delivered update(1).
    return elapsed_ + 1e-9 >= duration_ && !firstTick_;
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double)
{
    done_ = true;
    update(1.0);
}

ActionManager::~ActionManager()
{
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (!e.removed && e.action) {
                e.action->stop();
            }
        }
    }
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused)
{
    if (!action || target == nullptr) {
        return;
    }
    if (paused) {
        pauseTarget(target);
    }
    // The action starts here even if its target is paused; only its steps wait. One added during
    // an update gets its first step in the next update.
    action->startWithTarget(target);
    (updating_ ? added_ : entries_).push_back(Entry{std::move(action), target, false});
}

void ActionManager::removeAction(const Action* action)
{
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (!e.removed && e.action.get() == action) {
                e.removed = true;
                e.action->stop();
            }
        }
    }
    // During an update the marked entry keeps its place, and the sweep at the end of update()
    // erases it.
    if (!updating_) {
        sweep();
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (!e.removed && e.target == target) {
                e.removed = true;
                e.action->stop();
            }
        }
    }
    // The pause goes too, so an action added to this target later runs unless it is paused again.
    std::erase(pausedTargets_, target);
    if (!updating_) {
        sweep();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (!e.removed && e.target == target && e.action->tag() == tag) {
                e.removed = true;
                e.action->stop();
                if (!updating_) {
                    sweep();
                }
                // Only the first match is removed. The search must end here, as sweep() may have
                // moved or destroyed the entry the loops refer to.
                return;
            }
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const auto* list : {&entries_, &added_}) {
        for (const auto& e : *list) {
            if (!e.removed && e.target == target && e.action->tag() == tag) {
                return e.action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_}) {
        for (const auto& e : *list) {
            n += (!e.removed && e.target == target) ? 1 : 0;
        }
    }
    return n;
}

std::size_t ActionManager::actionCount() const
{
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_}) {
        for (const auto& e : *list) {
            n += e.removed ? 0 : 1;
        }
    }
    return n;
}

void ActionManager::pauseTarget(const Node* target)
{
    // Pauses do not nest: one resumeTarget() undoes any number of them.
    if (!isTargetPaused(target)) {
        pausedTargets_.push_back(target);
    }
}

void ActionManager::resumeTarget(const Node* target)
{
    std::erase(pausedTargets_, target);
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void ActionManager::sweep()
{
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::update(double dt)
{
    // An action that throws leaves the manager consistent; the exception goes on to the frame loop.
    struct Finish {
        ActionManager& self;
        ~Finish()
        {
            self.updating_ = false;
            self.sweep();
            for (auto& e : self.added_) {
                // An action added and removed within the same update never reaches entries_.
                if (!e.removed) {
                    self.entries_.push_back(std::move(e));
                }
            }
            self.added_.clear();
        }
    } finish{*this};
    updating_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || isTargetPaused(entries_[i].target)) {
            continue;
        }
        // Keep the target and the action alive while the action's callbacks run.
        NodePtr keepTarget = entries_[i].target->weak_from_this().lock();
        if (!keepTarget) {
            continue;
        }
        ActionPtr action = entries_[i].action;
        action->step(dt);
        // A callback may have removed this entry during the step; its stop() has then run already
        // and must not run again.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
}

} // namespace host
