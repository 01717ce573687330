/*
 * Runs the stage map: maps whose stage buttons open a panel of acts, from which an act is entered
 * or the stage's gift is claimed. Opening binds the scene's nodes into `Win04bTable` and the view
 * state; a full refresh then works out progress and the displayed stage in `Win04bData` from the
 * player's map record, and a panel refresh draws them. The buttons change the displayed stage, map
 * or mode and redraw from that data. The answer to a claim sets a bit in the record and leads back
 * through the same refreshes. Binding, data and drawing must keep this order.
 */
#include "legacy/screens/stage_map.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "data/card_images.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/node_path.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "host/engine/touch.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/drop_generator.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "legacy/net/screen_stops.h"
#include "legacy/screens/battle_results.h"
#include "legacy/screens/old_lineup.h"
#include "legacy/screens/support_list.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/home/home_entries.h"
#include "screens/home/home_state.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr std::string_view kMissionTable = "Mission";
// A mission code has two digits for the act, so 99 is the highest. The loops end earlier, at the
// first act without a row.
constexpr std::int64_t kLastAct = 99;
constexpr std::size_t kMaps = 3;
// At x 146 the 220-wide list would run 46 points past the 320-point screen.
constexpr host::Vec2 kActListPosition{86, 140};
// The 160-point height shows just under three rows of 55 points. From x 86 the right edge falls at
// 306.
constexpr host::Size kActListSize{220, 160};
constexpr host::Size kActRowSize{220, 55};
constexpr host::Vec2 kActRowPlace{0, -10};
constexpr double kSlideSeconds = 0.4;
constexpr int kMapDragPriority = 0;
constexpr int kPopupPriority = -128;
constexpr std::size_t kMessageWidth = 17;

// The screen's own run-long state beside `win04bTable`: the layer, the marker's animation
// manager, the map drag's last point.
struct StageMapView {
    // Weak links, since the scene owns these nodes: a lock that gives null means the screen has
    // gone, and the users below then skip their work.
    host::WeakNodePtr layer;
    host::WeakNodePtr mapNamePanel;
    host::WeakNodePtr stagePanel;
    host::WeakNodePtr stageTitleText;
    host::WeakNodePtr mapTitleText;
    host::NodePtr markerNode; // retained: it moves from map to map
    std::shared_ptr<host::LayoutAnimationManager> marker;
    host::Vec2 dragFrom;
};

app::Win04bData& data(app::App& app)
{
    return app.state<app::Win04bData>();
}
app::Win04bTable& table(app::App& app)
{
    return app.state<app::Win04bTable>();
}
StageMapView& view(app::App& app)
{
    return app.state<StageMapView>();
}

template <class T>
std::shared_ptr<T> member(app::App& app, const host::NodePtr& owner, std::string_view name)
{
    // A null owner gives null, so callers can pass the result of a lookup or a lock without
    // testing it first.
    return owner ? app::layoutMember<T>(app, *owner, name) : nullptr;
}

void setText(host::Node* node, const std::string& text)
{
    // A node that is null or not a text label is passed over, so a layout without some label loses
    // that text but does not stop a refresh.
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(text);
    }
}
void setText(const host::NodePtr& node, const std::string& text)
{
    setText(node.get(), text);
}
void setText(const host::WeakNodePtr& node, const std::string& text)
{
    setText(node.lock().get(), text);
}

// The map node m (1 to 3) of `mapsTable`; null when the screen is not bound.
host::NodePtr mapNode(app::App& app, std::int64_t m)
{
    // `get_if` gives null until `bindScreen` has stored the vector. Maps count from 1 and the
    // vector from 0, so m = 3 reads index 2.
    const auto* maps = std::get_if<std::vector<host::WeakNodePtr>>(&table(app).mapsTable);
    if (maps == nullptr || m < 1 || static_cast<std::size_t>(m) > maps->size()) {
        return nullptr;
    }
    return (*maps)[static_cast<std::size_t>(m) - 1].lock();
}

const std::vector<StageMapInfo>* mapInfo(app::App& app, std::string_view user)
{
    const auto& maps = app.state<MapInfoSlot>().MAP_INFO;
    // Fewer than three entries count as no list at all. Callers depend on this when they use
    // `back()` on the result.
    if (maps.size() < kMaps) {
        traceStop(app, std::string(user) + ": MAP_INFO is defined nowhere; stopped");
        return nullptr;
    }
    return &maps;
}

LegacyMapRecord* mapRecord(app::App& app, std::string_view user)
{
    LegacyPlayer* player = legacyPlayer(app, user);
    LegacyMapMgr* maps = player != nullptr ? player->mapMgr() : nullptr;
    LegacyMapRecord* record = maps != nullptr ? maps->unit() : nullptr;
    // Traces a player who has no map record. When the player is missing, this function adds no
    // trace of its own.
    if (player != nullptr && record == nullptr) {
        traceStop(app, std::string(user) + ": the map manager is defined nowhere; stopped");
    }
    return record;
}

std::int64_t basicValue(LegacyPlayer& player, std::string_view name)
{
    return player.basicInfo().unit().integer(name).value_or(0);
}

// Full refresh, step 4: the displayed stage's acts from the mission table.
void computeDisplay(app::App& app)
{
    auto& d = data(app);
    // Takes a code apart, the reverse of `missionCode`: for 200305 the act is 200305 % 100 = 5 and
    // the stage is 2003 % 1000 = 3. The mode digit is dropped here, as `mapType` supplies it.
    d.displayScene = d.displayID % 100;
    d.displayStage = (d.displayID / 100) % 1000;
    if (const auto* maps = mapInfo(app, "win04b")) {
        d.displayMap = mapOfStage(*maps, d.displayStage);
    }
    d.totalStageScenes = 0;
    d.currScenes.clear();
    d.currEliteScenes.clear();
    const auto& repo = ui::repository(app);
    // Every row found counts towards the total, but acts are listed just up to the player's
    // progress. With progress 200303 and eight rows for 2003xx, the total is 8 and `currScenes`
    // holds acts 1 to 3. `stageComplete` compares these two numbers.
    for (std::int64_t act = 1; act <= kLastAct; ++act) {
        const std::int64_t code = missionCode(d.mapType, d.displayStage, act);
        const data::Record* row = repo.find(kMissionTable, static_cast<double>(code));
        if (row == nullptr) {
            break;
        }
        ++d.totalStageScenes;
        if (code <= d.currID) {
            d.currScenes[act] = {code,
                                 static_cast<long long>(row->numberOr("MinLv", 0)),
                                 static_cast<long long>(row->numberOr("Consume", 0)),
                                 static_cast<long long>(row->numberOr("NextID", 0)),
                                 row->textOr("MuName", ""),
                                 static_cast<long long>(row->numberOr("EliteMonster", 0))};
        }
    }
    // Elite acts are listed without regard to progress. They are read in either mode, so
    // `chooseMode` can switch by reloading the list, with no new lookup.
    for (std::int64_t act = 1; act <= kLastAct; ++act) {
        const std::int64_t code = missionCode(kEliteMode, d.displayStage, act);
        const data::Record* row = repo.find(kMissionTable, static_cast<double>(code));
        if (row == nullptr) {
            break;
        }
        d.currEliteScenes[act] = {code, static_cast<long long>(row->numberOr("MinLv", 0)),
                                  static_cast<long long>(row->numberOr("Consume", 0)), row->textOr("MapName", "")};
    }
}

void placeMarker(app::App& app);

// Full refresh, steps 1 to 4; false when the progress or the map list is missing.
bool fullRefresh(app::App& app)
{
    LegacyMapRecord* record = mapRecord(app, "win04b_init");
    const auto* maps = record != nullptr ? mapInfo(app, "win04b_init") : nullptr;
    if (maps == nullptr) {
        return false;
    }
    auto& d = data(app);
    d.mapType = kNormalMode;
    d.currMap = d.currStage = d.currScene = d.playerLevel = 0;
    d.currScenes.clear();
    // Rebuilt from the record's two masks on each full refresh, so a bit set in the record shows
    // up in the gift row's button after the next one.
    d.stageRewardState.clear();
    for (std::int64_t s = 1; s <= maps->back().maxStage; ++s) {
        d.stageRewardState[s] = stageGiftClaimed(s, record->prizeMask1, record->prizeMask2);
    }
    d.currID = d.displayID = record->recordmapId;
    d.currScene = d.currID % 100;
    d.currStage = (d.currID / 100) % 1000;
    d.currMap = mapOfStage(*maps, d.currStage);
    // Comes after `currStage` and `currMap` are set, since the marker follows the player's
    // progress and not the stage on display.
    placeMarker(app);
    // Progress at act 1 after a battle means the stage before has just been finished, so that one
    // is shown: 200301 - 100 = 200201, stage 2 with its gift row. `currID` keeps the real
    // progress. This must precede `computeDisplay`, which reads `displayID`.
    if (d.isCombatBack && d.currScene == 1) {
        d.displayID = d.currID - 100;
    }
    computeDisplay(app);
    return true;
}

void guide(app::App& app, const std::string& step)
{
    auto scene = app.director().runningScene();
    ui::freshGuider(app, "", step, scene.get());
}

std::string openingStep(std::int64_t level, std::int64_t progress, bool firstGiftClaimed)
{
    // Level 4 has two steps: the gift step while progress is 200201 and stage 1's gift is
    // unclaimed, the other one otherwise. Levels outside 2 to 5 give an empty string, which
    // `win04b_init` takes as no guide.
    switch (level) {
    case 2:
        return "SceneTable.qujingScene.diyimu.gd";
    case 3:
        return "SceneTable.homeScene.diyimu_level3.gd";
    case 4:
        return progress == 200201 && !firstGiftClaimed ? "SceneTable.homeScene.libao1_level4.gd"
                                                       : "SceneTable.homeScene.diyimu_level4.gd";
    case 5:
        return "SceneTable.homeScene.diyimu_level5.gd";
    default:
        return {};
    }
}

// Panel refresh, steps 3 to 6: titles, counter, switch panel, the act list.
void refreshTitlesAndList(app::App& app)
{
    auto& d = data(app);
    auto& t = table(app);
    app::addPlistByName(app, "map.plist");
    // `mapOfStage` gives 0 for a stage on no map. The range test then leaves both titles as they
    // were instead of indexing at -1.
    if (const auto* maps = mapInfo(app, "win04b");
        maps != nullptr && d.displayMap >= 1 && static_cast<std::size_t>(d.displayMap) <= maps->size()) {
        const auto& info = (*maps)[static_cast<std::size_t>(d.displayMap) - 1];
        auto mapTitle = std::dynamic_pointer_cast<host::Sprite>(t.imgMapName.lock());
        auto mapFrame = app::spriteFrameByName(app, info.name + ".png");
        if (mapTitle && mapFrame) {
            mapTitle->setSpriteFrame(mapFrame);
            mapTitle->setVisible(true);
        }
        setText(view(app).mapTitleText, mapFrame ? std::string() : "地图" + std::to_string(d.displayMap));
        char name[64];
        // The stage is padded to three digits: stage 7 with the `stageName` "abc" looks up
        // "abc007.png". A name longer than the buffer is cut at 63 characters.
        std::snprintf(name, sizeof name, "%s%03lld.png", info.stageName.c_str(), d.displayStage);
        auto stageTitle = std::dynamic_pointer_cast<host::Sprite>(t.imgStageName.lock());
        auto frame = app::spriteFrameByName(app, name);
        if (stageTitle && frame) {
            stageTitle->setSpriteFrame(frame);
            stageTitle->setVisible(true);
        }
        // Without the title's frame (the sheet is none of this client's pictures) a text names
        // the stage.
        setText(view(app).stageTitleText, frame ? std::string() : "第" + std::to_string(d.displayStage) + "关");
    }
    setText(t.lblStageSceneNumPer, actCounter(app));
    const bool complete = stageComplete(app);
    if (complete && !d.currEliteScenes.empty()) {
        auto normal = std::dynamic_pointer_cast<host::MenuItem>(t.btnGeneral.lock());
        auto elite = std::dynamic_pointer_cast<host::MenuItem>(t.btnElite.lock());
        if (normal && elite) {
            d.mapType == kEliteMode ? elite->selected() : normal->selected();
        }
    }
    // Last, because the reload asks `actRowCount` and `buildActRow`, which read the data set
    // before this call.
    if (auto list = std::dynamic_pointer_cast<host::TableView>(t.lvScenes.lock())) {
        list->reloadData();
    }
}

// Shows map `displayMap` and hides the other two.
void showDisplayedMap(app::App& app)
{
    for (std::int64_t m = 1; m <= static_cast<std::int64_t>(kMaps); ++m) {
        if (auto node = mapNode(app, m)) {
            node->setVisible(m == data(app).displayMap);
        }
    }
}

// Panel refresh, steps 1 to 6.
void panelRefresh(app::App& app)
{
    refreshStageMapPlayer(app);
    showDisplayedMap(app);
    auto& t = table(app);
    const auto stage = data(app).currStage;
    // Locks follow progress, not the display. With `currStage` 4, buttons 1 to 4 are enabled and
    // the clocks show from stage 5 on. In both tables index i stands for stage i + 1.
    for (std::size_t i = 0; i < t.stagesTable.size(); ++i) {
        if (auto button = std::dynamic_pointer_cast<host::MenuItem>(t.stagesTable[i].lock())) {
            button->setEnabled(static_cast<std::int64_t>(i) + 1 <= stage);
        }
    }
    // Entry 1 (stage 1) holds no clock.
    for (std::size_t i = 1; i < t.clocksTable.size(); ++i) {
        if (auto clock = t.clocksTable[i].lock()) {
            clock->setVisible(static_cast<std::int64_t>(i) + 1 > stage);
        }
    }
    refreshTitlesAndList(app);
}

// Full refresh, step 2: the marker on the current stage's button, on map `currMap`.
void placeMarker(app::App& app)
{
    auto& v = view(app);
    auto& t = table(app);
    const auto stage = data(app).currStage;
    auto map = mapNode(app, data(app).currMap);
    // Without a marker, a map or a button for the stage, the marker stays where it was; the rest
    // of the refresh goes on.
    if (!v.markerNode || !map || stage < 1 || static_cast<std::size_t>(stage) > t.stagesTable.size()) {
        return;
    }
    auto button = t.stagesTable[static_cast<std::size_t>(stage) - 1].lock();
    if (!button) {
        return;
    }
    // The button's position is relative to its menu, while the marker hangs on the map, so the
    // menu's offset is added: a button at (100, 50) in a menu at (10, 0) puts the marker at (110,
    // 50).
    host::Vec2 at = button->getPosition();
    if (host::Node* parent = button->getParent()) {
        at = {at.x + parent->getPositionX(), at.y + parent->getPositionY()};
    }
    v.markerNode->setPosition(at);
    // A node has one parent, so the marker leaves the old map before it joins the new one.
    // `markerNode` holds it in between; without that reference the removal could free it.
    if (v.markerNode->getParent() != map.get()) {
        v.markerNode->removeFromParent(false);
        map->addChild(v.markerNode, 20);
    }
    if (v.marker) {
        v.marker->runAnimationsForSequenceNamed("Default Timeline");
    }
}

void setMapDrag(app::App& app, bool on)
{
    if (auto layer = view(app).layer.lock()) {
        layer->setTouchEnabled(on);
    }
}

void slidePanels(app::App& app, host::Vec2 mapName, host::Vec2 stage)
{
    // Both panels move together over 0.4 seconds. `openStage` brings them to (0, 0), and
    // `backToMaps` moves them aside to x -232.5 and 320.
    if (auto v = view(app).mapNamePanel.lock()) {
        v->runAction(host::MoveTo::create(kSlideSeconds, mapName));
    }
    if (auto v = view(app).stagePanel.lock()) {
        v->runAction(host::MoveTo::create(kSlideSeconds, stage));
    }
}

void openGiftPanel(app::App& app);

// One row of the act list (r from 1).
host::NodePtr buildActRow(app::App& app, std::size_t r)
{
    auto cell = host::Node::create();
    cell->setContentSize(kActRowSize);
    const auto& d = data(app);
    const bool complete = stageComplete(app);
    // A complete stage gets the gift row on top, in the normal mode only. `actRowCount` and
    // `tapActRow` count on the same rule.
    const bool giftRow = d.mapType == kNormalMode && complete && r == 1;
    auto built = ui::readLayout(app, std::string(giftRow ? kGiftRowLayout : kActRowLayout));
    // When the layout or the act is missing, a cell of the right size but without content is
    // returned, so the list still gets a node for the row.
    if (!built) {
        return cell;
    }
    auto content = built->root;
    content->setPosition(kActRowPlace);
    cell->addChild(content);
    app::App* a = &app;
    if (giftRow) {
        if (auto claim = member<host::MenuItem>(app, content, "claimButton")) {
            // A stage without an entry counts as unclaimed. `contains` is tested first because
            // `at` throws for a missing key.
            claim->setEnabled(!d.stageRewardState.contains(d.displayStage) || !d.stageRewardState.at(d.displayStage));
            claim->setCallback([a](host::MenuItem&) { openGiftPanel(*a); });
        }
        if (auto layer = view(app).layer.lock()) {
            layer->setMember("Guide02", member<host::Node>(app, content, "guideMark"));
        }
        return cell;
    }
    const auto ri = static_cast<long long>(r);
    std::string title;
    long long cost = 0;
    bool boss = false;
    bool fresh = false;
    if (d.mapType == kEliteMode) {
        // The highest act comes first: with five elite acts, row 1 gives 5 + 1 - 1 = 5 and row 5
        // gives act 1.
        const auto it = d.currEliteScenes.find(static_cast<long long>(d.currEliteScenes.size()) + 1 - ri);
        if (it == d.currEliteScenes.end()) {
            return cell;
        }
        app::addPlistByName(app, "GUI04.plist");
        title = it->second.name;
        cost = it->second.costPower;
        boss = fresh = true;
    } else {
        const auto n = static_cast<long long>(d.currScenes.size());
        // Rows run from the latest act down. With three acts of an unfinished stage, row 1 gives 3
        // + 1 - 1 = 3. With eight acts of a complete one the gift has row 1, so row 2 gives 8 + 2
        // - 2 = 8 and row 9 gives act 1. `tapActRow` repeats this sum and must change with it, or
        // a tap would enter another act than the one shown.
        const auto it = d.currScenes.find(complete ? n + 2 - ri : n + 1 - ri);
        if (it == d.currScenes.end()) {
            return cell;
        }
        title = "第" + it->second.sceneNum + "幕";
        cost = it->second.costPower;
        boss = it->second.isBossScene == 1;
        // Marks the act the player has reached: the top row of an unfinished stage, if that stage
        // is also the one in `currID`.
        fresh = !complete && r == 1 && d.currID / 100 == d.displayID / 100;
    }
    if (auto mark = member<host::Sprite>(app, content, "bossMark")) {
        if (auto frame = app::spriteFrameByName(app, "GUI04_011.png")) {
            mark->setSpriteFrame(frame);
        }
        mark->setVisible(boss);
    }
    if (auto mark = member<host::Sprite>(app, content, "newMark")) {
        if (auto frame = app::spriteFrameByName(app, "GUI04_008.png")) {
            mark->setSpriteFrame(frame);
        }
        mark->setVisible(fresh);
    }
    setText(member<host::Node>(app, content, "titleShadow"), title);
    setText(member<host::Node>(app, content, "titleText"), title);
    setText(member<host::Node>(app, content, "costLabel"), std::to_string(cost));
    return cell;
}

// Binds the layout of `qujingScene` (opening, steps 1 to 4); false when the scene is not built.
bool bindScreen(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kStageMapScene));
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    auto layer = std::dynamic_pointer_cast<host::Layer>(root);
    if (!layer) {
        return false;
    }
    auto& t = table(app);
    auto& v = view(app);
    v.layer = layer;
    std::vector<host::WeakNodePtr> maps;
    for (int m = 1; m <= static_cast<int>(kMaps); ++m) {
        maps.push_back(member<host::Node>(app, root, "map" + std::to_string(m)));
    }
    // Stored before the stage loop below, because `mapNode` reads the maps from this table.
    t.mapsTable = maps;
    t.map = maps.front();
    t.pnlPlayerInfo = member<host::Node>(app, root, "playerPanel");
    t.imgMapName = member<host::Node>(app, root, "mapTitle");
    t.imgStageName = member<host::Node>(app, root, "stageTitle");
    t.lblStageSceneNumPer = member<host::Node>(app, root, "actCounter");
    t.pnlSceneBtn = member<host::Node>(app, root, "switchPanel");
    t.btnGeneral = member<host::Node>(app, root, "normalButton");
    t.btnElite = member<host::Node>(app, root, "eliteButton");
    v.mapNamePanel = member<host::Node>(app, root, "mapNamePanel");
    v.stageTitleText = member<host::Node>(app, root, "stageTitleText");
    v.mapTitleText = member<host::Node>(app, root, "mapTitleText");
    auto stagePanel = member<host::Node>(app, root, "stagePanel");
    v.stagePanel = stagePanel;
    t.stagesTable.clear();
    t.clocksTable.clear();
    if (const auto* info =
            app.state<MapInfoSlot>().MAP_INFO.size() >= kMaps ? &app.state<MapInfoSlot>().MAP_INFO : nullptr) {
        t.clocksTable.emplace_back(); // entry 1: stage 1 has no clock
        // A stage's button is tagged with the stage number and its clock with one less, so the
        // clock of stage 2 has tag 1. A node that is not found is stored as null, which keeps
        // index and stage in step.
        for (std::int64_t stage = 1; stage <= info->back().maxStage; ++stage) {
            auto map = mapNode(app, mapOfStage(*info, stage));
            host::Node* menu = map ? map->getChildByTag(kStageMenuTag).get() : nullptr;
            host::Node* clocks = map ? map->getChildByTag(kClocksTag).get() : nullptr;
            t.stagesTable.push_back(menu ? menu->getChildByTag(static_cast<int>(stage)) : nullptr);
            if (stage >= 2) {
                t.clocksTable.push_back(clocks ? clocks->getChildByTag(static_cast<int>(stage) - 1) : nullptr);
            }
        }
    }
    app::App* a = &app;
    // The last point is renewed on each move, so `dragMaps` receives the step since the previous
    // event and not the whole distance from the start.
    layer->enableTouch(kMapDragPriority, false, [a](host::Layer::TouchEvent e, const host::Touch& touch) {
        if (e == host::Layer::TouchEvent::Began) {
            view(*a).dragFrom = touch.location;
            return true;
        }
        if (e == host::Layer::TouchEvent::Moved) {
            dragMaps(*a, touch.location.x - view(*a).dragFrom.x);
            view(*a).dragFrom = touch.location;
        }
        return false;
    });
    // The maps cannot be dragged at first; `backToMaps` turns the drag on and `openStage` turns it
    // off again.
    layer->setTouchEnabled(false);
    home::addHeadLayer(*scene);
    // The current system's top bar (the player panel, filled as it attaches) and bottom bar, once
    // the shared bars' module has run.
    if (const auto* bars = app.entries().find<ui::AddTopAndDownCCB>()) {
        (*bars)(*layer);
    }
    // The tag test keeps a second binding of the same scene from adding another list over the
    // first.
    if (stagePanel && !stagePanel->getChildByTag(kActListTag)) {
        host::TableView::DataSource source;
        source.numberOfCells = [a](host::TableView&) { return actRowCount(*a); };
        source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildActRow(*a, index + 1); };
        auto list = ui::createListView(app, kActListSize, host::ScrollDirection::Vertical, source, kActRowSize);
        list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) { tapActRow(*a, index + 1); });
        list->setPosition(kActListPosition);
        stagePanel->addChild(list, 10, kActListTag);
        t.lvScenes = list;
    }
    if (auto marker = ui::readLayout(app, std::string(kMarkerLayout))) {
        v.markerNode = marker->root;
        v.marker = marker->animationManager;
        t.nodIndicator = marker->root;
    }
    // The callback holds the app and no node. It can outlive the screen, in which case
    // `refreshStageMapPlayer` finds its weak links empty and returns.
    layer->setOnEnterCallback([a](host::Node&) {
        if (auto* globals = a->findState<home::HomeGlobals>()) {
            globals->timeCallback = [a] { refreshStageMapPlayer(*a); };
        }
    });
    return true;
}

// Act 01 of the displayed stage in a mode: its mission row.
const data::Record* firstActRow(app::App& app, std::int64_t mode)
{
    return ui::repository(app).find(kMissionTable, static_cast<double>(missionCode(mode, data(app).displayStage, 1)));
}

void openGiftPanel(app::App& app)
{
    auto scene = app::buildLayoutScene(app, std::string(kGiftPanelLayout));
    auto layer = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!layer) {
        return;
    }
    // This link also tells that the gift scene is open: `closeGift` and `claimPrizeCallback` pop a
    // scene only while it still locks.
    table(app).pnlReward = layer;
    app::sceneNewReplaceAdpat(app, scene.get());
    app.director().pushScene(scene);
    // Without the mission row the panel still opens, with the texts its layout came with.
    if (const data::Record* row = firstActRow(app, data(app).mapType)) {
        const std::string message =
            "冒险者！您已完成［" + row->textOr("MapName", "") + "］的冒险旅途，可以获得通关大礼包！";
        const auto broken = data::getAdaptStringWithLineWidth(message, kMessageWidth);
        const std::string text = broken ? broken->text : message;
        setText(member<host::Node>(app, layer, "messageShadow"), text);
        setText(member<host::Node>(app, layer, "messageText"), text);
        setText(member<host::Node>(app, layer, "expLabel"),
                std::to_string(static_cast<long long>(row->numberOr("GiftEXP", 0))));
        setText(member<host::Node>(app, layer, "moneyLabel"),
                std::to_string(static_cast<long long>(row->numberOr("GiftMoney", 0))));
    }
    LegacyPlayer* player = legacyPlayer(app, "win04b gift panel");
    const std::int64_t level = player != nullptr ? basicValue(*player, "Level") : 0;
    if (level == 4 || level == 5) {
        guide(app, level == 4 ? "SceneTable.homeScene.libao2_level4.gd" : "SceneTable.homeScene.libao3_level5.gd");
    }
}

// The gift contents pop-up: the first slot shows money or gold; a tap anywhere closes it.
void showGiftContents(app::App& app)
{
    const data::Record* act = firstActRow(app, kNormalMode);
    const auto& repo = ui::repository(app);
    // Act 1 of the displayed stage names the package through `GiftID`. The normal mode is used
    // here whatever `mapType` holds.
    const data::Record* package = act != nullptr ? repo.find("PackageRepository", act->numberOr("GiftID", 0)) : nullptr;
    if (package == nullptr) {
        traceStop(app, "menuhomepageSelector04_43: PackageRepository is not among the data files; stopped");
        return;
    }
    // Types 0 and 1 need no goods: 0 gets the money text, and 1 keeps the slot text of the layout.
    // Any other type, also a missing one read as -1, must lead through `DropID` to a card or an
    // item.
    const auto type = static_cast<long long>(package->numberOr("Type", -1));
    std::optional<Goods> goods;
    if (type != 0 && type != 1) {
        goods = readGoods(repo, static_cast<std::int64_t>(package->numberOr("DropID", 0)));
        if (!goods) {
            traceStop(app, "menuhomepageSelector04_43: the gift's drop holds no card or item; stopped");
            return;
        }
    }
    auto built = ui::readLayout(app, std::string(kGiftContentsLayout));
    host::Scene* running = ui::runningScene(app);
    if (!built || running == nullptr) {
        return;
    }
    auto popup = std::dynamic_pointer_cast<host::Layer>(built->root);
    if (!popup) {
        return;
    }
    popup->setPosition({160, 240});
    if (auto slot = member<host::Node>(app, popup, "slot1")) {
        slot->setVisible(true);
        if (type == 0) {
            setText(host::childByTags(slot.get(), kSlotTypePath), "金钱");
        } else if (goods) {
            // The square quality frame has no lookup in this client: the layout's frame stays.
            const bool card = goods->itemType == kCardReward;
            setText(host::childByTags(slot.get(), kSlotTypePath), card ? "卡牌" : "装备");
            auto* picture = dynamic_cast<host::Sprite*>(host::childByTags(slot.get(), kSlotPicturePath));
            if (auto texture = picture != nullptr ? goodsPicture(app, card, goods->dataId) : nullptr) {
                picture->setTexture(texture);
            }
        }
        setText(host::childByTags(slot.get(), kSlotCountPath),
                std::to_string(static_cast<long long>(package->numberOr("ItemShow", 0))));
    }
    // The callback is stored in the pop-up itself, so a strong pointer here would make the pop-up
    // keep itself alive.
    std::weak_ptr<host::Layer> held = popup;
    // Each touch is taken, so the screen below does not react to the tap that closes the pop-up.
    // The removal waits for the end of the touch.
    popup->enableTouch(kPopupPriority, true, [held](host::Layer::TouchEvent e, const host::Touch&) {
        if (e == host::Layer::TouchEvent::Ended) {
            if (auto p = held.lock()) {
                p->removeFromParent();
            }
        }
        return true;
    });
    running->addChild(popup, 100);
}

} // namespace

// Stages 1 to 31 use bits 0 to 30 of `prizeMask2`, and stages from 32 on use `prizeMask1` from bit
// 0: stage 31 reads bit 30 of the one, stage 32 bit 0 of the other. The limit of 63 keeps the
// shift within the value, so stage 95 and above give false. `prizeClaimed` writes the same bits
// and must use the same split.
bool stageGiftClaimed(std::int64_t stage, std::int64_t prizeMask1, std::int64_t prizeMask2)
{
    if (stage < 1) {
        return false;
    }
    const std::int64_t mask = stage <= 31 ? prizeMask2 : prizeMask1;
    const std::int64_t bit = stage <= 31 ? stage - 1 : stage - 32;
    return bit < 63 && ((mask >> bit) & 1) != 0;
}

// Mode 2, stage 3, act 1 gives 200000 + 300 + 1 = 200301. The parts can be read back as long as
// the act stays below 100 and the stage below 1000.
std::int64_t missionCode(std::int64_t mode, std::int64_t stage, std::int64_t act)
{
    return mode * 100000 + stage * 100 + act;
}

// Each map covers the stages after the previous map's `maxStage` up to its own. With limits 10, 20
// and 30, stage 10 is on map 1 and stage 11 on map 2. A stage below 1 or past the last limit gives
// 0. The limits must ascend.
int mapOfStage(const std::vector<StageMapInfo>& maps, std::int64_t stage)
{
    std::int64_t first = 1;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        if (stage >= first && stage <= maps[m].maxStage) {
            return static_cast<int>(m) + 1;
        }
        first = maps[m].maxStage + 1;
    }
    return 0;
}

// Two tests are needed. A player standing at the last act has all acts listed but has not finished
// it, so the progress must also lie in a later stage: for stage 2, 200301 / 100 = 2003 is greater
// than 2002.
bool stageComplete(app::App& app)
{
    const auto& d = data(app);
    return static_cast<long long>(d.currScenes.size()) == d.totalStageScenes && d.currID / 100 > d.displayID / 100;
}

// The latest act of an unfinished stage is open but not done, so it is left out: three acts listed
// of eight give "2/8", and a complete stage gives "8/8".
std::string actCounter(app::App& app)
{
    const auto& d = data(app);
    const auto reached = static_cast<long long>(d.currScenes.size());
    return std::to_string(stageComplete(app) ? reached : reached - 1) + "/" + std::to_string(d.totalStageScenes);
}

// The list's row count and the bound for taps. The extra row of a complete stage is the gift row,
// which the elite list does not have.
std::size_t actRowCount(app::App& app)
{
    const auto& d = data(app);
    if (d.mapType == kEliteMode) {
        return d.currEliteScenes.size();
    }
    return d.currScenes.size() + (stageComplete(app) ? 1 : 0);
}

// Turns a tapped row back into its act with the sums of `buildActRow`. Rows outside the list and
// the gift row do nothing here; the gift has its own button.
void tapActRow(app::App& app, std::size_t row)
{
    const auto& d = data(app);
    if (row < 1 || row > actRowCount(app)) {
        return;
    }
    const auto r = static_cast<long long>(row);
    if (d.mapType == kEliteMode) {
        const auto it = d.currEliteScenes.find(static_cast<long long>(d.currEliteScenes.size()) + 1 - r);
        if (it != d.currEliteScenes.end()) {
            enterAct(app, it->second.ID, it->second.minLevel, it->second.costPower);
        }
        return;
    }
    const bool complete = stageComplete(app);
    if (complete && row == 1) {
        return; // the gift row
    }
    const auto n = static_cast<long long>(d.currScenes.size());
    const auto it = d.currScenes.find(complete ? n + 2 - r : n + 1 - r);
    if (it != d.currScenes.end()) {
        enterAct(app, it->second.ID, it->second.minLevel, it->second.costPower);
    }
}

// Tests level, power and card space in that order and shows just the first refusal. Having exactly
// the needed level or power is enough, but a full package is refused: 100 cards with a maximum of
// 100 do not pass. The result is true once the support list has been opened for the act.
bool enterAct(app::App& app, std::int64_t id, std::int64_t minLevel, std::int64_t costPower)
{
    LegacyPlayer* player = legacyPlayer(app, "win04b enter act");
    if (player == nullptr) {
        return false;
    }
    const char* refusal = nullptr;
    if (basicValue(*player, "Level") < minLevel) {
        refusal = "等级不足";
    } else if (basicValue(*player, "Power") < costPower) {
        refusal = "行动力不足";
    } else if (static_cast<std::int64_t>(player->cardMgr().units().size()) >= basicValue(*player, "PackageCardMax")) {
        refusal = "包裹空间不足";
    }
    if (refusal != nullptr) {
        auto scene = app.state<app::SceneTable>().scene(std::string(kStageMapScene));
        colouredTip(app, scene ? scene.get() : app.director().runningScene().get(), "cr", refusal);
        return false;
    }
    // The support list's module runs before its scene is pushed, and `win03a_init` comes last,
    // when the scene is there to be filled.
    app.modules().exec(std::string(kSupportListModule));
    if (ui::pushLayoutScene(app, "Gui05", std::string(kSupportListScene)) == nullptr) {
        traceStop(app, "win04b enter act: zhuzhanScene could not be built; stopped");
        return false;
    }
    win03a_init(app, {id});
    return true;
}

// Binds the scene, sets the combat-back flag, then refreshes data and panels. An argument of true
// raises the flag, while false or none leaves it as it was; `claimPrizeCallback` clears it.
void win04b_init(app::App& app, std::optional<bool> isCombatBack)
{
    auto& d = data(app);
    bindScreen(app);
    if (isCombatBack.value_or(false)) {
        d.isCombatBack = true;
    }
    LegacyPlayer* player = legacyPlayer(app, "win04b_init");
    LegacyMapRecord* record = player != nullptr ? mapRecord(app, "win04b_init") : nullptr;
    if (record == nullptr) {
        return;
    }
    const std::int64_t level = basicValue(*player, "Level");
    // At these two points of the early game the flag depends on the gift and overrides the
    // argument. Level 4 at 200201 with stage 1's gift unclaimed makes `fullRefresh` show stage 1
    // again; once it is claimed, stage 2 shows. Level 5 at 200301 does the same for stage 2.
    if (level == 4 && record->recordmapId == 200201) {
        d.isCombatBack = !stageGiftClaimed(1, record->prizeMask1, record->prizeMask2);
    } else if (level == 5 && record->recordmapId == 200301) {
        d.isCombatBack = !stageGiftClaimed(2, record->prizeMask1, record->prizeMask2);
    }
    if (!fullRefresh(app)) {
        return;
    }
    panelRefresh(app);
    if (auto layer = view(app).layer.lock()) {
        layer->setMember("Guide01", table(app).lvScenes.lock());
    }
    const std::string step =
        openingStep(level, record->recordmapId, stageGiftClaimed(1, record->prizeMask1, record->prizeMask2));
    if (!step.empty()) {
        guide(app, step);
    }
}

void claimPrizeCallback(app::App& app, int /*result*/)
{
    auto& d = data(app);
    // Cleared before the refresh, so that `fullRefresh` shows the stage of the current progress
    // and no longer the one just finished.
    d.isCombatBack = false;
    LegacyPlayer* player = legacyPlayer(app, "claimPrizeCallback");
    if (player == nullptr) {
        return;
    }
    const std::int64_t level = basicValue(*player, "Level");
    // Levels 4 and 5 go on to the line-up screen and return here, without the refresh and the pop
    // below.
    if (level == 4 || level == 5) {
        guide(app,
              level == 4 ? "SceneTable.homeScene.libao3_level4.Done.gd" : "SceneTable.homeScene.libao3_level5.Done.gd");
        app.modules().exec(std::string(kLineupModule));
        app::openScreen(app, kLineupScene, {1});
        return;
    }
    if (fullRefresh(app)) {
        panelRefresh(app);
    }
    // The link is reset along with the pop, so a later `closeGift` does not pop a second scene,
    // which would be the map screen itself.
    if (table(app).pnlReward.lock()) {
        table(app).pnlReward.reset();
        app.director().popScene();
    }
}

void qujingSceneInit(app::App& app, host::Scene& /*scene*/)
{
    win04b_init(app, true);
}

// Called by the panel refresh and by the home screen's time callback, so it has to cope with a
// screen that is gone: without the player panel, the layer or the player it does nothing.
void refreshStageMapPlayer(app::App& app)
{
    // The panel's members are on the screen's root.
    auto panel = table(app).pnlPlayerInfo.lock() ? view(app).layer.lock() : nullptr;
    LegacyPlayer* player = panel ? legacyPlayer(app, "win04b timeCallback") : nullptr;
    if (player == nullptr) {
        return;
    }
    // A maximum of zero, as for a value missing from the record, gives an empty bar instead of a
    // division by zero.
    auto percent = [](std::int64_t part, std::int64_t whole) {
        return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) * 100 : 0.0;
    };
    auto bar = [&](std::string_view name, double value) {
        if (auto b = member<host::ProgressTimer>(app, panel, name)) {
            b->setPercentage(value);
        }
    };
    const auto level = basicValue(*player, "Level");
    // `LevelUpExp` is not among the data files: without its row the exp bar stays.
    const auto& repo = ui::repository(app);
    // The bar is measured against the row of the next level, held at the last row: with 60 rows,
    // level 5 reads row 6 and level 60 reads row 60.
    const auto rows = static_cast<std::int64_t>(repo.walkFromOne("LevelUpExp").size());
    if (const data::Record* row =
            rows > 0 ? repo.find("LevelUpExp", static_cast<double>(std::min(level + 1, rows))) : nullptr) {
        bar("expBar", percent(basicValue(*player, "Exp"), static_cast<std::int64_t>(row->numberOr("Exp", 0))));
    }
    for (const auto& [value, maximum, barName, labelName] :
         {std::tuple{"Power", "MaxPower", "powerBar", "powerLabel"},
          std::tuple{"Energy", "MaxEnergy", "energyBar", "energyLabel"}}) {
        const auto v = basicValue(*player, value);
        const auto m = basicValue(*player, maximum);
        bar(barName, percent(v, m));
        setText(member<host::Node>(app, panel, labelName), std::to_string(v) + "/" + std::to_string(m));
    }
}

void dragMaps(app::App& app, double dx)
{
    // Moves the visible map by dx and holds it in its range, 32 to 289 for maps 1 and 2 and 0 to
    // 190 for map 3. On map 1, x 280 with a step of 20 stops at 289.
    for (std::int64_t m = 1; m <= static_cast<std::int64_t>(kMaps); ++m) {
        auto node = mapNode(app, m);
        if (!node || !node->isVisible()) {
            continue;
        }
        const double low = m < 3 ? 32 : 0;
        const double high = m < 3 ? 289 : 190;
        node->setPositionX(std::clamp(node->getPositionX() + dx, low, high));
    }
}

namespace {

// A stage of a chapter's menu: the map stops, and the stage's panel shows it.
void openStage(app::App& app, host::Node& button)
{
    // The stage buttons stay under the open panel, so their menu is turned off until `backToMaps`
    // enables it again.
    if (auto* menu = dynamic_cast<host::Menu*>(button.getParent())) {
        menu->setEnabled(false);
    }
    slidePanels(app, {0, 0}, {0, 0});
    setMapDrag(app, false);
    auto& d = data(app);
    // The button's tag is its stage number, and act 1 stands for the stage: in mode 2, tag 3 gives
    // 200301. `computeDisplay` must run before the redraw, since it fills the act lists and sets
    // `displayMap` from this code.
    d.displayID = missionCode(d.mapType, button.getTag(), 1);
    computeDisplay(app);
    refreshTitlesAndList(app);
}

// Back from a stage's panel to the maps, in the normal mode.
void backToMaps(app::App& app, host::Node&)
{
    for (std::int64_t m = 1; m <= static_cast<std::int64_t>(kMaps); ++m) {
        auto map = mapNode(app, m);
        if (!map) {
            continue;
        }
        // All three menus are enabled, not just that of the visible map, so it does not matter on
        // which map the stage was opened.
        if (auto* menu = dynamic_cast<host::Menu*>(map->getChildByTag(kStageMenuTag).get())) {
            menu->setEnabled(true);
        }
        // The holder from an earlier return is removed before a new empty one goes in, so they do
        // not pile up on the map.
        if (auto holder = map->getChildByTag(kMapHolderTag)) {
            holder->removeFromParent();
        }
        map->addChild(host::Node::create(), 10, kMapHolderTag);
        map->stopAllActions();
    }
    slidePanels(app, {-232.5, 0}, {320, 0});
    setMapDrag(app, true);
    if (auto layer = view(app).layer.lock()) {
        layer->stopAllActions();
    }
    // `openStage` builds its code with `mapType`. If the elite mode stayed on, the next stage
    // would be looked up with elite codes.
    data(app).mapType = kNormalMode;
}

// The normal or elite mode: its button selected and the list redrawn.
void chooseMode(app::App& app, int mode)
{
    auto& t = table(app);
    auto normal = std::dynamic_pointer_cast<host::MenuItem>(t.btnGeneral.lock());
    auto elite = std::dynamic_pointer_cast<host::MenuItem>(t.btnElite.lock());
    if (normal && elite) {
        // One button is selected and the other unselected as a pair, and only if both exist, so
        // the two do not show the same state.
        mode == kNormalMode ? (normal->selected(), elite->unselected()) : (elite->selected(), normal->unselected());
    }
    data(app).mapType = mode;
    if (auto list = std::dynamic_pointer_cast<host::TableView>(t.lvScenes.lock())) {
        list->reloadData();
    }
}

void normalMode(app::App& app, host::Node&)
{
    chooseMode(app, kNormalMode);
}

void eliteMode(app::App& app, host::Node&)
{
    chooseMode(app, kEliteMode);
}

void nextMap(app::App& app, host::Node&)
{
    auto& d = data(app);
    // Stops at map 3, as `previousMap` stops at map 1. Just the view changes: `displayID` and the
    // act list stay with their stage until another stage button is pressed.
    if (d.displayMap == 1 || d.displayMap == 2) {
        ++d.displayMap;
    }
    showDisplayedMap(app);
}

void previousMap(app::App& app, host::Node&)
{
    auto& d = data(app);
    if (d.displayMap == 2 || d.displayMap == 3) {
        --d.displayMap;
    }
    showDisplayedMap(app);
}

void giftContents(app::App& app, host::Node&)
{
    showGiftContents(app);
}

void claimGift(app::App& app, host::Node&)
{
    LegacyPlayer* player = legacyPlayer(app, "menuhomepageSelector04_30");
    LegacyMapMgr* maps = player != nullptr ? player->mapMgr() : nullptr;
    // Sends the claim and changes nothing on the screen. The gift bit and the redraw come with the
    // answer, in `prizeClaimed`.
    if (maps == nullptr || !maps->sendClaimStagePrize(data(app).displayStage)) {
        traceStop(app, "menuhomepageSelector04_30: mapMgr.sendClaimStagePrize is defined nowhere; stopped");
    }
}

void closeGift(app::App& app, host::Node&)
{
    if (table(app).pnlReward.lock()) {
        table(app).pnlReward.reset();
        app.director().popScene();
    }
}

// The claim's answer names the stage granted; the map record takes its gift bit.
void prizeClaimed(app::App& app, BodyReader& in)
{
    const std::int64_t stage = in.int16("the stage");
    LegacyMapRecord* record = mapRecord(app, "claimPrizeCallback");
    if (record == nullptr || stage < 1) {
        return;
    }
    // The same split as in `stageGiftClaimed`: an answer for stage 2 sets bit 1 of `prizeMask2`,
    // one for stage 33 sets bit 1 of `prizeMask1`. Setting a bit that is already set changes
    // nothing.
    std::int64_t& mask = stage <= 31 ? record->prizeMask2 : record->prizeMask1;
    const std::int64_t bit = stage <= 31 ? stage - 1 : stage - 32;
    if (bit < 63) {
        mask |= std::int64_t{1} << bit;
    }
    // Called after the mask is written, because the full refresh in it rebuilds `stageRewardState`
    // from the masks and would otherwise still offer the gift.
    claimPrizeCallback(app, 0);
}

// The map screen's buttons by handler name.
const std::pair<std::string_view, void (*)(app::App&, host::Node&)> kMapButtons[] = {
    {kStageButtonHandler, openStage},     {kStageBackHandler, backToMaps}, {kNormalModeHandler, normalMode},
    {kEliteModeHandler, eliteMode},       {kNextMapHandler, nextMap},      {kPreviousMapHandler, previousMap},
    {kGiftContentsHandler, giftContents}, {kClaimGiftHandler, claimGift},  {kCloseGiftHandler, closeGift},
};

constexpr BodyHandlerRow kMapPackets[] = {{packet::claimStagePrizeResp, "claimPrizeCallback", prizeClaimed}};

} // namespace

void win04bScreenModule(app::App& app)
{
    // The gift claim's answer reader needs the packet registry (which start-up builds first).
    app.modules().need({"NetAbstract"});
    app::win04bModule(app);
    // Starts out empty, and `mapInfo` traces and stops its callers until at least three maps have
    // been put in.
    app.makeState<MapInfoSlot>();
    app.makeState<StageMapView>();
    app::App* a = &app;
    for (const auto& [name, press] : kMapButtons) {
        // Handlers are set by name in the app's shared table, so setting one of these names again
        // elsewhere would affect this screen's buttons.
        app.handlers().set(std::string(name), [a, press = press](host::Node& button) { press(*a, button); });
    }
    registerBodyHandlers(app, kMapPackets);
}

} // namespace legacy
