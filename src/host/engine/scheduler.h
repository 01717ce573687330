#pragma once
// Timers and per-frame updates. Several schedulers may exist: the director owns the main one and
// game code (the battle) may own and advance its own by hand.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace host {

class Node;
class ActionManager;

using TimerId = std::uint64_t;
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

class Scheduler {
public:
    using Callback = std::function<void(double dt)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `cb` every `interval` seconds (0: every frame), at most once a frame, after an initial
    // `delay`; it fires `repeat` + 1 times in all, or for ever with kRepeatForever. `target` (may be
    // null) groups timers for pause/resume/unschedule; it is not owned. `paused` pauses the target.
    TimerId schedule(Callback cb, double interval = 0.0, unsigned repeat = kRepeatForever, double delay = 0.0,
                     Node* target = nullptr, bool paused = false);
    TimerId scheduleOnce(Callback cb, double delay, Node* target = nullptr);
    // Per-frame update, called before the timers each frame.
    TimerId scheduleUpdate(Callback cb, Node* target = nullptr, bool paused = false);

    void unschedule(TimerId id);
    void unscheduleAllForTarget(const Node* target);
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isScheduled(TimerId id) const;
    bool isTargetPaused(const Node* target) const;
    std::size_t timerCount() const;

    // Speeds up or slows down everything this scheduler drives (timers and its action manager).
    void setTimeScale(double k) { timeScale_ = k; }
    double timeScale() const { return timeScale_; }

    // The action manager advanced by this scheduler each update (may be null).
    void setActionManager(ActionManager* m) { actions_ = m; }
    ActionManager* actionManager() const { return actions_; }

    // Advances updates, actions and timers by dt seconds (scaled by the time scale).
    void update(double dt);

private:
    struct Entry {
        TimerId id = 0;
        Callback cb;
        double interval = 0.0;
        unsigned repeat = kRepeatForever;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned fired = 0;
        bool started = false; // delay passed
        bool isUpdate = false;
        bool paused = false;
        bool removed = false;
        Node* target = nullptr;
    };
    void sweep();

    std::vector<Entry> entries_;
    std::vector<Entry> added_; // scheduled while updating
    std::vector<const Node*> pausedTargets_;
    TimerId nextId_ = 1;
    double timeScale_ = 1.0;
    ActionManager* actions_ = nullptr;
    bool updating_ = false;
};

} // namespace host
