#pragma once
// A horizontal scroll view of equal pages side by side: page i spans x from i × page width. A drag
// comes to rest on a page (the next one in the drag's direction once it went a fifth of a page,
// else the one it started on); a programmatic scroll goes to a page. Each time the view comes to
// rest on a page, the page callback gets the page's index. Swiping can be switched off, for
// screens that change pages only by their own buttons.

#include <cstddef>
#include <functional>
#include <memory>

#include "host/engine/scroll_view.h"

namespace host {

class PageView : public ScrollView {
public:
    using PageCallback = std::function<void(PageView&, std::size_t page)>;

    static constexpr double kTurnFraction = 0.2;

    // `pageCount` pages of `pageSize` (the view's size), resting on `startPage` (clamped) without
    // calling the callback.
    static std::shared_ptr<PageView> create(Size pageSize, std::size_t pageCount, std::size_t startPage = 0);

    std::string_view typeName() const override { return "PageView"; }

    Size pageSize() const { return getViewSize(); }
    std::size_t pageCount() const { return pageCount_; }
    // The page nearest to the current offset.
    std::size_t currentPage() const;

    // Goes to page `page` (clamped to the last); the callback runs once the view is at rest there.
    void scrollToPage(std::size_t page, bool animated = true);

    void setPageCallback(PageCallback cb) { pageCallback_ = std::move(cb); }
    void setSwipeEnabled(bool on) { swipe_ = on; }
    bool isSwipeEnabled() const { return swipe_; }

protected:
    bool onTouchBegan(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void scrolled() override;

private:
    double offsetOf(std::size_t page) const;
    void settle();

    std::size_t pageCount_ = 0;
    std::size_t dragStartPage_ = 0;
    bool swipe_ = true;
    bool settling_ = false;
    PageCallback pageCallback_;
};

} // namespace host
