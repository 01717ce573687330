#pragma once
// A scrolling window onto a container node. The scroll view's content size is its view size; the
// container holds what scrolls and is moved by the content offset (the container's position). The
// offset stays between minContainerOffset() (view less container) and maxContainerOffset() (0, 0)
// on the axes the view scrolls; a container smaller than the view sits at the view's top (vertical)
// and left (horizontal). Children of the view are clipped to it. A drag inside the view scrolls it.

#include <functional>
#include <memory>
#include <optional>

#include "host/engine/node.h"
#include "host/engine/touch.h"

namespace host {

enum class ScrollDirection { Horizontal, Vertical, Both, None };

// False when a clipping ancestor of `node` (a scroll view) hides the world point: what is clipped
// away cannot be touched.
bool insideClippingAncestors(const Node& node, Vec2 world);

class ScrollView : public Node {
public:
    using ScrollCallback = std::function<void(ScrollView&)>;

    static constexpr double kAnimationDuration = 0.15;
    static constexpr double kTapSlop = 7; // a touch that moves less is a tap, not a drag

    ScrollView();
    static std::shared_ptr<ScrollView> create(Size viewSize = {}, const NodePtr& container = nullptr);

    std::string_view typeName() const override { return "ScrollView"; }

    void setViewSize(Size s);
    Size getViewSize() const { return getContentSize(); }
    // Same as setViewSize: the view's own box is its view.
    void setContentSize(Size s) override;

    // The scrolled node (a plain Node unless one is given). Add scrolled nodes to it.
    const NodePtr& getContainer() const { return container_; }
    Node& layoutChildParent() override { return *container_; }
    void setContainer(const NodePtr& container);
    void setContainerSize(Size s);
    Size getContainerSize() const;

    virtual void setDirection(ScrollDirection d);
    ScrollDirection getDirection() const { return direction_; }

    Vec2 getContentOffset() const;
    // Moves the container, clamped; animated moves take kAnimationDuration of frame time.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, double seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The offset nearest to `offset` that the view allows.
    Vec2 clampOffset(Vec2 offset) const;
    bool isAnimating() const { return animation_.has_value(); }

    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    // Touches go through the dispatcher at this priority (default 0), not swallowing by default.
    void setTouchPriority(int priority);
    int touchPriority() const;
    void setSwallowsTouches(bool swallow);
    bool swallowsTouches() const;
    bool isDragging() const { return dragging_; }
    // True while the current touch has moved far enough to be a drag.
    bool isTouchMoved() const { return touchMoved_; }

    // Called after every change of the offset.
    void setScrollCallback(ScrollCallback cb) { scrollCallback_ = std::move(cb); }

    // A node kept in the view (not scrolled) along its right edge (vertical) or bottom edge
    // (horizontal), moved to show where the view is in the container.
    void setScrollIndicator(const NodePtr& indicator);
    const NodePtr& scrollIndicator() const { return indicator_; }

    std::string describe() const override;

protected:
    // Touch steps; subclasses extend them. began answers whether the view claims the touch.
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    // After the offset changed.
    virtual void scrolled();

private:
    void applyOffset(Vec2 offset);
    void stepAnimation(double dt);
    void placeIndicator();

    NodePtr container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    ScrollCallback scrollCallback_;
    NodePtr indicator_;
    struct Animation {
        Vec2 from;
        Vec2 to;
        double duration = 0;
        double elapsed = 0;
        TimerId timer = 0;
    };
    std::optional<Animation> animation_;
};

} // namespace host
