#pragma once
// A list of cells in a scroll view, one row (vertical) or column (horizontal), built on demand from
// data-source callbacks: only the cells in view exist; others are made when they scroll into view
// and dropped (or kept for reuse) when they leave it. Indexes count from 0. A vertical list runs
// top-down by default: cell 0 at the top, and the list opens showing its top.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/engine/scroll_view.h"

namespace host {

class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };

    struct DataSource {
        std::function<std::size_t(TableView&)> numberOfCells;
        // Optional; without it every cell has the table's cell size.
        std::function<Size(TableView&, std::size_t index)> cellSize;
        // The cell node for an index (a dequeued one may be reused). Null leaves the slot empty.
        std::function<NodePtr(TableView&, std::size_t index)> cellAtIndex;
    };
    using TapCallback = std::function<void(TableView&, std::size_t index, Node& cell)>;

    TableView();
    // Vertical unless told otherwise.
    static std::shared_ptr<TableView> create(Size viewSize, DataSource source = {}, Size cellSize = {},
                                             ScrollDirection direction = ScrollDirection::Vertical);

    std::string_view typeName() const override { return "TableView"; }

    void setDataSource(DataSource source) { source_ = std::move(source); }
    const DataSource& dataSource() const { return source_; }
    void setCellSize(Size s) { cellSize_ = s; }
    Size cellSize() const { return cellSize_; }
    void setVerticalFillOrder(FillOrder order) { fillOrder_ = order; }
    FillOrder verticalFillOrder() const { return fillOrder_; }
    // Only Horizontal or Vertical: anything else is taken as Vertical.
    void setDirection(ScrollDirection d) override;

    // Asks the data source again for the count and sizes and rebuilds the cells in view. The first
    // load shows the start of the list; later loads keep the distance scrolled from the start.
    void reloadData();
    std::size_t numberOfCells() const { return count_; }
    // Rebuilds one cell if it is in view.
    void updateCellAtIndex(std::size_t index);

    // Cells in view, by index.
    const std::map<std::size_t, NodePtr>& visibleCells() const { return cells_; }
    // The cell in view at an index, or null.
    NodePtr cellAtIndex(std::size_t index) const;
    // A cell that left the view, for the data source to fill again, or null.
    NodePtr dequeueCell();
    // Box of a cell slot in the container's space.
    Rect cellRect(std::size_t index) const;
    // Index of the cell slot under a point in the container's space.
    std::optional<std::size_t> indexAtContainerPoint(Vec2 p) const;

    // A tap on a cell: the touch began and ended on it without scrolling.
    void setTapCallback(TapCallback cb) { tap_ = std::move(cb); }
    bool takesTaps() const { return static_cast<bool>(tap_); }

    std::string describe() const override;

protected:
    bool onTouchBegan(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void scrolled() override;

private:
    bool vertical() const { return getDirection() != ScrollDirection::Horizontal; }
    void updateContentSize();
    void updateCells();
    void placeCell(const NodePtr& cell, std::size_t index);
    void recycle(std::size_t index);

    DataSource source_;
    Size cellSize_;
    FillOrder fillOrder_ = FillOrder::TopDown;
    std::size_t count_ = 0;
    std::vector<Size> sizes_;
    std::vector<double> positions_; // start of each slot along the axis, count_ + 1 entries
    std::map<std::size_t, NodePtr> cells_;
    std::vector<NodePtr> freed_;
    bool loaded_ = false;
    bool updating_ = false;
    std::optional<std::size_t> touchedIndex_;
    TapCallback tap_;
};

// Lists are table views.
using ListView = TableView;

} // namespace host
