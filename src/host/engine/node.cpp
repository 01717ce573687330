/*
 * Keeps a tree of nodes and ties each node's actions, timers and touch handler to the time it
 * spends in a running tree. Adding a child to a running node sends it through enterTree, which
 * picks the scheduler and action manager, and then onEnter, which flushes queued work, resumes it
 * and goes down to the children. Work requested before a manager is known waits in pending lists;
 * work added while the node is stopped or paused goes to the manager paused. Managers are held
 * weakly and locked at each use, so a vanished one is simply skipped.
 */
#include "host/engine/node.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "host/engine/director.h"
#include "host/engine/renderer.h"
#include "host/engine/touch.h"
#include "host/util/portable_math.h"

namespace host {

namespace {
// Marks ids handed out while the node has no scheduler: the first is 2^62 + 1. They stay distinct
// from scheduler ids as long as those are below 2^62.
constexpr TimerId kLocalTimerBit = TimerId{1} << 62;

// The timers a running node had before setTimers moved it (a battle's layout going onto the
// battle's clock): what is still scheduled there goes with the node, on clean-up and when it is
// destroyed, as its own timers do. Few nodes ever move, so they are kept aside.
struct FormerTimers {
    // Weak, so an entry doesn't keep an old clock alive. A member stays empty if setTimers left
    // that manager unchanged.
    std::weak_ptr<Scheduler> scheduler;
    std::weak_ptr<ActionManager> actions;
};

std::map<const Node*, FormerTimers>& formerTimers()
{
    static std::map<const Node*, FormerTimers> table;
    return table;
}

// With `forget` the entry goes too. The destructor needs that, because the table is keyed by
// address and a later node could be allocated at the same one. Clean-up keeps the entry, as the
// node lives on.
void dropFormerTimers(Node* node, bool forget)
{
    auto& table = formerTimers();
    const auto it = table.find(node);
    if (it == table.end()) {
        return;
    }
    if (auto m = it->second.actions.lock()) {
        m->removeAllActionsFromTarget(node);
    }
    if (auto s = it->second.scheduler.lock()) {
        s->unscheduleAllForTarget(node);
    }
    if (forget) {
        table.erase(it);
    }
}
} // namespace

// The managers and the dispatcher are given this node as a raw pointer, so everything filed under
// it has to be withdrawn before the memory goes.
Node::~Node()
{
    // Children outlive nothing: detach them so they don't point back at us.
    for (auto& c : children_) {
        // A child may still be held by someone else and would otherwise keep a dangling parent
        // pointer.
        c->parent_ = nullptr;
    }
    if (auto m = actions_.lock()) {
        m->removeAllActionsFromTarget(this);
    }
    if (auto s = scheduler_.lock()) {
        s->unscheduleAllForTarget(this);
    }
    dropFormerTimers(this, true);
    if (touchRegistered_ && director_ != nullptr) {
        director_->touchDispatcher().remove(this);
    }
}

// Relies on the parent being owned by a shared_ptr, as shared_from_this throws otherwise.
NodePtr Node::parentPtr() const
{
    return parent_ != nullptr ? parent_->shared_from_this() : nullptr;
}

// Keeps the z order and tag the child already has. A null child gets placeholder values here and
// is turned away by the three-argument overload.
void Node::addChild(const NodePtr& child)
{
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(const NodePtr& child, int zOrder)
{
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(const NodePtr& child, int zOrder, int tag)
{
    if (!child || child.get() == this || child->parent_ != nullptr || child->isAncestorOf(this)) {
        return; // adding twice or making a cycle would corrupt the tree
    }
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // Numbers grow per parent, so among equal z orders the newest child comes last.
    child->arrival_ = nextArrival_++;
    // Has to precede enterTree, which reads the parent's scheduler and action manager through this
    // pointer.
    child->parent_ = this;
    insertChild(child);
    onChildAdded(*child);
    if (running_) {
        child->enterTree(director_);
    }
}

// Expects children_ to be sorted already and the child's z order and arrival to be set. With z
// orders 0, 0, 5, a new child of z order 0 lands at index 2, before the 5.
void Node::insertChild(const NodePtr& child)
{
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](const NodePtr& a, const NodePtr& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    children_.insert(pos, child);
}

// Looks at direct children only. If several share the tag, the first in z order wins.
NodePtr Node::getChildByTag(int tag) const
{
    for (const auto& c : children_) {
        if (c->tag_ == tag) {
            return c;
        }
    }
    return nullptr;
}

// A node doesn't count as its own ancestor, which is why addChild tests for itself separately.
bool Node::isAncestorOf(const Node* other) const
{
    for (const Node* p = other != nullptr ? other->parent_ : nullptr; p != nullptr; p = p->parent_) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void Node::removeFromParent(bool cleanup)
{
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

// Exit comes before clean-up and before the parent link is cut, so exit callbacks still see the
// node in its place in the tree.
void Node::detachChild(std::size_t index, bool cleanup)
{
    NodePtr child = children_[index]; // held until the end of the removal
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Searched again instead of using `index`, since the exit callback may have added, removed or
    // reordered children.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
}

void Node::removeChild(const Node* child, bool cleanup)
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (auto c = getChildByTag(tag)) {
        removeChild(c.get(), cleanup);
    }
}

void Node::removeAllChildren(bool cleanup)
{
    // Size is read afresh on each pass because exit callbacks can change the list. Going from the
    // back avoids shifting the remaining children.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

// The parent's list is sorted by z order, so an attached node must be moved within it, not just
// given a new number.
void Node::setZOrder(int z)
{
    if (parent_ != nullptr) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::reorderChild(const Node* child, int zOrder)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    // Keeps the node alive while it is out of the list.
    NodePtr held = *it;
    children_.erase(it);
    held->zOrder_ = zOrder;
    // A fresh arrival puts the node after its equals, even when the z order itself is unchanged.
    held->arrival_ = nextArrival_++;
    insertChild(held);
}

Rect Node::boundingBox() const
{
    return nodeToParentTransform().apply(Rect{0, 0, size_.width, size_.height});
}

// Scales and rotates about the anchor, then places the anchor at the position. With size 100x40,
// anchor (0.5, 0.5), position (10, 10), scale 2 and no rotation, the anchor is (50, 20) and the
// origin lands at (10 - 100, 10 - 40) = (-90, -30).
AffineTransform Node::nodeToParentTransform() const
{
    const Vec2 ap = getAnchorPointInPoints();
    double x = position_.x;
    double y = position_.y;
    // Cancels the anchor's shift, so at scale 1 without rotation the content's origin sits exactly
    // at the position.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    // Rotation is stored as clockwise degrees, while the matrix below takes counter-clockwise
    // radians; hence the minus sign.
    const double rad = -rotation_ * std::numbers::pi / 180.0;
    const double c = host::math::cos(rad);
    const double s = host::math::sin(rad);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Applies the node's own transform first, then each ancestor's up to the root. Nothing is cached,
// so the cost grows with depth.
AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = t.then(p->nodeToParentTransform());
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const
{
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const
{
    return nodeToWorldTransform().apply(local);
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

bool Node::hitTest(Vec2 world) const
{
    // Squashed flat (a pop-up scaling up from 0): nothing to touch, and no inverse to map through.
    const AffineTransform toWorld = nodeToWorldTransform();
    // A zero determinant also arises when an ancestor has a zero scale, as the whole chain is
    // multiplied in.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0) {
        return false;
    }
    const Vec2 p = toWorld.inverted().apply(world);
    return Rect{0, 0, size_.width, size_.height}.containsPoint(p);
}

void Node::enterTree(Director* director)
{
    director_ = director;
    // An override beats the parent, and the parent beats the director, so a subtree under a node
    // with its own clock runs on that clock. The root has no parent and takes the director's.
    if (hasTimerOverride_) {
        scheduler_ = schedulerOverride_;
        actions_ = actionsOverride_;
    } else if (parent_ != nullptr && parent_->running_) {
        scheduler_ = parent_->scheduler_;
        actions_ = parent_->actions_;
    } else if (director != nullptr) {
        scheduler_ = director->schedulerPtr();
        actions_ = director->actionManagerPtr();
    }
    onEnter();
}

void Node::onEnter()
{
    // Set before the children enter, because enterTree only inherits from a parent that is
    // running.
    running_ = true;
    // Queued work is added paused, so the resume below starts it, or leaves it held if the node
    // was paused.
    flushPending();
    if (!paused_) {
        if (auto m = actions_.lock()) {
            m->resumeTarget(this);
        }
        if (auto s = scheduler_.lock()) {
            s->resumeTarget(this);
        }
    }
    registerTouch();
    // Copy: a child's enter callback may change this node's children.
    auto kids = children_;
    for (auto& c : kids) {
        // An earlier callback may have removed this child, or it may already have entered through
        // addChild.
        if (c->parent_ == this && !c->running_) {
            c->enterTree(director_);
        }
    }
    if (onEnterCb_) {
        // Copied so that the callback can replace or clear itself while it runs.
        auto cb = onEnterCb_;
        cb(*this);
    }
}

// The callback runs first, while the node and its children are still running. The scheduler and
// action manager are kept, so later requests go to them paused until the node enters again.
void Node::onExit()
{
    if (onExitCb_) {
        auto cb = onExitCb_;
        cb(*this);
    }
    if (auto m = actions_.lock()) {
        m->pauseTarget(this);
    }
    if (auto s = scheduler_.lock()) {
        s->pauseTarget(this);
    }
    // Needs director_ to reach the dispatcher, so it must come before the pointer is cleared.
    unregisterTouch();
    auto kids = children_;
    for (auto& c : kids) {
        if (c->running_) {
            c->onExit();
        }
    }
    running_ = false;
    director_ = nullptr;
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    dropFormerTimers(this, false);
    for (auto& c : children_) {
        c->cleanup();
    }
}

// On a running node only new work goes to the new managers; what is already scheduled stays on the
// old ones, which are remembered for removal. Children already running keep the managers they
// have.
void Node::setTimers(const std::shared_ptr<Scheduler>& scheduler, const std::shared_ptr<ActionManager>& actions)
{
    schedulerOverride_ = scheduler;
    actionsOverride_ = actions;
    hasTimerOverride_ = true;
    if (running_) {
        FormerTimers& former = formerTimers()[this];
        if (scheduler_.lock() != scheduler) {
            former.scheduler = scheduler_;
        }
        if (actions_.lock() != actions) {
            former.actions = actions_;
        }
        scheduler_ = scheduler;
        actions_ = actions;
    }
}

void Node::flushPending()
{
    auto m = actions_.lock();
    if (m) {
        // Moved out first, so anything queued during the loop goes into a fresh list and doesn't
        // disturb the iteration.
        auto pending = std::move(pendingActions_);
        pendingActions_.clear();
        for (auto& a : pending) {
            m->addAction(a, this, true);
        }
    }
    if (auto s = scheduler_.lock()) {
        auto pending = std::move(pendingTimers_);
        pendingTimers_.clear();
        for (auto& p : pending) {
            const TimerId real = p.isUpdate ? s->scheduleUpdate(std::move(p.cb), this, false)
                                            : s->schedule(std::move(p.cb), p.interval, p.repeat, p.delay, this, false);
            s->pauseTarget(this);
            // The caller still holds the local id; this lets unschedule find the real timer.
            timerAlias_[p.localId] = real;
        }
    }
}

// The returned pointer doesn't own the action, so it shouldn't be kept beyond the action's life.
Action* Node::runAction(const ActionPtr& action)
{
    if (!action) {
        return nullptr;
    }
    if (auto m = actions_.lock()) {
        m->addAction(action, this, !running_ || paused_);
    } else {
        pendingActions_.push_back(action);
    }
    return action.get();
}

void Node::stopAllActions()
{
    pendingActions_.clear();
    if (auto m = actions_.lock()) {
        m->removeAllActionsFromTarget(this);
    }
}

void Node::stopAction(const Action* action)
{
    std::erase_if(pendingActions_, [&](const ActionPtr& a) { return a.get() == action; });
    if (auto m = actions_.lock()) {
        m->removeAction(action);
    }
}

// Removes at most one queued action; the manager is asked only if none in the queue matched.
void Node::stopActionByTag(int tag)
{
    auto it = std::find_if(pendingActions_.begin(), pendingActions_.end(),
                           [&](const ActionPtr& a) { return a->tag() == tag; });
    if (it != pendingActions_.end()) {
        pendingActions_.erase(it);
        return;
    }
    if (auto m = actions_.lock()) {
        m->removeActionByTag(tag, this);
    }
}

Action* Node::getActionByTag(int tag) const
{
    for (const auto& a : pendingActions_) {
        if (a->tag() == tag) {
            return a.get();
        }
    }
    auto m = actions_.lock();
    return m ? m->getActionByTag(tag, this) : nullptr;
}

// Counts queued actions as well as those the manager holds, paused or not.
std::size_t Node::numberOfRunningActions() const
{
    auto m = actions_.lock();
    return pendingActions_.size() + (m ? m->numberOfRunningActionsInTarget(this) : 0);
}

TimerId Node::schedule(Scheduler::Callback cb, double interval, unsigned repeat, double delay)
{
    if (auto s = scheduler_.lock()) {
        const TimerId id = s->schedule(std::move(cb), interval, repeat, delay, this);
        // The node may know its scheduler and yet be out of the tree, so the timer is held until
        // it enters or resumes.
        if (!running_ || paused_) {
            s->pauseTarget(this);
        }
        return id;
    }
    const TimerId local = kLocalTimerBit | nextLocalTimer_++;
    pendingTimers_.push_back({local, std::move(cb), interval, repeat, delay, false});
    return local;
}

TimerId Node::scheduleOnce(Scheduler::Callback cb, double delay)
{
    return schedule(std::move(cb), 0.0, 0, delay);
}

TimerId Node::scheduleUpdate(Scheduler::Callback cb)
{
    if (auto s = scheduler_.lock()) {
        const TimerId id = s->scheduleUpdate(std::move(cb), this);
        if (!running_ || paused_) {
            s->pauseTarget(this);
        }
        return id;
    }
    const TimerId local = kLocalTimerBit | nextLocalTimer_++;
    // Interval, repeat and delay are fillers here: flushPending passes only the callback on for an
    // update timer.
    pendingTimers_.push_back({local, std::move(cb), 0.0, kRepeatForever, 0.0, true});
    return local;
}

// Accepts either kind of id. A local one is dropped from the queue or, once flushed, translated to
// the scheduler's; others pass through as they are.
void Node::unschedule(TimerId id)
{
    std::erase_if(pendingTimers_, [&](const PendingTimer& p) { return p.localId == id; });
    if (auto it = timerAlias_.find(id); it != timerAlias_.end()) {
        id = it->second;
        timerAlias_.erase(it);
    }
    if (auto s = scheduler_.lock()) {
        s->unschedule(id);
    }
}

void Node::unscheduleAllCallbacks()
{
    pendingTimers_.clear();
    timerAlias_.clear();
    if (auto s = scheduler_.lock()) {
        s->unscheduleAllForTarget(this);
        if (!running_) {
            s->pauseTarget(this);
        }
    }
}

void Node::pauseSchedulerAndActions()
{
    paused_ = true;
    if (auto m = actions_.lock()) {
        m->pauseTarget(this);
    }
    if (auto s = scheduler_.lock()) {
        s->pauseTarget(this);
    }
}

void Node::resumeSchedulerAndActions()
{
    // Cleared even outside a running tree, so that the next onEnter starts the work.
    paused_ = false;
    if (!running_) {
        return;
    }
    if (auto m = actions_.lock()) {
        m->resumeTarget(this);
    }
    if (auto s = scheduler_.lock()) {
        s->resumeTarget(this);
    }
}

// Sets the flag on the nodes present now; a child added later isn't paused by this.
void Node::pauseTree()
{
    pauseSchedulerAndActions();
    forEachDescendant(*this, [](Node& n) { n.pauseSchedulerAndActions(); });
}

void Node::resumeTree()
{
    resumeSchedulerAndActions();
    forEachDescendant(*this, [](Node& n) { n.resumeSchedulerAndActions(); });
}

void Node::setTouchHandler(std::shared_ptr<TouchHandler> handler)
{
    // Must come first: registerTouch does nothing while a registration stands, so the old handler
    // would stay with the dispatcher.
    unregisterTouch();
    touchHandler_ = std::move(handler);
    registerTouch();
}

void Node::setTouchEnabled(bool on)
{
    touchEnabled_ = on;
    if (on) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void Node::registerTouch()
{
    // Enabling, setting a handler and entering can happen in any order; whichever completes the
    // conditions registers, and the flag prevents a second registration.
    if (touchEnabled_ && touchHandler_ && running_ && director_ != nullptr && !touchRegistered_) {
        director_->touchDispatcher().add(this, touchHandler_);
        touchRegistered_ = true;
    }
}

void Node::unregisterTouch()
{
    if (touchRegistered_ && director_ != nullptr) {
        director_->touchDispatcher().remove(this);
    }
    touchRegistered_ = false;
}

NodePtr Node::getMember(const std::string& name) const
{
    auto it = members_.find(name);
    // Null for an unknown name and also for a node that has since been destroyed.
    return it == members_.end() ? nullptr : it->second.lock();
}

void Node::draw(Renderer&, const AffineTransform&, double, Color3B) const {}

// Omits what is unset: a visible plain node with tag 3 at (1, 2) and zero size gives "Node tag=3
// pos=(1,2)".
std::string Node::describe() const
{
    std::ostringstream out;
    out << typeName();
    if (tag_ != kInvalidTag) {
        out << " tag=" << tag_;
    }
    if (!name_.empty()) {
        out << " name=" << name_;
    }
    out << " pos=(" << position_.x << "," << position_.y << ")";
    if (size_.width != 0 || size_.height != 0) {
        out << " size=" << size_.width << "x" << size_.height;
    }
    if (!visible_) {
        out << " hidden";
    }
    return out.str();
}

void forEachDescendant(Node& node, const std::function<void(Node&)>& fn)
{
    // A copy, so `fn` may add or remove siblings. Children that `fn` adds to the node it is given
    // are visited, as that list is copied afterwards.
    auto kids = node.getChildren();
    for (auto& c : kids) {
        fn(*c);
        forEachDescendant(*c, fn);
    }
}

} // namespace host
