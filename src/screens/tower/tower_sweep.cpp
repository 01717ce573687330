/*
 * Runs two popup windows over the tower screen: one repeats a sweep on a timer, the other claims
 * floor rewards. A sweep tick sends a request for the next floor; its answer updates the shared
 * tower records and adds to the reward list, from which the window is redrawn. The run ends when
 * the gap to `layerEver` gets too small, a repeat is refused or the player closes the window. The
 * rewards window is a table rebuilt from the same records after a claim. Window nodes are held
 * weakly and tested before use, and the module functions must run first, as they make the window
 * state.
 */
#include "screens/tower/tower_sweep.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "data/translate.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_rules.h"
#include "screens/tower/tower_views.h"
#include "ui/pop_award.h"
#include "ui/popup_layer.h"
#include "ui/ui_services.h"

namespace tower {

namespace {

using app::App;

constexpr double kIconScale = 0.85;
constexpr double kPackIconScale = 0.8;
constexpr double kUpperRow = 100;
constexpr double kLowerRow = 35;
constexpr host::Size kSweepView{225, 140};
// Three rows of 90 fill the 270 high list; rewardRowCount shows the scroll track beyond that
// number.
constexpr host::Size kRewardRow{280, 90};
// The claim buttons' faces: claimable (and the daily one before any floor), claimed, out of reach.
constexpr const char* kClaimFace = "btn_498.png";
constexpr const char* kClaimedFace = "btn_1173.png";
constexpr const char* kUnreachedFace = "btn_379.png";

SweepWindowState& sweepState(App& app)
{
    return app.state<SweepWindowState>();
}

void drawSweepIcons(App& app)
{
    auto list = std::dynamic_pointer_cast<host::ScrollView>(sweepState(app).list.lock());
    if (!list) {
        return;
    }
    // Keep in view the page that was last before this drawing (the first page at the first).
    list->setContentOffset({std::min(0.0, list->minContainerOffset().x), 0}, false);
    list->getContainer()->removeAllChildren();
    const auto& rewards = towerMainTable(app).sweepRewardData;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        auto cell = rewardCell(app, rewards[i], kIconScale);
        if (!cell) {
            break;
        }
        const auto place = sweepIconPlace(static_cast<int>(i + 1));
        cell->setPosition(place.x, place.row == 0 ? kUpperRow - 35 : kLowerRow - 35);
        list->getContainer()->addChild(cell);
    }
    // Sized last, since the offset above has to come from the previous drawing's width. Nine
    // rewards make two pages, 450 wide.
    list->setContainerSize({sweepContentWidth(static_cast<int>(rewards.size())), kSweepView.height});
}

void showSweepFloor(App& app)
{
    if (auto label = std::dynamic_pointer_cast<host::LabelAtlas>(sweepState(app).floorLabel.lock())) {
        label->setString(std::to_string(towerRecords(app).towerInfo.layerNow));
    }
}

// Ends the run but leaves the window open with its rewards, for the player to confirm. Reached
// from the start timer, a tick or a refused repeat, so it copes with no timer and with a window
// already closed.
void finishSweep(App& app)
{
    auto& state = sweepState(app);
    // Stopped before the window test, so that no further tick sends a request even when the window
    // has gone.
    if (state.timer) {
        app.director().scheduler().unschedule(*state.timer);
        state.timer.reset();
    }
    state.finished = true;
    auto window = state.window.lock();
    if (!window) {
        return;
    }
    for (auto [name, shown] : {std::pair{"stopButton", false}, std::pair{"stopPicture", false},
                               std::pair{"confirmButton", true}, std::pair{"confirmPicture", true}}) {
        if (auto n = window->getMember(name)) {
            n->setVisible(shown);
        }
    }
    if (auto title = std::dynamic_pointer_cast<host::Sprite>(window->getMember("title"))) {
        auto& frames = ui::engine(app).spriteFrames;
        if (frames.spriteFrameByName("font_1734.png")) {
            title->setSpriteFrame(frames, "font_1734.png");
        }
    }
    if (auto label = state.floorLabel.lock()) {
        label->setVisible(false);
    }
}

// Whether another floor may be swept. With a spacing of 5 and layerEver 30, layerNow 24 leaves 6
// and passes, while 25 leaves 5 and ends the run.
bool gapAllows(App& app)
{
    const auto& info = towerRecords(app).towerInfo;
    return info.layerEver - info.layerNow > towerMainTable(app).fixedSpaceSweep;
}

// Takes in the answer to a repeat. The records and the reward list are updated before the floor
// label and icons are drawn, which read them and not the reply.
void onSweepAgain(App& app, const TowerSweepReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    auto& records = towerRecords(app);
    if (reply.fields.towerInfo) {
        records.towerInfo = *reply.fields.towerInfo;
    }
    // Replaced even when the reply has none, so that an earlier floor's rewards are not added a
    // second time below.
    records.towerSweepInfo = reply.fields.towerSweepInfo.value_or(campaign::TowerSweepInfo{});
    auto& rewards = towerMainTable(app).sweepRewardData;
    rewards.insert(rewards.end(), records.towerSweepInfo.bl.begin(), records.towerSweepInfo.bl.end());
    tower_refreshHaveMoneyInfo(app);
    showSweepFloor(app);
    drawSweepIcons(app);
}

// --- the rewards window -----------------------------------------------------------------------

RewardWindowState& rewardState(App& app)
{
    return app.state<RewardWindowState>();
}

// The contents of a reward pack as JSON rows, in ID order. The array stays empty unless the id
// names an `Item` row of type 5 and `Item_Pack` has rows for it.
nlohmann::json packRows(App& app, long long rewardId)
{
    nlohmann::json rows = nlohmann::json::array();
    const auto& repo = ui::repository(app);
    const auto* item = repo.find("Item", static_cast<double>(rewardId));
    if (item == nullptr || item->numberOr("type", 0) != 5) {
        return rows;
    }
    std::vector<const data::Record*> found;
    if (const auto* table = repo.table("Item_Pack")) {
        for (const auto& row : table->records()) {
            if (static_cast<long long>(row.numberOr("reward", 0)) == rewardId) {
                found.push_back(&row);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const data::Record* a, const data::Record* b) {
        return a->numberOr("ID", 0) < b->numberOr("ID", 0);
    });
    for (const auto* row : found) {
        rows.push_back({{"itemType", row->numberOr("itemType", 0)},
                        {"itemCode", row->numberOr("itemCode", 0)},
                        {"num", row->numberOr("num", 0)}});
    }
    return rows;
}

// Lays the pack's icons out from the left, 50 apart: the third sits at x = 100. A cell without a
// holder, or an empty pack, gets no icons.
void addPackIcons(App& app, host::Node& cell, long long rewardId)
{
    auto holder = cell.getMember("iconHolder");
    if (!holder) {
        return;
    }
    const auto rows = packRows(app, rewardId);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto icon = app::buildLayout(app, std::string(kRewardIconLayout));
        if (!icon) {
            break;
        }
        towerSetItemInfoByPackData(app, *icon->root, &rows, i);
        icon->root->setScale(kPackIconScale);
        icon->root->setPosition(50.0 * static_cast<double>(i), 0);
        holder->addChild(icon->root);
    }
}

// A claim button's face: that frame of the loaded sheets; a frame they lack keeps the layout's.
void setClaimFace(App& app, host::MenuItem& button, const char* frameName)
{
    auto* item = dynamic_cast<host::MenuItemSprite*>(&button);
    const auto frame = ui::engine(app).spriteFrames.spriteFrameByName(frameName);
    if (item == nullptr || !frame) {
        return;
    }
    // Both states get the same frame, so disabling the button does not change its face; each has
    // its own sprite, as a node has one parent.
    item->setNormalImage(host::Sprite::createWithSpriteFrame(frame));
    item->setDisabledImage(host::Sprite::createWithSpriteFrame(frame));
}

// Builds row 0 as the daily reward and row n as the nth unclaimed first-clear floor. A failure
// returns an empty node instead of null, so the table gets a cell either way.
host::NodePtr rewardRow(App& app, std::size_t index)
{
    const auto& info = towerRecords(app).towerInfo;
    const auto& repo = ui::repository(app);
    App* a = &app;
    if (index == 0) {
        auto built = app::buildLayout(app, kDailyCellLayout);
        if (!built) {
            return host::Node::create();
        }
        auto cell = built->root;
        const auto& texts = ui::texts(app);
        if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(cell->getMember("label"))) {
            label->setString(texts.part("tower", 2, 1).value_or("") + std::to_string(info.layerEver) +
                             texts.part("tower", 2, 2).value_or(""));
        }
        auto button = std::dynamic_pointer_cast<host::MenuItem>(cell->getMember("claimButton"));
        if (button) {
            // Disabled both before a first floor is cleared and once the daily bonus is taken; the
            // face tells the two apart.
            button->setEnabled(info.layerEver > 0 && info.dailyBonus <= 0);
            setClaimFace(app, *button, info.layerEver > 0 && info.dailyBonus > 0 ? kClaimedFace : kClaimFace);
            button->setCallback([a](host::MenuItem&) { claimDaily(*a); });
        }
        if (info.layerEver > 0) {
            // The daily reward comes from the row of layerEver, not of the current floor.
            if (const auto* row = floorRow(repo, info.layerEver)) {
                addPackIcons(app, *cell, static_cast<long long>(row->numberOr("dailyrewardid", 0)));
            }
        }
        return cell;
    }
    const auto rows = firstClearRows(repo, info.firstBonus);
    auto built = app::buildLayout(app, kFirstCellLayout);
    if (!built || index - 1 >= rows.size()) {
        return host::Node::create();
    }
    auto cell = built->root;
    const auto& row = *rows[index - 1];
    const auto floor = static_cast<long long>(row.numberOr("layer", 0));
    if (auto holder = cell->getMember("floorHolder")) {
        auto label = host::LabelAtlas::create(ui::engine(app).textures, std::to_string(floor), "number/font_1472.png",
                                              27, 26, '0');
        label->setScale(0.5);
        holder->addChild(label);
    }
    if (auto button = std::dynamic_pointer_cast<host::MenuItem>(cell->getMember("claimButton"))) {
        button->setTag(static_cast<int>(floor));
        // A reached floor can be pressed even out of order; claimFirst then answers with a tip.
        // With layerEver 20, floors 10 and 20 are enabled and 30 is not.
        button->setEnabled(info.layerEver >= floor);
        if (info.layerEver < floor) {
            setClaimFace(app, *button, kUnreachedFace);
        }
        // Captures the floor rather than the index, since a claim that raises firstBonus moves the
        // later rows up.
        button->setCallback([a, floor](host::MenuItem&) { claimFirst(*a, floor); });
    }
    addPackIcons(app, *cell, static_cast<long long>(row.numberOr("firstrewardid", 0)));
    return cell;
}

// Counts the daily row plus the unclaimed floors, and sets the scroll track's visibility along the
// way. Four rows, 360 high, are the first not to fit.
std::size_t rewardRowCount(App& app)
{
    const std::size_t n = 1 + firstClearRows(ui::repository(app), towerRecords(app).towerInfo.firstBonus).size();
    if (auto window = rewardState(app).window.lock()) {
        if (auto track = window->getMember("scrollTrack")) {
            track->setVisible(n > 3);
        }
    }
    return n;
}

// Serves both the daily and the first-clear answers. The new tower info goes into the records
// before the list reloads, because the rows work out their floors and buttons from it.
void onClaim(App& app, const TowerClaimReply& reply)
{
    app::updateDataCache(app, reply.update);
    if (reply.fields.towerInfo) {
        towerRecords(app).towerInfo = *reply.fields.towerInfo;
    }
    // A reference into the player store: each claim overwrites the list of the one before. An
    // empty grant opens no award window.
    auto& granted = ui::store(app).playerPackBonusInfo;
    granted = data::packBonusList(reply.fields.playerPackBonusInfo);
    if (!granted.empty()) {
        app.modules().exec("popAward");
        ui::showPopAwardByPackIds(app, granted);
    }
    if (auto list = std::dynamic_pointer_cast<host::TableView>(rewardState(app).list.lock())) {
        list->reloadData();
    }
    tower_refreshHaveMoneyInfo(app);
}

} // namespace

// Opens the window and starts the run. The icons drawn first are whatever sweepRewardData already
// holds; no repeat is sent until the start timer has fired and the gap test has passed.
void popTowerSweepWindow(App& app)
{
    auto window = campaign::openPopup(app, kSweepLayout, {.tag = kPopupTag, .at = host::Vec2{160, 240}});
    auto& state = sweepState(app);
    state = SweepWindowState{};
    if (!window) {
        // There is no window to close later, so the refresh that closeSweepWindow would do happens
        // here.
        tower_main_refreshInfo(app, false);
        return;
    }
    state.window = window;
    if (auto holder = window->getMember("listHolder")) {
        auto list = host::ScrollView::create(kSweepView);
        list->setDirection(host::ScrollDirection::Horizontal);
        holder->addChild(list);
        state.list = list;
    }
    for (auto [name, shown] : {std::pair{"stopButton", true}, std::pair{"stopPicture", true},
                               std::pair{"confirmButton", false}, std::pair{"confirmPicture", false}}) {
        if (auto n = window->getMember(name)) {
            n->setVisible(shown);
        }
    }
    if (auto holder = window->getMember("floorHolder")) {
        auto label = digitLabel(app, std::to_string(towerRecords(app).towerInfo.layerNow), kPowerFont, 0.4);
        holder->addChild(label);
        state.floorLabel = label;
    }
    drawSweepIcons(app);
    App* a = &app;
    // One delay, then a repeating timer. Both handles use the same field in turn, so finishSweep
    // and closeSweepWindow can cancel whichever is pending.
    state.timer = app.director().scheduler().scheduleOnce(
        [a](double) {
            auto& s = sweepState(*a);
            // This one-shot has fired, so its handle is dropped before finishSweep could try to
            // cancel it.
            s.timer.reset();
            if (!gapAllows(*a)) {
                finishSweep(*a);
                return;
            }
            s.timer = a->director().scheduler().schedule([a](double) { sweepTick(*a); }, kSweepPeriod);
        },
        kSweepStart);
}

// Sends one repeat, for the floor after layerNow: 12 asks for 13. The records move on in
// onSweepAgain when the answer comes, so the gap is tested afresh at each tick.
void sweepTick(App& app)
{
    if (!gapAllows(app)) {
        finishSweep(app);
        return;
    }
    app::send(app, TowerSweepAgain{.layer = towerRecords(app).towerInfo.layerNow + 1});
}

void closeSweepWindow(App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    towerMainTable(app).sweepRewardData.clear();
    auto& state = sweepState(app);
    // Cancelled before the state is replaced below, which drops the handle; the timer would
    // otherwise go on sending repeats with the window closed.
    if (state.timer) {
        app.director().scheduler().unschedule(*state.timer);
        state.timer.reset();
    }
    campaign::closePopup(app, kPopupTag);
    state = SweepWindowState{};
    tower_main_refreshInfo(app, false);
}

void popTowerRewardWindow(App& app)
{
    ui::addPlist(app, "ccbResources/font.plist");
    auto window = campaign::openPopup(app, kRewardLayout, {.tag = kPopupTag, .at = host::Vec2{160, 240}});
    auto& state = rewardState(app);
    state = RewardWindowState{};
    if (!window) {
        return;
    }
    // Set before the table is built, because rewardRowCount finds the scroll track through it.
    state.window = window;
    auto holder = window->getMember("listHolder");
    if (!holder) {
        return;
    }
    App* a = &app;
    auto list =
        host::TableView::create({kRewardRow.width, 270},
                                {.numberOfCells = [a](host::TableView&) { return rewardRowCount(*a); },
                                 .cellSize = {},
                                 .cellAtIndex = [a](host::TableView&, std::size_t i) { return rewardRow(*a, i); }},
                                kRewardRow, host::ScrollDirection::Vertical);
    list->setTouchPriority(kPopupPriority - 1);
    holder->addChild(list);
    state.list = list;
    list->reloadData();
}

void claimDaily(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // Answers with a tip and sends nothing when the bonus is already taken, even if the row's
    // button still stands enabled.
    if (towerRecords(app).towerInfo.dailyBonus > 0) {
        ui::tip(app, ui::texts(app).textOrEmpty("tower", 4));
        return;
    }
    app::send(app, TowerDailyBonus{});
}

// Works out the unclaimed rows anew, so the order is judged by the latest records and not by those
// the row was built from. Whether the floor has been reached is decided by the button's enabled
// state in rewardRow.
void claimFirst(App& app, long long floor)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto rows = firstClearRows(ui::repository(app), towerRecords(app).towerInfo.firstBonus);
    if (!claimableInOrder(rows, floor)) {
        ui::tip(app, ui::texts(app).textOrEmpty("tower", 1));
        return;
    }
    app::send(app, TowerFirstBonus{.layer = floor});
}

// Needs tower_main for the table and records used here. The stop and confirm buttons both lead to
// closeSweepWindow, so it runs with a timer pending or, after finishSweep, with none.
void towerSweepModule(App& app)
{
    app.modules().need({kTowerModule});
    app.makeState<SweepWindowState>();
    App* a = &app;
    app.state<app::SceneFuc>().on<TowerSweepAgain>([a](const TowerSweepReply& r) { onSweepAgain(*a, r); });
    // A refused repeat used to go again every 3 s until the player stopped: the run ends there.
    app.state<app::ReplyRouterState>().failureWatchers[TowerSweepAgain::code.code()] = [a](long long) {
        finishSweep(*a);
    };
    ui::setHandler(app, "TTmenuhomepageSelector_tower_sweepStop", [a](host::Node&) { closeSweepWindow(*a); });
    ui::setHandler(app, "TTmenuhomepageSelector_tower_sweepConfirm", [a](host::Node&) { closeSweepWindow(*a); });
}

// The two claim requests share onClaim. Closing resets the state, so an answer that comes later
// finds no list to reload but still updates the records and shows its award.
void towerRewardModule(App& app)
{
    app.modules().need({kTowerModule});
    app.makeState<RewardWindowState>();
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<TowerDailyBonus>([a](const TowerClaimReply& r) { onClaim(*a, r); });
    fuc.on<TowerFirstBonus>([a](const TowerClaimReply& r) { onClaim(*a, r); });
    ui::setHandler(app, "TTmenuhomepageSelector_tower_rewardClose", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kCancelSound);
        campaign::closePopup(*a, kPopupTag);
        rewardState(*a) = RewardWindowState{};
    });
}

} // namespace tower
