/*
 * Shows the recharge packages as a plain vertical list in a scene of its own. Opening the scene
 * pushes its layout first, then hangs a table view in the layout's list area; the table view asks
 * back for the row count and for each cell through a data source that holds the app's address. The
 * module function has to run before the scene opens, because it creates the state in which the
 * list is remembered.
 */
#include "screens/shop/quick_charge.h"

#include <string>
#include <vector>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/shop/shop_screen.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

constexpr host::Size kListSize{320, 270};
constexpr host::Size kCellSize{320, 70};

// Gathers the ID of each Recharge record, with 0 for a record that has none, and lets unbrokenRun
// turn them into the row count. Without the table the run is taken over an empty vector.
std::size_t quickRows(App& app)
{
    std::vector<long long> ids;
    if (const auto* table = ui::repository(app).table("Recharge")) {
        for (const auto& r : table->records()) {
            ids.push_back(static_cast<long long>(r.numberOr("ID", 0)));
        }
    }
    return unbrokenRun(ids);
}

// Builds the cell from the goods row layout. Cell indexes start at 0 and package IDs at 1, so
// index 0 shows package 1 and index 4 shows package 5.
host::NodePtr quickRow(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    auto built = ui::readLayout(app, std::string(kGoodsRowLayout));
    const auto row = rechargeOf(app, static_cast<long long>(index) + 1);
    // A missing layout or package still gives the table view a cell, just an empty one.
    if (!built || !row) {
        return cell;
    }
    auto root = built->root;
    // With its anchor in the middle, the root sits at 160, 35, which is half of the 320 by 70
    // cell; a change of kCellSize has to move this point too.
    root->setAnchorPoint({0.5, 0.5});
    root->setPosition(160, 35);
    cell->addChild(root);
    const auto& texts = ui::texts(app);
    if (auto first = app::layoutMember<host::LabelTTF>(app, *root, kRowName)) {
        first->setString(std::to_string(row->normal) + texts.textOrEmpty("gui31", 24) + std::to_string(row->reward) +
                         texts.textOrEmpty("gui31", 2));
    }
    if (auto second = app::layoutMember<host::LabelTTF>(app, *root, kRowDesc)) {
        second->setString(std::to_string(row->cost) + texts.textOrEmpty("gui31", 25));
    }
    // The price and the remaining count are hidden, and with them the goods row's price pieces
    // and badges, which a package row does not fill; one purchase button stays.
    for (auto hidden :
         {kRowPrice, kRowLeft, kMoneyIcon, kMoneyStrip, kGoldIcon, kGoldStrip, kLimitBadge, kVipBadge, kBuyMoney}) {
        if (auto node = app::layoutMember<host::Node>(app, *root, hidden)) {
            node->setVisible(false);
        }
    }
    // The first button does nothing; the purchase button only carries its row.
    if (auto info = app::layoutMember<host::MenuItem>(app, *root, kInfoButton)) {
        info->setCallback([](host::MenuItem&) {});
    }
    if (auto item = app::layoutMember<host::MenuItem>(app, *root, kBuyGold)) {
        // The tag is the 1-based package ID that rechargeOf was asked for, not the cell index.
        item->setTag(static_cast<int>(index) + 1);
        item->setCallback([](host::MenuItem&) {});
    }
    return cell;
}

} // namespace

void gui3101_init(App& app)
{
    auto scene = ui::pushLayoutScene(app, std::string(kQuickChargeLayout), std::string(kQuickChargeKey));
    if (!scene) {
        return;
    }
    auto layer = app::rootLayerOf(*scene);
    auto area = layer ? app::layoutMember<host::Node>(app, *layer, kQuickChargeList) : nullptr;
    // The scene has already been pushed here, so a layout without the list area leaves it on
    // screen with no list.
    if (!area) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    // Both callbacks keep the app's address, so the app must outlive the list.
    source.numberOfCells = [a](host::TableView&) { return quickRows(*a); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return quickRow(*a, i); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kCellSize);
    list->setPosition(0, 85);
    area->addChild(list);
    // The state holds a weak pointer; the list lives on as a child of the area.
    app.state<Gui3101Data>().lvcards = list;
    list->reloadData();
}

void gui3101Module(App& app)
{
    // gui3101_init writes to this state, so it has to exist before that runs.
    app.makeState<Gui3101Data>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kQuickChargeSlot);
    fuc.set(kQuickChargeHandler,
            [](const app::IncomingReply&) -> data::Result<app::Delivery> { return app::Delivery{}; });
}

} // namespace shop
