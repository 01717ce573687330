// The seven-day goals pop-up over the running scene (module `gui38`): the day strip, the shown day's
// task rows, the selected task's claim, the day claim, their replies (home's 4093 and 4094), the
// tutorial's two steps at opening, and at closing the refresh of home's seven-day marker through
// module `gui3801`.

#include "screens/shop/seven_day_popup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/module_registry.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/win01b_data.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "ui/home_hub_entries.h"
#include "screens/shop/shop_entries.h"
#include "ui/button_guards.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"
#include "ui/links.h"
#include "ui/pop_award.h"
#include "ui/reward_cells.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;
using nlohmann::json;
namespace sd = sevenday;

constexpr double kCellScale = 0.65;
constexpr double kCellCountScale = 0.4;
constexpr double kTenThousands = 10000;
constexpr int kDayCells = 5; // cells the strip shows at once
constexpr double kStripCellWidth = 61;
constexpr double kStripCellHeight = 130;
constexpr host::Size kStripSize{308, 132};
constexpr int kRewardNumberTag = 200; // `taskOneRewardNum`
constexpr int kDoneCountTag = 201;    // `completeTaskNum`
constexpr int kRowNumberTag = 210;    // the row numbers, 210-213
constexpr int kRowMarkerTag = 220;    // `falshTask_1` to `falshTask_4`, 220-223
constexpr int kDayDigitTag = 10;      // the day number over a cell's title
constexpr int kItemMenuTag = 10086;   // the tap targets' menu (ui::addItemMenu)
constexpr const char* kMarkerLayout = "UI_Identifer_new";
constexpr const char* kMarkerTimeline = "Default Timeline";
constexpr const char* kGuide = "gongneng_yindao5";
constexpr const char* kDisabledFace = "btn_379.png";
constexpr const char* kEnabledFace = "btn_498.png";
// One picture per day, day 1 first; `buildDayCell` indexes it with day - 1. The file names are not
// in numeric order, so they can't be computed from the day.
constexpr std::array<const char*, kSevenDays> kDayPictures = {
    "pnl_1370.png", "pnl_1371.png", "pnl_1372.png", "pnl_1405.png", "pnl_1406.png", "pnl_1373.png", "pnl_1374.png"};

Gui38Table& table(App& app)
{
    return app.state<Gui38Table>();
}

// Passes null on, which lets lookups be nested: in `child(child(frame(app), tag), tag)` any
// missing step gives null at the end.
host::NodePtr child(const host::NodePtr& node, int tag)
{
    return node ? node->getChildByTag(tag) : nullptr;
}

// Starts from the weak `layer`, so once the pop-up is closed this and every lookup built on it
// give null. Callbacks that fire late rely on that.
host::NodePtr frame(App& app)
{
    return child(table(app).layer.lock(), sd::kFrame);
}

host::NodePtr panel(App& app)
{
    return child(frame(app), sd::kPanel);
}

// A widget of "Gui38" by its member name.
template <class T = host::Node>
std::shared_ptr<T> widget(App& app, std::string_view name)
{
    auto layer = table(app).layer.lock();
    return layer ? app::layoutMember<T>(app, *layer, name) : nullptr;
}

// The shared pointer is dropped on return, so the raw pointer is good only while the layout tree
// holds the node. Use it within the same call and do not store it.
host::MenuItem* panelItem(App& app, std::string_view name)
{
    return widget<host::MenuItem>(app, name).get();
}

// Row i's widget (1-based) of a list of four names.
std::string_view rowName(const std::string_view (&names)[kDayTasks], int i)
{
    // `i` must be 1 to `kDayTasks`, as there is no range check: 0 would wrap to a huge index.
    return names[static_cast<std::size_t>(i - 1)];
}

void show(const host::NodePtr& node, bool on)
{
    if (node) {
        node->setVisible(on);
    }
}

void enable(host::MenuItem* item, bool on)
{
    if (item != nullptr) {
        item->setEnabled(on);
    }
}

const data::PlayerInfo* player(App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? &*info : nullptr;
}

// Without player info the count is 0. Every day then lies ahead: `buildDayCell` shows all seven as
// locked and `drawRows` shows no claim marker.
long long dayCount(App& app)
{
    const auto* p = player(app);
    return p != nullptr ? p->cumulative : 0;
}

long long guideStep(App& app)
{
    const auto* p = player(app);
    return p != nullptr ? p->guideStep : 0;
}

const std::vector<ParkourEntry>& progress(App& app)
{
    return home::heldParkour(app).progress;
}

const std::vector<data::ParkourDayClaimed>& endBonus(App& app)
{
    return home::heldParkour(app).endBonus;
}

// A day outside the week is pulled to its nearest end, so 0 reads day 1 and 9 reads day 7, and the
// array is never left. The list itself can be empty when the task table is missing.
const std::vector<ParkourTask>& dayTasks(App& app, int day)
{
    return table(app).taskTables[static_cast<std::size_t>(std::clamp(day, 1, kSevenDays) - 1)];
}

// The sheet's first picture is '0' and the others follow in character order. ':' and ';' come
// right after '9', so they draw pictures 11 and 12 of the sheet; "0:4;" is therefore four pictures
// and not plain text.
std::shared_ptr<host::LabelAtlas> digits(App& app, const std::string& text, const char* sheet, double w, double h)
{
    auto label =
        host::LabelAtlas::create(ui::engine(app).textures, text, std::string(data::NUM_SOURCE_PATH) + sheet, w, h, '0');
    label->setScale(0.5);
    return label;
}

// Gives null when the layout can't be built, so callers test it before placing it. The marker
// comes back already animated but without a parent, and the caller has to add it to a node for it
// to stay alive.
host::NodePtr makeMarker(App& app)
{
    auto built = app::buildLayout(app, kMarkerLayout);
    if (!built) {
        return nullptr;
    }
    if (auto manager = host::layoutAnimationManager(*built->root)) {
        manager->runAnimationsForSequenceNamed(kMarkerTimeline);
    }
    return built->root;
}

// Disables the whole menu that holds the pressed item for half a second, not just the item. Its
// neighbours take no tap in that time either, which keeps a quick second press from sending
// another request.
void pressFeedback(host::MenuItem* item, host::Node* face)
{
    app::menuItemScale(item);
    if (auto* menu = item != nullptr ? dynamic_cast<host::Menu*>(item->getParent()) : nullptr) {
        ui::MenuDisableSec(*menu, 0.5);
    }
    app::menuSpriteScale(face);
}

// Collects every row of "Item_Pack" whose `reward` equals the code, in table order. A row without
// `reward` counts as -1, so it does not match the 0 that callers pass for "no pack". `itemCode` is
// left out of the result when the row has none, so readers must not expect the key.
std::vector<json> packRows(App& app, long long packCode)
{
    std::vector<json> rows;
    const auto* pack = ui::repository(app).table("Item_Pack");
    if (pack == nullptr) {
        return rows;
    }
    for (const auto& row : pack->records()) {
        if (static_cast<long long>(row.numberOr("reward", -1)) != packCode) {
            continue;
        }
        json r = {
            {"id", row.numberOr("ID", 0)}, {"itemType", row.numberOr("itemType", 0)}, {"num", row.numberOr("num", 0)}};
        if (auto code = row.optionalNumber("itemCode")) {
            r["itemCode"] = *code;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Walks the whole subtree, since the menus tagged `kItemMenuTag` can sit at any depth of a reward
// cell. They get the priority of the pop-up's layer, one step behind the pop-up's own buttons at
// `kSevenDayPriority - 1`.
void lowerTapTargets(host::Node& node)
{
    for (const auto& c : node.getChildren()) {
        if (c->getTag() == kItemMenuTag) {
            if (auto* menu = dynamic_cast<host::Menu*>(c.get())) {
                menu->setTouchPriority(kSevenDayPriority);
            }
        }
        lowerTapTargets(*c);
    }
}

// --- the task rows and the claims ------------------------------------------------------------------

std::optional<ParkourEntry> entryOf(App& app, const ParkourTask& task)
{
    return parkourEntry(progress(app), task.demandCode);
}

// The claim section of the task with code `code` (algorithm 5).
void showClaimSection(App& app, long long code)
{
    auto* claim = panelItem(app, kOneTaskDrawitem);
    auto* goTo = panelItem(app, kLinkToPageitem);
    const auto entry = parkourEntry(progress(app), code, true);
    if (!entry) {
        return;
    }
    // State 0 is a task still open and shows the way to its page, 1 is done and shows the claim
    // button, 2 is claimed and shows the claimed sign. The button and its picture are separate
    // nodes and have to be switched together.
    const long long state = entry->state;
    if (claim != nullptr) {
        claim->setVisible(state == 1);
    }
    show(widget(app, kTaskOneDrawState), state == 1);
    if (goTo != nullptr) {
        goTo->setVisible(state == 0);
    }
    show(widget(app, kTaskLinkPage), state == 0);
    show(widget(app, kOneTaskHasDrawBg), state != 2);
    show(widget(app, kOneTaskHasDraw), state == 2);
}

// The rows with row s selected (algorithm 6).
void drawRows(App& app, int s)
{
    const auto& tasks = table(app).taskTable();
    // Days ahead can be opened from the strip too, so a finished task there is lit but gets no
    // claim marker. With 3 days counted, a task of day 4 in state 1 shows its light and no marker.
    const bool reached = table(app).shownDay <= dayCount(app);
    for (int i = 1; i <= kDayTasks && i <= static_cast<int>(tasks.size()); ++i) {
        const auto entry = entryOf(app, tasks[static_cast<std::size_t>(i - 1)]);
        if (!entry) {
            continue;
        }
        const long long state = entry->state;
        show(widget(app, rowName(kRowLights, i)), state == 1 || state == 2);
        show(widget(app, rowName(kRowFlags, i)), state == 2);
        show(widget(app, rowName(kRowCompleteNums, i)), state != 2);
        show(table(app).rowMarkers[static_cast<std::size_t>(i - 1)].lock(), state == 1 && reached);
    }
    // Has to follow the loop, which may have lit this row: the selected row goes without its
    // light. `s` must be 1 to `kDayTasks`, as `rowName` does not check it.
    show(widget(app, rowName(kRowLights, s)), false);
}

long long taskCodeOf(App& app, int row)
{
    // Gives 0 when the row has no task. `onTaskClaim` takes 0 as nothing to send, and the link
    // button finds no table row for it.
    const auto& tasks = table(app).taskTable();
    return row >= 1 && row <= static_cast<int>(tasks.size()) ? tasks[static_cast<std::size_t>(row - 1)].demandCode : 0;
}

// Selecting row s (algorithm 4); the callers set the other row buttons.
void selectRow(App& app, int s, bool enableOthers)
{
    auto& t = table(app);
    // Remembered for the claim and the link button, which work out their task from `selectedRow`
    // only when they are pressed.
    t.selectedRow = s;
    for (int i = 1; i <= kDayTasks; ++i) {
        // A tap on a row passes true and frees the other three buttons here. `showDay` passes
        // false and only the selected one is disabled, so `onDayTap` and `onTaskClaimed` enable
        // all four before they call it; otherwise the row selected earlier would stay dead.
        if (i == s || enableOthers) {
            enable(panelItem(app, rowName(kTaskItems, i)), i != s);
        }
    }
    auto p = panel(app);
    if (auto* number = dynamic_cast<host::LabelAtlas*>(child(p, kRewardNumberTag).get())) {
        number->setString(std::to_string(s));
    }
    const auto& tasks = dayTasks(app, t.shownDay);
    const ParkourTask* task =
        s >= 1 && s <= static_cast<int>(tasks.size()) ? &tasks[static_cast<std::size_t>(s - 1)] : nullptr;
    if (auto holder = widget(app, kOneTaskRewardNode)) {
        // Runs without a task as well: code 0 finds no pack, and the holder is still emptied, so
        // the rewards of the day shown before do not stay on screen.
        t.oneItemPackData = fillSevenDayRewards(app, *holder, task != nullptr ? task->bonusCode : 0, false);
    }
    if (task != nullptr) {
        showClaimSection(app, task->demandCode);
    }
    drawRows(app, s);
}

// Three looks: claimed hides the button and its picture and shows the claimed sign; enabled shows
// both and takes taps; anything else shows them with the disabled picture and takes none. The
// picture is only changed while shown.
void showDayClaim(App& app, DayClaim claim)
{
    auto* item = panelItem(app, kAllTaskDrawitem);
    auto face = std::dynamic_pointer_cast<host::Sprite>(widget(app, kTaskAllDrawState));
    const bool shown = claim != DayClaim::Claimed;
    if (item != nullptr) {
        item->setVisible(shown);
        item->setEnabled(claim == DayClaim::Enabled);
    }
    if (face) {
        face->setVisible(shown);
        if (shown) {
            ui::showCachedFrame(ui::engine(app), *face, claim == DayClaim::Enabled ? kEnabledFace : kDisabledFace);
        }
    }
    show(widget(app, kAllTaskHasDraw), claim == DayClaim::Claimed);
}

// Showing day d (algorithm 3).
void showDay(App& app, int d)
{
    auto& t = table(app);
    // Set first, because `drawRows`, `selectRow` and `taskTable` take the day from the table and
    // not from an argument.
    t.shownDay = std::clamp(d, 1, kSevenDays);
    t.doneCount = 0;
    const auto& tasks = dayTasks(app, t.shownDay);
    auto p = panel(app);
    const auto* who = player(app);
    for (int i = 1; i <= kDayTasks; ++i) {
        // The panel has `kDayTasks` rows whatever the day holds. Rows past the list lose their
        // text and button, so with 3 tasks the fourth row can't be tapped; tasks past the fourth
        // get no row.
        const bool has = i <= static_cast<int>(tasks.size());
        show(widget(app, rowName(kRowDescribes, i)), has);
        if (auto* item = panelItem(app, rowName(kTaskItems, i))) {
            item->setVisible(has);
        }
        if (!has) {
            continue;
        }
        const auto& task = tasks[static_cast<std::size_t>(i - 1)];
        if (auto* desc = dynamic_cast<host::LabelTTF*>(widget(app, rowName(kRowDescribes, i)).get())) {
            desc->setString(task.desc);
        }
        if (const auto entry = entryOf(app, task)) {
            if (auto* text = dynamic_cast<host::LabelTTF*>(widget(app, rowName(kRowCompleteNums, i)).get())) {
                text->setString(parkourProgressText(ui::repository(app), *entry, task.demandCode,
                                                    who != nullptr ? who->level : 0, who != nullptr ? who->fcEver : 0));
            }
        }
    }
    // A fifth task of a day counts in the day's number and is not shown.
    t.doneCount = parkourDoneCount(tasks, progress(app));
    const int count = static_cast<int>(tasks.size());
    if (auto* done = dynamic_cast<host::LabelAtlas*>(child(p, kDoneCountTag).get())) {
        // ':' and ';' are pictures of the digit sheet here, see `digits`. With 2 of 4 tasks done
        // the text is "2:4;". The label was made in `prepareWidgets` and is found by its tag.
        done->setString(std::to_string(t.doneCount) + ":" + std::to_string(count) + ";");
    }
    showDayClaim(app, parkourDayClaim(t.doneCount, count, parkourDayClaimed(endBonus(app), t.shownDay)));
    if (auto holder = widget(app, kAllTaskRewardNode)) {
        // The day's pack code is read from its first task, so the others are not looked at. A day
        // without tasks passes 0 and ends with an empty holder.
        t.allItemPackData = fillSevenDayRewards(app, *holder, tasks.empty() ? 0 : tasks.front().endBonus, true);
    }
    // `parkourSelectedRow` counts from 0 and the rows from 1, hence the + 1. This comes last, as
    // it draws the rows, the claim section and the task's rewards for the day set above.
    selectRow(app, parkourSelectedRow(tasks, progress(app)) + 1, false);
}

// --- the day strip -----------------------------------------------------------------------------

std::shared_ptr<host::TableView> strip(App& app)
{
    return table(app).activityList.lock();
}

host::MenuItem* cellButton(const host::NodePtr& cell)
{
    return dynamic_cast<host::MenuItem*>(child(child(cell, sd::kMenu), sd::kCellDayItem).get());
}

// A cell's root and its day: the cell node holds the layout's root as child 1.
host::NodePtr cellRoot(const host::NodePtr& cell)
{
    // `buildDayCell` adds the layout's root with tag 1. If the layout could not be read the cell
    // is bare, this gives null, and the helpers that take the result do nothing.
    return child(cell, 1);
}

void setCellProgress(App& app, const host::NodePtr& root, int day)
{
    const auto& tasks = dayTasks(app, day);
    const int done = parkourDoneCount(tasks, progress(app));
    if (auto* text = dynamic_cast<host::LabelTTF*>(child(root, sd::kCellProgress).get())) {
        text->setString(std::to_string(done) + "/" + std::to_string(kDayTasks));
    }
    show(child(root, sd::kCellComplete), done >= kDayTasks);
}

// `day` must be 1 to 7, as it picks the picture directly. Without the layout an empty node of the
// right size comes back, so the strip always gets a cell and keeps its spacing.
host::NodePtr buildDayCell(App& app, int day)
{
    auto cell = host::Node::create();
    cell->setContentSize({kStripCellWidth, kStripCellHeight});
    auto built = ui::readLayout(app, std::string(kSevenDayStripLayout));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root, 0, 1);
    if (auto* menu = dynamic_cast<host::Menu*>(child(root, sd::kMenu).get())) {
        menu->setTouchPriority(kSevenDayPriority - 2); // above the strip's own
    }
    if (auto* button = cellButton(root)) {
        // The tag carries the day: all seven buttons share one handler, and `onDayTap` reads the
        // day back from its sender. The button of the day now shown starts disabled.
        button->setTag(day);
        button->setEnabled(day != table(app).shownDay);
    }
    if (auto picture = std::dynamic_pointer_cast<host::Sprite>(child(root, sd::kCellPicture))) {
        ui::showCachedFrame(ui::engine(app), *picture, kDayPictures[static_cast<std::size_t>(day - 1)]);
    }
    // Only a picture: the button stays enabled, so a locked day can still be looked at. With 3
    // days counted, days 4 to 7 show the lock.
    show(child(root, sd::kCellLocked), day > dayCount(app));
    if (auto title = std::dynamic_pointer_cast<host::LabelTTF>(child(root, sd::kCellTitle))) {
        title->setString(ui::texts(app).textOrEmpty("gui38", 1));
        auto number = digits(app, std::to_string(day), "font_1369.png", 11, 17);
        number->setAnchorPoint({0, 0.5});
        // The digit is placed 2 beyond the right end of the title, so the title's text must be set
        // before its width is read. The sum assumes a title anchored at its middle.
        number->setPosition(title->getPositionX() + title->getContentSize().width / 2 + 2, title->getPositionY());
        root->addChild(number, 1, kDayDigitTag);
    }
    if (auto caption = std::dynamic_pointer_cast<host::LabelTTF>(child(root, sd::kCellCaption))) {
        caption->setString(ui::texts(app).textOrEmpty("gui38", 6));
    }
    setCellProgress(app, root, day);
    // The marker is added only when the day is due at the time the cell is built. Later calls of
    // `refreshDueMarkers` can hide it but do not create one.
    if (parkourDayDue(day, dayCount(app), dayTasks(app, day), progress(app), endBonus(app))) {
        if (auto marker = makeMarker(app)) {
            marker->setPosition(kStripCellWidth - 15, kStripCellHeight - 14);
            root->addChild(marker, 5, sd::kCellDue);
        }
    }
    return cell;
}

// The initial day (algorithm 2); the first computation of an opening starts the tutorial's steps.
int initialDay(App& app)
{
    auto& t = table(app);
    // The tutorial overrides the computed day: level 4 at step 12, or step 13 at any level, opens
    // day 1. Both calls of one opening, from `gui38Init` and from `buildStrip`, apply the same
    // rule, so the panel and the strip agree on the day.
    int day = parkourInitialDay(dayCount(app));
    const auto* who = player(app);
    const long long step = guideStep(app);
    const bool levelFour = who != nullptr && who->level == 4 && step == 12;
    const bool stepThirteen = step == 13;
    if (levelFour || stepThirteen) {
        day = 1;
    }
    // Each opening calls this twice. `gui38Init` sets the flag and makes the first call itself; it
    // is cleared there, so the second call from `buildStrip` only returns the day and does not
    // start the tutorial steps again.
    if (!t.firstComputation) {
        return day;
    }
    t.firstComputation = false;
    if (!levelFour && !stepThirteen) {
        return day;
    }
    ui::freshGuider(app, "zhezhao", "", ui::runningScene(app));
    App* a = &app;
    const char* next = levelFour ? "NextYD_02" : "NextYD_09";
    // The cover goes up at once and the step itself follows after 0.5 s or 0.3 s. The strip is
    // built about 0.18 s into the opening and touched up 0.1 s later, at about 0.28 s, so both
    // delays end after that. The scene is asked for again at that time, since it may have changed.
    app.director().scheduler().scheduleOnce(
        [a, next](double) { ui::freshGuider(*a, kGuide, next, ui::runningScene(*a)); }, levelFour ? 0.5 : 0.3);
    return day;
}

void refreshStripLater(App& app, int day)
{
    App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a, day](double) {
            auto list = strip(*a);
            // The pop-up can be closed within the 0.1 s of waiting. Both weak pointers are then
            // empty and nothing is drawn.
            if (!list || !table(*a).layer.lock()) {
                return;
            }
            for (const auto& [index, cell] : list->visibleCells()) {
                setCellProgress(*a, cellRoot(cell), static_cast<int>(index) + 1);
            }
            if (auto cell = list->cellAtIndex(static_cast<std::size_t>(day - 1))) {
                enable(cellButton(cellRoot(cell)), false);
            }
            if (day > kDayCells) {
                // Five cells fit, so only days 6 and 7 need a scroll. The whole strip is 61 * 7 =
                // 427 wide and the window 308, which leaves at most 119 to move. Day 6 moves by
                // 61; day 7 would move by 122 and is held at 119, so no gap opens at the right
                // end.
                const double most = kStripCellWidth * kSevenDays - kStripSize.width;
                list->setContentOffset({-std::min(kStripCellWidth * (day - kDayCells), most), 0}, false);
            }
        },
        0.1);
}

// Called at the end of the opening animation. If the pop-up was closed during it, `layer` is
// already reset, the holder is not found and nothing is built.
void buildStrip(App& app)
{
    auto holder = child(frame(app), sd::kStripHolder);
    if (!holder) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kSevenDays); };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildDayCell(*a, static_cast<int>(i) + 1); };
    auto list = ui::createListView(app, kStripSize, host::ScrollDirection::Horizontal, std::move(source),
                                   {kStripCellWidth, kStripCellHeight});
    // One step ahead of the layer, which takes every touch. The menus inside the cells are one
    // step further ahead, or the strip would be asked before its buttons.
    list->setTouchPriority(kSevenDayPriority - 1);
    holder->addChild(list);
    table(app).activityList = list;
    list->reloadData();
    for (bool left : {true, false}) {
        auto arrow = host::Sprite::create(ui::engine(app).textures,
                                          std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "btn_644.png");
        arrow->setScale(0.5);
        if (left) {
            // A negative horizontal scale mirrors the same picture for the left side. It must
            // follow `setScale`, which sets both directions and would undo it.
            arrow->setScaleX(-0.5);
        }
        arrow->setPosition(left ? -4 : kStripSize.width + 4, kStripSize.height / 2);
        holder->addChild(arrow, 2);
    }
    const int day = initialDay(app);
    // `showDay` set the same day at the opening and the cells just built have read it. Setting it
    // again keeps the state in step with the day the strip is scrolled to.
    table(app).shownDay = day;
    refreshStripLater(app, day);
}

// Hides the due markers of days no longer due (algorithm 8).
void refreshDueMarkers(App& app)
{
    auto list = strip(app);
    if (!list) {
        return;
    }
    for (const auto& [index, cell] : list->visibleCells()) {
        const int day = static_cast<int>(index) + 1;
        auto marker = child(cellRoot(cell), sd::kCellDue);
        if (marker && !parkourDayDue(day, dayCount(app), dayTasks(app, day), progress(app), endBonus(app))) {
            marker->setVisible(false);
        }
    }
}

// --- opening and closing -----------------------------------------------------------------------

void prepareWidgets(App& app)
{
    // Makes the nodes the layout does not hold: row numbers, row markers and the two digit labels.
    // It has to run before `showDay`, which finds the labels by tag and the markers through
    // `rowMarkers` and would skip what is not there yet.
    auto p = panel(app);
    if (!p) {
        return;
    }
    for (int i = 1; i <= kDayTasks; ++i) {
        show(widget(app, rowName(kRowLights, i)), false);
        show(widget(app, rowName(kRowFlags, i)), false);
        if (auto anchor = child(p, sd::kAnchor + i - 1)) {
            // The spot comes from a layout node tagged `sd::kAnchor` + i - 1 and is moved 8 to the
            // right. The number never changes afterwards; only rows whose anchor is found get one.
            auto number = digits(app, std::to_string(i), "font_1758.png", 21, 21);
            number->setPosition(anchor->getPositionX() + 8, anchor->getPositionY());
            p->addChild(number, 2, kRowNumberTag + i - 1);
        }
        auto* item = panelItem(app, rowName(kTaskItems, i));
        if (auto marker = makeMarker(app); marker && item != nullptr) {
            marker->setPosition(item->getPositionX() + item->getContentSize().width / 2 - 24, item->getPositionY());
            marker->setVisible(false);
            p->addChild(marker, 3, kRowMarkerTag + i - 1);
            // Only a weak pointer is kept; the panel owns the marker. It goes with the pop-up, and
            // `drawRows` then finds nothing to show. It starts hidden until `drawRows` knows the
            // task's state.
            table(app).rowMarkers[static_cast<std::size_t>(i - 1)] = marker;
        }
    }
    // "1" and "0:4;" are only first texts: `selectRow` writes the row number into the first and
    // `showDay` the done count into the second. The tags are how they are found again.
    for (auto [titleName, tag, text] : {std::tuple{kTaskOneRewardTitle, kRewardNumberTag, "1"},
                                        std::tuple{kTaskAllRewardTitle, kDoneCountTag, "0:4;"}}) {
        if (auto title = widget(app, titleName)) {
            auto label = digits(app, text, "font_1292.png", 15, 20);
            label->setAnchorPoint({0, 0.5});
            label->setPosition(title->getPositionX() + title->getContentSize().width / 2 + 4, title->getPositionY());
            p->addChild(label, 2, tag);
        }
    }
    if (auto* goTo = panelItem(app, kLinkToPageitem)) {
        App* a = &app;
        // The task is worked out at the press, not when the callback is set, so one callback
        // serves every day and row. With no task selected the code is 0, no table row is found and
        // nothing opens.
        goTo->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            pressFeedback(&item, widget(*a, kTaskLinkPage).get());
            const long long code = taskCodeOf(*a, table(*a).selectedRow);
            const auto* row = ui::repository(*a).find("Activity_parkour", static_cast<double>(code));
            if (row == nullptr) {
                return;
            }
            const double link = row->numberOr("linkid", 0);
            // Links 7 and 8 take a second argument, `demandBParaB` of the task's row in
            // "Task_demand", or a null value when that row is missing. Other links get the link
            // number alone, and a row without `linkid` passes 0.
            if (link == 7 || link == 8) {
                const auto* demand = ui::repository(*a).find("Task_demand", row->numberOr("demandCode", 0));
                ui::linkToPage(*a, std::optional<double>(link),
                               demand != nullptr ? json(demand->numberOr("demandBParaB", 0)) : json());
            } else {
                ui::linkToPage(*a, std::optional<double>(link));
            }
        });
    }
}

// Opening twice replaces the pop-up: the old one is removed first, so there is never more than
// one. `t.layer` is set only after the new root is in the scene, because it is weak and the scene
// is what keeps the root.
void gui38Init(App& app)
{
    auto& t = table(app);
    if (auto old = t.layer.lock()) {
        old->removeFromParent(true);
    }
    host::Scene* scene = ui::runningScene(app);
    if (scene == nullptr) {
        return;
    }
    t.firstComputation = true;
    ui::addPlist(app, "ccbResources/common/font.plist");
    ui::addPlist(app, "ccbResources/sevenday/sevenday.plist");
    auto built = ui::readLayout(app, std::string(kSevenDayLayout));
    if (!built) {
        return;
    }
    auto root = built->root;
    // The pop-up starts at size 0 and grows by the action below. Without that action it would be
    // in the scene, take every touch and stay unseen.
    root->setScale(0);
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // Returning true takes the touch, so nothing behind the pop-up reacts while it is open.
        layer->enableTouch(kSevenDayPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene->addChild(root, 0, kSevenDayTag);
    t.layer = root;
    // The buttons above the layer that takes every touch, whatever order they entered in.
    for (int holder : {sd::kPanel, sd::kBottomBar}) {
        if (auto* menu = dynamic_cast<host::Menu*>(child(child(frame(app), holder), sd::kMenu).get())) {
            menu->setTouchPriority(kSevenDayPriority - 1);
        }
    }
    prepareWidgets(app);
    App* a = &app;
    // Grows to 1.1 in 0.15 s, settles to 1 in 0.03 s, then builds the strip. The tasks are grouped
    // just below, before the action gets that far, so the cells find them filled. Move the
    // grouping later and the strip would count empty days.
    root->runAction(host::Sequence::create(host::EaseIn::create(host::ScaleTo::create(0.15, 1.1), 2),
                                           host::ScaleTo::create(0.03, 1),
                                           host::CallFunc::create([a] { buildStrip(*a); })));
    const auto* rows = ui::repository(app).table("Activity_parkour");
    // Without the table every day gets an empty list. `showDay` copes with that by hiding the rows
    // and clearing the rewards.
    t.taskTables = rows != nullptr ? groupParkourTasks(ui::repository(app)) : decltype(t.taskTables){};
    showDay(app, initialDay(app));
}

// Runs at each closing, as claims made in the pop-up may have settled what the marker stands for.
// It groups the tasks from the repository again and does not use `taskTables`. With no marker on
// screen there is nothing to do.
void refreshHomeMarker(App& app)
{
    auto marker = home::sevenDayMarker(app);
    if (!marker) {
        return;
    }
    app.modules().exec("gui3801");
    const auto& repo = ui::repository(app);
    marker->setVisible(getTaskDrawState(groupParkourTasks(repo), dayCount(app), progress(app)));
}

void closePopup(App& app)
{
    auto& t = table(app);
    refreshHomeMarker(app);
    if (auto root = t.layer.lock()) {
        host::Node* raw = root.get();
        // The node shrinks for 0.15 s and then removes itself. The action runs on that same node,
        // so the raw pointer is still good when the callback fires.
        root->runAction(host::Sequence::create(host::EaseOut::create(host::ScaleTo::create(0.15, 0), 2),
                                               host::CallFunc::create([raw] { raw->removeFromParent(true); })));
    }
    // Reset at once and not when the shrinking ends. From here on the pop-up counts as closed:
    // late replies and timers find no layer, and a second close only refreshes home's marker.
    t.activityList.reset();
    t.layer.reset();
}

void onClose(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    // The press effect has to come before `closePopup`, because `frame` finds nothing once `layer`
    // is reset.
    pressFeedback(dynamic_cast<host::MenuItem*>(&sender),
                  child(child(frame(app), sd::kBottomBar), sd::kCloseItem).get());
    closePopup(app);
}

void onStrengthen(App& app, host::Node& sender)
{
    pressFeedback(dynamic_cast<host::MenuItem*>(&sender),
                  child(child(frame(app), sd::kBottomBar), sd::kStrengthenItem).get());
    ui::playInterfaceSound(app, ui::kCancelSound);
    closePopup(app);
    // The module runs before its entry is called: modules define their entries when they run, as
    // `gui38Module` does below.
    app.modules().exec("strengthen");
    app::callEntry<ui::links::PopStrengthenWindow>(app);
}

void onDayTap(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const int day = sender.getTag();
    // The tag is checked since it is used as a day from here on. Only the sound has played by
    // then, so an odd tag changes nothing.
    if (day < 1 || day > kSevenDays) {
        return;
    }
    if (auto list = strip(app)) {
        for (const auto& [index, cell] : list->visibleCells()) {
            enable(cellButton(cellRoot(cell)), static_cast<int>(index) + 1 != day);
        }
    }
    enable(dynamic_cast<host::MenuItem*>(&sender), false);
    // All four go back to enabled because the selection inside `showDay` disables one and frees
    // none.
    for (int i = 1; i <= kDayTasks; ++i) {
        enable(panelItem(app, rowName(kTaskItems, i)), true);
    }
    showDay(app, day);
}

void onRowTap(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const int row = sender.getTag();
    if (row >= 1 && row <= kDayTasks) {
        selectRow(app, row, true);
    }
}

// Only asks; the panel does not change until `onTaskClaimed` has the reply. If the request fails,
// the button is therefore still there.
void onTaskClaim(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    pressFeedback(dynamic_cast<host::MenuItem*>(&sender), widget(app, kTaskOneDrawState).get());
    const long long code = taskCodeOf(app, table(app).selectedRow);
    if (code != 0) {
        app::send(app, GetParkourBonus{.task = code});
    }
}

void onDayClaim(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    pressFeedback(dynamic_cast<host::MenuItem*>(&sender), widget(app, kTaskAllDrawState).get());
    const auto& t = table(app);
    // The count alone is not enough: a day without tasks has 0 done of 0, and 0 >= 0 would send a
    // claim. `doneCount` is the one `showDay` last worked out for the shown day, with all its
    // tasks and not just the four rows.
    if (t.doneCount >= static_cast<int>(dayTasks(app, t.shownDay).size()) && !dayTasks(app, t.shownDay).empty()) {
        app::send(app, GetParkourEndBonus{.day = t.shownDay});
    }
}

// A reply without packs still overwrites the stored list with an empty one, so the packs of an
// earlier claim are not shown a second time.
void showGranted(App& app, const std::optional<std::vector<data::PackBonus>>& packs)
{
    auto& granted = ui::store(app).playerPackBonusInfo;
    granted = data::packBonusList(packs.value_or(std::vector<data::PackBonus>{}));
    if (granted.is_array() && !granted.empty()) {
        ui::showPopAwardByPackIds(app, granted);
    }
}

void onTaskClaimed(App& app, const ParkourBonusReply& r)
{
    // The tutorial moves from step 13 to 14 on the first claim reply, whether or not the pop-up is
    // still open, as this stands before the check of `layer`.
    if (guideStep(app) == 13) {
        ui::updateGuideStep(app, 14, "homeScene");
        app.state<app::AnalyticsTracker>().MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + "32");
    }
    // Stored before anything is drawn: `showDay` and `refreshDueMarkers` read the progress from
    // home and would otherwise draw the task as not yet claimed.
    home::heldParkour(app).progress = r.fields.canalActivityParkourInfo;
    app::updateDataCache(app, r.update);
    showGranted(app, r.fields.playerPackBonusInfo);
    // The reply may come after the pop-up was closed. The data and the award are handled all the
    // same, and only the drawing of the panel is left out.
    if (!table(app).layer.lock()) {
        home::refreshHomeTopBarTexts(app);
        return;
    }
    if (auto* claim = panelItem(app, kOneTaskDrawitem)) {
        claim->setVisible(false);
    }
    show(widget(app, kTaskOneDrawState), false);
    show(widget(app, kOneTaskHasDrawBg), false);
    show(widget(app, kOneTaskHasDraw), true);
    for (int i = 1; i <= kDayTasks; ++i) {
        enable(panelItem(app, rowName(kTaskItems, i)), true);
    }
    // Draws the whole day again and not just the claimed row: the done count, the day claim and
    // the selected row can all change with one claim. All row buttons were enabled just above for
    // the reason given in `selectRow`.
    showDay(app, table(app).shownDay);
    refreshDueMarkers(app);
    home::refreshHomeTopBarTexts(app);
}

void onDayClaimed(App& app, const ParkourEndBonusReply& r)
{
    // Stored first, since `refreshDueMarkers` decides by this list whether a claimed day is still
    // due.
    home::heldParkour(app).endBonus = r.fields.canalActivityParkourEndBonusInfo;
    app::updateDataCache(app, r.update);
    showGranted(app, r.fields.playerPackBonusInfo);
    if (table(app).layer.lock()) {
        showDayClaim(app, DayClaim::Claimed);
        refreshDueMarkers(app);
    }
    home::refreshHomeTopBarTexts(app);
}

} // namespace

std::optional<std::string> sevenDayCountText(double num)
{
    return ui::rewardCountText(num, kTenThousands);
}

std::vector<json> fillSevenDayRewards(App& app, host::Node& holder, long long packCode, bool daySection)
{
    auto rows = packRows(app, packCode);
    // Emptied before the new cells go in, and also when the pack has no rows. The holder must
    // therefore hold nothing but these cells.
    holder.removeAllChildren(true);
    // The day's section has room for two lines of three, so rows past the sixth are dropped, from
    // the returned list too. The task's section has no such limit.
    if (daySection && rows.size() > 6) {
        rows.resize(6);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        auto built = ui::readLayout(app, std::string(kSevenDayCellLayout));
        if (!built) {
            break;
        }
        auto cell = built->root;
        const auto i = static_cast<double>(k + 1);
        const double x0 = daySection ? 102 : -45;
        const double step = daySection ? 48 : 45;
        // Three cells in the upper line at y 55, the rest in the lower one at y 8. In the day's
        // section cells 1 to 3 stand at x 102, 150 and 198, and cell 4 starts again at 102 + 48 *
        // (4 - 4) = 102. In the task's section the line runs -45, 0, 45.
        if (k < 3) {
            cell->setPosition(x0 + step * (i - 1), 55);
        } else {
            cell->setPosition(x0 + step * (i - 4), 8);
        }
        cell->setScale(kCellScale);
        holder.addChild(cell);
        // "Gui38.1" tags its count 3 and its name 4.
        ui::RewardCellNodes nodes{dynamic_cast<host::Sprite*>(cell->getChildByTag(1).get()),
                                  dynamic_cast<host::Sprite*>(cell->getChildByTag(2).get()),
                                  dynamic_cast<host::LabelTTF*>(cell->getChildByTag(4).get()),
                                  cell->getChildByTag(3).get()};
        const bool card = ui::fillRewardNodes(app, nodes, rows[k]);
        // Comes after the filling, so that item menus added by it are reached too.
        lowerTapTargets(*cell);
        if (nodes.count != nullptr) {
            ui::drawRewardCount(ui::engine(app), *nodes.count, rows[k].value("num", 0.0), kCellCountScale,
                                card ? ui::kCardCountRaise : 0, kTenThousands);
        }
    }
    // Returned for the caller to keep: `selectRow` stores the rows as `oneItemPackData` and
    // `showDay` as `allItemPackData`. A layout that can't be read ends the drawing but does not
    // shorten this list.
    return rows;
}

// Null before the module has run and after a close, including the 0.15 s in which the old pop-up
// is still shrinking.
host::NodePtr sevenDayLayer(App& app)
{
    const auto* t = app.findState<Gui38Table>();
    return t != nullptr ? t->layer.lock() : nullptr;
}

// The state comes first, as the entry, the reply handlers and the buttons all work on it. The
// reply handlers are registered here and not at the opening, so replies are handled with the
// pop-up closed as well.
void gui38Module(App& app)
{
    app.makeState<Gui38Table>();
    App* a = &app;
    app.entries().define<Gui38Init>([a] { gui38Init(*a); });
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(4);
    fuc.on<GetParkourBonus>([a](const ParkourBonusReply& r) { onTaskClaimed(*a, r); });
    fuc.on<GetParkourEndBonus>([a](const ParkourEndBonusReply& r) { onDayClaimed(*a, r); });
    ui::setHandler(app, "loginDayCallbackSelector", [a](host::Node& n) { onDayTap(*a, n); });
    ui::setHandler(app, "sevendayTaskCallbackSelector", [a](host::Node& n) { onRowTap(*a, n); });
    ui::setHandler(app, "sevendayOneTaskRewardCallbackSelector", [a](host::Node& n) { onTaskClaim(*a, n); });
    ui::setHandler(app, "sevendayAllTaskRewardCallbackSelector", [a](host::Node& n) { onDayClaim(*a, n); });
    ui::setHandler(app, "sevendayCloseCallbackSelector", [a](host::Node& n) { onClose(*a, n); });
    ui::setHandler(app, "sevendayToStrengthCallbackSelector", [a](host::Node& n) { onStrengthen(*a, n); });
}

// Does nothing by itself; `refreshHomeMarker` works out the marker by calling `getTaskDrawState`
// directly.
void gui3801Module(App&) {}

} // namespace shop
