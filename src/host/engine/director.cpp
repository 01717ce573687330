/*
 * Drives frames and scene changes. The scene methods only edit the stack and set next_; mainLoop()
 * runs the scheduler first and then lets setNextScene() swap running_, so a scene is not torn down
 * while its own timers are running. The exception is popping the last scene, which calls end() at
 * once. Drawing walks the tree from running_: visitNode() works out a node's transform, opacity
 * and tint, and drawContent() draws it and recurses into its children.
 */
#include "host/engine/director.h"

#include <algorithm>

#include "host/engine/actions_grid.h"
#include "host/engine/layer.h"
#include "host/engine/renderer.h"

namespace host {

Director::Director() : scheduler_(std::make_shared<Scheduler>()), actions_(std::make_shared<ActionManager>())
{
    scheduler_->setActionManager(actions_.get());
}

Director::~Director()
{
    end();
}

void Director::runWithScene(const ScenePtr& scene)
{
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(const ScenePtr& scene)
{
    if (!scene) {
        return;
    }
    if (stack_.empty()) {
        stack_.push_back(scene);
    } else {
        stack_.back() = scene;
    }
    // The outgoing scene has left the stack, so setNextScene() must clean it up as well as exit
    // it.
    sendCleanupToScene_ = true;
    next_ = scene;
}

void Director::pushScene(const ScenePtr& scene)
{
    if (!scene) {
        return;
    }
    // The covered scene stays on the stack to come back later, so it gets onExit() but no
    // cleanup().
    sendCleanupToScene_ = false;
    stack_.push_back(scene);
    next_ = scene;
}

void Director::popScene()
{
    if (stack_.empty()) {
        return;
    }
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::setNextScene()
{
    // Holds the old scene alive until sceneChanged_ has received its raw pointer.
    ScenePtr before = running_;
    ScenePtr now = next_;
    // Cleared before the hooks below run, so a change requested from onExit() or enterTree() stays
    // pending for the next frame.
    next_.reset();
    if (before == now) {
        return;
    }
    if (before && before->isRunning()) {
        before->onExit();
        if (sendCleanupToScene_) {
            before->cleanup();
        }
    }
    running_ = now;
    if (running_) {
        running_->enterTree(this);
    }
    if (sceneChanged_) {
        sceneChanged_(running_.get(), before.get());
    }
}

void Director::setDesignResolutionSize(Size design, ResolutionPolicy policy)
{
    design_ = design;
    policy_ = policy;
}

AffineTransform Director::designToFrame() const
{
    AffineTransform t;
    if (design_.width <= 0 || design_.height <= 0) {
        return t;
    }
    // For a 320x480 design in a 640x1136 frame, sx is 2 and sy about 2.37. ShowAll takes 2 and
    // leaves bars of 88 pixels below and above (ty = (1136 - 960) / 2); NoBorder takes 2.37 and tx
    // turns negative, cropping both sides.
    double sx = frame_.width / design_.width;
    double sy = frame_.height / design_.height;
    if (policy_ == ResolutionPolicy::ShowAll) {
        sx = sy = std::min(sx, sy);
    } else if (policy_ == ResolutionPolicy::NoBorder) {
        sx = sy = std::max(sx, sy);
    }
    t.a = sx;
    t.d = sy;
    t.tx = (frame_.width - design_.width * sx) / 2;
    t.ty = (frame_.height - design_.height * sy) / 2;
    return t;
}

Vec2 Director::frameToDesign(Vec2 framePixel) const
{
    return designToFrame().inverted().apply(framePixel);
}

void Director::mainLoop(double dt, Renderer* renderer)
{
    ++frames_;
    totalTime_ += dt;
    scheduler_->update(dt);
    if (next_) {
        setNextScene();
    }
    if (renderer != nullptr) {
        drawScene(*renderer);
    }
}

void Director::drawScene(Renderer& renderer)
{
    if (running_) {
        // 255 and white are neutral, so the root shows its own opacity and colour unchanged.
        visitNode(*running_, renderer, AffineTransform::identity(), 255.0, Color3B{});
    }
}

void Director::end()
{
    next_.reset();
    if (running_) {
        if (running_->isRunning()) {
            running_->onExit();
        }
        running_->cleanup();
        running_.reset();
    }
    stack_.clear();
}

namespace {

void drawContent(const Node& node, Renderer& renderer, const AffineTransform& world, double opacity, Color3B color,
                 Color3B childColor)
{
    const auto& kids = node.getChildren();
    const bool clip = node.clipsChildren();
    std::size_t i = 0;
    if (clip) {
        renderer.pushClip(world, Rect{0, 0, node.getContentSize().width, node.getContentSize().height});
    }
    // Relies on the children being sorted by z: the first one at 0 or above ends this loop, and
    // the rest are drawn over the node.
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) {
        visitNode(*kids[i], renderer, world, opacity, childColor);
    }
    node.draw(renderer, world, opacity, color);
    for (; i < kids.size(); ++i) {
        visitNode(*kids[i], renderer, world, opacity, childColor);
    }
    if (clip) {
        renderer.popClip();
    }
}

} // namespace

void visitNode(const Node& node, Renderer& renderer, const AffineTransform& parentWorld, double parentOpacity,
               Color3B parentColor)
{
    if (!node.isVisible()) {
        return;
    }
    const AffineTransform world = node.nodeToParentTransform().then(parentWorld);
    // Stays on the 0..255 scale: 128 inside 128 gives about 64.
    const double opacity = parentOpacity * node.getOpacity() / 255.0;
    const Color3B own = node.getColor();
    const Color3B color{static_cast<std::uint8_t>(parentColor.r * own.r / 255),
                        static_cast<std::uint8_t>(parentColor.g * own.g / 255),
                        static_cast<std::uint8_t>(parentColor.b * own.b / 255)};
    // A colour layer's colour is its own fill: it does not tint what it holds.
    const Color3B childColor = node.tintsChildren() ? color : parentColor;
    const NodeGrid* grid = nodeGrid(node);
    if (grid != nullptr && grid->active && renderer.drawsMeshes() && node.director() != nullptr) {
        // Into the grid's picture in its pixels (see actions_grid.h), then shown warped.
        const Size area = node.director()->getWinSize();
        const unsigned long long target = gridTargetId(node);
        renderer.beginShownTarget(target, Size{area.width * kGridPixelsPerUnit, area.height * kGridPixelsPerUnit}, area,
                                  Color4B{0, 0, 0, 0});
        // The world transform still fits here because the target covers the whole window area in
        // design units.
        drawContent(node, renderer, world, opacity, color, childColor);
        renderer.endTarget();
        drawGridMesh(renderer, *grid, target, area);
        return;
    }
    drawContent(node, renderer, world, opacity, color, childColor);
}

} // namespace host
