#pragma once
// A horizontal list that pages one cell at a time, the cell centred: a swipe ends on the next or
// the previous page, a short drag back on its own, and the view tells the page it came to rest on.

#include <functional>
#include <memory>
#include <optional>

#include "host/engine/table_view.h"

namespace cards {

class PageView : public host::TableView {
public:
    using SettledCallback = std::function<void(PageView&, std::size_t page)>;
    static constexpr double kSwipe = 30; // points a drag must cover to turn the page

    static std::shared_ptr<PageView> create(host::Size viewSize, DataSource source, host::Size cellSize);

    void setSettledCallback(SettledCallback cb) { settled_ = std::move(cb); }
    // Moves to a page (clamped to the cells there are); the settled call comes when it is there.
    void scrollToPage(std::size_t page, bool animated);
    std::size_t currentPage() const;

protected:
    bool onTouchBegan(const host::Touch& t) override;
    void onTouchEnded(const host::Touch& t) override;
    void onTouchCancelled(const host::Touch& t) override;
    void scrolled() override;

private:
    void settleFrom(double startX);

    SettledCallback settled_;
    std::optional<std::size_t> pending_;
    std::optional<double> startOffset_;
};

} // namespace cards
