/*
 * Runs the campaign map screen: gui03_init prepares it, but the area, labels and jumps are built
 * only when the scene enters, through rebuildOnEnter and then buildWorldMap. If no top mission is
 * stored, the screen asks the server first and is built from onMapInfo when the answer comes. The
 * area on show is held weakly in mapsTable, and the drag, the area buttons and the label refresh
 * find it through shownAreaLayer. The flag needCon decides at exit whether the area is released
 * and at enter whether it is rebuilt. The chapter and activity buttons set stageListMode before
 * they open the stage list.
 */
#include "screens/campaign/world_map.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/module_registry.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/touch.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/elite_missions.h"
#include "screens/campaign/elite_purchase.h"
#include "screens/campaign/item_source_entries.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/stamina_bar.h"
#include "screens/campaign/star_chests.h"
#include "ui/link_screens.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace app {

namespace {

constexpr double kChapterGuardSeconds = 0.5;
constexpr double kAreaGuardSeconds = 1;
// Compared with the step between two touch events, not with the whole distance of the drag: a step
// of 5 still counts as a tap, a step of 6 as a drag.
constexpr double kDragThreshold = 5;
constexpr double kScrollDelay = 0.5;
constexpr double kScrollSeconds = 1;
constexpr double kBoardDelay = 0.2;
constexpr double kDesignHeight = 480;
constexpr int kGuideMaskTag = 88;

std::string gui03Text(App& app, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty("gui03", index);
}

host::MenuItem* asItem(host::Node& sender)
{
    return dynamic_cast<host::MenuItem*>(&sender);
}

// Blocks the whole menu when the sender sits in one, so a neighbouring button cannot be pressed
// either. A sender without a menu parent, such as the proxy item of buildWorldMap, is blocked
// alone.
void guardMenuOf(host::Node& sender, double seconds)
{
    if (auto* menu = dynamic_cast<host::Menu*>(sender.getParent())) {
        ui::disableMenuFor(*menu, seconds);
    } else if (auto* item = asItem(sender)) {
        ui::disableItemFor(*item, seconds);
    }
}

// The table's mapArea wins when it lies in 1..kAreaCount. A missing row, or a column outside that
// range, falls back to the area derived from the chapter number, and at last to area 1.
int areaOfMission(App& app, long long code)
{
    if (const auto* row = ui::repository(app).find("Mission", static_cast<double>(code))) {
        const auto area = static_cast<int>(row->numberOr("mapArea", 0));
        if (area >= 1 && area <= kAreaCount) {
            return area;
        }
    }
    return areaOfChapter(chapterOf(code)).value_or(1);
}

// With no top mission stored this counts as mission 1 of chapter 1, so the result is a usable area
// even before the server has answered.
int topArea(App& app)
{
    return areaOfMission(app, app.state<Win01bData>().missionInfo.value_or(missionCode(1, 1)));
}

void setMapsTable(App& app, const host::NodePtr& area)
{
    app.state<Win04bTable>().mapsTable = host::WeakNodePtr(area);
}

// Moves the area vertically with the finger and records in isMoved whether the touch became a
// drag. openChapter reads that flag, so a drag that ends on a chapter button does not open the
// chapter.
void onDrag(App& app, host::Layer::TouchEvent event, const host::Touch& touch)
{
    auto& table = app.state<Gui03Table>();
    if (event == host::Layer::TouchEvent::Began) {
        // Cleared only when a new touch begins, not when one ends: the flag must still be set when
        // the button under the lifted finger fires.
        table.isMoved = false;
        return;
    }
    if (event != host::Layer::TouchEvent::Moved) {
        return;
    }
    // While the guide mask lies on the scene the map must stay put, or the spot the guide points
    // at would move away.
    if (auto running = currentScene(app); running && running->getChildByTag(kGuideMaskTag)) {
        return;
    }
    const auto d = touch.location - touch.previous;
    if (std::abs(d.x) > kDragThreshold || std::abs(d.y) > kDragThreshold) {
        table.isMoved = true;
    }
    auto area = shownAreaLayer(app);
    if (!area || !area->isVisible()) {
        return;
    }
    const double h = areaMapHeight(app, *area);
    double y = std::min(area->getPosition().y + d.y, 0.0);
    // The lower bound is applied last and so wins over 0. A map of height 1200 moves between 480 -
    // 1192 / 2 = -116 and 0. The bound in mapScrollTarget leaves out the 8 and would give -120 for
    // the same map.
    y = std::max(y, kDesignHeight - (h - 8) / 2);
    area->setPosition(area->getPosition().x, y);
    auto& data = app.state<Gui03Data>();
    data.finalMapX = area->getPosition().x;
    data.finalMapY = y;
}

// A negative target is reached by a one-second move after a half-second wait; zero or a positive
// target is set at once, since there is nothing to scroll down to.
void scrollToTarget(App& app, host::Node& area)
{
    const double y = app.state<Gui03Table>().mapposy;
    if (y < 0) {
        area.runAction(host::Sequence::create(host::DelayTime::create(kScrollDelay),
                                              host::MoveTo::create(kScrollSeconds, {0, y})));
    } else {
        area.setPosition(0, y);
    }
}

// The sender's tag is the 1-based place of the chapter in gkListProp. Besides the chapter buttons,
// buildWorldMap calls this with a made-up item to jump straight to a chapter, so all checks here
// apply to jumps too.
void openChapter(App& app, host::Node& sender)
{
    auto& table = app.state<Gui03Table>();
    if (table.isMoved) {
        return;
    }
    guardMenuOf(sender, kChapterGuardSeconds);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!runningMapLayer(app)) {
        return;
    }
    auto& lists = app.state<CampaignLists>();
    lists.curGkIndex = sender.getTag();
    // A tag past the end of the list is a chapter the player has not reached and gets a tip. A tag
    // below 1 is dropped below without one.
    if (lists.curGkIndex > static_cast<long long>(lists.gkListProp.size())) {
        showTips(app, nullptr, gui03Text(app, 2));
        return;
    }
    if (lists.curGkIndex < 1) {
        return;
    }
    // With needCon set, onExit releases the area when the stage list takes over, and the next
    // onEnter builds the map anew.
    app.state<CampaignGlobals>().needCon = true;
    campaign::campaignProgress(app).missionSpInfo.clear();
    // Has to be set before openScreen, because the stage list reads the mode in its init.
    // onActivityStages sets the other mode in the same way.
    table.stageListMode = table.normal;
    openScreen(app, "stageScene");
}

void buildWorldMap(App& app);

// Builds area `k` in place of the one shown, for the area buttons.
host::NodePtr replaceArea(App& app, int k)
{
    // The old area goes first, so that two areas never hang in the map together. Callers must not
    // use an area pointer they fetched before this call.
    releaseAreaMap(app);
    auto layer = runningMapLayer(app);
    auto area = AddMapToScene(app, k, layer.get());
    if (area) {
        setMapsTable(app, area);
    }
    return area;
}

// Leads forward to area k, which must not lie beyond the area of the top mission: with a top
// mission in area 2, asking for area 3 shows a tip and leaves the map as it is.
void goToArea(App& app, host::Node& sender, int k)
{
    if (auto* item = asItem(sender)) {
        ui::disableItemFor(*item, kAreaGuardSeconds);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (topArea(app) < k) {
        showTips(app, nullptr, gui03Text(app, 9));
        return;
    }
    auto area = replaceArea(app, k);
    if (!area) {
        return;
    }
    showAreaButtonsAndOverlay(app, *area);
    refreshChapterLabels(app);
    // The elite layer follows the page shown, not a family left from an earlier elite visit.
    if (app.state<Gui03Table>().pageIndex == 2) {
        openEliteArea(app, k);
    } else if (k == topArea(app)) {
        // Only the newest area scrolls by itself. mapposy is the target buildWorldMap computed
        // last; it is not worked out again for the area just created.
        area->runAction(
            host::Sequence::create(host::DelayTime::create(kScrollDelay),
                                   host::MoveTo::create(kScrollSeconds, {0, app.state<Gui03Table>().mapposy})));
    }
}

void goBackToArea(App& app, host::Node& sender, int k)
{
    // Works only from the area directly after k: going back to area 1 needs area 2 on show. A
    // second press that arrives once the area has changed therefore does nothing.
    if (app.state<Gui03Table>().mapIndex != k + 1) {
        return;
    }
    if (auto* item = asItem(sender)) {
        ui::disableItemFor(*item, kAreaGuardSeconds);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto area = replaceArea(app, k);
    if (!area) {
        return;
    }
    // On the elite page the arrows are made visible but the chapter overlay is left alone, which
    // is why showAreaButtonsAndOverlay is not used here.
    if (app.state<Gui03Table>().pageIndex == 2) {
        openEliteArea(app, k);
        for (auto member : {kNextArea, kPreviousArea}) {
            if (auto arrow = area->getMember(std::string(member))) {
                arrow->setVisible(true);
            }
        }
        refreshChapterLabels(app);
        return;
    }
    showAreaButtonsAndOverlay(app, *area);
    refreshChapterLabels(app);
}

void onActivityBoard(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto layer = runningMapLayer(app);
    App* a = &app;
    // The opening waits 0.2 seconds, and the map may be gone by then. The layer is held weakly for
    // that reason: if it has died, the board still opens, only without the map's "close" sequence.
    app.director().scheduler().scheduleOnce(
        [a, weak = host::WeakNodePtr(layer)](double) {
            SwitchOptions options;
            if (auto l = weak.lock()) {
                options.sequenceManager = animationManagerOf(l.get());
                options.sequence = "close";
            }
            openScreen(*a, "missionActivityScene", std::move(options));
        },
        kBoardDelay);
}

// Serves both the button and onActivityRows. It works on the activity list as last parsed and does
// not ask the server; an empty selection ends in a tip instead of an empty stage list.
void onActivityStages(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& data = app.state<Gui03Data>();
    data.activityData = app.state<CampaignLists>().gkAListProp;
    if (!runningMapLayer(app)) {
        return;
    }
    if (filtrateActivityData(data.activityData).empty()) {
        // No stage of difficulty 1: the stage list would have nothing to show.
        showTips(app, nullptr, gui03Text(app, 8));
        return;
    }
    auto& table = app.state<Gui03Table>();
    table.stageListMode = table.actived;
    openScreen(app, "stageScene");
}

void onActivityRows(App& app, const ActivityRows& reply)
{
    auto& data = app.state<Gui03Data>();
    data.TopAGateID = reply.missionActivityInfo;
    // The rows are sorted before they are parsed, so that gkAListProp is built from them in sorted
    // order.
    sortActivityRows(data.TopAGateID, data.sortCdt);
    app.state<CampaignLists>().gkAListProp = parseActivityList(ui::repository(app), data.TopAGateID);
    onActivityStages(app);
}

void rebuildOnEnter(App& app);

void onMapInfo(App& app, const MapInfo& reply)
{
    auto& store = app.state<Win01bData>();
    // The reply has to be stored before the test below, which looks at the stored mission. That
    // test also stops a loop: an answer without a mission would make rebuildOnEnter send the same
    // request again, and so on.
    takeMapInfo(app, reply);
    // The map asked because it had no top mission: it draws itself now that one came.
    if (runningMapLayer(app) && !shownAreaLayer(app) && store.missionInfo) {
        rebuildOnEnter(app);
    }
}

// Builds the page once a top mission is known; without one it only sends GetMapInfo and leaves the
// rest to onMapInfo. An area layer that already hangs in the holder is kept, otherwise the area of
// the top mission is created.
void rebuildOnEnter(App& app)
{
    auto layer = runningMapLayer(app);
    if (!layer) {
        return;
    }
    if (!app.state<Win01bData>().missionInfo) {
        send(app, GetMapInfo{});
        return;
    }
    auto& table = app.state<Gui03Table>();
    table.currentMissionEliteIndex = 0;
    auto holder = layer->getChildByTag(kMapHolderTag);
    host::NodePtr area = holder ? holder->getChildByTag(kAreaLayerTag) : nullptr;
    if (!area) {
        area = AddMapToScene(app, topArea(app), layer.get());
    }
    if (!area) {
        return;
    }
    // buildWorldMap and refreshChapterLabels find the area through this table, so it must be set
    // before they run.
    setMapsTable(app, area);
    const auto& info = app.state<Win01bData>().playerInfo;
    if (const auto* step = ui::homeGuideStep(app); info && info->level == 7 && step != nullptr && *step == 1) {
        ui::freshGuider(app, "jingying_yindao5", "YDJY_02", currentScene(app).get());
    }
    showAreaButtonsAndOverlay(app, *area);
    buildWorldMap(app);
}

// Shows the guide that belongs to the player's guide step. Steps 5, 8 and 11 depend on the step
// alone, step 12 also needs level 4, and other steps show nothing.
void guideOnMap(App& app)
{
    const auto& info = app.state<Win01bData>().playerInfo;
    if (!info) {
        return;
    }
    auto* scene = currentScene(app).get();
    switch (info->guideStep) {
    case 5:
        ui::freshGuider(app, "gongneng_yindao1", "bagview_4", scene);
        break;
    case 8:
        ui::freshGuider(app, "gongneng_yindao2", "state3_11", scene);
        break;
    case 11:
        ui::freshGuider(app, "gongneng_yindao4", "YDfour_8", scene);
        break;
    case 12:
        if (info->level == 4) {
            ui::freshGuider(app, "gongneng_yindao5", "NextYD_04", scene);
        }
        break;
    default:
        break;
    }
}

// Rebuilds the chapter list from the top mission, then labels, scrolls and animates the map, and
// last follows the jump asked for at opening. The list comes first because the labels, the scroll
// target and openChapter all read it.
void buildWorldMap(App& app)
{
    auto& data = app.state<Gui03Data>();
    auto& table = app.state<Gui03Table>();
    auto& lists = app.state<CampaignLists>();
    data.TopGateID = app.state<Win01bData>().missionInfo.value_or(0);
    lists.gkListProp = parseChapterList(ui::repository(app), data.TopGateID);
    auto layer = runningMapLayer(app);
    if (layer) {
        refreshChapterLabels(app);
    }
    auto area = shownAreaLayer(app);
    if (area) {
        double landmarkY = 0;
        if (!lists.gkListProp.empty()) {
            const auto chapter = lists.gkListProp.back().dgId;
            // Turns the newest chapter into its place inside the area: if the area starts at
            // chapter 9, chapter 11 uses landmark 3. When an older or unknown area is shown, or
            // the landmark is missing, landmarkY stays 0.
            if (const auto range = chaptersOfArea(table.mapIndex); range && chapter >= range->first) {
                if (auto mark = area->getMember(landmarkMember(static_cast<int>(chapter - range->first + 1)))) {
                    landmarkY = mark->getPosition().y;
                }
            }
        }
        table.mapposy = mapScrollTarget(landmarkY, areaMapHeight(app, *area));
        scrollToTarget(app, *area);
    }
    if (layer) {
        if (auto manager = animationManagerOf(layer.get())) {
            manager->runAnimationsForSequenceNamed("Untitled Timeline");
        }
        showPageFaces(app, false);
    }
    guideOnMap(app);
    if (data.missID && !data.isJumpToJY) {
        // The group number minus 2000 is the chapter's place in the list: a mission of group 2003
        // opens chapter 3.
        const long long chapter = groupOf(*data.missID) - 2000;
        // A parentless item that carries only the tag stands in for the pressed button, so the
        // jump takes the same path as a tap, with its sound, checks and tip.
        auto proxy = host::MenuItem::create();
        proxy->setTag(static_cast<int>(chapter));
        openChapter(app, *proxy);
        return;
    }
    // When a mission and the elite flag are both given, the elite page wins, since the branch
    // above requires the flag to be off.
    if (data.isJumpToJY) {
        switchMissionType(app, nullptr);
    }
}

void onEnter(App& app)
{
    auto& globals = app.state<CampaignGlobals>();
    const auto& fresh = app.state<CoreGlobals>().freshData;
    const auto top = app.state<Win01bData>().missionInfo;
    // The stage data counts as stale when activityAble is 0 and needFreshStage does not hold the
    // group of the top mission, or no top mission is known. A group that is present in the set
    // counts as fresh. Stale data forces a rebuild even if needCon is off.
    const bool stageStale =
        globals.activityAble == 0 && (!top || fresh.needFreshStage.count(std::to_string(groupOf(*top))) == 0);
    if (!globals.needCon && !stageStale) {
        globals.needCon = true; // back from a pushed card detail: the page stays as it was
        return;
    }
    rebuildOnEnter(app);
}

void onExit(App& app)
{
    // A cleared needCon means the map is only covered for a while: its area, stamina bar node and
    // star pop-up must survive, because onEnter may then skip the rebuild.
    if (!app.state<CampaignGlobals>().needCon) {
        return;
    }
    app.state<Gui03Table>().topNode.reset();
    releaseAreaMap(app);
    forgetStarPopup(app);
}

} // namespace

double mapScrollTarget(double landmarkY, double mapHeight)
{
    // For a map of height 1200, a landmark at 100 gives -50, while one at 300 gives -150 and is
    // held at 480 - 600 = -120. For a map lower than 960 the last bound is positive and wins over
    // 0.
    double y = -landmarkY / 2;
    y = std::min(y, 0.0);
    return std::max(y, kDesignHeight - mapHeight / 2);
}

host::NodePtr runningMapLayer(App& app)
{
    auto running = currentScene(app);
    auto map = app.state<SceneTable>().scene("mapScene");
    // The null test on the running scene matters: without it, no running scene and no registered
    // map would compare as equal.
    if (!running || running != map) {
        return nullptr;
    }
    return rootLayerOf(*running);
}

host::NodePtr shownAreaLayer(App& app)
{
    return singleMapNode(app.state<Win04bTable>());
}

void setMapTouches(App& app, bool on)
{
    if (auto layer = std::dynamic_pointer_cast<host::Layer>(runningMapLayer(app))) {
        layer->setTouchEnabled(on);
    }
}

void showAreaButtonsAndOverlay(App& app, host::Node& areaLayer)
{
    (void)app;
    // A member that the area's layout does not have is skipped, so the same call serves areas with
    // and without a next or previous button.
    for (auto member : {kNextArea, kPreviousArea, kChapterOverlay}) {
        if (auto node = areaLayer.getMember(std::string(member))) {
            node->setVisible(true);
        }
    }
}

// Registers the drag and fills the labels of the chapters that lie in the shown area. Without an
// area only the drag is set up. It also switches the layer's touches on again, which undoes an
// earlier setMapTouches(app, false).
void refreshChapterLabels(App& app)
{
    auto layer = std::dynamic_pointer_cast<host::Layer>(runningMapLayer(app));
    auto area = shownAreaLayer(app);
    if (!layer) {
        return;
    }
    App* a = &app;
    // The callback keeps only the app and looks the area up on each event, so replacing the area
    // does not leave it with a dead node.
    layer->enableTouch(kMapDragPriority, false, [a](host::Layer::TouchEvent e, const host::Touch& t) {
        onDrag(*a, e, t);
        return true;
    });
    layer->setTouchEnabled(true);
    if (!area) {
        return;
    }
    setMapsTable(app, area);
    const auto& lists = app.state<CampaignLists>().gkListProp;
    const auto range = chaptersOfArea(app.state<Gui03Table>().mapIndex);
    if (!range) {
        return;
    }
    const auto n = static_cast<long long>(lists.size());
    // i counts chapters over the whole campaign, j inside the area: with a range starting at 9,
    // chapter 10 fills button, name and progress label 2.
    for (long long i = 1; i <= n; ++i) {
        if (i < range->first || i > range->second) {
            continue;
        }
        const auto& chapter = lists[static_cast<std::size_t>(i - 1)];
        const int j = static_cast<int>(i - range->first + 1);
        if (auto button = area->getMember(chapterButtonMember(j))) {
            button->setVisible(true);
        }
        auto name = std::dynamic_pointer_cast<host::LabelTTF>(area->getMember(chapterNameMember(j)));
        auto progress = std::dynamic_pointer_cast<host::LabelTTF>(area->getMember(chapterProgressMember(j)));
        if (name) {
            name->setString(chapter.dgName);
        }
        if (progress) {
            progress->setVisible(true);
            // The newest stage of the last chapter is the uncleared top mission.
            const auto cleared = static_cast<long long>(chapter.xg.size()) - (i < n ? 0 : 1);
            // With 5 entries in xg and 10 in Subxg, the last chapter shows <4/10> and an earlier
            // one <5/10>. The lower limit of 0 keeps an empty last chapter from showing -1.
            progress->setString("<" + std::to_string(std::max<long long>(cleared, 0)) + "/" +
                                std::to_string(chapter.Subxg.size()) + ">");
        }
    }
    refreshChestMarkers(app);
}

// Sets the state for a new visit and hooks the scene's enter and exit. The area itself is not
// built here; that waits for onEnter, which also follows the missID and isJumpToJY taken from the
// arguments here.
void gui03_init(App& app, host::Scene& scene)
{
    app.modules().exec("gui03");
    auto& data = app.state<Gui03Data>();
    auto& table = app.state<Gui03Table>();
    auto args = takeScreenArguments(app, ui::kMapScene);
    data.activityData.clear();
    data.missID = args ? args->missionCode : std::nullopt;
    data.isJumpToJY = args && args->elite;
    table.pageIndex = 1;
    // A drag flag left by an earlier visit would swallow the entry's jumps.
    table.isMoved = false;
    auto layer = rootLayerOf(scene);
    if (!layer) {
        return;
    }
    showEliteCountBox(app, *layer, false);
    app.state<ElitePurchaseState>().purchaseLadder = buildEliteLadder(ui::repository(app));
    if (auto menu = std::dynamic_pointer_cast<host::Menu>(layer->getMember(std::string(kTopMenu)))) {
        menu->setTouchPriority(kTopMenuPriority);
        std::weak_ptr<host::Menu> weak = menu;
        // The priority is set once more from the scheduler with no delay. The menu is held weakly,
        // as the scene may be gone by then.
        app.director().scheduler().scheduleOnce(
            [weak](double) {
                if (auto m = weak.lock()) {
                    m->setTouchPriority(kTopMenuPriority);
                }
            },
            0);
    }
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node&) { onEnter(*a); });
    scene.setOnExitCallback([a](host::Node&) { onExit(*a); });
    table.topNode = layer;
    initPowerNode(app, *layer);
    // The shared bottom bar leads home and on; the map's own top bar keeps its stamina and elite
    // count, so the shared one stays off.
    ui::addTopAndDownCCB(app, *layer, {.noTop = true});
    ui::RunButtonActCallBack(*layer);
}

// Registers replies and button handlers and resets the map's state. The campaign state module must
// be loaded first, since the map's code shares its progress and globals.
void gui03Module(App& app)
{
    app.modules().need({campaign::kCampaignStateModule});
    // The map's tables and the tally start afresh when the map loads, as its load declares them.
    app.state<CampaignLists>() = {};
    app.state<Gui03Table>() = {};
    app.state<Gui03Data>() = {};
    app.state<Gui06Table>() = {};
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<UnsentActivityRows>([a](const ActivityRows& r) { onActivityRows(*a, r); });
    fuc.on<GetMapInfo>([a](const MapInfo& r) { onMapInfo(*a, r); });
    fuc.on<UnsentMapReply>([](const data::Unread&) {});
    ui::setHandler(app, kChapterButtonHandler, [a](host::Node& s) { openChapter(*a, s); });
    const std::pair<const char*, int> forward[] = {
        {"TTmenuSelector03_GoTo2page", 2}, {"TTmenuSelector03_GoTo3page", 3}, {"TTmenuSelector03_GoTo4page", 4}};
    for (const auto& [name, k] : forward) {
        // k is copied into the handler because the loop variable no longer exists when the button
        // is pressed.
        ui::setHandler(app, name, [a, k = k](host::Node& s) { goToArea(*a, s, k); });
    }
    // There is no area behind this button: it only blocks itself for a second and shows a tip.
    ui::setHandler(app, "TTmenuSelector03_GoTo5page", [a](host::Node& s) {
        if (auto* item = asItem(s)) {
            ui::disableItemFor(*item, kAreaGuardSeconds);
        }
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        showTips(*a, nullptr, gui03Text(*a, 1));
    });
    const std::pair<const char*, int> back[] = {
        {"TTmenuSelector03_GoBack1page", 1}, {"TTmenuSelector03_GoBack2page", 2}, {"TTmenuSelector03_GoBack3page", 3}};
    for (const auto& [name, k] : back) {
        ui::setHandler(app, name, [a, k = k](host::Node& s) { goBackToArea(*a, s, k); });
    }
    ui::setHandler(app, kSwitchHandler, [a](host::Node& s) { switchMissionType(*a, &s); });
    ui::setHandler(app, kActivityBoardHandler, [a](host::Node&) { onActivityBoard(*a); });
    ui::setHandler(app, kActivityStagesHandler, [a](host::Node&) { onActivityStages(*a); });
    ui::setHandler(app, kCannotChallengeHandler, [a](host::Node&) { showTips(*a, nullptr, gui03Text(*a, 8)); });
    starChestsModule(app);
    eliteMissionsModule(app);
    elitePurchaseModule(app);
    app.modules().exec("gui04");
}

// Refreshes the chapter list without opening the map. The list only grows and its leading entries
// are overwritten: with 5 chapters held and 3 rebuilt, the first 3 are replaced and the last 2
// stay.
void takeItemSourceProgress(App& app, long long topMission)
{
    auto& data = app.state<Gui03Data>();
    data.TopGateID = app.state<Win01bData>().missionInfo.value_or(data.TopGateID);
    auto rebuilt = parseChapterList(ui::repository(app), topMission);
    auto& lists = app.state<CampaignLists>().gkListProp;
    if (lists.size() < rebuilt.size()) {
        lists.resize(rebuilt.size());
    }
    std::move(rebuilt.begin(), rebuilt.end(), lists.begin());
}

void takeTopGateOfStore(App& app)
{
    auto& data = app.state<Gui03Data>();
    // Without a stored mission the earlier value stays, unlike in buildWorldMap, which falls back
    // to 0.
    data.TopGateID = app.state<Win01bData>().missionInfo.value_or(data.TopGateID);
}

void setCurrentChapter(App& app, long long index)
{
    app.state<CampaignLists>().curGkIndex = index;
}

void takeMapInfo(App& app, const MapInfo& reply)
{
    // A reply without a mission leaves the stored one in place, while the sweep count is taken
    // over from every reply.
    if (reply.missionInfo) {
        app.state<Win01bData>().missionInfo = reply.missionInfo;
    }
    campaign::campaignProgress(app).missionSweepNum = reply.missionSweepNum;
}

void forgetMapNodes(App& app, bool root)
{
    // findState lets this run when the map's state does not exist; there is then nothing to
    // forget. The root layer is dropped only on request, because the live stamina bar hangs on it.
    if (auto* map = app.findState<Gui03Table>()) {
        map->buttonccb.reset();
        if (root) {
            map->topNode.reset();
        }
    }
}

} // namespace app
