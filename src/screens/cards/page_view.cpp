/*
 * Turns a free horizontal list into one that rests on whole pages. A touch records the offset it
 * began at, and its end or cancellation picks a page from the distance dragged. Scrolling there
 * leaves the page number in a shared pending slot until the move is over, when the settled
 * callback gets it once.
 */
#include "screens/cards/page_view.h"

#include <algorithm>
#include <cmath>

namespace cards {

std::shared_ptr<PageView> PageView::create(host::Size viewSize, DataSource source, host::Size cellSize)
{
    auto view = std::make_shared<PageView>();
    view->setViewSize(viewSize);
    view->setCellSize(cellSize);
    view->setDataSource(std::move(source));
    view->setDirection(host::ScrollDirection::Horizontal);
    return view;
}

std::size_t PageView::currentPage() const
{
    // Offsets run negative to the right: with cells 300 wide, -460 gives 1.53 and so page 2.
    // Clamping keeps an overscroll within the list.
    const double width = cellSize().width;
    if (width <= 0 || numberOfCells() == 0) {
        return 0;
    }
    const double at = std::round(-getContentOffset().x / width);
    return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(numberOfCells() - 1)));
}

void PageView::scrollToPage(std::size_t page, bool animated)
{
    if (numberOfCells() == 0) {
        return;
    }
    page = std::min(page, numberOfCells() - 1);
    // Set before the offset changes, because scrolled() reads it to report the arrival.
    pending_ = page;
    const host::Vec2 target{-static_cast<double>(page) * cellSize().width, getContentOffset().y};
    if (animated && target != getContentOffset()) {
        setContentOffset(target, true);
    } else {
        setContentOffset(target, false);
        if (pending_) { // already there: no move reports it
            pending_.reset();
            if (settled_) {
                settled_(*this, page);
            }
        }
    }
}

bool PageView::onTouchBegan(const host::Touch& t)
{
    if (!TableView::onTouchBegan(t)) {
        return false;
    }
    startOffset_ = getContentOffset().x;
    return true;
}

void PageView::onTouchEnded(const host::Touch& t)
{
    const bool moved = isTouchMoved();
    const auto start = startOffset_;
    startOffset_.reset();
    TableView::onTouchEnded(t);
    if (moved && start) {
        settleFrom(*start);
    }
}

void PageView::onTouchCancelled(const host::Touch& t)
{
    // Unlike a normal end, a cancelled touch settles even if it never moved.
    const auto start = startOffset_;
    startOffset_.reset();
    TableView::onTouchCancelled(t);
    if (start) {
        settleFrom(*start);
    }
}

void PageView::settleFrom(double startX)
{
    const double width = cellSize().width;
    if (width <= 0) {
        return;
    }
    // One touch turns at most one page, however long the drag. With cells 300 wide and a start at
    // -300 (page 1), ending at -340 is a drag of -40 and goes to page 2, while -320 returns to
    // page 1.
    const double startPage = std::round(-startX / width);
    const double dragged = getContentOffset().x - startX; // right is positive: the page before
    double page = startPage;
    if (dragged <= -kSwipe) {
        page += 1;
    } else if (dragged >= kSwipe) {
        page -= 1;
    }
    // The inner max keeps the upper bound from falling below 0 in an empty list.
    page = std::clamp(page, 0.0, std::max(0.0, static_cast<double>(numberOfCells()) - 1));
    scrollToPage(static_cast<std::size_t>(page), true);
}

void PageView::scrolled()
{
    TableView::scrolled();
    if (pending_ && !isAnimating()) {
        const std::size_t page = *pending_;
        // Cleared before the callback, so a scrollToPage() made inside it keeps its own pending
        // page.
        pending_.reset();
        if (settled_) {
            settled_(*this, page);
        }
    }
}

} // namespace cards
