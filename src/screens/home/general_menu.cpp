/*
 * Builds a scrolling list of the titles in kGeneralMenuTitles inside a panel of the scene it is
 * given, and handles taps on its rows. win02cInit finds the panel, starts the visit record,
 * creates the list and slides it in; the list then calls back into buildRow for its cells and into
 * onGeneralMenuRow for a tap. The callbacks hold a plain pointer to the App, so the App must
 * outlive the list.
 */
#include "screens/home/general_menu.h"

#include "app/application.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "ui/ui_services.h"

namespace home {

namespace {

constexpr int kRowTag = 1;
constexpr int kTitleTag = 4; // the row's text label (the partner hub writes its lock level there)

// The index counts from 0 and must stay below the count that numberOfCells reports. If the layout
// can't be read, the cell comes back empty but at full row size.
host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kGeneralMenuRowSize);
    cell->setAnchorPoint({0, 0});
    auto built = ui::readLayout(app, std::string(kGeneralMenuRowLayout));
    if (!built) {
        return cell;
    }
    auto row = built->root;
    row->setPosition(kGeneralMenuRowPosition);
    cell->addChild(row, 0, kRowTag);
    if (auto title = std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(kTitleTag))) {
        title->setString(std::string(kGeneralMenuTitles[index]));
        title->setVisible(true);
    }
    return cell;
}

} // namespace

void win02cModule(app::App& app)
{
    app.makeState<Win02cData>();
}

void win02cInit(app::App& app, host::Scene& scene)
{
    auto root = app::rootLayerOf(scene);
    auto holder = root && root->getChildByTag(2) ? root->getChildByTag(2)->getChildByTag(1) : nullptr;
    if (!holder) {
        return;
    }
    auto& visit = app::startVisit<Win02cVisit>(scene);
    visit.pnlMenuItems = holder;
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return kGeneralMenuTitles.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    auto list = ui::createListView(app, kGeneralMenuListSize, host::ScrollDirection::Vertical, std::move(source),
                                   kGeneralMenuRowSize);
    list->setPosition(kGeneralMenuListPosition);
    list->setAnchorPoint({0, 0});
    // The table counts rows from 0 and onGeneralMenuRow from 1: the fourth row arrives as i = 3
    // and goes on as 4.
    list->setTapCallback([a](host::TableView&, std::size_t i, host::Node&) { onGeneralMenuRow(*a, i + 1); });
    ui::addScrollIndicator(app, *list, {8, 30});
    holder->addChild(list);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // Shifts the content 320 to the left and moves it back by the same width, so it ends where
        // it stood before.
        content->setPositionX(content->getPositionX() - kGeneralMenuListSize.width);
        content->runAction(host::MoveBy::create(kGeneralMenuSlideSeconds, {kGeneralMenuListSize.width, 0}));
    }
    visit.lvItems = list;
}

void onGeneralMenuRow(app::App& app, std::size_t row)
{
    app.modules().exec(std::string(kCardPickerModule));
    // The picker opens in its sell mode from row 4 and in its card-list mode from row 5; until it
    // is built its scene has no init, and the switch says so.
    if (row == 4 || row == 5) {
        app::openScreen(app, "bagScene");
    }
}

} // namespace home
