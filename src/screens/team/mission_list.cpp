/*
 * Shows team missions as a list of boards that expand, and leads from a chosen board to a team
 * room. Entering the scene asks for the group info; the reply is sorted into boards, and buildList
 * makes a cell for each mission type. currentMissionIDs holds the chosen code per type: setUpPanel
 * starts it at difficulty 1 and the selector on an open board changes it. Creating or joining a
 * room checks the cost, notes the code in chosenCode and asks for a server, whose reply opens the
 * room. MultiModelList lives in the App and outlasts a scene, while ListVisit refers weakly to one
 * scene's nodes.
 */
#include "screens/team/mission_list.h"

#include <algorithm>

#include "app/application.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/session.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/data_files.h"
#include "data/json_record.h"
#include "ui/equipment_images.h"
#include "data/item_icons.h"
#include "data/settings_keys.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/touch.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/team/team_entries.h"
#include "ui/formats.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/scroll_view_ex.h"
#include "ui/services_app.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace team {

namespace {

using app::App;

constexpr host::Size kBoardSize{300, 80};
constexpr host::Size kPanelSize{300, 70};
constexpr host::Size kListView{320, 347};
constexpr host::Size kDropView{104, 55};
// Drop i is placed at x = 23 + 42.5 * i, so at 23, 65.5 and 108; the third position already lies
// past the 104 wide view and has to be scrolled to.
constexpr double kDropStep = 42.5;
constexpr double kDropFirstX = 23;
constexpr double kDropY = 27;
constexpr double kDropScale = 0.8;
constexpr double kGrowSeconds = 0.2;
constexpr double kSwitchDelay = 0.2;
constexpr double kEntryGap = 25;   // the shown difficulties, one below the other
constexpr double kLockOffset = 34; // a locked entry's mark left of it, its level right of it
constexpr double kLockTipSeconds = 0.8;
constexpr double kCostTipSeconds = 2.0;
// Ends in a slash because file names are appended to it directly.
constexpr const char* kBoardArtFolder = "ccb/ccbResources/activitymission/";
constexpr const char* kCostTip = "多人模式体力不足";

// Nodes of the current visit, keyed by mission type. The references are weak because the scene
// tree owns the nodes, so lock them at each use; a type without a cell locks to null.
struct ListVisit {
    host::WeakNodePtr layer;
    std::map<int, std::weak_ptr<ui::ScrollViewExCell>> cellOf;
    std::map<int, host::WeakNodePtr> panelOf;
};

// Goes by the running scene and may give null, so each caller tests the result before use.
ListVisit* listVisit(App& app)
{
    return app::visitState<ListVisit>(app.director().runningScene().get());
}

// As used here, text 1 precedes the recommended power, 2 is the attack label, 3 follows a level,
// and 4 and 5 enclose the level in the tip of a locked board.
std::string text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("multiModelList", index);
}

void click(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

// Sets the visibility too: a call without `shown` also reveals a label that was hidden.
void setText(App& app, const host::Node& owner, std::string_view name, const std::string& value, bool shown = true)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(value);
        label->setVisible(shown);
    }
}

void setShown(App& app, const host::Node& owner, std::string_view name, bool shown)
{
    if (auto node = app::layoutMember<host::Node>(app, owner, name)) {
        node->setVisible(shown);
    }
}

// If the image can't be loaded, the sprite keeps the texture it has.
void setPicture(App& app, const host::Node& owner, std::string_view name, const std::string& file)
{
    if (auto sprite = app::layoutMember<host::Sprite>(app, owner, name)) {
        if (auto t = ui::engine(app).textures.addImage(file)) {
            sprite->setTexture(t);
        }
    }
}

// Counts as 0 until the player data is there, which locks every board or difficulty that asks for
// a level above 0.
long long playerLevel(App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? info->level : 0;
}

// A code is the group times 10 plus the difficulty, 1 to 3: group 12 on difficulty 3 is 123.
const data::Record* groupRow(App& app, long long code)
{
    return ui::repository(app).find("Mission_group", static_cast<double>(code));
}

void showTopFigures(App& app, const host::Node& layer)
{
    const auto& info = ui::store(app).playerInfo;
    if (!info) {
        return;
    }
    setText(app, layer, kMoneyText, ui::numberToShort(static_cast<double>(info->money)));
    setText(app, layer, kGoldText, ui::numberToShort(static_cast<double>(info->gold)));
    setText(app, layer, kSpiritText, std::to_string(info->spirit) + "/" + std::to_string(info->spiritMax));
    if (auto bar = app::layoutMember<host::ProgressTimer>(app, layer, kSpiritBar)) {
        // A maximum of 0 would divide by zero, hence the test. Spirit may exceed its maximum: at
        // 130 of 120 the text says so, while the bar is capped at 100.
        const double part =
            info->spiritMax > 0 ? static_cast<double>(info->spirit) / static_cast<double>(info->spiritMax) : 0;
        bar->setPercentage(std::min(1.0, part) * 100);
    }
}

// --- drop strip --------------------------------------------------------------------------------

void onDropTap(App& app, long long type, long long id, const data::Record& row)
{
    auto& list = multiModelList(app);
    const double nowMs = app.director().totalTime() * 1000;
    // Drops a tap that follows too soon on a scroll of the strip, so that letting go after a drag
    // does not open a detail page. Both times are in milliseconds of the director's total time,
    // and 0 means nothing has been scrolled yet.
    if (list.scrollTime > 0 && nowMs - list.scrollTime < kDropTapGuardMs) {
        return;
    }
    if (type == 6 || type == 10) {
        // Type 6 rows are cards and give their own ID; type 10 rows refer to their card through
        // cardCode.
        const auto cardCode = static_cast<long long>(type == 6 ? row.numberOr("ID", 0) : row.numberOr("cardCode", 0));
        // Cleared before the card page opens, so that the exit and enter callbacks of this scene
        // know the list is merely covered. Leaving then keeps the map nodes, and coming back does
        // not ask for the groups again.
        list.needCon = false;
        if (!ui::openCardDetail(app, cardCode, 1, std::nullopt)) {
            list.needCon = true; // nothing opened over the list
        }
    } else if (type == 7) {
        // Type 7 needs its table named; for the other kinds the call goes without one.
        ui::showItemDetail(app, id, ui::repository(app).table("Equipment"), true);
    } else {
        ui::showItemDetail(app, id);
    }
}

// Puts one icon into the strip. `position` is the drop's place in the row's arrays, not the number
// of icons drawn so far, which keeps the gaps of drops without a row.
void addDrop(App& app, host::Node& content, std::size_t position, long long type, long long id, const data::Record& row)
{
    auto built = ui::readLayout(app, std::string(kIconLayout));
    if (!built) {
        return;
    }
    auto root = built->root;
    root->setScale(kDropScale);
    root->setPosition(static_cast<double>(position) * kDropStep + kDropFirstX, kDropY);
    content.addChild(root);
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    host::TexturePtr frame;
    host::TexturePtr icon;
    double quality = 1;
    // Cards and card pieces are graded by star and use the card art; type 7 is graded by tone and
    // the rest by quality, both with the equipment border. The grade also colours the name below.
    if (type == 6 || type == 10) {
        quality = row.numberOr("star", 1);
        frame = data::getBarSpriteFrame(textures, quality, trace);
        icon = data::getCardSpriteFrame(textures, row.textOr("icon", ""), "icon", trace);
    } else {
        quality = row.numberOr(type == 7 ? "tone" : "quality", 1);
        frame = ui::getEquipBorder(textures, quality);
        icon = data::getItemSpriteFrame(textures, row.textOr("icon", ""), trace);
    }
    auto frameSprite = app::layoutMember<host::Sprite>(app, *root, kIconFrame);
    if (frameSprite && frame) {
        frameSprite->setTexture(frame);
    }
    if (auto iconSprite = frameSprite ? ui::makeIcon(*frameSprite, icon) : nullptr) {
        App* a = &app;
        // A copy, because the tap callback runs long after this call and must not hold the
        // caller's reference.
        const data::Record kept = row;
        ui::addItemMenu(app, iconSprite.get(), id, 1,
                        [a, type, id, kept](int, host::MenuItem&) { onDropTap(*a, type, id, kept); });
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, *root, kIconName)) {
        name->setString(row.textOr("name", ""));
        name->setPositionY(name->getPositionY() - 3);
        // A grade without a colour leaves the label as the layout made it.
        if (auto colour = data::qualityColor(static_cast<int>(quality))) {
            name->setColor(*colour);
        }
    }
}

void fillDropStrip(App& app, const host::Node& panel, const data::Record& row)
{
    auto view = app::layoutMember<host::ScrollView>(app, panel, kDropStrip);
    if (!view) {
        return;
    }
    view->setViewSize(kDropView);
    // The strip is filled again whenever another difficulty is chosen, so the former drops have to
    // go first.
    view->getContainer()->removeAllChildren();
    App* a = &app;
    // Stamps each scroll for the tap guard in onDropTap. The time is shared by the strips of all
    // boards.
    view->setScrollCallback(
        [a](host::ScrollView&) { multiModelList(*a).scrollTime = a->director().totalTime() * 1000; });
    auto types = row.json("dropitemtype");
    auto ids = row.json("dropitem");
    std::size_t n = 0;
    if (types && ids && types->is_array() && ids->is_array()) {
        // Types and ids are paired by index and the longer array's surplus is ignored: three types
        // with two ids give two drops. If either column is missing or no array, the strip stays
        // empty.
        n = std::min(types->size(), ids->size());
        for (std::size_t i = 0; i < n; ++i) {
            const long long type = data::detail::wholeNumberOf((*types)[i]).value_or(0);
            const long long id = data::detail::wholeNumberOf((*ids)[i]).value_or(0);
            const auto table = data::dropTypeTable(static_cast<int>(type));
            const auto* dropRow = table.empty() ? nullptr : ui::repository(app).find(table, static_cast<double>(id));
            if (dropRow != nullptr) { // a drop without a row leaves its place empty
                addDrop(app, *view->getContainer(), i, type, id, *dropRow);
            }
        }
    }
    // Counts places, not icons: four pairs make the content 170 wide even if one of them has no
    // row.
    view->setContainerSize({kDropStep * static_cast<double>(n), kDropView.height});
}

// --- details and selector ----------------------------------------------------------------------

void fillDetails(App& app, const host::Node& panel, const data::Record& row)
{
    // Fills the panel from the row alone and keeps nothing of its own, so the same call serves the
    // first fill in setUpPanel and each later choice of difficulty.
    const auto code = static_cast<long long>(row.numberOr("ID", 0));
    setPicture(app, panel, kDifficultyName, std::string(kBoardArtFolder) + difficultyFrame(code));
    setText(app, panel, kTicketCost, "-" + std::to_string(static_cast<long long>(row.numberOr("itemCost", 0))));
    setText(app, panel, kSpiritCost, "-" + std::to_string(static_cast<long long>(row.numberOr("spiritCost", 0))));
    setText(app, panel, kRecommendPower,
            text(app, 1) + std::to_string(static_cast<long long>(row.numberOr("recommendPower", 0))));
    setText(app, panel, kAttackLabel, text(app, 2));
    if (auto attr = app::layoutMember<host::Sprite>(app, panel, kAttackIcon)) {
        if (auto t =
                data::getAttackAttributeSpriteFrame(ui::engine(app).textures, row.numberOr("recommendAttType", 1))) {
            attr->setTexture(t);
        }
    }
    fillDropStrip(app, panel, row);
}

// Null while the board is closed as well, because closing removes the selector from the cell.
host::NodePtr selectorOf(App& app, int type)
{
    auto* visit = listVisit(app);
    if (visit == nullptr) {
        return nullptr;
    }
    auto cell = visit->cellOf[type].lock();
    return cell ? cell->getChildByTag(kSelectorTag) : nullptr;
}

// Folds the selector up to its toggle button, which stays visible.
void hideChoices(App& app, const host::Node& selector)
{
    setShown(app, selector, kBackingPanel, false);
    for (std::size_t i = 0; i < 3; ++i) {
        setShown(app, selector, kDiffEntry[i], false);
        setShown(app, selector, kDiffLock[i], false);
        setShown(app, selector, kDiffText[i], false);
    }
}

// Puts the difficulty selector on an open board. It runs after a delay, so it looks everything up
// afresh by type and trusts nothing from the moment of the tap.
void attachSelector(App& app, int type)
{
    auto* visit = listVisit(app);
    const auto& list = multiModelList(app);
    const auto group = boardGroup(list.multiModelDatas, type);
    auto cell = visit ? visit->cellOf[type].lock() : nullptr;
    // In the meantime the board may have been closed or the list rebuilt, or a quick second
    // opening may already have added a selector; a second one would lie on top of the first.
    if (!cell || !group || !cell->isExpanded || cell->getChildByTag(kSelectorTag)) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kSelectorLayout));
    if (!built) {
        return;
    }
    auto selector = built->root;
    // All three rows are checked before the selector is touched. The loop further down relies on
    // this and uses its rows without a test.
    for (int d = 1; d <= 3; ++d) {
        if (groupRow(app, *group * 10 + d) == nullptr) {
            app::warning(app, "can not find data!!!");
            return;
        }
    }
    hideChoices(app, *selector);
    if (auto toggle = app::layoutMember<host::MenuItem>(app, *selector, kToggleButton)) {
        toggle->setTag(type);
        // The button grows from nothing to half size in 0.2 seconds, so 0.5 is its final scale and
        // not a passing one.
        toggle->setScale(0);
        toggle->runAction(host::ScaleTo::create(kGrowSeconds, 0.5));
    }
    const long long level = playerLevel(app);
    App* a = &app;
    for (int d = 1; d <= 3; ++d) {
        const auto* row = groupRow(app, *group * 10 + d);
        const auto limit = static_cast<long long>(row->numberOr("lvlLimit", 0));
        const bool locked = level < limit;
        const auto i = static_cast<std::size_t>(d - 1);
        if (auto entry = app::layoutMember<host::MenuItem>(app, *selector, kDiffEntry[i])) {
            // The enabled state doubles as the record of the lock: toggleDifficulties reads it to
            // decide whether to show the lock mark and the level.
            entry->setEnabled(!locked);
            entry->setTag(type);
            // The difficulty is bound in the callback because the tag is taken by the mission
            // type.
            entry->setCallback([a, type, d](host::MenuItem&) { chooseDifficulty(*a, type, d); });
        }
        // The lock mark and the level show with the entry.
        setText(app, *selector, kDiffText[i], locked ? std::to_string(limit) + text(app, 3) : "", false);
    }
    // Added last, so an early return above leaves nothing on the cell. The tag is how selectorOf
    // and the close handler find it.
    cell->addChild(selector, 10, kSelectorTag);
}

// Starts a board on difficulty 1, so group 12 begins with code 121. A type that fails here gets no
// entry in currentMissionIDs, and askServer then ends without sending.
void setUpPanel(App& app, int type, host::Node& panel)
{
    auto& list = multiModelList(app);
    const auto group = boardGroup(list.multiModelDatas, type);
    const data::Record* row = group ? groupRow(app, *group * 10 + 1) : nullptr;
    if (row == nullptr) {
        app::warning(app, "can not find mission activity data!!! code:" + std::to_string(group.value_or(0) * 10 + 1));
        return;
    }
    list.currentMissionIDs[type] = *group * 10 + 1;
    for (const auto name : {kCreateButton, kJoinButton}) {
        if (auto button = app::layoutMember<host::MenuItem>(app, panel, name)) {
            // The create and join handlers learn from this tag which board was pressed.
            button->setTag(type);
        }
    }
    fillDetails(app, panel, *row);
}

// Makes one board with its panel, or null if either layout can't be read; buildList leaves such a
// type out.
std::shared_ptr<ui::ScrollViewExCell> buildCell(App& app, ListVisit& visit, int type, std::size_t position)
{
    auto& list = multiModelList(app);
    auto boardBuilt = ui::readLayout(app, std::string(kBoardLayout));
    auto panelBuilt = ui::readLayout(app, std::string(kPanelLayout));
    if (!boardBuilt || !panelBuilt) {
        return nullptr;
    }
    auto board = boardBuilt->root;
    auto panel = panelBuilt->root;
    const auto art = boardArt(type);
    const std::string folder = kBoardArtFolder;
    setPicture(app, *board, kBoardBg, folder + art.background);
    setPicture(app, *board, kBoardFrame1, folder + art.firstFrame);
    setPicture(app, *board, kBoardFrame2, folder + art.secondFrame);
    // A type without a lock level counts as level 0, which locks nobody out.
    const auto level = lockLevel(list.multiModelDatas, type, ui::repository(app)).value_or(0);
    const bool locked = playerLevel(app) < level;
    setText(app, *board, kLockText, std::to_string(level) + text(app, 3), locked);
    setShown(app, *board, kLockMark, locked);
    // The panel of a locked board is left unfilled, since a tap on the board brings a tip instead
    // of the selector.
    if (!locked) {
        setUpPanel(app, type, *panel);
    }
    auto cell = ui::ScrollViewExCell::createWithTwoNodes(board, kBoardSize, panel, kPanelSize);
    App* a = &app;
    const std::string tip = text(app, 4) + std::to_string(level) + text(app, 5);
    // Lock state and tip are fixed when the cell is built; a level gained later shows after the
    // next rebuild of the list.
    cell->setOpenHandleFunc([a, locked, tip, type](ui::ScrollViewExCell& row) {
        click(*a);
        if (locked) {
            app::showTips(*a, nullptr, tip, kLockTipSeconds);
            return true;
        }
        // Waits until the panel has finished opening, because attachSelector turns down a cell
        // that is not expanded.
        row.runAction(host::Sequence::create(host::DelayTime::create(row.expandTime),
                                             host::CallFunc::create([a, type] { attachSelector(*a, type); })));
        return false;
    });
    cell->setCloseHandleFunc([a](ui::ScrollViewExCell& row) {
        click(*a);
        // Without this the selector would stay on the closed board. Opening the board again builds
        // a new one.
        if (auto selector = row.getChildByTag(kSelectorTag)) {
            selector->removeFromParent(true);
        }
        return false;
    });
    visit.cellOf[type] = cell;
    visit.panelOf[type] = panel;
    // Makes the first board reachable from the layer by name. The test goes by place in
    // allMissionType, so if the first type's cell can't be built, no board gets the name.
    if (position == 0) {
        if (auto layer = visit.layer.lock()) {
            layer->setMember(std::string(kFirstBoardMember), board);
        }
    }
    return cell;
}

// Rebuilds the list from scratch. The old view is removed and the lookups are cleared first, so a
// repeated reply replaces the boards and does not stack a second list over them.
void buildList(App& app)
{
    auto* visit = listVisit(app);
    auto layer = visit ? visit->layer.lock() : nullptr;
    if (!layer) {
        return;
    }
    if (auto old = layer->getChildByTag(kListTag)) {
        old->removeFromParent(true);
    }
    auto& list = multiModelList(app);
    visit->cellOf.clear();
    visit->panelOf.clear();
    list.cells.clear();
    auto view = ui::ScrollViewEx::create(app);
    view->setPosition(10, 55);
    view->setViewSize(kListView);
    std::vector<std::shared_ptr<ui::ScrollViewExCell>> cells;
    for (std::size_t i = 0; i < list.allMissionType.size(); ++i) {
        // A type without a cell is skipped and the others close up in the same order.
        if (auto cell = buildCell(app, *visit, list.allMissionType[i], i)) {
            cells.push_back(cell);
            list.cells.push_back(cell);
        }
    }
    view->addCells(cells);
    layer->addChild(view, 1, kListTag);
}

// Stores the reply, sorts it into boards and rebuilds the list. Codes without a board are merely
// noted in the debug output.
void onGroupInfo(App& app, const GroupInfo& reply)
{
    auto& list = multiModelList(app);
    list.missionGroupInfo = reply.missionGroupInfo;
    auto sorted = sortBoards(reply.missionGroupInfo, ui::repository(app));
    for (const auto code : sorted.skipped) {
        app.debug().echo("multiModelList: code " + std::to_string(code) + " has no board; skipped");
    }
    list.multiModelDatas = std::move(sorted.datas);
    list.allMissionType = std::move(sorted.allMissionType);
    // Cleared before buildList, which enters difficulty 1 again for each unlocked board. A new
    // reply therefore undoes the player's earlier choices.
    list.currentMissionIDs.clear();
    buildList(app);
}

void onServerChoice(App& app, const ServerChoice& reply, bool quick)
{
    auto& list = multiModelList(app);
    // The address and the mission row are both checked before anything is saved, so a bad reply
    // leaves the stored room data as it was.
    auto address = app::TeamServerAddress::fromPlatformReply(reply.host, reply.port);
    if (!address) {
        app::warning(app, "multiModelList: " + address.error());
        return;
    }
    // The code noted when the request was sent, not the board's present choice, which the player
    // may have changed since. If none was noted, 0 is looked up.
    const auto code = list.chosenCode.value_or(0);
    const auto* row = groupRow(app, code);
    if (row == nullptr) {
        app::warning(app, "can not find mission activity data!!! code:" + std::to_string(code));
        return;
    }
    ui::saveMultiModelData(app, data::kMModelState, 0LL);
    // The room of an earlier visit is not the one entered now: the room's login answer brings it.
    app.state<app::TeamModeState>().TeamInfo.reset();
    ui::saveMultiModelData(app, data::kMModelHost, address->host());
    ui::saveMultiModelData(app, data::kMModelPort, static_cast<long long>(address->port()));
    std::optional<long long> teamId;
    // A team id of 0 means none. A quick join that found no team enters the room without an id,
    // just as a created room does.
    if (quick && reply.teamId != 0) {
        teamId = reply.teamId;
    }
    app::openScreen(app, kMultiModelRoomScene, MultiModelRoomArguments{*address, *row, teamId},
                    {.delay = kSwitchDelay});
}

// Common path of creating and joining: find the board's chosen code, check the cost, note the
// code, send the request.
void askServer(App& app, int type, bool quick)
{
    click(app);
    auto& list = multiModelList(app);
    // Uses find and not the index operator, which would add a code of 0 for a locked or unknown
    // type.
    const auto it = list.currentMissionIDs.find(type);
    if (it == list.currentMissionIDs.end()) {
        return;
    }
    const auto* row = groupRow(app, it->second);
    const auto& info = ui::store(app).playerInfo;
    if (row == nullptr || !info) {
        return;
    }
    // Spirit is read now, whereas the tickets are the number counted when the scene was set up.
    if (!checkCondition(*row, info->spirit, list.tickets)) {
        app::showTips(app, nullptr, std::string(kCostTip), kCostTipSeconds);
        return;
    }
    // onServerChoice finds the mission by this code. It is set after the checks, so a refused
    // attempt does not alter it.
    list.chosenCode = it->second;
    const auto& key = app.state<app::Session>().playerKey;
    // Joining names the mission, since the team has to play the same one; creating just asks for a
    // server.
    if (quick) {
        app::send(app, QuikJoin{.key = key, .instanceId = it->second});
    } else {
        app::send(app, GetMostIdleServer{.key = key});
    }
}

} // namespace

// Made by multiModelListModule, which has to run before any other function here.
MultiModelList& multiModelList(App& app)
{
    return app.state<MultiModelList>();
}

void createRoom(App& app, int type)
{
    askServer(app, type, false);
}

void quickJoin(App& app, int type)
{
    askServer(app, type, true);
}

// Folds the difficulty choices of a board out or in. Nothing but the click happens while the board
// is closed, as there is no selector then.
void toggleDifficulties(App& app, int type)
{
    click(app);
    auto selector = selectorOf(app, type);
    if (!selector) {
        return;
    }
    auto panel = app::layoutMember<host::Node>(app, *selector, kBackingPanel);
    // The backing panel's visibility is the sole record of whether the choices are out.
    if (panel && panel->isVisible()) {
        hideChoices(app, *selector);
        return;
    }
    if (panel) {
        panel->setVisible(true);
    }
    // The last digit of the code is the difficulty: 123 gives 3, which leaves 1 and 2 to offer.
    const auto current = static_cast<int>(multiModelList(app).currentMissionIDs[type] % 10);
    const auto others = otherDifficulties(current);
    auto toggle = app::layoutMember<host::Node>(app, *selector, kToggleButton);
    const double x = toggle ? toggle->getPositionX() : 0;
    const double y = toggle ? toggle->getPositionY() : 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto d = static_cast<std::size_t>(others[i] - 1);
        // The offered entries are stacked below the toggle whatever their difficulty: with the
        // toggle at y 60 they lie at 35 and 10.
        const double at = y - kEntryGap * static_cast<double>(i + 1);
        auto entry = app::layoutMember<host::MenuItem>(app, *selector, kDiffEntry[d]);
        if (!entry) {
            continue;
        }
        entry->setVisible(true);
        entry->setPosition(x, at);
        const bool locked = !entry->isEnabled();
        for (const auto& [name, dx] : {std::pair{kDiffLock[d], -kLockOffset}, std::pair{kDiffText[d], kLockOffset}}) {
            if (auto mark = app::layoutMember<host::Node>(app, *selector, name)) {
                mark->setVisible(locked);
                mark->setPosition(x + dx, at);
            }
        }
    }
}

// Runs from an entry of the selector. If the code has no row, the earlier choice stays in force.
void chooseDifficulty(App& app, int type, int difficulty)
{
    click(app);
    auto& list = multiModelList(app);
    const auto group = boardGroup(list.multiModelDatas, type);
    auto* visit = listVisit(app);
    if (!group || visit == nullptr) {
        return;
    }
    const long long code = *group * 10 + difficulty;
    const auto* row = groupRow(app, code);
    if (row == nullptr) {
        return;
    }
    // The next create or quick join on this board uses this code, and the panel is then refilled
    // to match it.
    list.currentMissionIDs[type] = code;
    if (auto selector = selectorOf(app, type)) {
        hideChoices(app, *selector);
    }
    if (auto panel = visit->panelOf[type].lock()) {
        fillDetails(app, *panel, *row);
    }
}

// Opens or closes a board from code, without a finger on the screen.
void tapBoard(App& app, int type)
{
    auto* visit = listVisit(app);
    auto cell = visit ? visit->cellOf[type].lock() : nullptr;
    auto layer = visit ? visit->layer.lock() : nullptr;
    auto view = layer ? std::dynamic_pointer_cast<ui::ScrollViewEx>(layer->getChildByTag(kListTag)) : nullptr;
    if (!cell || !view) {
        return;
    }
    // Through the list, as a tap on the board: the rows below move with the panel.
    host::Touch touch;
    // The middle of the board, (150, 40) in the cell's own coordinates, turned into the world
    // position a real touch would have.
    touch.location = cell->convertToWorldSpace({kBoardSize.width / 2, kBoardSize.height / 2});
    // A touch that begins and ends at the same point, with no move between, so that it counts as a
    // tap and not as a drag.
    view->onContainerTouch(host::Layer::TouchEvent::Began, touch);
    view->onContainerTouch(host::Layer::TouchEvent::Ended, touch);
}

void multiModelList_init(App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& visit = app::startVisit<ListVisit>(scene);
    visit.layer = layer;
    auto& list = multiModelList(app);
    list.topNode = layer;
    // Empties what an earlier visit left; the boards come back with the group reply that the enter
    // callback asks for.
    list.multiModelDatas.clear();
    list.allMissionType.clear();
    app::forgetMapNodes(app, false);
    ui::addTopAndDownCCB(app, *layer, {.noTop = true});
    ui::RunButtonActCallBack(*layer);
    showTopFigures(app, *layer);
    // Counted once per visit and used by askServer for the cost check.
    list.tickets = teamTickets(ui::store(app));
    App* a = &app;
    if (auto back = app::layoutMember<host::MenuItem>(app, *layer, kBackButton)) {
        back->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            app::openScreen(*a, "homeScene");
        });
    }
    // Runs on each entry, also on coming back from a card page. In that case needCon is false: it
    // is set again for the next time and the list stays as it was, with its open boards and
    // choices.
    scene.setOnEnterCallback([a](host::Node& node) {
        auto& st = multiModelList(*a);
        if (!st.needCon) {
            st.needCon = true;
            return;
        }
        app::send(*a, GetGroupInfo{});
        const auto& info = ui::store(*a).playerInfo;
        const long long* flag = ui::homeGuideStep(*a);
        // The tutorial hint needs both level 23 exactly and home's guide step at 1; a missing step
        // counts as no.
        if (info && info->level == 23 && flag != nullptr && *flag == 1) {
            ui::freshGuider(*a, "zudui_yindao", "ZDYD_02", &node);
        }
    });
    // Leaving for good: the campaign map no longer refreshes a layer that is gone.
    scene.setOnExitCallback([a](host::Node&) {
        // False while a card page covers the list. The scene will then be entered again, so the
        // map nodes are kept.
        if (multiModelList(*a).needCon) {
            app::forgetMapNodes(*a, true);
        }
    });
}

void multiModelListModule(App& app)
{
    app.makeState<MultiModelList>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kListSlot);
    App* a = &app;
    fuc.on<GetGroupInfo>([a](const GroupInfo& r) { onGroupInfo(*a, r); });
    // Both server requests share one handler. The last argument tells it whether a team id in the
    // reply may be used.
    fuc.on<GetMostIdleServer>([a](const ServerChoice& r) { onServerChoice(*a, r, false); });
    fuc.on<QuikJoin>([a](const ServerChoice& r) { onServerChoice(*a, r, true); });
    // The sender's tag is the mission type, put there by setUpPanel for the two room buttons and
    // by attachSelector for the toggle.
    ui::setHandler(app, kCreateHandler, [a](host::Node& sender) { createRoom(*a, sender.getTag()); });
    ui::setHandler(app, kQuickJoinHandler, [a](host::Node& sender) { quickJoin(*a, sender.getTag()); });
    ui::setHandler(app, kToggleHandler, [a](host::Node& sender) { toggleDifficulties(*a, sender.getTag()); });
}

} // namespace team
