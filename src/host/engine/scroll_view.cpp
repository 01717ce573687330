/*
 * Scrolls a container node inside a clipped view by moving the container's position. Drags, direct
 * calls and the timed animation all bring the offset within limits through clampOffset() and then
 * go through applyOffset(), which moves the container, places the indicator, and tells the
 * subclass and the callback, in that order. At most one animation runs: a new touch or a newly set
 * offset cancels the old one first. Size, container and direction changes only place the indicator
 * again; they leave the offset as it is.
 */
#include "host/engine/scroll_view.h"

#include <algorithm>
#include <sstream>

namespace host {

// The walk starts at the parent, so the node's own bounds are not tested here; onTouchBegan()
// tests those itself. One clipping ancestor that misses the point is enough to refuse it.
bool insideClippingAncestors(const Node& node, Vec2 world)
{
    for (const Node* p = node.getParent(); p != nullptr; p = p->getParent()) {
        if (p->clipsChildren() && !p->hitTest(world)) {
            return false;
        }
    }
    return true;
}

ScrollView::ScrollView()
{
    container_ = Node::create();
    addChild(container_);
    auto h = std::make_shared<TouchHandler>();
    h->priority = 0;
    h->swallow = false;
    // The dispatcher only calls these while the node is alive.
    h->began = [this](const Touch& t) { return onTouchBegan(t); };
    h->moved = [this](const Touch& t) { onTouchMoved(t); };
    h->ended = [this](const Touch& t) { onTouchEnded(t); };
    h->cancelled = [this](const Touch& t) { onTouchCancelled(t); };
    setTouchHandler(h);
    setTouchEnabled(true);
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, const NodePtr& container)
{
    auto view = std::make_shared<ScrollView>();
    view->setViewSize(viewSize);
    if (container) {
        view->setContainer(container);
    }
    return view;
}

void ScrollView::setViewSize(Size s)
{
    setContentSize(s);
}

void ScrollView::setContentSize(Size s)
{
    Node::setContentSize(s);
    placeIndicator();
}

void ScrollView::setContainer(const NodePtr& container)
{
    if (!container || container == container_) {
        return;
    }
    if (container_) {
        removeChild(container_.get());
    }
    // The member takes its share before the node leaves its old parent, so detaching cannot
    // destroy it.
    container_ = container;
    container_->removeFromParent(false);
    // With the anchor at the lower left corner, the position is that corner itself, which the
    // offset limits rely on.
    container_->setAnchorPoint({0, 0});
    container_->ignoreAnchorPointForPosition(false);
    addChild(container_, 0);
    placeIndicator();
}

void ScrollView::setContainerSize(Size s)
{
    container_->setContentSize(s);
    placeIndicator();
}

Size ScrollView::getContainerSize() const
{
    return container_->getContentSize();
}

void ScrollView::setDirection(ScrollDirection d)
{
    direction_ = d;
    placeIndicator();
}

Vec2 ScrollView::getContentOffset() const
{
    return container_->getPosition();
}

Vec2 ScrollView::maxContainerOffset() const
{
    return {0, 0};
}

// The offset that lines up the top and right edges of container and view, using the container's
// scaled size. A view 200 high with a container 500 high gives -300; a container 120 high gives
// +80, above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const
{
    const Size view = getViewSize();
    const Size c = container_->getContentSize();
    return {view.width - c.width * container_->getScaleX(), view.height - c.height * container_->getScaleY()};
}

// The nesting of min and max decides which limit wins when the container is smaller than the view
// and lo exceeds hi. With lo 80 and hi 0, x ends at 0 and y at 80. std::clamp would be undefined
// for such crossed limits. Axes that do not scroll pass through unchanged.
Vec2 ScrollView::clampOffset(Vec2 offset) const
{
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    if (direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::Both) {
        offset.x = std::min(std::max(offset.x, lo.x), hi.x); // narrow content keeps to the left
    }
    if (direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::Both) {
        offset.y = std::max(std::min(offset.y, hi.y), lo.y); // short content keeps to the top
    }
    return offset;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A running animation would overwrite the new offset on its next step, so it ends first.
    if (animation_) {
        unschedule(animation_->timer);
        animation_.reset();
    }
    applyOffset(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, double seconds)
{
    if (animation_) {
        unschedule(animation_->timer);
        animation_.reset();
    }
    // The target is clamped once, here; the steps in between are not clamped again.
    const Vec2 target = clampOffset(offset);
    // Applying at once also keeps a zero duration out of the division in stepAnimation().
    if (seconds <= 0) {
        applyOffset(target);
        return;
    }
    animation_ = Animation{getContentOffset(), target, seconds, 0, 0};
    animation_->timer = scheduleUpdate([this](double dt) { stepAnimation(dt); });
}

// Moves in a straight line by elapsed time: from 0 to -300 in 0.15 s, the offset is -100 after
// 0.05 s. A long frame cannot overshoot, as t stops at 1.
void ScrollView::stepAnimation(double dt)
{
    if (!animation_) {
        return;
    }
    animation_->elapsed += dt;
    const double t = std::min(1.0, animation_->elapsed / animation_->duration);
    const Vec2 p = animation_->from + (animation_->to - animation_->from) * t;
    // The finished animation is cleared before applyOffset(), because the callback may start a new
    // one, which a later reset would wipe out.
    if (t >= 1.0) {
        unschedule(animation_->timer);
        animation_.reset();
    }
    applyOffset(p);
}

void ScrollView::applyOffset(Vec2 offset)
{
    container_->setPosition(offset);
    placeIndicator();
    scrolled();
    if (scrollCallback_) {
        // The call goes through a copy, so the callback may replace or clear scrollCallback_ while
        // it runs.
        auto cb = scrollCallback_;
        cb(*this);
    }
}

void ScrollView::scrolled() {}

void ScrollView::setTouchPriority(int priority)
{
    auto h = touchHandler();
    if (!h || h->priority == priority) {
        return;
    }
    h->priority = priority;
    setTouchHandler(h); // registers again under the new priority
}

int ScrollView::touchPriority() const
{
    return touchHandler() ? touchHandler()->priority : 0;
}

void ScrollView::setSwallowsTouches(bool swallow)
{
    if (auto h = touchHandler()) {
        h->swallow = swallow;
    }
}

bool ScrollView::swallowsTouches() const
{
    return touchHandler() && touchHandler()->swallow;
}

bool ScrollView::onTouchBegan(const Touch& t)
{
    // A second finger is refused while one is dragging.
    if (!isVisibleInTree() || dragging_ || !hitTest(t.location) || !insideClippingAncestors(*this, t.location)) {
        return false;
    }
    if (animation_) {
        unschedule(animation_->timer);
        animation_.reset();
    }
    dragging_ = true;
    // Reset here and not at the end of the touch, so isTouchMoved() still tells a drag from a tap
    // after the finger lifts.
    touchMoved_ = false;
    return true;
}

void ScrollView::onTouchMoved(const Touch& t)
{
    if (!dragging_) {
        return;
    }
    Vec2 delta = t.location - t.previous;
    if (!touchMoved_) {
        if (t.location.distance(t.start) < kTapSlop) {
            return;
        }
        touchMoved_ = true;
        delta = t.location - t.start; // the content follows the finger from where it went down
    }
    // The finger moves in world units; the container moves in the view's space.
    const AffineTransform toLocal = worldToNodeTransform();
    // Subtracting two transformed points cancels the translation and keeps rotation and scale: in
    // a view scaled by 2, 10 world units become 5.
    const Vec2 localDelta = toLocal.apply(t.location) - toLocal.apply(t.location - delta);
    Vec2 step = localDelta;
    if (direction_ == ScrollDirection::Horizontal) {
        step.y = 0;
    } else if (direction_ == ScrollDirection::Vertical) {
        step.x = 0;
    } else if (direction_ == ScrollDirection::None) {
        return;
    }
    applyOffset(clampOffset(getContentOffset() + step));
}

void ScrollView::onTouchEnded(const Touch&)
{
    dragging_ = false;
}

void ScrollView::onTouchCancelled(const Touch&)
{
    dragging_ = false;
}

void ScrollView::setScrollIndicator(const NodePtr& indicator)
{
    if (indicator_) {
        removeChild(indicator_.get());
    }
    indicator_ = indicator;
    if (indicator_) {
        indicator_->removeFromParent(false);
        addChild(indicator_, 1);
    }
    placeIndicator();
}

// Turns the offset into a fraction t of the scrollable range and slides the indicator along what
// the view has left beside it. Both and None use the vertical layout. An indicator with nothing to
// scroll is hidden.
void ScrollView::placeIndicator()
{
    if (!indicator_ || !container_) {
        return;
    }
    const Size view = getViewSize();
    const Size ind{indicator_->getContentSize().width * indicator_->getScaleX(),
                   indicator_->getContentSize().height * indicator_->getScaleY()};
    // Distance from the indicator's lower left corner to its anchor, added below because
    // setPosition() places the anchor.
    const Vec2 ap{indicator_->getAnchorPoint().x * ind.width, indicator_->getAnchorPoint().y * ind.height};
    const Vec2 lo = minContainerOffset();
    const Vec2 offset = getContentOffset();
    if (direction_ == ScrollDirection::Horizontal) {
        const double range = -lo.x;
        indicator_->setVisible(range > 0);
        const double t = range > 0 ? std::clamp(-offset.x / range, 0.0, 1.0) : 0.0;
        indicator_->setPosition((view.width - ind.width) * t + ap.x, ap.y);
        return;
    }
    const double range = -lo.y;
    indicator_->setVisible(range > 0);
    // 0 with the top of the container in view, 1 with its bottom.
    const double t = range > 0 ? std::clamp((offset.y - lo.y) / range, 0.0, 1.0) : 0.0;
    // View 200 high, indicator 20, container 500: offset -300 gives t = 0 and a bottom edge at
    // 180, the top of the view; offset 0 gives t = 1 and a bottom edge at 0.
    indicator_->setPosition(view.width - ind.width + ap.x, (view.height - ind.height) * (1 - t) + ap.y);
}

std::string ScrollView::describe() const
{
    std::ostringstream out;
    out << Node::describe() << " offset=(" << getContentOffset().x << "," << getContentOffset().y << ")";
    return out.str();
}

} // namespace host
