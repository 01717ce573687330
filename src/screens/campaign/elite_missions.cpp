/*
 * Runs the elite side of the campaign map: it swaps the chapter marks for mission icons, shows a
 * detail card for the chosen icon, and starts fights or sweeps. `Gui03Table` holds the shared
 * state: `pageIndex` (1 normal, 2 elite), the sorted mission codes, and weak links to the icon
 * layer, card and sweep panel. An icon's place is its 1-based index into those codes. Taps run
 * local checks before a request goes out, and the handlers registered by `eliteMissionsModule`
 * take the replies. Server state must be stored before icons are built, because their locks and
 * stars are read from it.
 */
#include "screens/campaign/elite_missions.h"

#include <algorithm>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "screens/campaign/campaign_state.h"
#include "app/error_hook.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "data/unlock_gates.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/campaign_globals.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/elite_purchase.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/world_map.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace app {

namespace {

// How long a tapped control stays disabled, so that a quick second tap does not repeat the action.
constexpr double kIconGuardSeconds = 1;
constexpr double kEnterDelay = 0.2;
constexpr double kSweepGuardSeconds = 0.5;
constexpr host::Vec2 kCardPosition{160, 44};
constexpr int kEliteLayerZ = 30;
constexpr int kCardZ = 40;
constexpr double kDropCellScale = 0.9;
// The lock text on an icon is wrapped in these two, as in "<" text ">".
constexpr const char* kLockOpen = "<";
constexpr const char* kLockClose = ">";
constexpr const char* kNoMissionData = "can not find mission data";
constexpr const char* kEliteMissionPrefix = "精英关卡_";
constexpr const char* kFirstClearBadge = "ccbResources/tollGate/font_3260.png";
constexpr const char* kVeil = "ccb/ccbResources/common_notplist/bg_380.png";
// Number of chapter places in each area's layout, indexed by area minus one; it has to agree with
// the numbered members of the area layers.
constexpr int kChapterPlaces[kAreaCount] = {7, 5, 6, 5};

long long whole(const data::Record& row, std::string_view column)
{
    return static_cast<long long>(row.numberOr(column, 0));
}

// Gives null when the table has no row for the code, which callers must test before reading
// columns.
const data::Record* essenceRow(App& app, long long code)
{
    return ui::repository(app).find("Mission_essence", static_cast<double>(code));
}

std::string textOf(App& app, std::string_view section, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty(section, index);
}

// A member the layout lacks is skipped silently, so one call can serve layouts that differ in
// their members.
void setVisibleMember(const host::Node& root, std::string_view name, bool visible)
{
    if (auto node = root.getMember(std::string(name))) {
        node->setVisible(visible);
    }
}

// Chapter marks of the shown area: labels, buttons, landmarks and chest groups.
void showChapterMarks(App& app, bool show, long long upToChapter)
{
    auto area = shownAreaLayer(app);
    const int shownArea = app.state<Gui03Table>().mapIndex;
    const auto range = chaptersOfArea(shownArea);
    if (!area || !range) {
        return;
    }
    // Areas count from 1 and the array from 0. The range above is tested first, so an area without
    // chapters leaves before this index is used.
    const int places = kChapterPlaces[shownArea - 1];
    for (int j = 1; j <= places; ++j) {
        // Places are numbered within the area and chapters across the campaign: if the area's
        // first chapter is 8, place 3 shows chapter 10.
        const long long chapter = range->first + j - 1;
        // Names, progress and buttons need a reached chapter, while landmarks and chest groups
        // below follow `show` alone. Hiding therefore works with any `upToChapter`, and
        // `buildEliteLayer` passes 0.
        const bool reached = show && chapter <= upToChapter;
        setVisibleMember(*area, chapterNameMember(j), reached);
        setVisibleMember(*area, chapterProgressMember(j), reached);
        setVisibleMember(*area, chapterButtonMember(j), reached);
        setVisibleMember(*area, landmarkMember(j), show);
        setVisibleMember(*area, chestGroupMember(j), show);
    }
}

void restoreChapterMarks(App& app)
{
    auto& table = app.state<Gui03Table>();
    if (auto layer = table.eliteLayer.lock()) {
        layer->removeFromParent();
    }
    if (auto card = table.eliteCard.lock()) {
        card->removeFromParent();
    }
    // The links are cleared together with the nodes so that later code does not find a card or
    // layer that has left the screen. The marks come back last, with the length of the chapter
    // list as the highest reached chapter.
    table.eliteLayer.reset();
    table.eliteCard.reset();
    showChapterMarks(app, true, static_cast<long long>(app.state<CampaignLists>().gkListProp.size()));
}

// Undoes `openElitePage`: page number, title faces, overlay, icon layer, card and count box all
// return to the normal campaign. `activityAble` has to go back as well, because `onSweepReply`
// uses it to decide which reward fields of a reply to read.
void backToNormalPage(App& app)
{
    auto& table = app.state<Gui03Table>();
    table.pageIndex = 1;
    showPageFaces(app, false);
    if (auto area = shownAreaLayer(app)) {
        setVisibleMember(*area, kChapterOverlay, true);
    }
    restoreChapterMarks(app);
    app.state<CampaignGlobals>().activityAble = static_cast<int>(MissionFamily::Campaign);
    // The sweep panel is a child of the detail card and left the screen with it, so only the link
    // remains to be cleared.
    table.buttonccb.reset();
    if (auto layer = runningMapLayer(app)) {
        showEliteCountBox(app, *layer, false);
    }
}

// Returns true when an action must stop, after telling the player why. The item bag is tested
// before the card bag, so with both full only the item tip appears. Capacity is the base limit
// plus the bought one, and reaching it counts as full: with 50 + 10, the 60th item already
// refuses. `playerInfo` is dereferenced without a test, so callers must have checked it.
bool bagsFull(App& app)
{
    const auto& store = app.state<Win01bData>();
    const auto& p = *store.playerInfo;
    if (store.itemsize >= p.bagsLimit + p.bagsBuyLimit) {
        showTips(app, nullptr, app.state<data::TranslateTable>().part("gui04", 20, 1).value_or(""));
        return true;
    }
    if (store.cardsize >= p.cardsLimit + p.cardsBuyLimit) {
        openCardCapacityPopup(app);
        return true;
    }
    return false;
}

void offerStamina(App& app)
{
    openBuyPowerPopup(app);
}

// The pool is empty: the day's purchases or the VIP level refuse, else the purchase is offered.
void offerPurchase(App& app, int tag)
{
    const auto& info = app.state<Win01bData>().playerInfo;
    // A refusal is itself the index of the text to show. Without player data the VIP level counts
    // as 0.
    if (auto refused = emptyPoolRefusal(elitePool(app), app.state<ElitePurchaseState>().purchaseLadder,
                                        info ? info->vipLevel : 0)) {
        showTips(app, nullptr, textOf(app, "gui_mission_activity", static_cast<std::size_t>(*refused)));
        return;
    }
    popEliteCountPurchase(app, tag);
}

// Second stage of entering a fight, run by the scheduler after `enterEliteMission`. The row and
// the player are looked up again because the store may have changed during the delay. The
// mission's own limit comes first, then the shared pool, then stamina; the request is sent only
// when all three pass.
void enterChecked(App& app, long long code)
{
    const auto* row = essenceRow(app, code);
    const auto& store = app.state<Win01bData>();
    const auto& progress = campaign::campaignProgress(app);
    if (row == nullptr || !store.playerInfo) {
        return;
    }
    // Missions with a nonzero `challengeType` have their own attempt limit. With a limit of 3, the
    // third used attempt blocks the next one here, even if the shared pool still has some left. A
    // mission without a state entry is not limited by this test.
    if (whole(*row, "challengeType") != 0) {
        auto it = progress.missionEssenceInfo.find(code);
        if (it != progress.missionEssenceInfo.end() && it->second.challengeNum >= it->second.challengeLimit) {
            showTips(app, nullptr, textOf(app, "gui_mission_activity", 10));
            return;
        }
    }
    if (elitePool(app).available() <= 0) {
        offerPurchase(app, static_cast<int>(code));
        return;
    }
    if (store.playerInfo->power < whole(*row, "powerCost")) {
        offerStamina(app);
        return;
    }
    send(app, EnterEssence{code});
    app.state<AnalyticsTracker>().MissionBegin(app, kEliteMissionPrefix + std::to_string(code));
}

void onEnterReply(App& app, const EssenceEntry& reply)
{
    // Only the stage list's own entry starts the fight clock: an elite fight reports the seconds of a
    // clock the stage list left running, or none.
    app.modules().exec("gui04");
    SwitchOptions options;
    // The map's closing animation is added only while its layer is running; otherwise the options
    // keep their defaults.
    if (auto layer = runningMapLayer(app)) {
        options.sequenceManager = animationManagerOf(layer.get());
        options.sequence = "close";
    }
    campaign::enterSupportPick(app,
                               {.missionFightKey = reply.missionFightKey.value_or(""),
                                .waves = reply.missionEssenceBonusInfo,
                                .candidates = reply.missionFriendCardInfo},
                               false, std::move(options));
}

void fillDropCell(App& app, host::Node& cell, const EliteDrop& drop)
{
    // The type picks the table in which the code is looked up, with `Item` for types other than 6,
    // 7 and 10. `fillEliteDetail` makes the same choice to decide whether a cell is built, so a
    // new type must be added in both places.
    const char* table = drop.type == 6 ? "Card" : drop.type == 7 ? "Equipment" : drop.type == 10 ? "CardPiece" : "Item";
    if (const auto* row = ui::repository(app).find(table, static_cast<double>(drop.code))) {
        campaign::fillDropCell(app, cell, drop.type, drop.code, *row);
    }
    if (drop.firstClear) {
        auto badge = host::Sprite::create(ui::engine(app).textures, kFirstClearBadge, {40, 20});
        badge->setScale(0.5);
        badge->setPosition(-15, 18);
        badge->setName("firstClearBadge");
        cell.addChild(badge, 5);
    }
}

void fillEliteDetail(App& app, host::Node& card, const data::Record& row)
{
    // Labels are looked up by name, and one that is absent or of another node type is passed over,
    // so the rest of the card is still filled.
    auto set = [&card](std::string_view member, const std::string& text) {
        if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(card.getMember(std::string(member)))) {
            label->setString(text);
        }
    };
    set("npcWord", row.textOr("npcword", ""));
    set("stageName", row.textOr("subName", ""));
    set("powerCost", "-" + std::to_string(whole(row, "powerCost")));
    set("powerCaption", textOf(app, "gui_mission_activity", 2));
    set("recommendPower", std::to_string(whole(row, "recommendPower")));
    set("elementCaption", textOf(app, "gui_mission_activity", 3));
    set("starCondition", textOf(app, "gui_mission_activity", 8) + std::to_string(whole(row, "threestarrequireturn")) +
                             textOf(app, "gui_mission_activity", 9));
    auto strip = layoutMember<host::Node>(app, card, "dropStrip");
    if (!strip) {
        return;
    }
    const auto& progress = campaign::campaignProgress(app);
    // The first-clear drops are listed only while the mission's state entry has its flag set.
    // Without an entry just the ordinary drops appear.
    auto it = progress.missionEssenceInfo.find(whole(row, "ID"));
    const bool firstFlag = it != progress.missionEssenceInfo.end() && it->second.firstFlag;
    int i = 0;
    for (const auto& drop : eliteDrops(row, firstFlag)) {
        const char* table = drop.type == 6    ? "Card"
                            : drop.type == 7  ? "Equipment"
                            : drop.type == 10 ? "CardPiece"
                                              : "Item";
        if (ui::repository(app).find(table, static_cast<double>(drop.code)) == nullptr) {
            continue; // a drop without a row gets no cell
        }
        auto cell = buildLayout(app, kDropCellLayout);
        if (!cell) {
            return;
        }
        // Counts the cells actually placed, not the drops, so skipped drops leave no hole in the
        // strip. The x positions run 25, 73, 121 and so on, in steps of 48.
        ++i;
        cell->root->setScale(kDropCellScale);
        cell->root->setPosition((i - 1) * 48 + 25, 31);
        fillDropCell(app, *cell->root, drop);
        strip->addChild(cell->root);
    }
}

// Declared ahead because the icon callbacks below call it, while its definition needs
// `createEliteDetailCard`.
void selectEliteIcon(App& app, int index, host::MenuItem* item);

// Builds one icon for a 1-based place and returns null when its layout cannot be built. The lock
// is worked out once, here, and decides both the look and the callback, so a later change of level
// or progress shows only after the layer is rebuilt.
host::NodePtr createLargeMissionIcon(App& app, const data::Record& row, int place)
{
    auto built = buildLayout(app, kEliteIconLayout);
    if (!built) {
        return nullptr;
    }
    auto& root = *built->root;
    const auto code = whole(row, "ID");
    setVisibleMember(root, "badgeGroup", false);
    if (auto name = layoutMember<host::LabelTTF>(app, root, "nameLabel")) {
        name->setString(row.textOr("subName", ""));
    }
    const auto lock = eliteLockText(app, row);
    auto lockLabel = layoutMember<host::LabelTTF>(app, root, "lockLabel");
    auto countLabel = layoutMember<host::LabelTTF>(app, root, "countLabel");
    if (lock) {
        if (lockLabel) {
            lockLabel->setVisible(true);
            lockLabel->setString(kLockOpen + *lock + kLockClose);
        }
        if (countLabel) {
            countLabel->setVisible(false);
        }
    } else if (lockLabel) {
        lockLabel->setVisible(false);
    }
    setVisibleMember(root, "highlight", false);
    setVisibleMember(root, "base", true);
    root.setPosition(row.numberOr("missionpositionx", 0), row.numberOr("missionpositiony", 0));
    auto button = layoutMember<host::MenuItem>(app, root, "iconButton");
    if (button) {
        button->setTag(place);
        // `iconstyle` is a percentage applied to a base scale of one half: 100 gives 0.5 and 120
        // gives 0.6. A missing column counts as 100.
        const double s = row.numberOr("iconstyle", 100) / 100;
        button->setScale(0.5 * s);
    }
    if (auto menu = layoutMember<host::Menu>(app, root, "iconMenu")) {
        menu->setTouchPriority(kEliteIconPriority);
    }
    const auto& progress = campaign::campaignProgress(app);
    auto state = progress.missionEssenceInfo.find(code);
    App* a = &app;
    if (!lock) {
        if (countLabel && state != progress.missionEssenceInfo.end()) {
            const auto left = state->second.challengeLimit - state->second.challengeNum;
            countLabel->setString(std::to_string(left));
            countLabel->setColor(left <= 0 ? host::Color3B{255, 0, 72} : host::Color3B{255, 219, 101});
            countLabel->setVisible(false);
        }
        const long long stars = state != progress.missionEssenceInfo.end() ? state->second.star : 0;
        // Stars light from the left: a result of 2 shows `star1` and `star2` and hides `star3`.
        for (int k = 1; k <= 3; ++k) {
            setVisibleMember(root, "star" + std::to_string(k), k <= stars);
        }
        if (button) {
            button->setCallback([a, place](host::MenuItem& item) { selectEliteIcon(*a, place, &item); });
        }
    } else {
        setVisibleMember(root, "starGroup", false);
        setVisibleMember(root, "nameLabel", false);
        if (button) {
            button->setColor({100, 100, 100});
            // The text is copied into the callback because `lock` is a local that is gone by the
            // time the icon is tapped.
            const std::string text = *lock;
            button->setCallback([a, text](host::MenuItem&) {
                if (a->state<Gui03Table>().isMoved) {
                    return;
                }
                ui::playInterfaceSound(*a, ui::kConfirmSound);
                showTips(*a, nullptr, text);
            });
        }
    }
    // `selectEliteIcon` finds the chosen icon by this name, so the two spellings must stay the
    // same.
    root.setName("eliteIcon" + std::to_string(place));
    return built->root;
}

// Builds the card for a 1-based place and leaves quietly when the place, the row or the layout is
// missing. It does not remove an earlier card: `selectEliteIcon` does that before calling, and a
// new caller would have to do the same.
void createEliteDetailCard(App& app, int index)
{
    auto layer = runningMapLayer(app);
    auto& table = app.state<Gui03Table>();
    if (!layer || index < 1 || static_cast<std::size_t>(index) > table.allEssenceData.size()) {
        return;
    }
    const auto code = table.allEssenceData[static_cast<std::size_t>(index - 1)];
    const auto* row = essenceRow(app, code);
    auto built = buildLayout(app, kEliteCardLayout);
    if (!built || row == nullptr) {
        return;
    }
    built->root->setPosition(kCardPosition);
    fillEliteDetail(app, *built->root, *row);
    // The card is the stage list's: its activity difficulty menu would cover the enter button here.
    for (std::string_view member :
         {"difficultyMenu", "difficultyLabel1", "difficultyLabel2", "difficultyLabel3", "normalBadge"}) {
        setVisibleMember(*built->root, member, false);
    }
    setVisibleMember(*built->root, "eliteBadge", true);
    App* a = &app;
    if (auto fight = layoutMember<host::MenuItem>(app, *built->root, "fightButton")) {
        fight->setTag(static_cast<int>(code));
        // The callback keeps the mission code rather than the place, so it still means the same
        // mission if `allEssenceData` is refilled later.
        fight->setCallback([a, code](host::MenuItem& item) { enterEliteMission(*a, code, &item); });
        app.state<Gui03Data>().btnposx = fight->getPosition().x;
        app.state<Gui03Data>().btnposy = fight->getPosition().y;
    }
    if (auto sweep = layoutMember<host::MenuItem>(app, *built->root, "sweepButton")) {
        sweep->setTag(static_cast<int>(code));
        sweep->setCallback([a, code](host::MenuItem& item) { toggleEliteSweepPanel(*a, code, &item); });
    }
    const auto& data = app.state<Gui03Data>();
    // On a jump to this very mission the position is also stored counting from 0, so place 1 is
    // kept as 0.
    if (data.missID && *data.missID == code) {
        app.state<CampaignGlobals>().indexInTop = index - 1;
    }
    layer->addChild(built->root, kCardZ);
    // The map layer owns the card; the table keeps only a link that has to be locked before use.
    table.eliteCard = built->root;
}

// The first tap on an icon selects it and shows its card; a tap on the one already selected goes
// straight to `enterEliteMission`. `item` is null when `buildEliteLayer` makes the selection for a
// jump, and then no tap guard is needed. Nothing happens while `isMoved` is set.
void selectEliteIcon(App& app, int index, host::MenuItem* item)
{
    auto& table = app.state<Gui03Table>();
    if (table.isMoved) {
        return;
    }
    if (item != nullptr) {
        ui::disableItemFor(*item, kIconGuardSeconds);
    }
    if (index < 1 || static_cast<std::size_t>(index) > table.allEssenceData.size()) {
        return;
    }
    const auto code = table.allEssenceData[static_cast<std::size_t>(index - 1)];
    if (index == table.currentMissionEliteIndex) {
        enterEliteMission(app, code, item);
        return;
    }
    table.currentMissionEliteIndex = index;
    if (auto layer = table.eliteLayer.lock()) {
        // Every child is visited, so the previously chosen icon falls back to its base look in the
        // same pass that highlights the new one.
        for (const auto& icon : layer->getChildren()) {
            const bool chosen = icon->getName() == "eliteIcon" + std::to_string(index);
            setVisibleMember(*icon, "base", !chosen);
            setVisibleMember(*icon, "highlight", chosen);
            setVisibleMember(*icon, "badgeGroup", chosen);
        }
    }
    if (auto card = table.eliteCard.lock()) {
        card->removeFromParent();
    }
    table.buttonccb.reset();
    // `curGkID` and `combatStar` describe the selected mission for code that runs later.
    // `missionEssenceSweepOnce` reads the stars from there and not from the mission's entry, so
    // both must be set at each change of selection.
    app.state<CampaignGlobals>().curGkID = code;
    const auto& progress = campaign::campaignProgress(app);
    auto state = progress.missionEssenceInfo.find(code);
    // A jump target without a state entry shows no stars.
    app.state<Gui06Table>().combatStar =
        state != progress.missionEssenceInfo.end() ? static_cast<int>(state->second.star) : 0;
    createEliteDetailCard(app, index);
}

// Replaces the icon layer with one for the given area. The order matters: codes are collected and
// sorted, icons are made from them, the layer is attached and linked, and only then may a jump
// target be selected, since `selectEliteIcon` needs both the codes and the linked layer. The
// chapter marks are hidden at the end.
void buildEliteLayer(App& app, int area)
{
    auto areaLayer = shownAreaLayer(app);
    if (!areaLayer) {
        return;
    }
    auto& table = app.state<Gui03Table>();
    if (auto old = table.eliteLayer.lock()) {
        old->removeFromParent();
    }
    auto layer = host::Node::create();
    layer->setPosition(0, 0);
    auto veil = host::Sprite::create(ui::engine(app).textures, kVeil, {640, 96});
    veil->setScale(0.5, 10);
    veil->setOpacity(102);
    veil->setPosition(160, 240);
    veil->setName("veil");
    layer->addChild(veil, -1);
    table.allEssenceData.clear();
    if (const auto* rows = ui::repository(app).table("Mission_essence")) {
        for (const auto& r : rows->records()) {
            if (static_cast<int>(r.numberOr("mapArea", 0)) == area) {
                table.allEssenceData.push_back(whole(r, "ID"));
            }
        }
    }
    // Sorting fixes the places before any icon exists. Rows read as 503, 501, 502 become places 1
    // to 3 in the order 501, 502, 503, and tags, names and callbacks all rely on that index.
    std::sort(table.allEssenceData.begin(), table.allEssenceData.end());
    for (std::size_t i = 0; i < table.allEssenceData.size(); ++i) {
        if (const auto* row = essenceRow(app, table.allEssenceData[i])) {
            if (auto icon = createLargeMissionIcon(app, *row, static_cast<int>(i + 1))) {
                layer->addChild(icon);
            }
        }
    }
    // The icons stand in design units over the area layer, which is drawn at its own scale.
    layer->setScale(1 / areaLayer->getScaleX(), 1 / areaLayer->getScaleY());
    areaLayer->addChild(layer, kEliteLayerZ);
    table.eliteLayer = layer;
    const auto& data = app.state<Gui03Data>();
    // Both the target and the elite jump flag must be set, and the target must lie in this area;
    // otherwise no icon is selected on opening.
    if (data.missID && data.isJumpToJY) {
        auto it = std::find(table.allEssenceData.begin(), table.allEssenceData.end(), *data.missID);
        if (it != table.allEssenceData.end()) {
            selectEliteIcon(app, static_cast<int>(it - table.allEssenceData.begin() + 1), nullptr);
        }
    }
    showChapterMarks(app, false, 0);
}

void openElitePage(App& app)
{
    if (!data::firstOpenEssenceMission(ui::gates(app))) {
        return;
    }
    auto& table = app.state<Gui03Table>();
    if (auto area = shownAreaLayer(app)) {
        // A movement still running on the area would go on shifting it after the reset, so actions
        // are stopped before the position is set to the origin.
        area->stopAllActions();
        area->setPosition(0, 0);
    }
    table.pageIndex = 2;
    showPageFaces(app, true);
    buildEliteLayer(app, table.mapIndex);
    app.state<CampaignGlobals>().activityAble = static_cast<int>(MissionFamily::Elite);
    if (auto layer = runningMapLayer(app)) {
        showEliteCountBox(app, *layer, true);
    }
    showEliteCount(app);
    const auto& info = app.state<Win01bData>().playerInfo;
    // The guide step is shown only at level 7 exactly, and only while the home guide stands at
    // step 1.
    if (const auto* step = ui::homeGuideStep(app); info && info->level == 7 && step != nullptr && *step == 1) {
        ui::freshGuider(app, "jingying_yindao5", "YDJY_03", currentScene(app).get());
    }
}

// Stores the reply before any page change, because the icons built by `openElitePage` take their
// locks and stars from it. The same reply then works as a toggle: it leaves the elite page if that
// is open and opens it otherwise.
void onEssenceInfo(App& app, const EssenceInfo& reply)
{
    takeEssenceInfo(app, reply);
    if (app.state<Gui03Table>().pageIndex == 2) {
        backToNormalPage(app);
        return;
    }
    openElitePage(app);
}

} // namespace

void takeEssenceInfo(App& app, const EssenceInfo& reply)
{
    auto& progress = campaign::campaignProgress(app);
    // The sweep count is overwritten by each reply, while `missionChapNum` keeps its old value
    // when the reply has none.
    progress.missionSweepNum = reply.missionSweepNum;
    if (reply.missionChapNum) {
        progress.missionChapNum = *reply.missionChapNum;
    }
    // The reply is the complete set, so old entries are dropped first; a mission that is no longer
    // sent turns locked in `eliteLockText`. If a code comes twice, the later entry wins.
    progress.missionEssenceInfo.clear();
    for (const auto& e : reply.missionEssenceInfo) {
        progress.missionEssenceInfo[e.code] = e;
    }
}

namespace {

void onSweepReply(App& app, const EssenceSweep& reply)
{
    auto& store = app.state<Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    // Experience, level and stamina are copied before `updateDataCache` applies the reply, so the
    // progress state keeps the values from before the sweep.
    if (store.playerInfo) {
        progress.NowExp = store.playerInfo->exp;
        progress.NowLevel = store.playerInfo->level;
        progress.NowPower = store.playerInfo->power;
    }
    // The reply type has separate fields for campaign and elite rewards, and the current mission
    // family chooses between them. Reading the wrong pair would leave the result without its
    // rewards.
    const bool elite = app.state<CampaignGlobals>().activityAble == static_cast<int>(MissionFamily::Elite);
    if (elite && reply.missionEssenceInfo) {
        progress.missionEssenceInfo.clear();
        for (const auto& e : *reply.missionEssenceInfo) {
            progress.missionEssenceInfo[e.code] = e;
        }
    }
    const auto& waves = elite ? reply.missionEssenceBonusInfo : reply.missionBonusInfo;
    const auto& end = elite ? reply.missionEssenceEndBonusInfo : reply.missionEndBonusInfo;
    progress.missionBonusInfo = rewardsJson(waves);
    progress.missionEndBonusInfo = rewardsJson(end);
    auto& tally = app.state<Gui06Table>();
    getMissionBonusInfo(tally, waves);
    getMissionBonusInfo(tally, end);
    // A failed update is only logged: the result screen still opens with the rewards already
    // collected above.
    if (auto failed = updateDataCache(app, reply.extra)) {
        warning(app, "reply 31009: " + *failed);
    }
    app.state<AnalyticsTracker>().onPlayerInfo(app);
    if (reply.missionSweepNum) {
        progress.missionSweepNum = *reply.missionSweepNum;
    }
    app.state<Gui03Table>().isSweepFinishToBack = true;
    openScreen(app, "overScene");
    auto& bars = app.state<ui::SharedBarsState>();
    // The two bars are removed as a pair and their links cleared afterwards, so a second pass
    // finds nothing left to remove.
    if (bars.TopTipsCCB && bars.DownMenuCCB) {
        removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
        bars.TopTipsCCB.reset();
        bars.DownMenuCCB.reset();
    }
    app.state<AnalyticsTracker>().MissionCompleted(app);
}

// The checks the fight and the sweep share after the pool: level, item bag, card bag.
bool levelOrBagsRefuse(App& app, const data::Record& row)
{
    // The player data must have been checked by the caller, as `toggleEliteSweepPanel` does. A
    // level equal to the limit is enough to pass.
    const auto& p = *app.state<Win01bData>().playerInfo;
    if (p.level < whole(row, "lvlLimit")) {
        showTips(app, nullptr,
                 app.state<data::TranslateTable>()
                     .compose("gui04", 19, {std::to_string(whole(row, "lvlLimit"))})
                     .value_or(""));
        return true;
    }
    return bagsFull(app);
}

} // namespace

// Returns the reason a mission is locked, or nothing when it is open. The level is tested first,
// so a player short of both level and progress sees the level text. Without player data the level
// counts as 0.
std::optional<std::string> eliteLockText(App& app, const data::Record& row)
{
    const auto& store = app.state<Win01bData>();
    const auto& progress = campaign::campaignProgress(app);
    const long long level = store.playerInfo ? store.playerInfo->level : 0;
    if (level < whole(row, "lvlLimit")) {
        return std::to_string(whole(row, "lvlLimit")) + textOf(app, "gui03", 6);
    }
    const auto needed = whole(row, "needMissionCode");
    const auto notCleared = [&] {
        const auto* mission = ui::repository(app).find("Mission", static_cast<double>(needed));
        const std::string name = mission != nullptr ? mission->textOr("subName", "") : "";
        return textOf(app, "gui03", 7) + (name.empty() ? std::string(kNoMissionData) : name);
    };
    // The top mission has to lie beyond the needed one, not just reach it: with 1010 needed, a top
    // of 1010 is still locked and 1011 passes this test.
    if (app.state<Gui03Data>().TopGateID <= needed) {
        return notCleared();
    }
    // The server must also have sent an entry for the mission. The same text is used as for the
    // missing campaign stage. This test is why an unlocked icon can count on having a state entry.
    if (progress.missionEssenceInfo.count(whole(row, "ID")) == 0) {
        return notCleared();
    }
    return std::nullopt;
}

// Lists the drops in display order, first-clear ones before the ordinary ones. Codes and types sit
// in two parallel arrays and are paired by index.
std::vector<EliteDrop> eliteDrops(const data::Record& row, bool firstFlag)
{
    std::vector<EliteDrop> out;
    const auto add = [&out, &row](std::string_view codes, std::string_view types, bool first) {
        auto c = row.json(codes);
        auto t = row.json(types);
        if (!c || !t || !c.value().is_array() || !t.value().is_array()) {
            return;
        }
        // The shorter array sets the length: three codes with two types give two drops. A pair in
        // which either value is not a whole number is left out without shifting the others.
        for (std::size_t i = 0; i < c.value().size() && i < t.value().size(); ++i) {
            const auto code = c.value()[i].is_number() ? data::detail::wholeNumberOf(c.value()[i]) : std::nullopt;
            const auto type = t.value()[i].is_number() ? data::detail::wholeNumberOf(t.value()[i]) : std::nullopt;
            if (code && type) {
                out.push_back({*code, *type, first});
            }
        }
    };
    if (firstFlag) {
        add("firstdropitem", "firstdropitemtype", true);
    }
    add("dropitem", "dropitemtype", false);
    return out;
}

void showEliteCountBox(App& app, host::Node& layer, bool show)
{
    (void)app;
    for (auto member : {kEliteCountBox, kEliteCountLabel, kEliteBuyButton}) {
        setVisibleMember(layer, member, show);
    }
}

void showPageFaces(App& app, bool elite)
{
    auto layer = runningMapLayer(app);
    if (!layer) {
        return;
    }
    setVisibleMember(*layer, kNormalTitle, !elite);
    setVisibleMember(*layer, kEliteTitle, elite);
    setVisibleMember(*layer, kNormalFace, !elite);
    setVisibleMember(*layer, kEliteFace, elite);
}

void switchMissionType(App& app, host::Node* item)
{
    if (auto* menuItem = dynamic_cast<host::MenuItem*>(item)) {
        ui::disableItemFor(*menuItem, kIconGuardSeconds);
    }
    // Going back needs no new data, so it happens at once. In the other cases the state is
    // requested and `onEssenceInfo` changes the page when the reply arrives.
    if (!campaign::campaignProgress(app).missionEssenceInfo.empty() && app.state<Gui03Table>().pageIndex == 2) {
        backToNormalPage(app);
        return;
    }
    send(app, GetEssenceInfo{});
}

void openEliteArea(App& app, int k)
{
    if (!data::firstOpenEssenceMission(ui::gates(app))) {
        return;
    }
    // Set before the rebuild because `showChapterMarks`, called at the end of `buildEliteLayer`,
    // reads the area from here.
    app.state<Gui03Table>().mapIndex = k;
    showPageFaces(app, true);
    if (auto area = shownAreaLayer(app)) {
        setVisibleMember(*area, kChapterOverlay, false);
    }
    buildEliteLayer(app, k);
}

// First stage of entering a fight, used by the card's button and by a second tap on the selected
// icon. Stamina, level and bags are checked at once, so the player gets the tip without waiting;
// attempts and the pool follow in `enterChecked`.
void enterEliteMission(App& app, long long code, host::MenuItem* item)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (item != nullptr) {
        if (auto* menu = dynamic_cast<host::Menu*>(item->getParent())) {
            ui::disableMenuFor(*menu, kIconGuardSeconds);
        }
    }
    app.state<CampaignGlobals>().curGkID = code;
    const auto* row = essenceRow(app, code);
    const auto& store = app.state<Win01bData>();
    if (row == nullptr || !store.playerInfo) {
        return;
    }
    const auto& p = *store.playerInfo;
    if (p.power < whole(*row, "powerCost")) {
        offerStamina(app);
        return;
    }
    if (p.level < whole(*row, "lvlLimit")) {
        showTips(app, nullptr,
                 app.state<data::TranslateTable>()
                     .compose("gui04", 19, {std::to_string(whole(*row, "lvlLimit"))})
                     .value_or(""));
        return;
    }
    if (bagsFull(app)) {
        return;
    }
    App* a = &app;
    // The code is captured by value because the card or icon that was tapped may be gone when the
    // delay ends.
    app.director().scheduler().scheduleOnce([a, code](double) { enterChecked(*a, code); }, kEnterDelay);
}

// Opens the sweep panel on the detail card, or closes it if it is already open. The pool, level
// and bags are checked before the panel is touched, and an empty pool leads to the purchase offer
// instead.
void toggleEliteSweepPanel(App& app, long long code, host::MenuItem* item)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (item != nullptr) {
        if (auto* menu = dynamic_cast<host::Menu*>(item->getParent())) {
            ui::disableMenuFor(*menu, kSweepGuardSeconds);
        }
    }
    app.state<CampaignGlobals>().curGkID = code;
    if (!data::firstOpenSweepOnce(ui::gates(app))) {
        return;
    }
    const auto* row = essenceRow(app, code);
    if (row == nullptr || !app.state<Win01bData>().playerInfo) {
        return;
    }
    if (elitePool(app).available() <= 0) {
        offerPurchase(app, static_cast<int>(code));
        return;
    }
    if (levelOrBagsRefuse(app, *row)) {
        return;
    }
    auto& table = app.state<Gui03Table>();
    if (auto open = table.buttonccb.lock()) {
        open->removeFromParent();
        table.buttonccb.reset();
        return;
    }
    auto card = table.eliteCard.lock();
    auto built = buildLayout(app, kSweepPanelLayout);
    if (!card || !built) {
        return;
    }
    // The panel is placed relative to the parent of the tapped button: a parent at (200, 30) puts
    // it at (240, 95). Without an item the offset starts from the origin.
    const host::Vec2 at =
        item != nullptr && item->getParent() != nullptr ? item->getParent()->getPosition() : host::Vec2{};
    built->root->setPosition(at + host::Vec2{40, 65});
    if (auto caption = layoutMember<host::LabelTTF>(app, *built->root, "caption")) {
        caption->setString(textOf(app, "gui04", 14));
    }
    if (auto count = layoutMember<host::LabelTTF>(app, *built->root, "countLabel")) {
        // A negative count is shown as 0.
        count->setString(std::to_string(std::max<long long>(campaign::campaignProgress(app).missionSweepNum, 0)));
    }
    App* a = &app;
    if (auto once = layoutMember<host::MenuItem>(app, *built->root, "sweepOnce")) {
        once->setTag(static_cast<int>(code));
        once->setCallback([a, code](host::MenuItem& i) { missionEssenceSweepOnce(*a, code, &i); });
    }
    if (auto ten = layoutMember<host::MenuItem>(app, *built->root, "sweepTen")) {
        ten->setEnabled(false);
    }
    // As a child of the card the panel disappears with it, which is why changing the selection or
    // the page only clears the link.
    card->addChild(built->root, 5);
    table.buttonccb = built->root;
}

// Sends one sweep of the mission once all conditions hold. It needs three stars, with one text for
// no stars and another for one or two. Bags and stamina are tested again because the panel can
// stay open while they change. The rewards arrive later in `onSweepReply`.
void missionEssenceSweepOnce(App& app, long long code, host::MenuItem* item)
{
    if (item != nullptr) {
        if (auto* menu = dynamic_cast<host::Menu*>(item->getParent())) {
            ui::disableMenuFor(*menu, kSweepGuardSeconds);
        }
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!data::firstOpenSweepOnce(ui::gates(app))) {
        return;
    }
    const long long stars = app.state<Gui06Table>().combatStar;
    if (stars <= 0) {
        showTips(app, nullptr, textOf(app, "gui04", 11));
        return;
    }
    if (stars < 3) {
        showTips(app, nullptr, textOf(app, "gui04", 21));
        return;
    }
    const auto* row = essenceRow(app, code);
    const auto& store = app.state<Win01bData>();
    const auto& progress = campaign::campaignProgress(app);
    if (row == nullptr || !store.playerInfo) {
        return;
    }
    const auto& p = *store.playerInfo;
    // The same capacity rule as in `bagsFull`, written out here because this tip is given its own
    // duration and position.
    if (store.itemsize >= p.bagsLimit + p.bagsBuyLimit) {
        showTips(app, nullptr, app.state<data::TranslateTable>().part("gui04", 20, 1).value_or(""), kTipSeconds,
                 host::Vec2{160, 320});
        return;
    }
    if (store.cardsize >= p.cardsLimit + p.cardsBuyLimit) {
        openCardCapacityPopup(app);
        return;
    }
    if (p.power < whole(*row, "powerCost")) {
        offerStamina(app);
        return;
    }
    // With no sweep left, the cost pop-up is called in place of the request, so nothing is sent
    // from here.
    if (progress.missionSweepNum < 1) {
        app.modules().exec("gui0401");
        callWhenBuilt<PopSweepCostDiamond>(app, 2, 1, code);
        return;
    }
    send(app, SweepEssence{code});
    app.state<AnalyticsTracker>().MissionBegin(app, textOf(app, "gui04", 8) + std::to_string(code));
}

// Connects the three elite requests to their reply handlers. The callbacks hold a plain pointer to
// the app, which therefore has to outlive them.
void eliteMissionsModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<SweepEssence>([a](const EssenceSweep& r) { onSweepReply(*a, r); });
    fuc.on<GetEssenceInfo>([a](const EssenceInfo& r) { onEssenceInfo(*a, r); });
    fuc.on<EnterEssence>([a](const EssenceEntry& r) { onEnterReply(*a, r); });
}

} // namespace app
