#pragma once
// Frame animations: a list of sprite frames shown in turn, and the cache of animations by name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/sprite_frame.h"

namespace host {

struct AnimationFrame {
    SpriteFramePtr frame;
    double delayUnits = 1.0; // how many `delayPerUnit` this frame shows for
};

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
public:
    static AnimationPtr create() { return std::make_shared<Animation>(); }
    // Each frame shows for `delayPerUnit` seconds; the whole plays `loops` times.
    static AnimationPtr create(const std::vector<SpriteFramePtr>& frames, double delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(const SpriteFramePtr& frame, double delayUnits = 1.0);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }

    double getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(double d) { delayPerUnit_ = d; }
    double getTotalDelayUnits() const;
    // One loop, in seconds.
    double getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned n) { loops_ = n; }
    // Whether the sprite gets back the frame it showed before, when the animation stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool v) { restoreOriginalFrame_ = v; }

private:
    std::vector<AnimationFrame> frames_;
    double delayPerUnit_ = 0.0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    // A later animation of the same name replaces the earlier.
    void addAnimation(const AnimationPtr& animation, const std::string& name);
    // Null when absent.
    AnimationPtr animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name) { animations_.erase(name); }
    void removeAllAnimations() { animations_.clear(); }
    std::size_t animationCount() const { return animations_.size(); }

private:
    std::map<std::string, AnimationPtr> animations_;
};

} // namespace host
