/*
 * Builds a scrolling list of settings rows under the shared bars and carries out what each row's
 * button does. gui35Init creates the table, whose data source gets its cells from buildRow;
 * buildRow tags the row's button with its number, and the button's callback hands that number and
 * the row to onSettingsRow. For the two switch rows a tap changes the marks, then the audio
 * volume, then the settings store.
 */
#include "ui/settings_screen.h"

#include <array>

#include "app/application.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "data/settings_keys.h"
#include "host/engine/audio.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "ui/cdkey_window.h"
#include "ui/reward_look.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr const char* kSheet = "ccbResources/setting/setting.plist";
constexpr const char* kRowLayout = "Gui35.1";
constexpr host::Size kListSize{320, 280};
constexpr host::Vec2 kListPosition{0, 75};
constexpr host::Size kCellSize{320, 73};
constexpr host::Vec2 kRowPosition{157, 35};
constexpr int kRowTag = 1;
constexpr int kOffMark = 4;
constexpr int kOnMark = 5;
constexpr std::array<const char*, kSettingsRows> kTitles = {
    "font_325.png", "font_321.png", "font_1445.png", "font_319.png", "font_320.png", "font_324.png", "font_322.png"};

host::NodePtr panelOf(host::Node& row)
{
    return row.getChildByTag(1);
}

void showSwitch(host::Node& row, bool on)
{
    if (auto panel = panelOf(row)) {
        if (auto off = panel->getChildByTag(kOffMark)) {
            off->setVisible(!on);
        }
        if (auto mark = panel->getChildByTag(kOnMark)) {
            mark->setVisible(on);
        }
    }
}

// A tap toggles from the mark on show, not from the stored text. A row without its panel or
// on-mark reads as off, so a tap on it turns the sound on.
bool switchShowsOn(host::Node& row)
{
    auto panel = panelOf(row);
    auto mark = panel ? panel->getChildByTag(kOnMark) : nullptr;
    return mark && mark->isVisible();
}

// Writes a switch to the settings store at once, so that a restart finds it.
void storeSwitch(app::App& app, const data::SettingKey& key, bool on)
{
    auto& settings = app.settings();
    settings.setString(key.key, on ? "true" : "false");
    if (auto failed = settings.flush()) {
        app.debug().write("settings: " + std::string(key.key) + " not written yet: " + *failed);
    }
}

host::NodePtr buildRow(app::App& app, std::size_t index)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCellSize);
    cell->setAnchorPoint({0, 0});
    auto built = readLayout(app, kRowLayout);
    if (!built) {
        // A layout that does not build still yields a blank 320 by 73 cell, so the table gets a
        // node for this index.
        return cell;
    }
    auto row = built->root;
    row->setPosition(kRowPosition);
    cell->addChild(row, 0, kRowTag);
    // Rows count from 1 while kTitles counts from 0: index 0 gives n = 1, the music switch, with
    // kTitles[0] as its title.
    const int n = static_cast<int>(index) + 1;
    if (n == 1 || n == 2) {
        const auto& key = n == 1 ? data::kBackgroundMusicVolume : data::kEffectsVolume;
        // Any text but "false" shows the switch as on.
        showSwitch(*row, data::readText(app.settings(), key) != "false");
    }
    if (auto panel = panelOf(*row)) {
        if (auto title = std::dynamic_pointer_cast<host::Sprite>(panel->getChildByTag(1))) {
            showCachedFrame(engine(app), *title, kTitles[index]);
        }
    }
    auto menu = row->getChildByTag(80);
    if (auto go = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(1)) : nullptr) {
        go->setTag(n);
        app::App* a = &app;
        // Held weakly because the button sits below this row: a strong pointer in the button's own
        // callback would form a cycle and keep the row from being freed.
        std::weak_ptr<host::Node> weakRow = row;
        go->setCallback([a, weakRow](host::MenuItem& sender) {
            if (auto r = weakRow.lock()) {
                onSettingsRow(*a, sender.getTag(), *r);
            }
        });
    }
    return cell;
}

} // namespace

void gui35Init(app::App& app, host::Scene& scene)
{
    // The sheet is added before the list is built, because buildRow takes the row titles from
    // cached frames.
    addPlist(app, kSheet);
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    app::callEntry<AddTopAndDownCCB>(app, *root);
    auto& visit = app::startVisit<Gui35Visit>(scene);
    auto holder = root->getChildByTag(2) ? root->getChildByTag(2)->getChildByTag(1) : nullptr;
    if (!holder) {
        return;
    }
    visit.pnlMenuItems = holder;
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return kSettingsRows; };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildRow(*a, i); };
    // Seven rows of 73 make 511 of content in a list 280 high, so it has to scroll.
    auto list = createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kCellSize);
    list->setPosition(kListPosition);
    list->setAnchorPoint({0, 0});
    list->setTapCallback([a](host::TableView&, std::size_t, host::Node&) { playInterfaceSound(*a, kConfirmSound); });
    addScrollIndicator(app, *list, {8, 30});
    holder->addChild(list);
    list->reloadData();
    visit.lvItems = list;
}

void onSettingsRow(app::App& app, int n, host::Node& row)
{
    playInterfaceSound(app, kConfirmSound);
    switch (n) {
    case 1: {
        // The new state is the opposite of the one shown. On sets the fixed volume 0.9 and off
        // sets 0; the store keeps only "true" or "false", not a level.
        const bool on = !switchShowsOn(row);
        showSwitch(row, on);
        app.audio().setBackgroundMusicVolume(on ? kMusicOnVolume : 0);
        storeSwitch(app, data::kBackgroundMusicVolume, on);
        break;
    }
    case 2: {
        const bool on = !switchShowsOn(row);
        showSwitch(row, on);
        app.audio().setEffectsVolume(on ? kEffectsOnVolume : 0);
        storeSwitch(app, data::kEffectsVolume, on);
        break;
    }
    case 3:
        app.native().channel().PShowCenter();
        break;
    case 5: {
        app.modules().exec("CDKeyWindow");
        auto scene = app::currentScene(app);
        auto root = scene ? app::rootLayerOf(*scene) : nullptr;
        if (auto window = CDKeyWindow::create(app); window && root) {
            window->renderTo(*root);
        }
        break;
    }
    // Rows 4, 6 and 7 end here and only show a tip.
    default:
        tip(app, texts(app).textOrEmpty("gui01", 2));
        break;
    }
}

} // namespace ui
