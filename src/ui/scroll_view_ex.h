#pragma once
// `ScrollViewEx`: a vertical scroll view of rows that open like drawers. A row
// (`ScrollViewExCell`) shows its root board always; tapping the root slides its child panel out
// below it and pushes the rows beneath down; tapping it again slides the panel back. A row's
// handler may take the tap instead (a locked board shows a tip and never opens).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/engine/layer.h"
#include "host/engine/scroll_view.h"

namespace app {
class App;
}

namespace ui {

class ScrollViewExCell : public host::Node {
public:
    // Answers whether it took the tap (then the row does not change).
    using Handler = std::function<bool(ScrollViewExCell& row)>;

    static std::shared_ptr<ScrollViewExCell> createWithTwoNodes(const host::NodePtr& root, host::Size rootSize,
                                                                const host::NodePtr& child, host::Size childSize);
    std::string_view typeName() const override { return "ScrollViewExCell"; }

    // Opens a closed row or closes an open one; the new state.
    bool changeState();
    void expandChild();
    void unExpandChild();
    void hideChild();
    // The handler of the current state's answer; false without one.
    bool onTouchInRoot();
    void setOpenHandleFunc(Handler fn) { openHandleFunc = std::move(fn); }
    void setCloseHandleFunc(Handler fn) { closeHandleFunc = std::move(fn); }

    host::NodePtr rootNode;
    host::Size rootSize;
    host::NodePtr childNode;
    host::Size childSize;
    std::shared_ptr<host::ScrollView> childContainer;
    bool isExpanded = false;
    double expandTime = 0.2;
    Handler openHandleFunc;
    Handler closeHandleFunc;
};

class ScrollViewEx : public host::ScrollView {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr double kClickSlop = 15;
    static constexpr std::int64_t kTapGapMilliseconds = 500;

    // The view takes its clock and the tutorial hooks from the application.
    static std::shared_ptr<ScrollViewEx> create(app::App& app);
    std::string_view typeName() const override { return "ScrollViewEx"; }

    // Content size (window width, 0), touches on, vertical, clipping to its bounds.
    void initSize();
    // Replaces the rows (the first on top); the caller sets the position and view size before.
    void addCells(const std::vector<std::shared_ptr<ScrollViewExCell>>& cells);
    bool onContainerTouch(host::Layer::TouchEvent event, const host::Touch& touch);

    // The millisecond clock the double-tap guard reads (the device's, unless a test sets one).
    void setMillisecondClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    std::vector<std::shared_ptr<ScrollViewExCell>> containedCells;
    std::shared_ptr<host::Layer> maskLayer;
    double interval = 10;
    std::optional<host::Vec2> beginPoint;
    std::int64_t beganTime = 0;
    std::int64_t endTime = 0;

private:
    void tutorialHooks();
    bool tapGuardPasses();
    void toggle(std::size_t index);

    app::App* app_ = nullptr;
    std::function<std::int64_t()> clock_;
    double contentHeight_ = 0;
};

} // namespace ui
