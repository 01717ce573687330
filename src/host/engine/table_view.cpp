/*
 * Lays out cells along one axis and keeps nodes only for the slots in view. reloadData asks the
 * data source for the count and sizes and turns them into running start positions; updateCells
 * compares these with the scroll offset, recycles cells that left and asks the source for those
 * that came in. Scrolling runs the same pass. Count, sizes and positions change only in
 * reloadData, so a new count or cell size shows only after that call. A tap counts when the touch
 * begins and ends over the same slot.
 */
#include "host/engine/table_view.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace host {

namespace {
constexpr std::size_t kMaxFreedCells = 16;
}

TableView::TableView()
{
    ScrollView::setDirection(ScrollDirection::Vertical);
}

std::shared_ptr<TableView> TableView::create(Size viewSize, DataSource source, Size cellSize, ScrollDirection direction)
{
    auto view = std::make_shared<TableView>();
    view->setViewSize(viewSize);
    view->setDirection(direction);
    view->setCellSize(cellSize);
    view->setDataSource(std::move(source));
    // The list is returned empty: the source is first asked when the caller runs reloadData.
    return view;
}

void TableView::setDirection(ScrollDirection d)
{
    ScrollView::setDirection(d == ScrollDirection::Horizontal ? ScrollDirection::Horizontal
                                                              : ScrollDirection::Vertical);
}

void TableView::updateContentSize()
{
    // positions_ has one entry more than there are cells, so its last entry is the length of the
    // whole list. It is empty until the first reload.
    const double total = positions_.empty() ? 0.0 : positions_.back();
    const Size view = getViewSize();
    setContainerSize(vertical() ? Size{view.width, total} : Size{total, view.height});
}

Rect TableView::cellRect(std::size_t index) const
{
    if (index >= count_) {
        return {};
    }
    const Size s = sizes_[index];
    if (!vertical()) {
        return {positions_[index], 0, s.width, s.height};
    }
    if (fillOrder_ == FillOrder::BottomUp) {
        return {0, positions_[index], s.width, s.height};
    }
    // Positions count down from the top while y runs up, so a slot's lower edge is the height
    // minus the slot's end: in a container 200 high with slots of 50, cell 0 starts at y = 200 -
    // 50 = 150.
    return {0, getContainerSize().height - positions_[index + 1], s.width, s.height};
}

std::optional<std::size_t> TableView::indexAtContainerPoint(Vec2 p) const
{
    if (count_ == 0) {
        return std::nullopt;
    }
    double a = p.x;
    if (vertical()) {
        a = fillOrder_ == FillOrder::BottomUp ? p.y : getContainerSize().height - p.y;
    }
    if (a < 0 || a >= positions_.back()) {
        return std::nullopt;
    }
    // Finds the first start beyond `a` and steps back one. With positions {0, 50, 100} and a = 50
    // that is 2 - 1 = slot 1. The range check above ensures that such a start exists.
    const auto it = std::upper_bound(positions_.begin(), positions_.end(), a);
    const auto index = static_cast<std::size_t>(it - positions_.begin()) - 1;
    // The box test also turns down points beside a cell that is narrower than the list.
    if (index >= count_ || !cellRect(index).containsPoint(p)) {
        return std::nullopt;
    }
    return index;
}

void TableView::reloadData()
{
    if (updating_) {
        return; // a data-source callback asking for a reload while we ask it
    }
    // How far the view is from the start of the list, to keep across the reload.
    const Vec2 offset = getContentOffset();
    double fromStart = 0;
    if (loaded_) {
        // Measured against the old content size, before the reload changes it. If the minimum
        // offset goes from -200 to -300, an offset of -150 (50 from the top) becomes -250. On the
        // first load the distance stays 0.
        fromStart = vertical() ? offset.y - minContainerOffset().y : -offset.x;
    }
    while (!cells_.empty()) {
        recycle(cells_.begin()->first);
    }
    // While this is set, a reload or update pass started from a callback returns at once, so the
    // vectors aren't rebuilt in the middle of the loop.
    updating_ = true;
    count_ = source_.numberOfCells ? source_.numberOfCells(*this) : 0;
    sizes_.assign(count_, cellSize_);
    positions_.assign(count_ + 1, 0.0);
    for (std::size_t i = 0; i < count_; ++i) {
        if (source_.cellSize) {
            sizes_[i] = source_.cellSize(*this, i);
        }
        const double extent = vertical() ? sizes_[i].height : sizes_[i].width;
        // A negative extent counts as 0. This keeps positions_ from ever decreasing, which the
        // binary searches rely on.
        positions_[i + 1] = positions_[i] + std::max(0.0, extent);
    }
    updating_ = false;
    updateContentSize();
    Vec2 next = offset;
    if (vertical()) {
        // A bottom-up list starts at the container's origin, so its offset holds whatever the new
        // height is.
        next.y = fillOrder_ == FillOrder::TopDown ? minContainerOffset().y + fromStart : offset.y;
    } else {
        next.x = -fromStart;
    }
    // Must come before the offset is set, because updateCells does nothing until the list is
    // loaded.
    loaded_ = true;
    setContentOffset(next); // places the cells in view
    updateCells();
}

void TableView::updateCellAtIndex(std::size_t index)
{
    if (cells_.count(index) == 0) {
        return;
    }
    // Emptying the slot is what makes the following pass ask the source for this cell again.
    recycle(index);
    updateCells();
}

NodePtr TableView::cellAtIndex(std::size_t index) const
{
    auto it = cells_.find(index);
    return it == cells_.end() ? nullptr : it->second;
}

NodePtr TableView::dequeueCell()
{
    if (freed_.empty()) {
        return nullptr;
    }
    NodePtr cell = freed_.back();
    freed_.pop_back();
    return cell;
}

void TableView::recycle(std::size_t index)
{
    auto it = cells_.find(index);
    if (it == cells_.end()) {
        return;
    }
    NodePtr cell = it->second;
    cells_.erase(it);
    if (cell->getParent() == getContainer().get()) {
        cell->removeFromParent(true);
    }
    // Beyond the cap the table just lets go of its reference.
    if (freed_.size() < kMaxFreedCells) {
        freed_.push_back(std::move(cell));
    }
}

void TableView::placeCell(const NodePtr& cell, std::size_t index)
{
    const Rect r = cellRect(index);
    Vec2 p = r.origin;
    // The position is that of the anchor point, so the scaled anchor is added to bring the cell's
    // corner onto the slot's: an anchor at (40, 20) with scale 0.5 adds (20, 10).
    if (!cell->isIgnoreAnchorPointForPosition()) {
        const Vec2 ap = cell->getAnchorPointInPoints();
        p += Vec2{ap.x * cell->getScaleX(), ap.y * cell->getScaleY()};
    }
    cell->setPosition(p);
}

void TableView::updateCells()
{
    if (updating_ || !loaded_) {
        return;
    }
    updating_ = true;
    // The stretch of the list axis in view.
    const Vec2 offset = getContentOffset();
    const Size view = getViewSize();
    double from = -offset.x;
    double to = -offset.x + view.width;
    if (vertical()) {
        if (fillOrder_ == FillOrder::BottomUp) {
            from = -offset.y;
            to = -offset.y + view.height;
        } else {
            // With a container 300 high, a view of 100 and an offset of -200, from = 300 - (200 +
            // 100) = 0 and to = 300 - 200 = 100: the first 100 units of the list.
            const double h = getContainerSize().height;
            from = h - (-offset.y + view.height);
            to = h + offset.y;
        }
    }
    std::set<std::size_t> wanted;
    if (count_ > 0 && to > from) {
        auto it = std::upper_bound(positions_.begin(), positions_.end(), from);
        // Steps back to the slot that contains `from`. When the list is pulled past its start,
        // `from` is negative and the scan begins at slot 0.
        std::size_t i = it == positions_.begin() ? 0 : static_cast<std::size_t>(it - positions_.begin()) - 1;
        for (; i < count_ && positions_[i] < to; ++i) {
            if (positions_[i + 1] > from) {
                wanted.insert(i);
            }
        }
    }
    // Collected first because recycle erases from cells_, which would invalidate the loop's
    // iterator. Recycling before building also lets the source dequeue these cells in the same
    // pass.
    std::vector<std::size_t> gone;
    for (const auto& [index, cell] : cells_) {
        if (wanted.count(index) == 0) {
            gone.push_back(index);
        }
    }
    for (std::size_t index : gone) {
        recycle(index);
    }
    for (std::size_t index : wanted) {
        if (cells_.count(index) != 0 || !source_.cellAtIndex) {
            continue;
        }
        NodePtr cell = source_.cellAtIndex(*this, index);
        if (!cell) {
            continue;
        }
        // The source may hand back a pooled cell without dequeuing it; left in the pool, it could
        // be given out a second time while in use.
        std::erase_if(freed_, [&](const NodePtr& f) { return f == cell; });
        // A node given for two indexes moves to the newer one.
        for (auto it = cells_.begin(); it != cells_.end(); ++it) {
            if (it->second == cell) {
                cells_.erase(it);
                break;
            }
        }
        cell->removeFromParent(false);
        placeCell(cell, index);
        getContainer()->addChild(cell);
        cells_[index] = cell;
    }
    updating_ = false;
}

void TableView::scrolled()
{
    updateCells();
}

bool TableView::onTouchBegan(const Touch& t)
{
    if (!ScrollView::onTouchBegan(t)) {
        return false;
    }
    touchedIndex_ = indexAtContainerPoint(getContainer()->convertToNodeSpace(t.location));
    return true;
}

void TableView::onTouchEnded(const Touch& t)
{
    const bool tap = !isTouchMoved() && hitTest(t.location);
    const auto began = touchedIndex_;
    touchedIndex_.reset();
    ScrollView::onTouchEnded(t);
    if (!tap || !began || !tap_) {
        return;
    }
    const auto ended = indexAtContainerPoint(getContainer()->convertToNodeSpace(t.location));
    // `began` holds a value here, so a touch that ends over no slot doesn't match. A slot whose
    // cell is null gives no callback either.
    NodePtr cell = ended == began ? cellAtIndex(*began) : nullptr;
    if (cell) {
        NodePtr keep = weak_from_this().lock(); // the callback may remove the list
        // Calling a copy lets the callback set a new tap callback without destroying the function
        // that is running.
        auto cb = tap_;
        cb(*this, *began, *cell);
    }
}

void TableView::onTouchCancelled(const Touch& t)
{
    touchedIndex_.reset();
    ScrollView::onTouchCancelled(t);
}

std::string TableView::describe() const
{
    std::ostringstream out;
    out << ScrollView::describe() << " cells=" << count_;
    return out.str();
}

} // namespace host
