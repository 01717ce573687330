/*
 * Builds larger actions by passing start, progress and stop on to inner ones. Sequence, Spawn and
 * Repeat drive their parts through update() with a fraction worked out for each part, and never
 * call a part's step(); RepeatForever and Speed pass seconds on through step(). The running flags
 * record which inner actions are started, so that each gets its stop() once. A callback inside a
 * part can stop the whole action, which clears target_, so target_ is tested again after inner
 * updates before going on.
 */
#include "host/engine/actions_composite.h"

#include <algorithm>

#include "host/engine/node.h"

namespace host {

namespace {

// A very short round under a very long step would otherwise loop for ages.
constexpr int kMaxRoundsPerStep = 1000;

// The parts kept are non-null, which lets Sequence and Spawn use them without further checks.
std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions)
{
    std::erase(actions, nullptr);
    return actions;
}

} // namespace

// --- Sequence ---------------------------------------------------------------------------------

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(0.0), actions_(withoutNulls(std::move(actions)))
{
    // Running totals of the durations, a negative one counting as 0: parts of 1, 0 and 2 s give
    // ends_ of 1, 1 and 3.
    double end = 0.0;
    for (const auto& a : actions_) {
        end += std::max(0.0, a->duration());
        ends_.push_back(end);
    }
    duration_ = end;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    started_ = running_ = finished_ = false;
    current_ = 0;
}

void Sequence::stop()
{
    // Parts whose turn has not come are neither started nor given their end value.
    leave();
    ActionInterval::stop();
}

void Sequence::enter(std::size_t index)
{
    current_ = index;
    started_ = true;
    finished_ = false;
    // Starting a part only when its turn comes lets it begin from the state the earlier parts left
    // on the target.
    actions_[index]->startWithTarget(target_);
    running_ = true;
}

void Sequence::leave()
{
    if (running_) {
        // Cleared before the call, so that a nested stop() cannot stop the part a second time.
        running_ = false;
        actions_[current_]->stop();
    }
}

void Sequence::update(double t)
{
    if (actions_.empty() || target_ == nullptr) {
        return;
    }
    const double at = t * duration_;
    // The part whose span holds `at`; a part of no length is never current unless it is the last.
    std::size_t found = actions_.size() - 1;
    // At t = 1 the last part is taken without a search, so rounding in `at` cannot matter. With
    // ends_ of 1, 1 and 3, an `at` of 1 finds index 2, and the empty part at index 1 gets its end
    // value in the loop below.
    if (t < 1.0) {
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (at < ends_[i]) {
                found = i;
                break;
            }
        }
    }
    if (!started_) {
        enter(0);
    } else if (found < current_) { // time went back (an easing that overshoots)
        // Only the earlier part is started again; what the parts in between did to the target is
        // not undone, and they run again when time moves forward.
        leave();
        enter(found);
    }
    // Parts passed over in this step still get their end value, in order.
    while (current_ < found) {
        // A part that already had its end value while current is only stopped here, so a call-back
        // does not fire twice.
        if (running_ && !finished_) {
            actions_[current_]->update(1.0);
            if (target_ == nullptr) {
                return; // the part stopped us
            }
        }
        leave();
        enter(current_ + 1);
    }
    if (finished_) {
        return;
    }
    const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double d = actions_[current_]->duration();
    // With parts of 1, 0 and 2 s and `at` = 2, the last part begins at 1 and gets (2 - 1) / 2 =
    // 0.5. A part without length gets 1, which also avoids dividing by zero.
    const double local = (t >= 1.0 || d <= 0.0) ? 1.0 : std::clamp((at - begin) / d, 0.0, 1.0);
    actions_[current_]->update(local);
    if (target_ != nullptr && local >= 1.0) {
        finished_ = true;
    }
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions) : ActionInterval(0.0)
{
    for (auto& a : withoutNulls(std::move(actions))) {
        duration_ = std::max(duration_, a->duration());
        parts_.push_back(Part{std::move(a), false});
    }
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_) {
        p.action->startWithTarget(target);
        p.running = true;
    }
}

void Spawn::stop()
{
    for (auto& p : parts_) {
        if (p.running) {
            p.running = false;
            p.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(double t)
{
    for (auto& p : parts_) {
        if (target_ == nullptr) {
            return;
        }
        if (!p.running) {
            continue;
        }
        const double d = p.action->duration();
        // t * duration_ is the time in seconds since the start: in a Spawn of 2 s, t = 0.1 is 0.2
        // s, which is 0.4 of a 0.5 s part.
        const double local = (t >= 1.0 || d <= 0.0) ? 1.0 : std::min(1.0, t * duration_ / d);
        p.action->update(local);
        // If the update stopped the whole Spawn, stop() has already cleared p.running and stopped
        // this part.
        if (target_ != nullptr && local >= 1.0 && p.running) {
            p.running = false;
            p.action->stop();
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? std::max(0.0, action->duration()) * times : 0.0), inner_(std::move(action)), times_(times)
{}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    done_ = 0;
    running_ = finished_ = false;
    if (inner_ && times_ > 0) {
        inner_->startWithTarget(target);
        running_ = true;
    }
}

void Repeat::stop()
{
    if (running_) {
        running_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const
{
    // Counts rounds instead of time, so the last round must be closed first. Without an inner
    // action, or with zero times, it is done from the start.
    return !inner_ || done_ >= times_;
}

void Repeat::update(double t)
{
    if (!inner_ || target_ == nullptr) {
        return;
    }
    // Progress counted in rounds: 2.25 is a quarter into the third round.
    const double pos = (t >= 1.0 || duration_ <= 0.0) ? static_cast<double>(times_) : t * times_;
    // Closes each round that pos has passed. With 3 rounds and t = 0.75, pos is 2.25: two rounds
    // end here and the third gets 0.25 below. The 1e-9 closes a round when rounding leaves pos a
    // hair under a whole number.
    while (done_ < times_ && pos + 1e-9 >= done_ + 1.0) {
        if (running_ && !finished_) {
            inner_->update(1.0);
            if (target_ == nullptr) {
                return;
            }
        }
        if (running_) {
            running_ = false;
            inner_->stop();
        }
        ++done_;
        if (done_ < times_) {
            inner_->startWithTarget(target_);
            running_ = true;
            finished_ = false;
        }
    }
    if (done_ >= times_ || finished_ || !running_) {
        return;
    }
    const double local = std::clamp(pos - done_, 0.0, 1.0);
    inner_->update(local);
    if (target_ != nullptr && local >= 1.0) {
        finished_ = true;
    }
}

// --- RepeatForever ----------------------------------------------------------------------------

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    rounds_ = 0;
    running_ = false;
    if (inner_) {
        inner_->startWithTarget(target);
        running_ = true;
    }
}

void RepeatForever::stop()
{
    if (running_) {
        running_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(double dt)
{
    if (!inner_ || target_ == nullptr) {
        return;
    }
    inner_->step(dt);
    for (int guard = 0; target_ != nullptr && inner_->isDone() && guard < kMaxRoundsPerStep; ++guard) {
        // Read before the restart, which sets elapsed() back to 0. For a round of 0.4 s with 1.0 s
        // elapsed, 0.6 s goes into the next round and 0.2 s into the one after, so one step closes
        // two rounds.
        const double left = std::max(0.0, inner_->elapsed() - inner_->duration());
        ++rounds_;
        running_ = false;
        inner_->stop();
        inner_->startWithTarget(target_);
        running_ = true;
        if (inner_->duration() <= 0.0) {
            break; // a round without length runs once a step
        }
        // An interval ignores the dt of its first step, so without this call the time in `left`
        // would be lost.
        inner_->step(0.0); // the round's first step: its start values
        if (target_ == nullptr) {
            return;
        }
        inner_->step(left);
    }
}

// --- Speed ------------------------------------------------------------------------------------

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    running_ = false;
    if (inner_) {
        inner_->startWithTarget(target);
        running_ = true;
    }
}

void Speed::stop()
{
    if (running_) {
        running_ = false;
        inner_->stop();
    }
    Action::stop();
}

void Speed::step(double dt)
{
    if (inner_ && target_ != nullptr) {
        // Only the time is scaled: at speed 2 a step of 0.1 s counts as 0.2 s for the inner
        // action. A new speed applies from the next step on and does not change the progress
        // already made.
        inner_->step(dt * speed_);
    }
}

bool Speed::isDone() const
{
    return !inner_ || inner_->isDone();
}

} // namespace host
