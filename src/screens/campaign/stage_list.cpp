/*
 * Runs the stage list from opening to mission entry. gui04_init chooses the rows, the scene's
 * enter callback then sets up the map and asks for star records or takes cached ones, and the
 * replies draw the icons. A first tap on an icon opens its card, a second one enters the stage
 * through a delayed check and a request, whose reply starts the fight clock and moves on to the
 * support pick. activityAble (0 campaign, 1 activity, 2 elite) picks the data table, the request
 * method and the reply field, so it has to change together with stageRows. State lives in the app;
 * nodes are held weakly.
 */
#include "screens/campaign/stage_list.h"

#include <algorithm>
#include <cmath>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/error_hook.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/unlock_gates.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/touch.h"
#include "screens/campaign/instant_path.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stage_fight_clock.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/task_flash.h"
#include "ui/ui_services.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_state.h"
#include "ui/home_hub_entries.h"
#include "ui/unlock_module.h"

namespace campaign {

namespace {

using app::App;

constexpr double kEntryDelay = 0.2;
constexpr double kTapLock = 1.0;
constexpr double kDragThreshold = 5;
constexpr int kDragPriority = -129;
constexpr int kTitlePriority = -130;
constexpr int kTutorialMaskTag = 88;
constexpr std::string_view kVeilPicture = "ccb/ccbResources/common_notplist/bg_380.png";
constexpr std::string_view kCloseTimeline = "close";
constexpr std::string_view kCombatBack = "combatBack";

Gui04Table& table(App& app)
{
    return app.state<Gui04Table>();
}
StageListState& list(App& app)
{
    return app.state<StageListState>();
}

// A missing step reads as 0. That is below 15, so entryAllowed then takes its guide branch and
// leaves the analytics name empty.
long long guideStepOf(App& app)
{
    return app.state<app::Win01bData>().guideStep().value_or(0);
}

// The reached stages of chapter `curGkIndex`.
std::vector<StageRow> chapterRows(App& app)
{
    const auto& lists = chapterLists(app);
    std::vector<StageRow> rows;
    // curGkIndex counts from 1. A value outside the list gives no rows, and the callers take an
    // empty list as nothing to request.
    if (lists.curGkIndex >= 1 && lists.curGkIndex <= static_cast<long long>(lists.gkListProp.size())) {
        for (const auto& e : lists.gkListProp[static_cast<std::size_t>(lists.curGkIndex - 1)].xg) {
            rows.push_back(stageRowOf(e));
        }
    }
    return rows;
}

// `rebuildChapterList`, then the chapter of the opening.
void chooseCampaignRows(App& app, const std::string& model)
{
    const auto& repo = ui::repository(app);
    const long long top = app.state<app::Win01bData>().missionInfo.value_or(0);
    auto& lists = chapterLists(app);
    lists.gkListProp = app::parseChapterList(repo, top);
    globals(app).activityAble = 0;
    // The list moves to its last chapter only on a return from battle when the Mission table has
    // no row top - 1. With top at 302, row 301 is looked up and, if present, the chapter stays;
    // with 301, row 300 is looked up and its absence moves the list on. The chapter list has to be
    // rebuilt first because its size gives the new index.
    if (model == kCombatBack && repo.find("Mission", static_cast<double>(top - 1)) == nullptr) {
        lists.curGkIndex = static_cast<long long>(lists.gkListProp.size());
    }
    list(app).stageRows = chapterRows(app);
}

// A member the layout does not hold is skipped silently, so callers can pass names without testing
// for them.
void setVisible(App& app, const host::Node& layer, std::string_view member, bool visible)
{
    if (auto node = app::layoutMember<host::Node>(app, layer, member)) {
        node->setVisible(visible);
    }
}

// The chapter buttons of an area (by chapter number) take no taps on the stage list.
void disableChapterButtons(host::Node& area, int mapIndex)
{
    // First chapter number of each area, with 24 closing the fourth. Map index 2 gives first = 8
    // and last = 13 - 1 = 12. The clamp to 1..4 keeps the read of kFirst[index] inside the five
    // entries.
    static constexpr int kFirst[] = {1, 8, 13, 19, 24};
    const int index = std::clamp(mapIndex, 1, 4);
    const int first = kFirst[index - 1];
    const int last = kFirst[index] - 1;
    // Walks the whole subtree with its own stack, since the buttons may sit at any depth below the
    // area.
    std::vector<host::Node*> pending{&area};
    while (!pending.empty()) {
        host::Node* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->getChildren()) {
            pending.push_back(child.get());
        }
        if (auto* item = dynamic_cast<host::MenuItem*>(node); item != nullptr && node != &area) {
            if (item->getTag() >= first && item->getTag() <= last) {
                item->setEnabled(false);
            }
        }
    }
}

void registerDrag(App& app, host::Node& layer)
{
    auto handler = std::make_shared<host::TouchHandler>();
    handler->priority = kDragPriority;
    // The touch is left unswallowed so that the icon buttons can still get it. isMoved is what
    // tells the two gestures apart: TTmenuMissionIconSelecter drops a tap while it is set, and the
    // next touch clears it.
    handler->swallow = false;
    App* a = &app;
    handler->began = [a](const host::Touch& touch) {
        a->state<Gui04Table>().isMoved = false;
        a->state<StageListState>().lastTouchPoint = touch.location;
        return true;
    };
    handler->moved = [a](const host::Touch& touch) {
        // While the running scene has a child with the mask tag, a move neither shifts the map nor
        // marks a drag.
        if (auto* running = ui::runningScene(*a); running != nullptr && running->getChildByTag(kTutorialMaskTag)) {
            return;
        }
        auto& last = a->state<StageListState>().lastTouchPoint;
        const double dx = touch.location.x - last.x;
        const double dy = touch.location.y - last.y;
        if (std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold) {
            a->state<Gui04Table>().isMoved = true;
        }
        // The reference point follows each move, so the threshold above measures one step and not
        // the whole drag. A step of 4 shifts the map by 4 but does not set isMoved; a step of 6
        // does both.
        last = touch.location;
        if (auto maps = mapsTableNode(*a); maps && maps->isVisible()) {
            // Only the vertical part of the drag is used. With the map at 30, a step of 40 would
            // give 70 and is held at kMapTop, 50.
            maps->setPositionY(std::clamp(maps->getPositionY() + dy, kMapBottom, kMapTop));
        }
    };
    layer.setTouchHandler(handler);
    layer.setTouchEnabled(true);
}

void onStageEnter(App& app, host::Node& scene)
{
    auto& shared = globals(app);
    // needCon set to false skips one exit and the enter that follows. onStageExit then returns
    // before clearing anything, and this branch sets the flag back and keeps the map as it was
    // instead of building a second one.
    if (!shared.needCon) {
        shared.needCon = true;
        return;
    }
    mapTable(app).buttonccb.reset();
    list(app).selectedIconIndex = 0;
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto holder = app::layoutMember<host::Node>(app, *layer, kMapHolder);
    if (!holder) {
        return;
    }
    // Asks the holder, not the held node: after a battle the node is still held, under the
    // finished line-up, and is moved here.
    if (!holder->getChildByTag(app::kAreaLayerTag)) {
        // The area layout comes without its chapter overlay (the layer only the world map shows).
        if (auto area = app::AddMapToScene(app, mapTable(app).mapIndex, layer.get())) {
            area->setPosition(mapData(app).finalMapX, mapData(app).finalMapY);
            disableChapterButtons(*area, mapTable(app).mapIndex);
        }
    }
    auto maps = host::Node::create();
    maps->setPosition(0, 0);
    holder->addChild(maps);
    // The holder owns the new node; the shared table keeps a weak pointer, so users must lock it
    // and test the result.
    mapNodes(app).mapsTable = host::WeakNodePtr(maps);
    auto veil = host::Sprite::create(ui::engine(app).textures, std::string(kVeilPicture), {320, 48});
    veil->setScale(0.5, 10);
    veil->setOpacity(102);
    veil->setPosition(160, 240);
    maps->addChild(veil, -1);
    registerDrag(app, *layer);
    mapTable(app).topNode = layer;

    const auto& rows = list(app).stageRows;
    if (globals(app).activityAble == 0) {
        if (rows.empty()) {
            return;
        }
        // A stage code carries its chapter group in the digits above the last two: 305 / 100 gives
        // group 3.
        const long long group = rows.front().id / 100;
        const auto key = std::to_string(group);
        auto& fresh = app.state<app::CoreGlobals>().freshData;
        auto cached = fresh.info22010.find(key);
        // The cache is used only when both maps hold the group. The test asks whether
        // needFreshStage has the key, not which bool it stores; onStageRecords writes both entries
        // together.
        if (fresh.needFreshStage.count(key) == 0 || cached == fresh.info22010.end()) {
            app::send(app, GetStageRecords{group});
        } else {
            onStageRecords(app, cached->second, true);
        }
    } else if (globals(app).activityAble == 1) {
        // Nothing asks the server for activity stages: their icons come from the rows handed over.
        buildStageMap(app);
        openChosenIcon(app);
    }
}

// Resets what belongs to one visit. The tab returns to 1 and the selection to 0, so the next visit
// starts on the normal tab with no icon counted as already tapped.
void onStageExit(App& app)
{
    table(app).isMoved = false;
    if (!globals(app).needCon) {
        return;
    }
    mapData(app).missID.reset();
    list(app).hasDrawRewardOfTask = false;
    mapTable(app).topNode.reset();
    list(app).selectedIconIndex = 0;
    table(app).openedMissionMenuItem.reset();
    removeTaskFlash(app);
    app::releaseAreaMap(app);
    list(app).stageTab = 1;
}

// First half of opening the elite tab: it collects the elite stages of the shown chapter, then
// asks for their star records. The tab itself changes only when that second reply reaches
// onEliteRecords. Without shown rows, or without a Mission_essence row for the group, the chain
// ends here.
void onEliteList(App& app, const app::EssenceInfo& reply)
{
    auto& progress = campaign::campaignProgress(app);
    progress.missionSweepNum = reply.missionSweepNum;
    if (reply.missionChapNum) {
        progress.missionChapNum = *reply.missionChapNum;
    }
    const auto& rows = list(app).stageRows;
    if (rows.empty()) {
        return;
    }
    // stageRows still holds the normal stages at this point, because showEliteStages replaces them
    // later. Their first id therefore names the chapter whose elite stages are wanted.
    const long long g = rows.front().id / 100;
    const auto& repo = ui::repository(app);
    auto& elite = table(app).jingyingData;
    elite.clear();
    for (const auto& e : reply.missionEssenceInfo) {
        const auto* row = repo.find("Mission_essence", static_cast<double>(e.code));
        // The reply may list stages of other groups; those, and codes without a table row, are
        // left out.
        if (row == nullptr || static_cast<long long>(row->numberOr("group", 0)) != g) {
            continue;
        }
        StageRow s;
        s.dgName = e.name;
        s.challengeType = e.challengeType;
        s.desc = row->textOr("desc", "");
        s.xgName = e.subName;
        s.powerReq = e.powerCost;
        s.lvlLimit = e.lvlLimit;
        s.id = e.code;
        s.challengeLimit = e.challengeLimit;
        s.challengeNum = e.challengeNum;
        elite.push_back(std::move(s));
    }
    mapNodes(app).tempGroup = g;
    if (const auto* t = repo.table("Mission_essence")) {
        for (const auto& row : t->records()) {
            if (static_cast<long long>(row.numberOr("group", 0)) == g) {
                // The request's group comes from the elite row's own ID, not from g: an ID of 1203
                // asks for group 12. The return after the first match keeps it to one request.
                const auto key = static_cast<long long>(row.numberOr("ID", 0));
                app::send(app, GetEssenceInfoByGc{key / 100});
                return;
            }
        }
    }
}

// The toggle and title of the tab shown.
void showTabMarks(App& app, bool elite)
{
    if (auto layer = stageLayer(app)) {
        setVisible(app, *layer, kEliteToggle, !elite);
        setVisible(app, *layer, kNormalTitle, !elite);
        setVisible(app, *layer, kNormalToggle, elite);
        setVisible(app, *layer, kEliteTitle, elite);
    }
}

void showEliteStages(App& app)
{
    showTabMarks(app, true);
    auto& s = list(app);
    s.stageTab = 2;
    // Set before the map is built, because stageRow without an explicit family looks in the table
    // this value selects.
    globals(app).activityAble = 2;
    s.stageRows = table(app).jingyingData;
    // Without this reset, an old index equal to the chosen icon would make the selection count as
    // a second tap and enter the stage.
    s.selectedIconIndex = 0;
    buildStageMap(app);
    openChosenIcon(app);
}

void onEliteRecords(App& app, const EliteRecordsReply& reply)
{
    auto& progress = campaign::campaignProgress(app);
    progress.missionSpInfo = reply.missionEssenceSpInfo;
    if (reply.missionChapNum) {
        progress.missionChapNum = *reply.missionChapNum;
    }
    showEliteStages(app);
}

void onStageRecordsAfterToggle(App& app, const app::ChapterStages& reply)
{
    campaign::campaignProgress(app).missionSpInfo = reply.missionSpInfo;
    // The toggle back to the normal tab sends its request without clearing the map, so the elite
    // map is removed only now, when the records to draw in its place are here.
    clearStageMap(app);
    list(app).selectedIconIndex = 0;
    buildStageMap(app);
    openChosenIcon(app);
}

// Too little stamina offers its purchase; too low a level shows the tip. True when both allow.
bool staminaAndLevelAllow(App& app, long long powerCost, long long lvlLimit)
{
    // Stamina is tested first, so a player short of both sees only the purchase popup. Without
    // player data both values read as 0, and any positive cost or level limit refuses.
    if (playerValue(app, &data::PlayerInfo::power) < powerCost) {
        app::openBuyPowerPopup(app);
        return false;
    }
    if (playerValue(app, &data::PlayerInfo::level) < lvlLimit) {
        ui::tip(app, levelTip(lvlLimit));
        return false;
    }
    return true;
}

// The entry's checks after the 0.2 s delay; true when the request may go.
bool entryAllowed(App& app, long long code, std::string& method, std::string& analyticsName)
{
    const int family = globals(app).activityAble;
    const auto* row = stageRow(app, code);
    const long long level = playerValue(app, &data::PlayerInfo::level);
    const auto lvlLimit = row != nullptr ? static_cast<long long>(row->numberOr("lvlLimit", 0)) : 0;
    const auto powerCost = row != nullptr ? static_cast<long long>(row->numberOr("powerCost", 0)) : 0;
    // Activity stages are checked for level only; stamina is not looked at here.
    if (family == 1) {
        if (level < lvlLimit) {
            ui::tip(app, levelTip(lvlLimit));
            return false;
        }
        method = "enterActivity";
        analyticsName = "活动关卡_" + std::to_string(code);
        return true;
    }
    if (family == 2) {
        const auto& rows = list(app).stageRows;
        auto entry = std::find_if(rows.begin(), rows.end(), [code](const StageRow& r) { return r.id == code; });
        // The count comes from the shown row, which onEliteList filled from the server reply. With
        // a limit of 3, the third use makes challengeNum 3 and the next entry is refused. A code
        // not among the shown rows skips this test.
        if (entry != rows.end() && entry->challengeNum >= entry->challengeLimit) {
            ui::tip(app, std::string(kEliteUsedUpTip));
            return false;
        }
        if (!staminaAndLevelAllow(app, powerCost, lvlLimit)) {
            return false;
        }
        method = "enterEssence";
        analyticsName = "精英关卡_" + std::to_string(code);
        return true;
    }
    if (!staminaAndLevelAllow(app, powerCost, lvlLimit)) {
        return false;
    }
    method = "enter";
    const long long step = guideStepOf(app);
    if (step < 15) {
        // Only four guide steps have a name: step 8 gives the translated text followed by "20".
        // Other steps below 15 leave the name empty, and enterStage then reports no mission begin.
        const char* suffix = step == 5 ? "15" : step == 8 ? "20" : step == 11 ? "25" : step == 12 ? "29" : nullptr;
        if (suffix != nullptr) {
            analyticsName = app.state<data::TranslateTable>().textOrEmpty("freshGuider", 46) + suffix;
        }
    } else {
        analyticsName = "普通关卡_" + std::to_string(code);
    }
    return true;
}

// The reply has one reward field per family and only the one matching activityAble is used.
// activityAble must therefore still hold the value the request was sent with.
void onMissionEnter(App& app, const MissionEnterReply& reply)
{
    const int family = globals(app).activityAble;
    const auto& waves = family == 1   ? reply.missionActivityBonusInfo
                        : family == 2 ? reply.missionEssenceBonusInfo
                                      : reply.missionBonusInfo;
    const long long step = guideStepOf(app);
    // The same four steps for which entryAllowed builds a guide name, so the begin reported there
    // is completed as soon as the entry is accepted.
    if (step == 5 || step == 8 || step == 11 || step == 12) {
        app.state<app::AnalyticsTracker>().MissionCompleted(app);
    }
    startFightClock(app);
    // A fight starts here: a sweep kind left from before must not reach its result.
    globals(app).curSweepType = 0;
    mapTable(app).isSweepFinishToBack = false;
    StageEntry entry{
        .missionFightKey = reply.missionFightKey, .waves = waves, .candidates = reply.missionFriendCardInfo};
    app::SwitchOptions options;
    // The closing timeline belongs to the stage scene. If another scene is running when the reply
    // arrives, the switch goes ahead without one.
    if (auto* scene = runningStageScene(app)) {
        options.sequenceManager = app::animationManagerOf(scene);
        options.sequence = std::string(kCloseTimeline);
    }
    enterSupportPick(app, std::move(entry), false, std::move(options));
}

} // namespace

// --- shared helpers ---------------------------------------------------------------------------

StageRow stageRowOf(const app::StageEntry& e)
{
    StageRow s;
    s.id = e.id;
    s.xgName = e.xgName;
    s.dgName = e.dgName;
    s.minLev = e.minLev;
    s.powerReq = e.powerReq;
    s.hide = e.hide;
    return s;
}

// The overloads fill different fields: campaign rows bring minLev and hide, activity rows the week
// day, times and challenge counts. Fields not copied keep the defaults of StageRow.
StageRow stageRowOf(const app::ActivityEntry& e)
{
    StageRow s;
    s.id = e.id;
    s.dgName = e.dgName;
    s.xgName = e.xgName;
    s.weekDay = e.weekDay;
    s.challengeType = e.challengeType;
    s.beginTime = e.beginTime;
    s.endTime = e.endTime;
    s.desc = e.desc;
    s.powerReq = e.powerReq;
    s.lvlLimit = e.lvlLimit;
    s.challengeLimit = e.challengeLimit;
    s.challengeNum = e.challengeNum;
    return s;
}

void tallyWaves(App& app, const app::WaveRewards& waves)
{
    app::getMissionBonusInfo(gui06Table(app), waves);
}

void tallyEndBonus(App& app, const app::FlatRewards& rewards)
{
    app::getMissionBonusInfo(gui06Table(app), rewards);
}

const char* stageTableOf(int activityAble)
{
    switch (activityAble) {
    case 1:
        return "Mission_activity";
    case 2:
        return "Mission_essence";
    // Every value other than 1 and 2 reads the campaign table, not just 0.
    default:
        return "Mission";
    }
}

long long starsOf(const std::vector<data::StageRecord>& records, long long code)
{
    // With several records for one code the first one wins.
    for (const auto& r : records) {
        if (r.missionCode == code) {
            return r.state;
        }
    }
    return 0;
}

// Returns a plain pointer that does not keep the scene alive, so use it at once and do not store
// it.
host::Scene* runningStageScene(App& app)
{
    auto running = app.director().runningScene();
    if (running && running == app.state<app::SceneTable>().scene(std::string(kStageSceneKey))) {
        return running.get();
    }
    return nullptr;
}

// Finds the visit by the scene's key, even when that scene is not the one running; use
// runningStageScene where that matters.
StageVisit* stageVisit(App& app)
{
    return app::visitState<StageVisit>(app.state<app::SceneTable>().scene(std::string(kStageSceneKey)).get());
}

host::NodePtr stageLayer(App& app)
{
    auto* visit = stageVisit(app);
    return visit != nullptr ? visit->layer.lock() : nullptr;
}

const data::Record* stageRow(App& app, long long code)
{
    return stageRow(app, globals(app).activityAble, code);
}

const data::Record* stageRow(App& app, int activityAble, long long code)
{
    return ui::repository(app).find(stageTableOf(activityAble), static_cast<double>(code));
}

std::string levelTip(long long lvlLimit)
{
    return "等级" + std::to_string(lvlLimit) + "级开启后续关卡，扫荡关卡可快速升级";
}

// The member pointer selects the field, as in playerValue(app, &data::PlayerInfo::level).
long long playerValue(App& app, long long data::PlayerInfo::*field)
{
    const auto& player = app.state<app::Win01bData>().playerInfo;
    return player ? (*player).*field : 0;
}

bool itemBagFull(App& app, long long extra)
{
    const auto& store = app.state<app::Win01bData>();
    if (!store.playerInfo) {
        return false;
    }
    // With limits 50 and 10 the bag is full from 60 items on; an extra of 5 moves that to 65.
    // Before player data has arrived the bag counts as not full.
    return store.itemsize >= store.playerInfo->bagsLimit + store.playerInfo->bagsBuyLimit + extra;
}

bool bagsHaveRoom(App& app)
{
    // The item bag comes first, so when both are full only its tip appears and the capacity popup
    // waits for a later try.
    if (itemBagFull(app)) {
        ui::tip(app, std::string(kItemBagFullTip));
        return false;
    }
    if (cardBagFull(app)) {
        app::openCardCapacityPopup(app);
        return false;
    }
    return true;
}

bool cardBagFull(App& app, long long extra)
{
    const auto& store = app.state<app::Win01bData>();
    if (!store.playerInfo) {
        return false;
    }
    return store.cardsize >= store.playerInfo->cardsLimit + store.playerInfo->cardsBuyLimit + extra;
}

// --- taps -------------------------------------------------------------------------------------

void TTmenuMissionIconSelecter(App& app, int index, host::MenuItem* button)
{
    if (table(app).isMoved) {
        return;
    }
    if (button != nullptr) {
        ui::disableItemFor(*button, kTapLock);
    }
    table(app).curSelectIndex = index;
    auto& s = list(app);
    if (index < 1 || index > static_cast<int>(s.stageRows.size())) {
        return;
    }
    // Second tap on the selected icon. Indices count from 1, so icon 3 is row 2 of stageRows.
    if (s.selectedIconIndex == index) {
        enterStage(app, s.stageRows[static_cast<std::size_t>(index - 1)].id, button);
        return;
    }
    s.selectedIconIndex = index;
    removeStageCard(app);
    auto layer = stageLayer(app);
    auto card = createStageCard(app, index);
    if (!card || !layer) {
        app.debug().echo("function TTmenuMissionIconSelecter rootNode == nil");
        return;
    }
    card->setPosition(app.director().getWinSize().width / 2, kCardY);
    layer->addChild(card, kCardDepth, kCardTag);
    if (auto* visit = stageVisit(app)) {
        visit->card = card;
        for (std::size_t i = 0; i < visit->iconButtons.size(); ++i) {
            auto item = visit->iconButtons[i].lock();
            // Entries are weak and may outlive their icons after a rebuild, so expired or detached
            // buttons are passed over.
            if (item == nullptr || item->getParent() == nullptr) {
                continue;
            }
            // The mark is looked up from the button's grandparent, so the button must stay two
            // levels below the node that holds the icon's layout members.
            if (auto mark = app::layoutMember<host::Node>(app, *item->getParent()->getParent(), kSelectMark)) {
                mark->setVisible(static_cast<int>(i) + 1 == index);
            }
        }
    }
}

// The two directions differ. Going to elite clears the map, and the marks, rows and activityAble
// change only after two replies; going back changes them at once and asks just for the records.
void TTmenuhomepageSelector04_01(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto panel = mapTable(app).buttonccb.lock()) {
        panel->removeFromParent();
        mapTable(app).buttonccb.reset();
    }
    auto& s = list(app);
    if (s.stageTab == 1) {
        // The gate stands before the clearing, so a player who has not unlocked elite stages keeps
        // the normal map.
        if (!data::firstOpenEssenceMission(ui::gates(app))) {
            return;
        }
        clearStageMap(app);
        app::send(app, GetEssenceInfo{});
    } else {
        showTabMarks(app, false);
        s.stageTab = 1;
        globals(app).activityAble = 0;
        s.stageRows = chapterRows(app);
        if (!s.stageRows.empty()) {
            app::send(app, GetStageRecordsAfterToggle{s.stageRows.front().id / 100});
        }
    }
    if (auto maps = mapsTableNode(app)) {
        maps->setPosition(mapData(app).finalMapX, 0);
    }
}

void enterStage(App& app, long long code, host::MenuItem* button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (button != nullptr) {
        ui::disableItemFor(*button, kTapLock);
    }
    globals(app).curGkID = code;
    app::menuItemScale(button);
    // Checked before sceneChanging is set, so a full bag can return without having to clear the
    // mark.
    if (!bagsHaveRoom(app)) {
        return;
    }
    auto& changing = ui::sceneChanging(app);
    // Raised for the whole delay and the request after it. Each path that ends without a scene
    // switch has to lower it: the refusal and the left scene below, and the failure watcher in
    // gui04Module.
    changing = true;
    App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a, code](double) {
            std::string method;
            std::string analyticsName;
            // The checks run after the delay and so use the stamina, level and family of that
            // moment, not those at the tap.
            if (!entryAllowed(*a, code, method, analyticsName)) {
                // A refused entry changes no scene: the mark would otherwise block the detail pop-ups.
                ui::sceneChanging(*a) = false;
                return;
            }
            if (!analyticsName.empty()) {
                a->state<app::AnalyticsTracker>().MissionBegin(*a, analyticsName);
            }
            // The player may have left the stage list during the delay; then no request goes out.
            if (runningStageScene(*a) != nullptr) {
                app::send(*a, EnterMission{code, method});
            } else {
                ui::sceneChanging(*a) = false;
            }
        },
        kEntryDelay);
}

void onStageRecords(App& app, const std::vector<data::StageRecord>& records, bool fromCache)
{
    auto& progress = campaign::campaignProgress(app);
    progress.missionSpInfo = records;
    // Cached records are not written back, and an empty reply is not stored, so that group is
    // requested again on the next visit. The group comes from the first record: 305 gives (305 -
    // 5) / 100 = 3.
    if (!fromCache && !records.empty()) {
        const long long code = records.front().missionCode;
        const long long g = (code - code % 100) / 100;
        auto& fresh = app.state<app::CoreGlobals>().freshData;
        fresh.info22010[std::to_string(g)] = records;
        fresh.needFreshStage[std::to_string(g)] = false;
        app.debug().echo("minusGC  " + std::to_string(g));
    }
    // A late reply still updates progress and cache; only the drawing is skipped when the stage
    // list is no longer running.
    if (runningStageScene(app) == nullptr) {
        return;
    }
    auto layer = stageLayer(app);
    if (layer) {
        if (auto upper = app::layoutMember<host::Node>(app, *layer, kUpperLayer)) {
            // One above kCardDepth (998), the depth at which the detail card is added.
            upper->setZOrder(999);
        }
    }
    buildStageMap(app);
    openChosenIcon(app);
    list(app).hasDrawRewardOfTask = false;
    clearFlashNodeAndUpdateTaskInfo(app);
}

// --- opening ----------------------------------------------------------------------------------

void gui04_init(App& app, host::Scene& scene)
{
    // The visit has to exist before anything calls stageLayer or stageVisit, which read the nodes
    // from it.
    auto& visit = app::startVisit<StageVisit>(scene);
    auto layer = app::rootLayerOf(scene);
    visit.layer = layer;
    App* a = &app;
    // Only registered here. The rows chosen further down are in place when onStageEnter runs and
    // reads them.
    scene.setOnEnterCallback([a](host::Node& node) { onStageEnter(*a, node); });
    scene.setOnExitCallback([a](host::Node&) { onStageExit(*a); });
    auto& s = list(app);
    s.difficultyMenuOpen = false;
    globals(app).curSweepType = 0;
    const std::string model = mapTable(app).stageListMode;
    if (!mapData(app).activityData.empty()) {
        // The world map hands over its activity rows: the stages of difficulty 1 are shown.
        globals(app).activityAble = 1;
        s.stageRows.clear();
        for (const auto& e : app::filtrateActivityData(mapData(app).activityData)) {
            s.stageRows.push_back(stageRowOf(e));
        }
    } else {
        chooseCampaignRows(app, model);
    }
    const long long step = guideStepOf(app);
    if (step == 5) {
        ui::freshGuider(app, "gongneng_yindao1", "bagview_4.5", &scene);
    }
    if (!layer) {
        return;
    }
    home::addHeadLayer(*layer);
    auto& t = table(app);
    // The delayed call may run after the layer is gone, so it holds the layer weakly and does
    // nothing if the lock fails.
    host::WeakNodePtr weakLayer = layer;
    t.ticknum = app.director().scheduler().scheduleOnce(
        [a, weakLayer](double) {
            // Clears the stored handle first, since a one-shot call that has fired has nothing
            // left to cancel.
            a->state<Gui04Table>().ticknum.reset();
            if (auto l = weakLayer.lock()) {
                if (auto menu = app::layoutMember<host::Menu>(*a, *l, kStageTitleMenu)) {
                    menu->setTouchPriority(kTitlePriority);
                }
            }
        },
        0);
    app::initPowerNode(app, *layer);
    if (step == 8) {
        ui::freshGuider(app, "gongneng_yindao2", "state3_12", &scene);
    } else if (step == 11) {
        ui::freshGuider(app, "gongneng_yindao4", "YDfour_9", &scene);
    } else if (step == 12 && playerValue(app, &data::PlayerInfo::level) == 4) {
        ui::freshGuider(app, "gongneng_yindao5", "NextYD_05", &scene);
    }
    if (app.state<app::CoreGlobals>().block_one) {
        for (auto member : {kUpperLayer, kEliteToggle, kNormalToggle, kNormalTitle, kEliteTitle}) {
            setVisible(app, *layer, member, false);
        }
    }
}

void openStageList(App& app, const std::string& model)
{
    // Stored before the switch because gui04_init reads the model from this table to choose the
    // chapter.
    mapTable(app).stageListMode = model;
    app::openScreen(app, kStageSceneKey);
}

void gui04Module(App& app)
{
    app.modules().need({kCampaignStateModule});
    // The states must exist before the handlers below can run, since these reach them through
    // app.state.
    app.makeState<Gui04Table>();
    app.makeState<StageListState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kStageSlot);
    App* a = &app;
    fuc.on<EnterMission>([a](const MissionEnterReply& r) { onMissionEnter(*a, r); });
    fuc.on<GetEssenceInfo>([a](const app::EssenceInfo& r) { onEliteList(*a, r); });
    fuc.on<GetEssenceInfoByGc>([a](const EliteRecordsReply& r) { onEliteRecords(*a, r); });
    fuc.on<GetStageRecords>([a](const app::ChapterStages& r) { onStageRecords(*a, r.missionSpInfo, false); });
    fuc.on<GetStageRecordsAfterToggle>([a](const app::ChapterStages& r) { onStageRecordsAfterToggle(*a, r); });
    // A refused entry switches no scene: the change mark goes with it.
    app.state<app::ReplyRouterState>().failureWatchers[EnterMission::code.code()] = [a](long long) {
        ui::sceneChanging(*a) = false;
    };
    // The icon's tag is its 1-based index. A sender that is not a menu item arrives as null, which
    // the selecter accepts.
    ui::setHandler(app, "TTmenuMissionIconSelecter", [a](host::Node& sender) {
        TTmenuMissionIconSelecter(*a, sender.getTag(), dynamic_cast<host::MenuItem*>(&sender));
    });
    ui::setHandler(app, "TTmenuhomepageSelector04_01", [a](host::Node&) { TTmenuhomepageSelector04_01(*a); });
    // The ticker repeats until it is unscheduled, so without this step it would go on counting
    // after a logout during a fight.
    app.state<app::LogoutSteps>().add("stopFightTimer", app::LogoutPhase::StopTimers, [a] { stopFightClock(*a); });
    stageDetailModule(app);
    stageSweepModule(app);
    taskFlashModule(app);
    instantPathModule(app);
}

} // namespace campaign
