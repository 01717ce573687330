#pragma once
// The scene graph's node: tree, geometry, visibility, actions and timers.
//
// Nodes always live in std::shared_ptr (NodePtr); a parent owns its children. A node learns its
// director, scheduler and action manager when it enters a running scene: its own override if set,
// else its parent's. Actions run and timers scheduled before that are kept and start on entry.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/action.h"
#include "host/engine/geometry.h"
#include "host/engine/scheduler.h"

namespace host {

class Director;
class Renderer;
struct TouchHandler;
class Node;

using NodePtr = std::shared_ptr<Node>;
using WeakNodePtr = std::weak_ptr<Node>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    static NodePtr create() { return std::make_shared<Node>(); }

    // Type name as layouts and listings spell it.
    virtual std::string_view typeName() const { return "Node"; }

    // --- tree -------------------------------------------------------------------------------
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int zOrder);
    void addChild(const NodePtr& child, int zOrder, int tag);
    // Children ordered by z order, then by order of addition.
    const std::vector<NodePtr>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    NodePtr parentPtr() const;
    // `cleanup` stops the removed node's actions and timers (whole subtree); without it a held node
    // keeps them and can be re-parented.
    void removeFromParent(bool cleanup = true);
    void removeChild(const Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(const Node* child, int zOrder);
    bool isAncestorOf(const Node* other) const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- geometry ---------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(double x, double y) { position_ = {x, y}; }
    double getPositionX() const { return position_.x; }
    double getPositionY() const { return position_.y; }
    void setPositionX(double x) { position_.x = x; }
    void setPositionY(double y) { position_.y = y; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    double getScale() const { return scaleX_; }
    void setScaleX(double s) { scaleX_ = s; }
    void setScaleY(double s) { scaleY_ = s; }
    void setScale(double s) { scaleX_ = scaleY_ = s; }
    void setScale(double sx, double sy)
    {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    // Degrees, clockwise.
    double getRotation() const { return rotation_; }
    void setRotation(double degrees) { rotation_ = degrees; }

    // Box of the content in the parent's coordinates.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- look -------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible itself and through all its ancestors.
    bool isVisibleInTree() const;
    // 0 to 255.
    double getOpacity() const { return opacity_; }
    virtual void setOpacity(double o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    // --- running ----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    Director* director() const { return director_; }
    // Called when the node enters / leaves a running scene (children too).
    virtual void onEnter();
    virtual void onExit();
    void setOnEnterCallback(std::function<void(Node&)> cb) { onEnterCb_ = std::move(cb); }
    void setOnExitCallback(std::function<void(Node&)> cb) { onExitCb_ = std::move(cb); }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // Own scheduler and action manager (a battle's). Takes effect for this node and the children
    // that enter under it; call before adding it to a running tree.
    void setTimers(const std::shared_ptr<Scheduler>& scheduler, const std::shared_ptr<ActionManager>& actions);
    std::shared_ptr<Scheduler> scheduler() const { return scheduler_.lock(); }
    std::shared_ptr<ActionManager> actionManager() const { return actions_.lock(); }

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(const Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- timers -----------------------------------------------------------------------------
    TimerId schedule(Scheduler::Callback cb, double interval = 0.0, unsigned repeat = kRepeatForever,
                     double delay = 0.0);
    TimerId scheduleOnce(Scheduler::Callback cb, double delay);
    TimerId scheduleUpdate(Scheduler::Callback cb);
    void unschedule(TimerId id);
    void unscheduleAllCallbacks();

    // Pause/resume this node's own actions and timers, or those of the whole subtree.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    void pauseTree();
    void resumeTree();
    bool isPaused() const { return paused_; }

    // --- touch ------------------------------------------------------------------------------
    // A targeted touch handler registered while the node runs and touch is enabled.
    void setTouchHandler(std::shared_ptr<TouchHandler> handler);
    const std::shared_ptr<TouchHandler>& touchHandler() const { return touchHandler_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Point in world coordinates inside the node's content box?
    bool hitTest(Vec2 world) const;

    // Where a layout puts this node's children (a scroll view's container).
    virtual Node& layoutChildParent() { return *this; }

    // Nodes that can be tapped (menu items) take the handler a layout names; others refuse.
    virtual bool bindTapHandler(std::function<void(Node& sender)> fn, const std::string& handlerName)
    {
        (void)fn;
        (void)handlerName;
        return false;
    }

    // --- named members and attachments ---------------------------------------------------------
    // Nodes stored on an owner by name (layout members); weak, so no cycles.
    void setMember(const std::string& name, const NodePtr& node) { members_[name] = node; }
    NodePtr getMember(const std::string& name) const;
    const std::map<std::string, WeakNodePtr>& members() const { return members_; }
    // Arbitrary values screens hang on a node (a scene's "created" mark, a loader object...).
    void setAttachment(const std::string& key, std::any value) { attachments_[key] = std::move(value); }
    void removeAttachment(const std::string& key) { attachments_.erase(key); }
    bool hasAttachment(const std::string& key) const { return attachments_.count(key) != 0; }
    template <class T>
    T* attachment(const std::string& key)
    {
        auto it = attachments_.find(key);
        return it == attachments_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <class T>
    const T* attachment(const std::string& key) const
    {
        auto it = attachments_.find(key);
        return it == attachments_.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    // --- drawing ----------------------------------------------------------------------------
    // Draws this node alone; `world` maps its content space to the screen in design units and
    // `opacity`/`color` are cascaded from the ancestors.
    virtual void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const;
    // True when children should be clipped to the node's content box (scroll views).
    virtual bool clipsChildren() const { return false; }
    // False when the node's colour is its own fill and does not tint its children (colour layers).
    virtual bool tintsChildren() const { return true; }
    // One line describing the node for listings ("Sprite tag=3 pos=(1,2) ..."), without children.
    virtual std::string describe() const;

protected:
    // Subclasses may react to the tree changing.
    virtual void onChildAdded(Node&) {}

private:
    void insertChild(const NodePtr& child);
    void detachChild(std::size_t index, bool cleanup);
    void enterTree(Director* director);
    void flushPending();
    void registerTouch();
    void unregisterTouch();
    friend class Director;

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    unsigned long long arrival_ = 0;
    unsigned long long nextArrival_ = 0;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size size_;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    bool visible_ = true;
    double opacity_ = 255.0;
    Color3B color_;
    bool flipX_ = false;
    bool flipY_ = false;

    bool running_ = false;
    bool paused_ = false;
    Director* director_ = nullptr;
    std::weak_ptr<Scheduler> schedulerOverride_;
    std::weak_ptr<ActionManager> actionsOverride_;
    bool hasTimerOverride_ = false;
    std::weak_ptr<Scheduler> scheduler_;
    std::weak_ptr<ActionManager> actions_;
    std::vector<ActionPtr> pendingActions_;
    struct PendingTimer {
        TimerId localId;
        Scheduler::Callback cb;
        double interval;
        unsigned repeat;
        double delay;
        bool isUpdate;
    };
    std::vector<PendingTimer> pendingTimers_;
    std::map<TimerId, TimerId> timerAlias_; // local id of a pending timer -> scheduler id
    TimerId nextLocalTimer_ = 1;

    std::shared_ptr<TouchHandler> touchHandler_;
    bool touchEnabled_ = false;
    bool touchRegistered_ = false;
    std::function<void(Node&)> onEnterCb_;
    std::function<void(Node&)> onExitCb_;
    std::map<std::string, WeakNodePtr> members_;
    std::map<std::string, std::any> attachments_;
};

// The root of a running tree.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
    std::string_view typeName() const override { return "Scene"; }
};
using ScenePtr = std::shared_ptr<Scene>;

// Calls fn on every descendant of `node` (not the node itself), depth first, parents first.
void forEachDescendant(Node& node, const std::function<void(Node&)>& fn);

} // namespace host
