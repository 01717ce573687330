/*
 * Turns a horizontal scroll view into pages by settling on a page boundary after a drag. A drag
 * records its start page, its end picks a target, and scrollToPage moves there with settling_ set.
 * That flag makes scrolled() report the page once when the content comes to rest.
 */
#include "host/engine/page_view.h"

#include <algorithm>
#include <cmath>

namespace host {

std::shared_ptr<PageView> PageView::create(Size pageSize, std::size_t pageCount, std::size_t startPage)
{
    auto view = std::make_shared<PageView>();
    view->setDirection(ScrollDirection::Horizontal);
    view->setViewSize(pageSize);
    view->pageCount_ = pageCount;
    view->setContainerSize({pageSize.width * static_cast<double>(pageCount), pageSize.height});
    // The start page is held to the last one: with 3 pages of width 320, a start page of 7 opens
    // page 2 at offset -640.
    view->setContentOffset({view->offsetOf(std::min(startPage, pageCount == 0 ? 0 : pageCount - 1)), 0});
    return view;
}

double PageView::offsetOf(std::size_t page) const
{
    return -pageSize().width * static_cast<double>(page);
}

std::size_t PageView::currentPage() const
{
    const double width = pageSize().width;
    if (pageCount_ == 0 || width <= 0) {
        return 0;
    }
    // The nearest page wins: width 320 and offset -500 give 1.56, so page 2. Clamping happens
    // before the cast, as a negative double can't be converted to an unsigned type.
    const double at = std::round(-getContentOffset().x / width);
    return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(pageCount_ - 1)));
}

void PageView::scrollToPage(std::size_t page, bool animated)
{
    if (pageCount_ == 0) {
        return;
    }
    page = std::min(page, pageCount_ - 1);
    // Set before moving, because an unanimated move reports through scrolled() during the call.
    settling_ = true;
    const Vec2 target{offsetOf(page), getContentOffset().y};
    if (animated && getContentOffset().x != target.x) {
        setContentOffset(target, true);
    } else {
        setContentOffset(target, false); // at rest at once: the callback runs from scrolled()
    }
}

bool PageView::onTouchBegan(const Touch& t)
{
    if (!swipe_ || !ScrollView::onTouchBegan(t)) {
        return false;
    }
    // A new drag takes over from a page turn still under way, which then goes unreported.
    settling_ = false;
    dragStartPage_ = currentPage();
    return true;
}

void PageView::onTouchEnded(const Touch& t)
{
    // Read before the base handler, which may reset it as it finishes the touch.
    const bool moved = isTouchMoved();
    ScrollView::onTouchEnded(t);
    if (moved) {
        settle();
    }
}

void PageView::onTouchCancelled(const Touch& t)
{
    const bool moved = isTouchMoved();
    ScrollView::onTouchCancelled(t);
    if (moved) {
        settle();
    }
}

void PageView::settle()
{
    const double width = pageSize().width;
    if (pageCount_ == 0 || width <= 0) {
        return;
    }
    // How far the content went from the page the drag started on, in pages (left is forward).
    const double went = (offsetOf(dragStartPage_) - getContentOffset().x) / width;
    std::size_t target = dragStartPage_;
    if (went >= kTurnFraction) {
        // At least one page, since a distance past the threshold can still round to 0. An
        // overshoot at the end is clamped by scrollToPage.
        target = dragStartPage_ + std::max<std::size_t>(1, static_cast<std::size_t>(std::round(went)));
    } else if (went <= -kTurnFraction) {
        const auto back = std::max<std::size_t>(1, static_cast<std::size_t>(std::round(-went)));
        // Guards the unsigned subtraction: going back 2 from page 1 gives 0 instead of wrapping.
        target = back > dragStartPage_ ? 0 : dragStartPage_ - back;
    }
    scrollToPage(target, true);
}

void PageView::scrolled()
{
    if (!settling_ || isAnimating() || isDragging()) {
        return;
    }
    // Cleared before the callback, so the callback can itself start another scrollToPage.
    settling_ = false;
    if (pageCallback_) {
        auto cb = pageCallback_;
        cb(*this, currentPage());
    }
}

} // namespace host
