/*
 * Implements a vertical list whose rows open to show a child panel beneath them. addCells stacks
 * the rows in a mask layer that serves as the scroll container, and that layer's touch handler
 * finds the tapped row. The row's own handler may deal with the tap; otherwise toggle opens or
 * closes the row. Row and view then animate together: the row slides its child through a clipping
 * window while the view changes the container's height and offset and shifts rows. Both use the
 * row's expandTime, which keeps the movements in step.
 */
#include "ui/scroll_view_ex.h"

#include <cmath>

#include "app/application.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/native/native_services.h"
#include "ui/ui_services.h"

namespace ui {

std::shared_ptr<ScrollViewExCell> ScrollViewExCell::createWithTwoNodes(const host::NodePtr& root, host::Size rootSize,
                                                                       const host::NodePtr& child, host::Size childSize)
{
    auto row = std::make_shared<ScrollViewExCell>();
    row->rootNode = root;
    row->rootSize = rootSize;
    row->childNode = child;
    row->childSize = childSize;
    root->setAnchorPoint({0, 0});
    child->setAnchorPoint({0, 0});
    // The child waits just above the clipping window that hangs below the row's origin.
    child->setPosition(0, childSize.height);
    child->setVisible(false);
    auto window = host::ScrollView::create(childSize);
    window->setAnchorPoint({0, 1});
    // Scroll views are layers, which ignore their anchor by default; without this the window would
    // stand above the row's origin instead of hanging below it.
    window->ignoreAnchorPointForPosition(false);
    window->setPosition(0, 0);
    window->setTouchEnabled(false);
    window->setDirection(host::ScrollDirection::None);
    row->addChild(window, 1, 1);
    window->getContainer()->addChild(child, 0, 1);
    row->childContainer = window;
    row->addChild(root, 2);
    // Counts the root alone, so an open child sticks out below the row; toggle makes room for it.
    row->setContentSize(rootSize);
    return row;
}

bool ScrollViewExCell::changeState()
{
    if (isExpanded) {
        unExpandChild();
    } else {
        expandChild();
    }
    // Flipped after the animation is chosen, so the result is the new state: true means now open.
    isExpanded = !isExpanded;
    return isExpanded;
}

void ScrollViewExCell::expandChild()
{
    // Also drops the hide callback of a closing animation still under way, which would otherwise
    // hide the child after it reopens.
    childNode->stopAllActions();
    childNode->setVisible(true);
    childNode->runAction(host::MoveBy::create(expandTime, {0, -childSize.height}));
}

void ScrollViewExCell::unExpandChild()
{
    childNode->stopAllActions();
    std::weak_ptr<ScrollViewExCell> self = std::static_pointer_cast<ScrollViewExCell>(shared_from_this());
    // Hiding waits for the slide to finish, so the child stays visible as it moves up behind the
    // window's edge.
    childNode->runAction(
        host::Sequence::create(host::MoveBy::create(expandTime, {0, childSize.height}), host::CallFunc::create([self] {
                                   if (auto row = self.lock()) {
                                       row->hideChild();
                                   }
                               })));
}

void ScrollViewExCell::hideChild()
{
    childNode->setVisible(false);
}

// True means the handler has dealt with the tap and the view must not toggle the row. Without a
// handler for the present state the answer is false, so the row toggles.
bool ScrollViewExCell::onTouchInRoot()
{
    const Handler& handler = isExpanded ? closeHandleFunc : openHandleFunc;
    return handler ? handler(*this) : false;
}

std::shared_ptr<ScrollViewEx> ScrollViewEx::create(app::App& app)
{
    auto view = std::make_shared<ScrollViewEx>();
    view->app_ = &app;
    app::App* a = &app;
    // Captures a plain pointer, so the app has to outlive the view.
    view->clock_ = [a] { return a->native().clock().monotonicMilliseconds(); };
    return view;
}

void ScrollViewEx::initSize()
{
    const double width = app_ != nullptr ? app_->director().getWinSize().width : 320;
    setContainerSize({width, 0});
    setTouchEnabled(true);
    setDirection(host::ScrollDirection::Vertical);
    setClippingToBounds(true);
}

// Replaces the whole list. Heights are summed from the rows' roots alone, so the rows are expected
// to arrive closed.
void ScrollViewEx::addCells(const std::vector<std::shared_ptr<ScrollViewExCell>>& cells)
{
    if (!maskLayer) {
        maskLayer = host::Layer::create();
        std::weak_ptr<ScrollViewEx> self = std::static_pointer_cast<ScrollViewEx>(shared_from_this());
        maskLayer->enableTouch(kTouchPriority, false, [self](host::Layer::TouchEvent e, const host::Touch& t) {
            auto view = self.lock();
            return view && view->onContainerTouch(e, t);
        });
        setContainer(maskLayer);
        maskLayer->setPosition(0, 0);
    }
    for (const auto& old : containedCells) {
        old->removeFromParent(true);
    }
    containedCells = cells;
    const double width = getContainerSize().width;
    contentHeight_ = 0;
    // Stacks from the bottom up because y grows upwards, which puts the first row on top. With an
    // interval of 5 and two rows 80 high, the last row sits at 5, the first at 90, and the height
    // comes to 170.
    for (auto it = containedCells.rbegin(); it != containedCells.rend(); ++it) {
        (*it)->setPosition(0, contentHeight_ + interval);
        maskLayer->addChild(*it);
        contentHeight_ += interval + (*it)->rootSize.height;
    }
    setContainerSize({width, contentHeight_});
    // The lowest offset brings the top of the container to the top of the view, so the list starts
    // at its first row.
    setContentOffset({getContentOffset().x, minContainerOffset().y});
}

bool ScrollViewEx::onContainerTouch(host::Layer::TouchEvent event, const host::Touch& touch)
{
    // Claiming the touch here is what brings its Ended event later.
    if (event == host::Layer::TouchEvent::Began) {
        beginPoint = touch.location;
        return true;
    }
    if (event != host::Layer::TouchEvent::Ended) {
        return false;
    }
    tutorialHooks();
    // The guard is called first, so the end of a drag renews its time stamp just as a tap does.
    if (!tapGuardPasses() || !beginPoint) {
        return false;
    }
    const host::Vec2 end = touch.location;
    // Straight-line distance: 3 across and 4 up count as 5. A longer move is a scroll, not a tap.
    if (std::hypot(end.x - beginPoint->x, end.y - beginPoint->y) >= kClickSlop) {
        return false;
    }
    // The visible rectangle of the view, in its parent's space.
    if (host::Node* parent = getParent()) {
        const host::Vec2 p = parent->convertToNodeSpace(end);
        const host::Size view = getViewSize();
        const host::Rect visible{getPositionX(), getPositionY(), view.width, view.height};
        // Rows scrolled out of the view still have their boxes, so without this test a tap outside
        // the view could toggle a hidden row.
        if (!visible.containsPoint(p)) {
            return false;
        }
    }
    const host::Vec2 local = maskLayer->convertToNodeSpace(end);
    for (std::size_t i = 0; i < containedCells.size(); ++i) {
        const auto& row = containedCells[i];
        // Covers the root alone, so a tap on an open child does not close its row.
        const host::Rect box{row->getPositionX(), row->getPositionY(), row->rootSize.width, row->rootSize.height};
        if (!box.containsPoint(local)) {
            continue;
        }
        if (!row->onTouchInRoot()) {
            toggle(i);
        }
        break;
    }
    return false;
}

void ScrollViewEx::tutorialHooks()
{
    long long* step = app_ != nullptr ? homeGuideStep(*app_) : nullptr;
    // The hooks run at the end of each touch, drags included, but act just while the step is 1.
    // Levels 8 and 23 set it to 0; level 22 leaves it unchanged here.
    if (step == nullptr || *step != 1) {
        return;
    }
    const auto& info = store(*app_).playerInfo;
    const long long level = info ? info->level : 0;
    if (level == 8 || level == 23) {
        freshGuider(*app_, "", "-1", nullptr);
        *step = 0;
    } else if (level == 22) {
        freshGuider(*app_, "pata_yindao", "PTYD_04", sceneOrRunning(*app_, "missionActivityScene").get());
    }
}

bool ScrollViewEx::tapGuardPasses()
{
    // The device clock in whole seconds less the millisecond clock: the gap between two stamps is
    // the elapsed milliseconds less the elapsed whole seconds.
    const std::int64_t ms = clock_ ? clock_() : 0;
    endTime = beganTime;
    // Stored even when the tap is refused, so quick tapping stays refused until one gap is long
    // enough. Stamps taken at 10000 and 12000 ms are -9990 and -11988, a gap of 1998.
    beganTime = ms / 1000 - ms;
    // An endTime of 0 stands for no earlier stamp and lets the tap through.
    return endTime == 0 || endTime - beganTime > kTapGapMilliseconds;
}

void ScrollViewEx::toggle(std::size_t index)
{
    // Taken by reference from containedCells, so the list must not change while the toggle runs.
    const auto& row = containedCells[index];
    const bool opened = row->changeState();
    const double height = row->childSize.height;
    // Opening a child 120 high gives a shift of -120: the container moves down 120 and the rows up
    // to this one move up 120 inside it. They stand still on screen while the rows below drop by
    // 120.
    const double shift = opened ? -height : height;
    contentHeight_ += opened ? height : -height;
    // Read before the resize, so the slide is worked out from where the list stood when tapped.
    const host::Vec2 offset = getContentOffset();
    setContainerSize({getContainerSize().width, contentHeight_});
    // The container slides by the shift (within what the view allows) while the rows down to the
    // toggled one slide the other way, so only the rows below it move on screen.
    setContentOffsetInDuration({offset.x, offset.y + shift}, row->expandTime);
    for (std::size_t i = 0; i <= index; ++i) {
        containedCells[i]->runAction(host::MoveBy::create(row->expandTime, {0, -shift}));
    }
}

} // namespace ui
