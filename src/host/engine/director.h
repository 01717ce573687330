#pragma once
// Runs scenes: the running scene, a stack for push/pop, the main scheduler and action manager,
// touch dispatch, and the design size the game lays itself out in.

#include <functional>
#include <memory>
#include <vector>

#include "host/engine/action.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "host/engine/touch.h"

namespace host {

class Renderer;

enum class ResolutionPolicy { ExactFit, ShowAll, NoBorder };

class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Scene changes take effect at the end of the next frame's timers, as the engine always did.
    void runWithScene(const ScenePtr& scene);
    void replaceScene(const ScenePtr& scene);
    void pushScene(const ScenePtr& scene);
    void popScene();
    // The scene on screen (null before the first frame after runWithScene).
    ScenePtr runningScene() const { return running_; }
    // The scene that will run after the next frame, if a change is pending.
    ScenePtr nextScene() const { return next_; }
    std::size_t sceneStackSize() const { return stack_.size(); }
    // Called after a new scene has been put in place (old scene may be null).
    void setSceneChangedCallback(std::function<void(Scene* now, Scene* before)> cb) { sceneChanged_ = std::move(cb); }

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    const std::shared_ptr<Scheduler>& schedulerPtr() const { return scheduler_; }
    const std::shared_ptr<ActionManager>& actionManagerPtr() const { return actions_; }
    TouchDispatcher& touchDispatcher() { return touch_; }

    // Design size (what the game lays out in) and the device frame size in pixels.
    void setDesignResolutionSize(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    void setFrameSize(Size frame) { frame_ = frame; }
    Size getFrameSize() const { return frame_; }
    // Window size in design units (the design size).
    Size getWinSize() const { return design_; }
    // Design units to frame pixels, y up, origin at the frame's bottom left.
    AffineTransform designToFrame() const;
    Vec2 frameToDesign(Vec2 framePixel) const;

    // One frame: timers and actions advance by dt, then a pending scene change happens, then the
    // running scene is drawn when a renderer is given.
    void mainLoop(double dt, Renderer* renderer);
    void drawScene(Renderer& renderer);
    unsigned long long frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    // Leaves the running scene and the stack (called before the director goes away).
    void end();

private:
    void setNextScene();

    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<ActionManager> actions_;
    TouchDispatcher touch_;
    ScenePtr running_;
    ScenePtr next_;
    bool sendCleanupToScene_ = false;
    std::vector<ScenePtr> stack_;
    Size design_{320, 480};
    Size frame_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    std::function<void(Scene*, Scene*)> sceneChanged_;
    unsigned long long frames_ = 0;
    double totalTime_ = 0.0;
};

// Draws `node` and its subtree: children with negative z first, then the node, then the rest.
void visitNode(const Node& node, Renderer& renderer, const AffineTransform& parentWorld, double parentOpacity,
               Color3B parentColor);

} // namespace host
