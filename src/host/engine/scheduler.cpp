#include "host/engine/scheduler.h"

#include <algorithm>

#include "host/engine/action.h"
#include "host/engine/node.h"

namespace host {

TimerId Scheduler::schedule(Callback cb, double interval, unsigned repeat, double delay, Node* target, bool paused)
{
    Entry e;
    e.id = nextId_++;
    e.cb = std::move(cb);
    e.interval = std::max(0.0, interval);
    e.repeat = repeat;
    e.delay = std::max(0.0, delay);
    e.started = e.delay <= 0.0;
    e.target = target;
    // Paused with a target means the target is paused (resumeTarget starts it), as nodes use it.
    e.paused = paused && target == nullptr;
    if (paused && target != nullptr) {
        pauseTarget(target);
    }
    (updating_ ? added_ : entries_).push_back(std::move(e));
    return nextId_ - 1;
}

TimerId Scheduler::scheduleOnce(Callback cb, double delay, Node* target)
{
    return schedule(std::move(cb), 0.0, 0, delay, target);
}

TimerId Scheduler::scheduleUpdate(Callback cb, Node* target, bool paused)
{
    const TimerId id = schedule(std::move(cb), 0.0, kRepeatForever, 0.0, target, paused);
    auto& list = updating_ ? added_ : entries_;
    list.back().isUpdate = true;
    return id;
}

void Scheduler::unschedule(TimerId id)
{
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (e.id == id) {
                e.removed = true;
            }
        }
    }
    if (!updating_) {
        sweep();
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    if (target == nullptr) {
        return;
    }
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (e.target == target) {
                e.removed = true;
            }
        }
    }
    std::erase(pausedTargets_, target);
    if (!updating_) {
        sweep();
    }
}

void Scheduler::pauseTarget(const Node* target)
{
    if (target != nullptr && !isTargetPaused(target)) {
        pausedTargets_.push_back(target);
    }
}

void Scheduler::resumeTarget(const Node* target)
{
    std::erase(pausedTargets_, target);
}

bool Scheduler::isTargetPaused(const Node* target) const
{
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

bool Scheduler::isScheduled(TimerId id) const
{
    for (const auto* list : {&entries_, &added_}) {
        for (const auto& e : *list) {
            if (e.id == id && !e.removed) {
                return true;
            }
        }
    }
    return false;
}

std::size_t Scheduler::timerCount() const
{
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_}) {
        n += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Entry& e) { return !e.removed; }));
    }
    return n;
}

void Scheduler::sweep()
{
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void Scheduler::update(double rawDt)
{
    const double dt = rawDt * timeScale_;
    updating_ = true;
    // A callback that throws leaves the scheduler consistent: the exception goes on to the frame
    // loop, and timers scheduled so far still join.
    struct Finish {
        Scheduler& self;
        ~Finish()
        {
            self.updating_ = false;
            self.sweep();
            for (auto& e : self.added_) {
                self.entries_.push_back(std::move(e));
            }
            self.added_.clear();
            self.sweep();
        }
    } finish{*this};
    // Callbacks may schedule or unschedule: iterate by index, entries added now wait for the next frame.
    auto runPass = [&](bool updates) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].removed || entries_[i].isUpdate != updates || entries_[i].paused ||
                (entries_[i].target != nullptr && isTargetPaused(entries_[i].target))) {
                continue;
            }
            // Keep the target alive while its callback runs: the callback may remove it.
            const NodePtr keepTarget =
                entries_[i].target != nullptr ? entries_[i].target->weak_from_this().lock() : nullptr;
            if (updates) {
                auto cb = entries_[i].cb; // the entry may move while the callback runs
                cb(dt);
                continue;
            }
            Entry& e = entries_[i];
            e.elapsed += dt;
            if (!e.started) {
                if (e.elapsed + 1e-9 < e.delay) {
                    continue;
                }
                e.started = true;
                e.elapsed -= e.delay;
                const double fireDt = e.delay > 0 ? e.delay : dt;
                ++e.fired;
                const bool last = e.repeat != kRepeatForever && e.fired > e.repeat;
                if (last) {
                    e.removed = true;
                }
                auto cb = e.cb;
                cb(fireDt);
                continue;
            }
            const double interval = e.interval;
            // At most once a frame (a 0.01 s tick runs once per frame); a long frame does not queue a
            // burst: time beyond one more interval is dropped. A zero interval fires every frame.
            while (!entries_[i].removed && (interval <= 0.0 || entries_[i].elapsed + 1e-9 >= interval)) {
                Entry& cur = entries_[i];
                const double fireDt = interval > 0.0 ? interval : cur.elapsed;
                cur.elapsed = interval > 0.0 ? cur.elapsed - interval : 0.0;
                if (cur.elapsed + 1e-9 >= interval) {
                    cur.elapsed = 0.0;
                }
                ++cur.fired;
                if (cur.repeat != kRepeatForever && cur.fired > cur.repeat) {
                    cur.removed = true;
                }
                auto cb = cur.cb;
                cb(fireDt);
                break;
            }
        }
    };
    runPass(true);
    if (actions_ != nullptr) {
        actions_->update(dt);
    }
    runPass(false);
}

} // namespace host
