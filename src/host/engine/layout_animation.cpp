/*
 * Computes node properties from a timeline's keyframes and writes them to the nodes. Starting a
 * timeline resets the clock and applies time 0; update() then moves the clock, applies the values,
 * fires due call-backs and handles the end. The name in running_ is the running state: empty means
 * stopped, and call-backs may change it while update() is still on the stack.
 */
#include "host/engine/layout_animation.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Maps progress 0..1 to eased progress; easeInOut gives 0.125 at t = 0.25 and 0.875 at 0.75. A
// kind not named here is linear.
double ease(const std::string& kind, double t)
{
    if (kind == "easeIn") {
        return t * t;
    }
    if (kind == "easeOut") {
        return 1 - (1 - t) * (1 - t);
    }
    if (kind == "easeInOut") {
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// Needs at least one key, which the layout parser ensures. With value 0 at 0 s and 10 at 2 s under
// easeIn, time 1 is progress 0.5, eased to 0.25, so the result is 2.5.
std::vector<double> valueAt(const TimelineTrack& track, double time, bool stepped)
{
    const auto& keys = track.keys;
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        if (time < b.time) {
            // The easing belongs to the key that opens the segment. The time check keeps the
            // division below from a zero or negative span.
            if (stepped || a.easing == "instant" || b.time <= a.time) {
                return a.value;
            }
            const double t = ease(a.easing, (time - a.time) / (b.time - a.time));
            std::vector<double> out(a.value.size());
            for (std::size_t k = 0; k < out.size(); ++k) {
                const double to = k < b.value.size() ? b.value[k] : a.value[k];
                out[k] = a.value[k] + (to - a.value[k]) * t;
            }
            return out;
        }
    }
    return keys.back().value;
}

std::uint8_t byte(double v)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

LayoutAnimationManager::LayoutAnimationManager(std::shared_ptr<const LayoutDocument> doc,
                                               std::map<std::string, WeakNodePtr> nodesById, WeakNodePtr root)
    : doc_(std::move(doc)), nodes_(std::move(nodesById)), root_(std::move(root))
{
    // Snapshots the nodes as they are now, so the manager has to be made before a timeline moves
    // them.
    for (const auto& [id, weak] : nodes_) {
        if (auto n = weak.lock()) {
            base_[id] = Base{n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
                             n->getOpacity(),  n->isVisible(), n->getColor()};
        }
    }
}

const TimelineDef* LayoutAnimationManager::find(const std::string& name) const
{
    for (const auto& t : doc_->timelines) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

bool LayoutAnimationManager::hasSequence(const std::string& name) const
{
    return find(name) != nullptr;
}

double LayoutAnimationManager::getSequenceDuration(const std::string& name) const
{
    const TimelineDef* t = find(name);
    return t != nullptr ? t->duration : 0.0;
}

bool LayoutAnimationManager::runAnimationsForSequenceNamed(const std::string& name)
{
    const TimelineDef* tl = find(name);
    if (tl == nullptr) {
        return false;
    }
    running_ = name;
    time_ = 0;
    nextCallback_ = 0;
    apply(*tl, 0);
    return true;
}

void LayoutAnimationManager::stop()
{
    running_.clear();
}

void LayoutAnimationManager::resetToBasePositions()
{
    for (const auto& [id, b] : base_) {
        auto it = nodes_.find(id);
        if (auto n = it != nodes_.end() ? it->second.lock() : nullptr) {
            n->setPosition(b.position);
        }
    }
}

void LayoutAnimationManager::apply(const TimelineDef& tl, double time)
{
    for (const auto& track : tl.tracks) {
        auto it = nodes_.find(track.nodeId);
        NodePtr n = it != nodes_.end() ? it->second.lock() : nullptr;
        if (!n) {
            continue;
        }
        const auto v = valueAt(track, time, track.property == "visible");
        const auto& p = track.property;
        // A position with fewer than two numbers or a color with fewer than three changes nothing,
        // whereas a one-number scale serves both axes.
        if (p == "position" && v.size() >= 2) {
            n->setPosition(v[0], v[1]);
        } else if (p == "scale") {
            n->setScale(v[0], v.size() >= 2 ? v[1] : v[0]);
        } else if (p == "scaleX") {
            n->setScaleX(v[0]);
        } else if (p == "scaleY") {
            n->setScaleY(v[0]);
        } else if (p == "rotation") {
            n->setRotation(v[0]);
        } else if (p == "opacity") {
            n->setOpacity(std::clamp(v[0], 0.0, 255.0));
        } else if (p == "visible") {
            n->setVisible(v[0] != 0.0);
        } else if (p == "color" && v.size() >= 3) {
            n->setColor({byte(v[0]), byte(v[1]), byte(v[2])});
        }
    }
}

void LayoutAnimationManager::update(double dt)
{
    if (running_.empty()) {
        return;
    }
    const TimelineDef* tl = find(running_);
    if (tl == nullptr) {
        running_.clear();
        return;
    }
    // Hold the manager: a call-back may drop the layout that owns it.
    auto self = shared_from_this();
    // A copy, because a call-back may change running_ and the check after it compares the two.
    const std::string name = running_;
    time_ += dt;
    // Clamped so the last frame lands on the timeline's end however large dt is.
    const double now = std::min(time_, tl->duration);
    apply(*tl, now);
    while (nextCallback_ < tl->callbacks.size() && tl->callbacks[nextCallback_].first <= now + 1e-9) {
        const auto& cbName = tl->callbacks[nextCallback_].second;
        // Advanced before the call: a restart sets the index to 0, which is how the check below
        // spots a fresh run of the same name.
        ++nextCallback_;
        auto it = callbacks_.find(cbName);
        NodePtr root = root_.lock();
        if (it != callbacks_.end() && it->second && root) {
            auto fn = it->second;
            fn(*root);
        }
        if (running_ != name || nextCallback_ == 0) {
            return; // the call-back started another timeline, or this one afresh
        }
    }
    // The margin absorbs rounding: ten steps of 0.1 add up to just under 1, yet end a 1-second
    // timeline.
    if (time_ + 1e-9 < tl->duration) {
        return;
    }
    // Cleared before the completed call-back, so a timeline started there shows in running_ and
    // takes precedence over next.
    running_.clear();
    if (completed_) {
        auto cb = completed_;
        cb(name);
    }
    if (running_.empty() && !tl->next.empty()) {
        runAnimationsForSequenceNamed(tl->next);
    }
}

} // namespace host
