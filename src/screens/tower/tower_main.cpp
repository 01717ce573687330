/*
 * Runs the tower screen: it sends the fight, sweep and reset requests, stores what the server
 * answers, and moves the view from floor to floor. Button handlers check the rules locally, switch
 * off the controls and the strip, then send. The reply handlers write the new records first and
 * only then touch the view, and a failed reply gives the controls back. Nodes are held weakly and
 * looked up again after each delay, because the player may have left by the time a timeline or
 * timer ends. Shared state lives in the main table, the tower records and the per-scene visit.
 */
#include "screens/tower/tower_main.h"

#include <random>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/translate.h"
#include "host/engine/actions.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "screens/tower/tower_fight.h"
#include "screens/tower/tower_rules.h"
#include "screens/tower/tower_sweep.h"
#include "screens/tower/tower_views.h"
#include "ui/button_guards.h"
#include "ui/formats.h"
#include "ui/link_screens.h"
#include "ui/popup_layer.h"
#include "ui/property_view.h"
#include "ui/timeline_then.h"
#include "ui/ui_services.h"

namespace tower {

namespace {

using app::App;

// Seconds during which a tapped button and its menu take no further tap.
constexpr double kGuard = 0.4;
// Used both as the delay before a screen opens and as the time the tapped button stays disabled,
// so a second tap cannot fall into the gap.
constexpr double kSwitchDelay = 0.2;
constexpr double kBossSoundDelay = 0.5;
// Counted from the end of "open2", like the close delay. The balls start at 0.75 s and move for
// 0.1 s, so they rest at 0.85 s, before "close1" starts at 1.0 s. Keep that sum below the close
// delay when changing any of the three.
constexpr double kMonsterDrop = 0.75;
constexpr double kMonsterMove = 0.1;
constexpr double kCloseDelay = 1.0;
constexpr const char* kTowerMusic = "music_pata.mp3";
constexpr const char* kVsLayout = "tower_vs";
constexpr const char* kConfirmLayout = "popSweepCost";
// The layouts dropped when the scene exits. A layout that is built during a visit but not listed
// here is not released by that step.
constexpr const char* kVisitLayouts[] = {
    "tower_ball", "tower_bossbt", "tower_reward_icon", "tower_arrow",         "tower_huihe",
    "tower_hit",  "tower_second", "tower_vs",          "tower_reward_cell01", "tower_reward_cell02"};

// Gives null both when the node is gone and when it is not a menu item, so one test in the caller
// covers both cases.
std::shared_ptr<host::MenuItem> item(const host::WeakNodePtr& weak)
{
    return std::dynamic_pointer_cast<host::MenuItem>(weak.lock());
}

void lockButton(host::MenuItem* button)
{
    if (button == nullptr) {
        return;
    }
    ui::MenuItemDisableSec(button, kGuard);
    // The parent menu is disabled too, which keeps the neighbouring buttons of the same menu from
    // being tapped during the guard time.
    if (auto* menu = dynamic_cast<host::Menu*>(button->getParent())) {
        ui::MenuDisableSec(*menu, kGuard);
    }
}

// For the handlers that are called without a sender: they find their button by its member name.
// The result is null when the tower layer is gone or the name belongs to another kind of node.
host::MenuItem* buttonOf(App& app, std::string_view name)
{
    auto layer = towerLayer(app);
    return layer ? dynamic_cast<host::MenuItem*>(layer->getMember(std::string(name)).get()) : nullptr;
}

// Reads whichever whole-number field the member pointer names, for example level or vipLevel, and
// gives 0 while no player info is loaded.
long long playerNumber(App& app, long long data::PlayerInfo::*field)
{
    const auto& player = ui::store(app).playerInfo;
    return player ? (*player).*field : 0;
}

double playerGold(App& app)
{
    const auto& player = ui::store(app).playerInfo;
    return player ? player->gold : 0;
}

// Needs topFloor to be set already, since the current floor is worked out from layerNow and that
// limit. The floor number and its data row are replaced together so that they always describe the
// same floor.
void chooseFloor(App& app)
{
    auto& table = towerMainTable(app);
    table.curFightLayer = currentFloor(towerRecords(app).towerInfo.layerNow, table.topFloor);
    table.towerCurLayerData = floorRow(ui::repository(app), table.curFightLayer);
}

// The controls and the strip come back after a refused or unreadable reply.
void giveControlsBack(App& app)
{
    setControlsEnabled(app, true);
    setStripTouchable(app, true);
}

// --- the fight path ---------------------------------------------------------------------------

void faceOff(App& app)
{
    auto layer = towerLayer(app);
    auto* visit = towerVisit(app);
    if (!layer || visit == nullptr) {
        return;
    }
    monsterRowLook(app, true);
    if (auto row = layer->getMember(std::string(kFormationRow))) {
        row->setVisible(true);
    }
    if (auto strip = visit->strip.lock()) {
        strip->setVisible(false);
    }
    App* a = &app;
    auto vs = app::buildLayout(app, kVsLayout);
    playSound(app, "pata_vs.mp3");
    // Without the versus layout there is no timeline to wait for, so the fight starts at once
    // instead of leaving the player on a screen with its controls disabled.
    if (!vs) {
        app.modules().exec(std::string(kFightModule));
        tower_enter_fight(app);
        return;
    }
    layer->addChild(vs->root, 50);
    // The callback holds the node weakly, so waiting for the timeline does not itself keep the
    // node alive.
    host::WeakNodePtr weak = vs->root;
    playThen(vs->root, "Timeline_VS", [a, weak] {
        if (auto node = weak.lock()) {
            node->removeFromParent();
        }
        // The fight module must be run before tower_enter_fight is called, here as in the branch
        // above.
        a->modules().exec(std::string(kFightModule));
        tower_enter_fight(*a);
    });
}

// The records are stored before the layer is looked up, so a reply that arrives after the player
// has left still updates the data and just skips the animation.
void onFight(App& app, const TowerFightReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    auto& records = towerRecords(app);
    if (reply.fields.towerInfo) {
        records.towerInfo = *reply.fields.towerInfo;
    }
    // A reply without a fight record stores an empty one, which keeps the previous fight from
    // being played again. By contrast, towerInfo keeps its old value when it is absent.
    records.towerFightInfo = reply.fields.towerFightInfo.value_or(campaign::TowerFightInfo{});
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    App* a = &app;
    layer->scheduleOnce([a](double) { playSound(*a, "pata_boss_appear.mp3"); }, kBossSoundDelay);
    playThen(layer, "open1", [a] { faceOff(*a); });
}

// Stores the reply, then copies the reward part into the main table before the sweep window opens.
// A reply without sweep info replaces the earlier result with an empty one.
void onSweep(App& app, const TowerSweepReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    auto& records = towerRecords(app);
    if (reply.fields.towerInfo) {
        records.towerInfo = *reply.fields.towerInfo;
    }
    records.towerSweepInfo = reply.fields.towerSweepInfo.value_or(campaign::TowerSweepInfo{});
    towerMainTable(app).sweepRewardData = records.towerSweepInfo.bl;
    tower_refreshHaveMoneyInfo(app);
    app.modules().exec(std::string(kSweepModule));
    popTowerSweepWindow(app);
}

// Both fields are optional and keep their old values when absent. The refresh also switches the
// controls and the strip back on, which confirmReset had switched off.
void onReset(App& app, const TowerResetReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    auto& records = towerRecords(app);
    if (reply.fields.towerInfo) {
        records.towerInfo = *reply.fields.towerInfo;
    }
    if (reply.fields.towerResetInfo) {
        records.towerResetInfo = *reply.fields.towerResetInfo;
    }
    tower_main_refreshInfo(app, false);
    tower_refreshHaveMoneyInfo(app);
}

// --- the buttons ------------------------------------------------------------------------------

void towerBack(App& app, host::MenuItem* button)
{
    if (button != nullptr) {
        ui::MenuItemDisableSec(button, kSwitchDelay);
    }
    ui::playInterfaceSound(app, ui::kCancelSound);
    app::openScreen(app, "missionActivityScene", {.delay = kSwitchDelay});
}

void towerPopReward(App& app, host::MenuItem* button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (button != nullptr) {
        ui::MenuItemDisableSec(button, kSwitchDelay);
        app::menuItemScale(button);
    }
    app.modules().exec(std::string(kRewardModule));
    popTowerRewardWindow(app);
}

void towerAttribute(App& app, host::MenuItem* button)
{
    lockButton(button);
    app::menuItemScale(button);
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    // The game's seeded generator: a run with the same seed shows the same element.
    std::uniform_int_distribution<int> pick(1, 5);
    int element = pick(app.state<app::CoreGlobals>().random);
    if (element < 1 || element > 5) {
        element = 1;
    }
    auto view = ui::PropertyView::create(app);
    if (view && view->initWithProperty(element)) {
        view->renderTo(*layer);
    }
}

void towerFormation(App& app, host::MenuItem* button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    lockButton(button);
    app::menuItemScale(button);
    // The formation on line-up 1, with the tower as the screen its back button leads to.
    app::openScreen(app, ui::kBuzhenScene, {.model = std::string(kTowerSceneKey), .lineup = 1},
                    {.delay = kSwitchDelay});
}

// Counts the cards held under the letter whose rank for that same letter is above zero. If "a"
// holds three cards with rank 2, rank 0 and no rank for "a", the result is 1. An unknown letter
// gives 0.
std::size_t lineupCount(App& app, const std::string& letter)
{
    const auto& held = ui::store(app).playerHoldFateCardInfo;
    auto it = held.find(letter);
    std::size_t n = 0;
    if (it != held.end()) {
        for (const auto& [slot, card] : it->second) {
            auto pos = card.rankMap.find(letter);
            n += pos != card.rankMap.end() && pos->second > 0 ? 1 : 0;
        }
    }
    return n;
}

void closeConfirm(App& app)
{
    campaign::closePopup(app, kPopupTag);
}

// The gold is compared when the player confirms, not when the popup opens, because it may have
// changed in between. A price equal to the gold passes: 50 against 50 is sent. With too little
// gold the popup stays open and the controls stay enabled.
void confirmReset(App& app, double price)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (price > playerGold(app)) {
        ui::tip(app, ui::texts(app).textOrEmpty("tower", 14));
        return;
    }
    // The controls are locked before the request leaves; onReset or the failure watcher unlocks
    // them again.
    setStripTouchable(app, false);
    setControlsEnabled(app, false);
    closeConfirm(app);
    app::send(app, TowerReset{});
}

} // namespace

app::GameCall TowerFight::call() const
{
    return app::GameCall::of("Tower", "fight", app::Params().number("layer", layer).text("rank", rank));
}

app::GameCall TowerFirstBonus::call() const
{
    return app::GameCall::of("Tower", "firstBonus", app::Params().number("layer", layer));
}

app::GameCall TowerSweep::call() const
{
    return app::GameCall::of("Tower", "sweep", app::Params().number("layer", layer));
}

// Builds the same server call as TowerSweep but is a type of its own. The reply handler and
// failure watcher set up in towerMainModule are for TowerSweep, not for this type.
app::GameCall TowerSweepAgain::call() const
{
    return app::GameCall::of("Tower", "sweep", app::Params().number("layer", layer));
}

void releaseVisitLayouts(App& app)
{
    for (const char* name : kVisitLayouts) {
        app.layouts().release(name);
    }
}

TowerMainTable& towerMainTable(App& app)
{
    return app.state<TowerMainTable>();
}

campaign::TowerRecords& towerRecords(App& app)
{
    return campaign::handover(app).tower;
}

// Null when the tower scene is not in the scene table. Callers that run after a delay must ask
// again instead of keeping the pointer, since the visit belongs to the scene.
TowerVisit* towerVisit(App& app)
{
    auto scene = app.state<app::SceneTable>().scene(std::string(kTowerSceneKey));
    return scene ? app::visitState<TowerVisit>(scene.get()) : nullptr;
}

host::NodePtr towerLayer(App& app)
{
    auto* visit = towerVisit(app);
    return visit != nullptr ? visit->layer.lock() : nullptr;
}

void playThen(const host::NodePtr& root, const std::string& timeline, std::function<void()> then)
{
    ui::playTimelineThen(root, timeline, std::move(then));
}

void playSound(App& app, const std::string& file)
{
    app.audio().playEffect(file);
}

// Works on the list that tower_main_init fills. Entries whose node is missing or gone are skipped,
// so this can be called at any point of a visit and does nothing outside one.
void setControlsEnabled(App& app, bool enabled)
{
    if (auto* visit = towerVisit(app)) {
        for (const auto& weak : visit->controls) {
            if (auto button = item(weak)) {
                button->setEnabled(enabled);
            }
        }
    }
}

void setStripTouchable(App& app, bool touchable)
{
    if (auto* visit = towerVisit(app)) {
        if (auto strip = std::dynamic_pointer_cast<host::ScrollView>(visit->strip.lock())) {
            strip->setTouchEnabled(touchable);
        }
    }
}

// Reads the figures from the player store, so the reply handlers call it after updatePlayerCache.
// Called earlier, it would show the old amounts.
void tower_refreshHaveMoneyInfo(App& app)
{
    auto layer = towerLayer(app);
    const auto& player = ui::store(app).playerInfo;
    if (!layer || !player) {
        return;
    }
    if (auto money = app::layoutMember<host::LabelTTF>(app, *layer, kMoneyLabel)) {
        money->setString(ui::numberToShort(player->money));
    }
    if (auto gold = app::layoutMember<host::LabelTTF>(app, *layer, kGoldLabel)) {
        gold->setString(ui::numberToShort(player->gold));
    }
}

// Prepares one visit, and the order matters: the visit's layer is stored before the money refresh,
// which finds the layer through it, and topFloor is set before chooseFloor, which reads it.
// Without a root layer it stops early, and no enter or exit callback is installed.
void tower_main_init(App& app, host::Scene& scene)
{
    auto& visit = app::startVisit<TowerVisit>(scene);
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    visit.layer = layer;
    ui::addPlist(app, "ccbResources/common_new.plist");
    app::initPowerNode(app, *layer);
    tower_refreshHaveMoneyInfo(app);
    App* a = &app;
    scene.setOnEnterCallback([a](host::Node& node) {
        a->audio().pauseBackgroundMusic();
        a->audio().playBackgroundMusic(kTowerMusic, true);
        const long long* guide = ui::homeGuideStep(*a);
        // The guide step is shown just at level 22 with the stored step at 1; the first fight tap
        // sets that step to 0.
        if (playerNumber(*a, &data::PlayerInfo::level) == 22 && guide != nullptr && *guide == 1) {
            ui::freshGuider(*a, "pata_yindao", "PTYD_05", &node);
        }
    });
    scene.setOnExitCallback([a](host::Node&) {
        a->audio().pauseBackgroundMusic();
        // Leaving restores the music that row 8 of the music table names. If the row gives no
        // path, the tower music is still paused but nothing replaces it.
        if (auto path = a->state<app::Win01bData>().Music_Table.path("music", 8)) {
            a->audio().playBackgroundMusic(*path, true);
        }
        releaseVisitLayouts(*a);
    });
    auto& table = towerMainTable(app);
    table.topFloor = topFloor(ui::repository(app));
    // towerRestart reads its reset prices from this ladder, so it has to be built before that
    // button can be used.
    table.purchaseLadder = app::buildPurchaseLadder(ui::repository(app), 1);
    chooseFloor(app);
    for (auto name : {kFightButton, kSweepButton, kFormationButton, kRestartButton, kAttributeButton, kBuyPowerButton,
                      kBuyMoneyButton, kBuyGoldButton, kBackButton, kRewardButton}) {
        // A name the layout lacks adds an empty entry, which setControlsEnabled skips.
        visit.controls.push_back(layer->getMember(std::string(name)));
    }
    visit.fightButton = layer->getMember(std::string(kFightButton));
    buildViews(app, *layer);
    setScenery(app);
    table.lastLayerEver = towerRecords(app).towerInfo.layerEver;
    fillRewardStrip(app);
    buildLineupStrip(app, *layer);
}

// Puts the screen back into its state before a fight: formation row hidden, strip shown, controls
// on. It ends the victory, defeat and reset paths alike. fromAbove is passed on to the monster
// display; it is true after a victory and false after a defeat or a reset.
void tower_main_refreshInfo(App& app, bool fromAbove)
{
    auto layer = towerLayer(app);
    auto* visit = towerVisit(app);
    if (!layer || visit == nullptr) {
        return;
    }
    if (auto row = layer->getMember(std::string(kFormationRow))) {
        row->setVisible(false);
    }
    if (auto strip = visit->strip.lock()) {
        strip->setVisible(true);
    }
    setStripTouchable(app, true);
    // The floor is chosen before anything is drawn, since the floor label below reads
    // curFightLayer. After a win the label would otherwise show the old floor.
    chooseFloor(app);
    showFloorMonsters(app, fromAbove);
    showFormationRow(app);
    if (auto label = std::dynamic_pointer_cast<host::LabelAtlas>(visit->floorLabel.lock())) {
        label->setString(std::to_string(towerMainTable(app).curFightLayer));
    }
    fillRewardStrip(app);
    setControlsEnabled(app, true);
    setFloorTexts(app);
    setScenery(app);
    for (const auto& weak : visit->arrows) {
        if (auto arrow = weak.lock()) {
            arrow->removeFromParent();
        }
    }
    // Removing the nodes leaves their weak entries behind, so the list is emptied to keep it from
    // growing with each fight.
    visit->arrows.clear();
}

// Runs after a won fight. "open2" plays first, the new floor is filled in when it ends, then two
// timers start together: one lowers the monsters, the later one plays "close1".
void challengeVictorySettlementEndBack(App& app)
{
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    playSound(app, "door.mp3");
    tower_refreshHaveMoneyInfo(app);
    App* a = &app;
    playThen(layer, "open2", [a] {
        tower_main_refreshInfo(*a, true);
        auto l = towerLayer(*a);
        auto* visit = towerVisit(*a);
        if (!l || visit == nullptr) {
            return;
        }
        l->scheduleOnce(
            [a](double) {
                if (auto* v = towerVisit(*a)) {
                    // The balls are read when the timer fires, not when it is set, so the move
                    // applies to those that exist at that moment. Each keeps its x and goes to y
                    // 0.
                    for (const auto& weak : v->monsterBalls) {
                        if (auto ball = weak.lock()) {
                            ball->runAction(host::MoveTo::create(kMonsterMove, {ball->getPositionX(), 0}));
                        }
                    }
                }
            },
            kMonsterDrop);
        l->scheduleOnce(
            [a](double) {
                if (auto root = towerLayer(*a)) {
                    playSound(*a, "pata_boss_appear.mp3");
                    playThen(root, "close1", [] {});
                }
            },
            kCloseDelay);
    });
}

// Here the order is the reverse of the victory path: "close1" plays first and the refresh follows,
// because the same floor is shown again. The controls come back with that refresh.
void challengeFailedPopEndBack(App& app)
{
    auto layer = towerLayer(app);
    if (!layer) {
        return;
    }
    playSound(app, "pata_boss_appear.mp3");
    tower_refreshHaveMoneyInfo(app);
    App* a = &app;
    playThen(layer, "close1", [a] { tower_main_refreshInfo(*a, false); });
}

// Checks run from cheap to final: a usable line-up letter, at least one card in it, then a floor
// left to climb. Each refusal shows a tip and returns before the controls are locked, so nothing
// has to be undone.
void towerFight(App& app)
{
    auto* button = buttonOf(app, kFightButton);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // The tower guide ends at the first fight tap, sent or not.
    if (long long* guide = ui::homeGuideStep(app);
        guide != nullptr && *guide == 1 && playerNumber(app, &data::PlayerInfo::level) == 22) {
        ui::freshGuider(app, "", "-1", nullptr);
        *guide = 0;
    }
    auto& table = towerMainTable(app);
    if (!isLineupLetter(table.curRank)) {
        table.curRank = "a";
    }
    if (lineupCount(app, table.curRank) == 0) {
        lockButton(button);
        ui::tip(app, ui::texts(app).textOrEmpty("gui06", 1));
        return;
    }
    const long long layerNow = towerRecords(app).towerInfo.layerNow;
    // layerNow counts the floors already passed, and the request names the next one: with layerNow
    // 9 floor 10 is sent. At the top floor there is no next one to ask for.
    if (layerNow >= table.topFloor) {
        ui::tip(app, ui::texts(app).textOrEmpty("tower", 7));
        return;
    }
    setStripTouchable(app, false);
    setControlsEnabled(app, false);
    app::send(app, TowerFight{.layer = layerNow + 1, .rank = table.curRank});
}

void towerSweep(App& app)
{
    auto* button = buttonOf(app, kSweepButton);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::menuItemScale(button);
    const auto& info = towerRecords(app).towerInfo;
    // The gap must be larger than the spacing, not equal to it. With a spacing of 5 and layerEver
    // 20, layerNow 15 is refused, while layerNow 14 passes and sends floor 15.
    if (info.layerEver - info.layerNow > towerMainTable(app).fixedSpaceSweep) {
        setStripTouchable(app, false);
        setControlsEnabled(app, false);
        app::send(app, TowerSweep{.layer = info.layerNow + 1});
        return;
    }
    lockButton(button);
    const auto& texts = ui::texts(app);
    // The tip text is stored in two parts so that the number can be set between them; a missing
    // part becomes an empty string.
    ui::tip(app, texts.part("tower", 6, 1).value_or("") + std::to_string(kSweepSpacing) +
                     texts.part("tower", 6, 2).value_or(""));
}

// Only opens the question; the request itself is sent by confirmReset once the second button is
// tapped.
void towerRestart(App& app)
{
    auto* button = buttonOf(app, kRestartButton);
    ui::playInterfaceSound(app, ui::kConfirmSound);
    lockButton(button);
    app::menuItemScale(button);
    const auto& records = towerRecords(app);
    const auto& ladder = towerMainTable(app).purchaseLadder;
    const auto& texts = ui::texts(app);
    // A refusal carries the number of the "tower" text that explains it, which is why it is cast
    // and used directly as the text index.
    if (auto refusal = resetRefusal(records.towerInfo.layerNow, records.towerResetInfo, ladder,
                                    playerNumber(app, &data::PlayerInfo::vipLevel))) {
        ui::tip(app, texts.textOrEmpty("tower", static_cast<std::size_t>(*refusal)));
        return;
    }
    // towerResetInfo is a zero-based index into the ladder, so a value of 2 takes the third price.
    // It is read after resetRefusal has let the request through.
    const double price = ladder[static_cast<std::size_t>(records.towerResetInfo)].gold;
    auto popup = campaign::openPopup(app, kConfirmLayout, {.tag = kPopupTag});
    if (!popup) {
        return;
    }
    campaign::setPopupText(app, popup, "textLabel", resetConfirmText(texts, records.towerResetInfo, price));
    App* a = &app;
    if (auto cancel = campaign::popupButton(app, popup, "firstButton")) {
        cancel->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            closeConfirm(*a);
        });
    }
    if (auto confirm = campaign::popupButton(app, popup, "secondButton")) {
        // The price is captured by value, so the amount checked on confirmation is the one the
        // popup showed, even if the records change meanwhile.
        confirm->setCallback([a, price](host::MenuItem&) { confirmReset(*a, price); });
    }
}

// Sets up the module once per app: state first, then reply handlers, failure watchers and button
// handlers. The main table must exist before any of these run, since they read it.
void towerMainModule(App& app)
{
    app.modules().need({"campaignState"});
    app.makeState<TowerMainTable>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kTowerSlot);
    App* a = &app;
    fuc.on<TowerFight>([a](const TowerFightReply& r) { onFight(*a, r); });
    fuc.on<TowerSweep>([a](const TowerSweepReply& r) { onSweep(*a, r); });
    fuc.on<TowerReset>([a](const TowerResetReply& r) { onReset(*a, r); });
    auto& watchers = app.state<app::ReplyRouterState>().failureWatchers;
    for (int code : {TowerFight::code.code(), TowerSweep::code.code(), TowerReset::code.code()}) {
        // Each failed request ends in the same place: the controls and the strip that were locked
        // before sending are enabled again. Without this a refused request would leave the screen
        // unusable.
        watchers[code] = [a](long long) { giveControlsBack(*a); };
    }
    // Yields null for a sender that is not a menu item, a case towerBack, towerPopReward and
    // lockButton test for.
    auto tapped = [](host::Node& sender) { return dynamic_cast<host::MenuItem*>(&sender); };
    ui::setHandler(app, kBackHandler, [a, tapped](host::Node& s) { towerBack(*a, tapped(s)); });
    ui::setHandler(app, kRewardHandler, [a, tapped](host::Node& s) { towerPopReward(*a, tapped(s)); });
    ui::setHandler(app, kFightHandler, [a](host::Node&) { towerFight(*a); });
    ui::setHandler(app, kSweepHandler, [a](host::Node&) { towerSweep(*a); });
    ui::setHandler(app, kFormationHandler, [a, tapped](host::Node& s) { towerFormation(*a, tapped(s)); });
    ui::setHandler(app, kRestartHandler, [a](host::Node&) { towerRestart(*a); });
    ui::setHandler(app, kAttributeHandler, [a, tapped](host::Node& s) { towerAttribute(*a, tapped(s)); });
}

} // namespace tower
