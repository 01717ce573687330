/*
 * Builds one small cell for each entry and lines the cells up in a horizontal scroll view, which
 * is then added to the holder. The content width is settled first from the cell count, then each
 * layout is read, placed and filled.
 */
#include "ui/warning_strip.h"

#include <algorithm>
#include <string>

#include "app/layout_binding.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace ui {

std::shared_ptr<host::ScrollView> addWarningStrip(app::App& app, host::Node& holder,
                                                  const std::vector<WarningStripCell>& cells)
{
    auto scroll = host::ScrollView::create(kWarningStripView);
    scroll->setDirection(host::ScrollDirection::Horizontal);
    scroll->setTouchPriority(kWarningStripPriority);
    // The content is 58 a cell, but the cells stand 61 apart: past two cells that would leave the
    // last ones out of reach, so the content reaches the last cell's far edge.
    const double count = static_cast<double>(cells.size());
    // With three cells, 58 * 3 is 174 but the last cell ends at 61 * 2 + 58 = 180, so the content
    // is 180 wide.
    const double reach = cells.empty() ? 0 : kWarningStripStep * (count - 1) + kWarningStripCellWidth;
    scroll->setContainerSize({std::max(kWarningStripCellWidth * count, reach), kWarningStripView.height});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto cell = readLayout(app, kWarningStripCellLayout);
        if (!cell) {
            // Positions come from the index, so a cell that fails to build leaves a gap and the
            // others keep their places.
            continue;
        }
        auto& root = *cell->root;
        // Half the width is added because the position is the cell's centre: a third cell 58 wide
        // sits at 122 + 29 = 151.
        root.setPosition(kWarningStripStep * static_cast<double>(i) + root.getContentSize().width / 2,
                         kWarningStripView.height / 2);
        if (auto slot = app::layoutMember<host::Node>(app, root, kWarningStripCellMembers[1])) {
            slot->setVisible(false);
        }
        if (auto bar = app::layoutMember<host::Sprite>(app, root, kWarningStripCellMembers[0])) {
            if (cells[i].frame) {
                bar->setTexture(cells[i].frame);
            }
            makeIcon(*bar, cells[i].icon);
        }
        if (auto level = app::layoutMember<host::LabelTTF>(app, root, kWarningStripCellMembers[2])) {
            level->setString("LV." + std::to_string(cells[i].level));
        }
        scroll->getContainer()->addChild(cell->root);
    }
    holder.addChild(scroll);
    return scroll;
}

} // namespace ui
