#pragma once
// Plays a layout's timelines on its nodes: keyframed properties, call-back keyframes, chained
// timelines and one replaceable end-of-timeline call-back.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/layout.h"
#include "host/engine/node.h"

namespace host {

class LayoutAnimationManager : public std::enable_shared_from_this<LayoutAnimationManager> {
public:
    LayoutAnimationManager(std::shared_ptr<const LayoutDocument> doc, std::map<std::string, WeakNodePtr> nodesById,
                           WeakNodePtr root);

    // Starts a timeline by name from its beginning; an unknown name does nothing and answers false.
    bool runAnimationsForSequenceNamed(const std::string& name);
    // Duration of a timeline (0 when unknown).
    double getSequenceDuration(const std::string& name) const;
    bool hasSequence(const std::string& name) const;
    const std::string& runningSequenceName() const { return running_; }
    bool isRunning() const { return !running_.empty(); }
    void stop();

    // Called with the timeline's name when it reaches its end (before a chained timeline starts).
    // Setting it again replaces the earlier one.
    void setCompletedCallback(std::function<void(const std::string&)> cb) { completed_ = std::move(cb); }
    // The function a call-back keyframe of that name runs (bound by the layout binder).
    void bindCallback(const std::string& name, NamedHandler fn) { callbacks_[name] = std::move(fn); }
    bool hasCallback(const std::string& name) const { return callbacks_.count(name) != 0; }
    // Puts every animated node back where the layout placed it.
    void resetToBasePositions();

    // Advances the running timeline; the root node schedules this each frame.
    void update(double dt);

private:
    const TimelineDef* find(const std::string& name) const;
    void apply(const TimelineDef& tl, double time);

    std::shared_ptr<const LayoutDocument> doc_;
    std::map<std::string, WeakNodePtr> nodes_;
    WeakNodePtr root_;
    std::map<std::string, NamedHandler> callbacks_;
    std::function<void(const std::string&)> completed_;
    std::string running_;
    double time_ = 0;
    std::size_t nextCallback_ = 0;
    struct Base {
        Vec2 position;
        double scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
        bool visible = true;
        Color3B color;
    };
    std::map<std::string, Base> base_;
};

} // namespace host
