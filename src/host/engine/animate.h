#pragma once
// The action that plays a frame animation on a sprite: frame i appears once the elapsed part of
// the loop reaches the sum of the delays before it. On a target that is not a Sprite it does
// nothing.

#include <memory>
#include <vector>

#include "host/engine/action.h"
#include "host/engine/animation.h"

namespace host {

class Sprite;

class Animate : public ActionInterval {
public:
    explicit Animate(AnimationPtr animation);
    static std::shared_ptr<Animate> create(const AnimationPtr& animation)
    {
        return std::make_shared<Animate>(animation);
    }

    const AnimationPtr& getAnimation() const { return animation_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    AnimationPtr animation_;
    std::vector<double> splitTimes_; // start of each frame, as a fraction of one loop
    std::size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
    Sprite* sprite_ = nullptr;
    SpriteFramePtr originalFrame_;
};

} // namespace host
