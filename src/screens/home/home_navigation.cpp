// The buttons of the bottom bar, the top bar, the home layout and its side menu, and the back
// button of every screen. A button either switches to its screen or sends the request whose
// slot-4 reply opens it; a screen that is not built yet is traced.

#include <span>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/scene_id_stack.h"
#include "app/tips.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/win01b_data.h"
#include "data/unlock_gates.h"
#include "ui/unlock_locks.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "screens/cards/cards_entries.h"
#include "screens/home/home_screen.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/links.h"
#include "ui/services_app.h"
#include "ui/shared_bars.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace home {

namespace {

host::MenuItem* itemOf(host::Node& sender)
{
    // Null when the sender is not a menu item. The helpers below accept null, so a handler may
    // pass the result on unchecked.
    return dynamic_cast<host::MenuItem*>(&sender);
}

host::Menu* menuOf(host::MenuItem* item)
{
    // A menu item's parent is expected to be its menu; any other parent gives null, and then only
    // the item itself can be disabled.
    return item != nullptr ? dynamic_cast<host::Menu*>(item->getParent()) : nullptr;
}

void sound(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

void disable(host::MenuItem* item, double seconds)
{
    if (item != nullptr) {
        ui::disableItemFor(*item, seconds);
    }
}

void disableMenu(host::MenuItem* item, double seconds)
{
    if (auto* menu = menuOf(item)) {
        ui::disableMenuFor(*menu, seconds);
    }
}

void bounce(host::MenuItem* item)
{
    app::menuItemScale(item);
}

bool on(app::App& app, const char* key)
{
    auto running = app::currentScene(app);
    // The running scene must exist before the comparison. Otherwise, with no scene running, a key
    // that has no scene would match, null against null.
    return running && running == app.state<app::SceneTable>().scene(key);
}

data::GateContext gates(app::App& app)
{
    return ui::gates(app);
}

// How a back switch starts: after `delay`, or when the running screen's "close" timeline ends.
app::SwitchOptions backSwitch(app::App& app, std::optional<double> delay, bool close)
{
    app::SwitchOptions options = close ? closingSwitch(app) : app::SwitchOptions{};
    // Set in both cases, so the given delay, even an empty one, replaces whatever closingSwitch
    // put there.
    options.delay = delay;
    return options;
}

void goHome(app::App& app, std::optional<double> delay = {}, bool close = false)
{
    app::openScreen(app, "homeScene", backSwitch(app, delay, close));
}

bool itemsMissing(app::App& app)
{
    // An empty item store is taken to mean that the items were not fetched yet; the callers then
    // send GetItemInfo.
    return app.state<app::Win01bData>().playerHoldItemInfo.empty();
}

// --- the bottom bar ---------------------------------------------------------------------------

void bottomBar(app::App& app, host::MenuItem* item, const char* ownScene, const std::function<void()>& action,
               const std::function<bool()>& gate = {})
{
    // A gated button clicks before its gate is asked, so a locked feature is still heard. A button
    // without a gate clicks further down, only once the tap is accepted.
    if (gate) {
        sound(app);
        if (!gate()) {
            return;
        }
    }
    // Checked before acceptBottomBarTap, so a press on the button of the screen already showing is
    // not counted as a tap there.
    if (on(app, ownScene)) {
        return;
    }
    auto& bars = app.state<ui::SharedBarsState>();
    // The clock gives milliseconds and acceptBottomBarTap is handed seconds: 2500 becomes 2.5.
    const double now = static_cast<double>(app.native().clock().nowMilliseconds()) / 1000;
    if (!ui::acceptBottomBarTap(bars, now)) {
        return;
    }
    if (item != nullptr) {
        item->setEnabled(false);
    }
    if (!gate) {
        sound(app);
    }
    if (item != nullptr && bars.DownMenuCCB) {
        // The picture is found by the item's tag. Without a picture or an animation manager only
        // the click animation is skipped; the action still runs.
        if (auto* picture = ui::bottomBarPicture(bars.DownMenuCCB.get(), item->getTag())) {
            if (auto manager = host::layoutAnimationManager(*picture)) {
                manager->runAnimationsForSequenceNamed("click");
            }
        }
    }
    // Runs before bottomBar returns, which is why the callers can hand in lambdas that capture by
    // reference.
    action();
}

// --- the top bar ------------------------------------------------------------------------------

bool topBarRefuses(app::App& app)
{
    const auto& p = app.state<app::Win01bData>().playerInfo;
    // The bar ignores presses on the nickname and card detail scenes and during guide step 3. A
    // missing player record does not block it.
    return on(app, "nicknameScene") || (p && p->guideStep == 3) || on(app, "liebiaoScene");
}

void topBar(app::App& app, host::MenuItem* item, const std::function<void()>& action)
{
    // A refused press ends before the sound and the disabling, so it gives no sign at all.
    if (topBarRefuses(app)) {
        return;
    }
    sound(app);
    disable(item, 0.2);
    action();
}

// --- the side menu ----------------------------------------------------------------------------

void toggleSideMenu(app::App& app, host::MenuItem* item)
{
    disable(item, 0.2);
    disableMenu(item, 0.2);
    sound(app);
    ui::addPlist(app, ui::kHomeSheet);
    auto list = app.state<Win02aTable>().menuList.lock();
    // The empty check also guards front() below, which must not be called on a list without
    // children.
    if (!list || list->getChildren().empty()) {
        return;
    }
    auto* home = runningHome(app);
    auto root = home ? app::rootLayerOf(*home) : nullptr;
    auto icon = root ? app::layoutMember<host::Sprite>(app, *root, kSideMenuIcon) : nullptr;
    // No flag is kept for the menu: its state is read from whether the first child is visible.
    // True means this press opens it, so the icon becomes btn_1254.png and the "open" timeline
    // plays.
    const bool closed = !list->getChildren().front()->isVisible();
    if (icon) {
        if (auto frame = app::spriteFrameByName(app, closed ? "btn_1254.png" : "btn_1253.png")) {
            icon->setSpriteFrame(frame);
        }
    }
    auto manager = host::layoutAnimationManager(*list);
    if (!manager) {
        return;
    }
    app::App* a = &app;
    // The marks change only when the timeline has finished. The player may have left home by then,
    // so the running scene is asked again. The callback is set before the timeline starts.
    manager->setCompletedCallback([a, closed](const std::string&) {
        if (runningHome(*a) != nullptr) {
            sideMenuMarks(*a, closed);
        }
    });
    manager->runAnimationsForSequenceNamed(closed ? "open" : "close");
}

// --- the back rule ----------------------------------------------------------------------------

std::string keyOf(app::App& app, const host::ScenePtr& scene)
{
    // The key the scene was built for; nothing for a scene of no key.
    for (const auto& entry : app::screenEntries()) {
        // The scene is tested first because a key without a scene would otherwise match a null
        // one. A null scene therefore gives the empty key.
        if (scene && app.state<app::SceneTable>().scene(std::string(entry.key)) == scene) {
            return std::string(entry.key);
        }
    }
    return {};
}

std::string runningKey(app::App& app)
{
    return keyOf(app, app::currentScene(app));
}

// --- the pushed screens -----------------------------------------------------------------------

constexpr double kRestoreDelay = 0.01;

// Where the bars go back when a detail pushed from an icon closes: both on the bag and the
// ranking, the bottom menu alone on the activity screens and the team list; none elsewhere.
std::optional<ui::BarChoice> barsBelow(const std::string& key)
{
    if (key == "PacketScene" || key == "RankScene") {
        // The default choice asks for both bars; the branch below sets noTop to leave out the top
        // one.
        return ui::BarChoice{};
    }
    if (key == "activityScene" || key == "missionActivityScene" || key == "honourShopScene" ||
        key == "multiModelListScene") {
        return ui::BarChoice{.noTop = true};
    }
    return std::nullopt;
}

// The pushed screen goes; the bars leave it.
void popPushed(app::App& app)
{
    app.director().popScene();
    auto& bars = app.state<ui::SharedBarsState>();
    // The shared bars are taken off the popped screen so that they can be attached to another one.
    app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
}

void popAndRestore(app::App& app)
{
    popPushed(app);
    // The pop shows the screen below at the end of this frame; the bars follow it a moment later.
    std::weak_ptr<host::Scene> weak = app.director().nextScene();
    app::App* a = &app;
    app.director().scheduler().scheduleOnce(
        [a, weak](double) {
            auto below = weak.lock();
            const auto choice = barsBelow(keyOf(*a, below));
            auto root = below ? app::rootLayerOf(*below) : nullptr;
            if (choice && root) {
                ui::addTopAndDownCCB(*a, *root, *choice);
            }
        },
        kRestoreDelay);
}

// The screen under the pushed one is rebuilt by its own init (the card list in its mode), then
// the pushed screen goes and the bars go onto the rebuilt one. A screen not built yet cannot be
// under it: traced, and the pushed screen stays.
void popAndAttach(app::App& app, const BackAction& action)
{
    // Both early returns come before anything is popped, so a failed lookup leaves the player on
    // the pushed screen with its bars.
    if (app::notBuiltYet(app, action.key)) {
        return;
    }
    auto below = app.state<app::SceneTable>().scene(action.key);
    if (!below) {
        app.debug().echo("win02a: no " + action.key + " under the pushed screen; it stays");
        return;
    }
    // Has to be filled before the init call below, which rebuilds the screen with these arguments.
    // A bag without a mode gets no hand-over from here.
    auto& handOver = app.state<app::SceneSwitchState>().handOver;
    if (action.key == ui::kBagScene.name && !action.mode.empty()) {
        handOver = {action.key, std::any(ui::BagSceneArguments{.cardListMode = action.mode})};
    } else if (action.key == ui::kBuzhenScene.name) {
        // The formation comes back without a return scene: its back then leads to the partner hub.
        handOver = {action.key, std::any(ui::FormationArguments{})};
    }
    // Calls the screen's init directly instead of switching, since its scene is already on the
    // stack. The order matters: rebuild, then pop, then attach the bars, because popPushed takes
    // them off.
    app.state<app::ScreenRegistry>().initOf(action.key)(app, *below);
    popPushed(app);
    if (auto root = app::rootLayerOf(*below)) {
        ui::addTopAndDownCCB(app, *root);
    }
}

// Carries out what backRule decided. The decision itself is made from plain values in backAction,
// so a new way back needs a new BackKind there and a case here.
void applyBack(app::App& app, const BackAction& action)
{
    switch (action.kind) {
    case BackKind::Nothing:
        return;
    case BackKind::CloseCardInfo:
        app.state<BackModes>().cardInfoSceneOpen = false;
        app.debug().echo("win02a: the new-card pop-up closes");
        return;
    case BackKind::Switch:
        if (action.resetSceneIds) {
            // The kept scene ids are cut back before the switch starts, so the new screen already
            // meets the shortened stack.
            app.state<app::SceneIdStack>().popToHomeScene();
        }
        if (action.key == "homeScene") {
            // A delay of 0 or less is turned into no delay at all, not into a delay of zero
            // seconds.
            goHome(app, action.delay > 0 ? std::optional<double>(action.delay) : std::nullopt, action.close);
        } else {
            auto options =
                backSwitch(app, action.delay > 0 ? std::optional<double>(action.delay) : std::nullopt, action.close);
            // The modes the back rule gives are the arguments of the screens that take them.
            if (action.key == ui::kMapScene.name) {
                // Only the mode "elite" opens the elite map; any other mode, an empty one
                // included, opens the normal one.
                app::openScreen(app, ui::kMapScene, {.elite = action.mode == "elite"}, std::move(options));
            } else if (action.key == ui::kPacketScene.name && action.mode == "piece") {
                app::openScreen(app, ui::kPacketScene, {.pieces = true}, std::move(options));
            } else if (action.key == ui::kBagScene.name && !action.mode.empty()) {
                app::openScreen(app, ui::kBagScene, {.cardListMode = action.mode}, std::move(options));
            } else {
                // Reached by screens with no typed argument for a mode, or with a mode they don't
                // take. The mode is traced and the screen opens without it.
                if (!action.mode.empty()) {
                    app.debug().echo("win02a: back to " + action.key + " in mode " + action.mode);
                }
                app::openScreen(app, action.key, std::move(options));
            }
        }
        return;
    case BackKind::RequestArena:
        app::send(app, GetArenaInfo{});
        return;
    case BackKind::PushLevelUp:
        // The level-up module builds and pushes its scene over the card list, which keeps the choice.
        app.modules().exec("gui14");
        // Must follow the module's run above, so that the entry is in place when it is called.
        app::callEntry<cards::PushLevelUpScene>(app);
        return;
    case BackKind::PopAndAttach:
        popAndAttach(app, action);
        return;
    case BackKind::PopAndRestore:
        popAndRestore(app);
        return;
    case BackKind::PopTasks:
        // The pushed screens are other modules' own; while they are not built there is none to pop.
        app.debug().echo("win02a: back from " + runningKey(app) + " to " + action.key + " (pushed screens not built)");
        return;
    }
}

// A button's handler name and what its press does.
struct NavigationRow {
    const char* name;
    // The sender is null when the pressed node is not a menu item, so each press function must
    // cope with null.
    void (*press)(app::App& app, host::MenuItem* sender);
};

void registerAll(app::App& app, std::span<const NavigationRow> rows)
{
    app::App* a = &app;
    for (const auto& row : rows) {
        // Copies the function pointer into the handler, which therefore doesn't refer to the row
        // later. The App is kept as a plain pointer and must outlive the handlers.
        ui::setHandler(app, row.name, [a, press = row.press](host::Node& sender) { press(*a, itemOf(sender)); });
    }
}

} // namespace

void backAction(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.2);
    ui::playInterfaceSound(app, ui::kCancelSound);
    // Gathers the running scene's key, the noted modes and the guide step into one record, so
    // backRule needs no access to the App. A missing guide step counts as 0.
    BackInput in;
    in.scene = runningKey(app);
    in.modes = app.state<BackModes>();
    in.isFromeHomeScene = app.state<HomeGlobals>().isFromeHomeScene;
    in.guideStep = app.state<app::Win01bData>().guideStep().value_or(0);
    applyBack(app, backRule(in));
}

namespace held {

void noteCardDetailMode(app::App& app, int mode)
{
    // Uses findState, so a note made before the state exists is dropped without effect; the two
    // functions below work the same way.
    if (auto* modes = app.findState<BackModes>()) {
        modes->win08aMode = mode;
    }
}

void noteVipMode(app::App& app, int mode)
{
    if (auto* modes = app.findState<BackModes>()) {
        modes->vipMode = mode;
    }
}

void forgetCardInfoScene(app::App& app)
{
    if (auto* modes = app.findState<BackModes>()) {
        modes->cardInfoSceneOpen = false;
    }
}

} // namespace held

void openActivityView(app::App& app, std::optional<int> tab)
{
    // Kept before the request goes out, so the tab is in place when the reply arrives. An empty
    // tab also overwrites an older one, so the view doesn't reopen on a past choice.
    app.state<Win02aTable>().activeModel = tab;
    app::send(app, ActivityListForView{});
}

void requestSecretShopInfo(app::App& app, bool masked)
{
    // The two flags are opposites: a masked request is not silent, and an unmasked one is.
    app::send(app, ui::GetSecretInfo{}, {.silent = !masked});
}

void activityMissionAction(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (!data::firstOpenActivityMission(gates(app))) {
        return;
    }
    // The sender may be null, in which case the feedback is skipped but the request is still sent.
    if (sender != nullptr) {
        disable(sender, 0.2);
        bounce(sender);
    }
    app::send(app, GetTowerInfo{});
}

void arenaAction(app::App& app, host::MenuItem* sender)
{
    // Checked first, so a press while the arena is running neither clicks nor asks for its data
    // again.
    if (on(app, "arenaScene")) {
        return;
    }
    sound(app);
    if (!data::firstOpenArena(gates(app))) {
        return;
    }
    bounce(sender);
    disable(sender, 0.5);
    disableMenu(sender, 0.5);
    app::send(app, GetArenaInfo{});
}

void taskAction(app::App& app, host::MenuItem* sender)
{
    // Without a sender there is neither feedback nor sound. With one, both come before the scene
    // check, so the button reacts even on the task screen itself.
    if (sender != nullptr) {
        disable(sender, 0.8);
        bounce(sender);
        sound(app);
    }
    if (on(app, "renwuScene")) {
        return;
    }
    // Recorded before the request, while the screen the player came from is still running;
    // backAction later passes it to backRule.
    app.state<HomeGlobals>().isFromeHomeScene = runningHome(app) != nullptr;
    app::send(app, GetGrowInfo{});
}

namespace {

void bottomHome(app::App& app, host::MenuItem* sender)
{
    bottomBar(app, sender, "homeScene", [&app] { goHome(app, 0.2); });
}

void bottomCards(app::App& app, host::MenuItem* sender)
{
    bottomBar(app, sender, "wujianScene", [&app] { app::openScreen(app, "wujianScene", {.delay = 0.2}); });
}

void bottomEquipment(app::App& app, host::MenuItem* sender)
{
    // The last argument is the gate, so this button clicks first and checks afterwards, unlike the
    // other bottom buttons.
    bottomBar(
        app, sender, "equipmentScene", [&app] { app::send(app, GetEquipInfo{}); },
        [&app] { return data::firstOpenEquipment(gates(app)); });
}

void bottomBag(app::App& app, host::MenuItem* sender)
{
    bottomBar(app, sender, "PacketScene", [&app] { app::openScreen(app, "PacketScene", {.delay = 0.2}); });
}

void bottomShop(app::App& app, host::MenuItem* sender)
{
    bottomBar(app, sender, "shopScene", [&app] { app::send(app, GetShopInfo{}); });
}

void bottomRanks(app::App& app, host::MenuItem* sender)
{
    bottomBar(app, sender, "RankScene", [&app] { app::send(app, GetRankInfo{}); });
}

// A card screen's button: nothing while its screen runs; else the click, the feature's gate, the
// press feedback and the screen.
template <class Open>
void openGated(app::App& app, host::MenuItem* sender, const char* ownScene,
               bool (*gate)(const data::GateContext& context, bool silent), Open open)
{
    if (on(app, ownScene)) {
        return;
    }
    sound(app);
    // The false asks for a gate check that is not silent, as the player pressed a button. A
    // refusal comes before the disabling, so the button can be pressed again at once.
    if (!gate(gates(app), false)) {
        return;
    }
    disable(sender, 0.2);
    disableMenu(sender, 0.2);
    bounce(sender);
    open();
}

void openCardLevelUp(app::App& app, host::MenuItem* sender)
{
    // Level-up, evolution and upshift all open bagScene and differ only in the mode. While the bag
    // runs in one mode, the buttons for the other two therefore do nothing either.
    openGated(app, sender, "bagScene", data::firstOpenUpgrade,
              [&app] { app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kCardlevelup}); });
}

void openCardEvolution(app::App& app, host::MenuItem* sender)
{
    openGated(app, sender, "bagScene", data::firstOpenEvolution,
              [&app] { app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kJinhuacard}); });
}

void openFate(app::App& app, host::MenuItem* sender)
{
    openGated(app, sender, "FateScene", data::firstOpenFate, [&app] { app::openScreen(app, "FateScene"); });
}

void openCardUpshift(app::App& app, host::MenuItem* sender)
{
    openGated(app, sender, "bagScene", data::firstOpenUpshift,
              [&app] { app::openScreen(app, ui::kBagScene, {.cardListMode = ui::kCardlinghun}); });
}

void openMap(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (on(app, "mapScene")) {
        return;
    }
    disableMenu(sender, 1.5);
    bounce(sender);
    // The map needs the mission data. Without it only the request is sent, and the direct opening
    // below is skipped so that the map isn't opened twice.
    if (!app.state<app::Win01bData>().missionInfo) {
        app::send(app, GetMissionInfoForMap{});
        return;
    }
    // The lambda runs after this function has returned, so it carries its own copy of the pointer.
    app::App* p = &app;
    delayed(app, [p] { app::openScreen(*p, ui::kMapScene, {}, closingSwitch(*p)); });
}

void openMail(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.8);
    sound(app);
    bounce(sender);
    app::send(app, GetMailInfo{});
}

void openSettings(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.8);
    sound(app);
    if (on(app, "settingScene")) {
        return;
    }
    bounce(sender);
    app::openScreen(app, "settingScene", {.delay = 0.2});
}

void openNotices(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.8);
    bounce(sender);
    sound(app);
    if (on(app, "notifyScene")) {
        return;
    }
    app::App* p = &app;
    // Only the request waits; the button's feedback has already been given.
    delayed(app, [p] { app::send(*p, GetNoticeInfo{}); });
}

void openFriends(app::App& app, host::MenuItem* sender)
{
    if (on(app, "friendsScene")) {
        return;
    }
    disable(sender, 0.5);
    disableMenu(sender, 0.5);
    bounce(sender);
    sound(app);
    app::openScreen(app, "friendsScene", {.delay = 0.2});
}

void openTeamMissions(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (!data::firstOpenGroupMission(gates(app))) {
        return;
    }
    if (sender != nullptr) {
        // Switched off outright and not for a set time like the other buttons, so it stays off
        // until something enables it again.
        sender->setEnabled(false);
    }
    bounce(sender);
    app::openScreen(app, "multiModelListScene");
}

void openActivities(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (!data::firstOpenActivity(gates(app))) {
        return;
    }
    disable(sender, 0.8);
    bounce(sender);
    // The items are asked for ahead of the activity list. This happens even on yuanbaoScene, where
    // the check below then stops the view from being opened again.
    if (itemsMissing(app)) {
        app::send(app, GetItemInfo{});
    }
    if (on(app, "yuanbaoScene")) {
        return;
    }
    openActivityView(app, std::nullopt);
}

void openCumulativeRecharge(app::App& app, host::MenuItem* sender)
{
    sound(app);
    disable(sender, 0.2);
    bounce(sender);
    if (itemsMissing(app)) {
        app::send(app, GetItemInfo{});
    }
    // Opens the activities on tab 50; the money button of the top bar uses 30, and the general
    // button passes none.
    openActivityView(app, 50);
}

void openSecretShop(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (!data::firstOpenRandomStore(gates(app))) {
        return;
    }
    if (sender != nullptr) {
        disable(sender, 0.2);
        bounce(sender);
    }
    requestSecretShopInfo(app);
}

void openFirstRecharge(app::App& app, host::MenuItem* sender)
{
    sound(app);
    disable(sender, 0.2);
    bounce(sender);
    app::send(app, FirstChargeInfo{});
}

void openWorldBoss(app::App& app, host::MenuItem*)
{
    // The gate comes before the sound here, so a locked boss gives no click.
    if (!data::firstOpenWorldBoss(gates(app))) {
        return;
    }
    sound(app);
    // Only the Closed state stops the press, with a tip shown for one second; every other state
    // goes on to the scene.
    if (ui::checkWorldBossOpenState(app, true) == ui::WorldBossState::Closed) {
        app::showTips(app, nullptr, std::string("世界Boss已结束"), 1.0);
        return;
    }
    app::openScreen(app, "worldBossScene");
}

void homeToSecretShop(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.2);
    // Set before the switch begins, so that the wish is already noted when home is entered.
    app.state<HomeModuleState>().openSecretShopOnEnter = true;
    goHome(app, 0.2);
}

void topBarBuyMoney(app::App& app, host::MenuItem* sender)
{
    topBar(app, sender, [&app] {
        if (!data::firstOpenGetMoney(gates(app))) {
            return;
        }
        if (itemsMissing(app)) {
            app::send(app, GetItemInfo{});
        }
        openActivityView(app, 30);
    });
}

void topBarBuyGold(app::App& app, host::MenuItem* sender)
{
    topBar(app, sender, [&app] {
        app.modules().exec("gui31");
        // With the shop already running there is no scene to open, so its recharge tab is called
        // up in place. Otherwise BuyGold_Flag is set first and the shop opened after it.
        if (on(app, "shopScene")) {
            app::callEntry<ShopRechargeTab>(app);
            return;
        }
        app.state<Win02aTable>().BuyGold_Flag = true;
        app::openScreen(app, "shopScene");
    });
}

void topBarStrengthen(app::App& app, host::MenuItem* sender)
{
    topBar(app, sender, [&app] {
        // The module runs before its entry is called, in the same order as gui31 in topBarBuyGold.
        app.modules().exec("strengthen");
        app::callEntry<ui::links::PopStrengthenWindow>(app);
    });
}

void topBarVip(app::App& app, host::MenuItem* sender)
{
    // Tested outside topBar, so a press on the VIP screen itself makes no sound and leaves the
    // item enabled.
    if (on(app, "VipScene")) {
        return;
    }
    topBar(app, sender, [&app] { app::send(app, ui::GetMarketInfo{}); });
}

void openActivityBoard(app::App& app, host::MenuItem* sender)
{
    sound(app);
    disableMenu(sender, 1.5);
    bounce(sender);
    app::App* p = &app;
    // The switch starts 0.2 seconds after the press, while the menu stays disabled for 1.5
    // seconds, so a second press can't start another switch in between.
    app.director().scheduler().scheduleOnce(
        [p](double) { app::openScreen(*p, "missionActivityScene", closingSwitch(*p)); }, 0.2);
}

void openSevenDayGoals(app::App& app, host::MenuItem* sender)
{
    sound(app);
    bounce(sender);
    app::send(app, GetParkourInfo{});
}

void closeButtonPopup(app::App&, host::MenuItem* sender)
{
    host::Node* popup = sender;
    // Climbs three parents from the button to reach the popup. If the chain is shorter, the result
    // is null and nothing is removed, so a layout with a different nesting needs another count.
    for (int up = 0; up < 3 && popup != nullptr; ++up) {
        popup = popup->getParent();
    }
    if (popup != nullptr) {
        popup->setTouchEnabled(false);
        // Comes last: the button is inside the popup and may be destroyed with it, so neither may
        // be used afterwards.
        popup->removeFromParent();
    }
}

// The navigation buttons of the home hub and the shared bars, by handler name.
const NavigationRow kNavigationRows[] = {
    {"TTmenuhomepageSelector01_01", bottomHome},
    {"TTmenuhomepageSelector01_02", bottomCards},
    {"TTmenuhomepageSelector01_03", bottomEquipment},
    {"TTmenuhomepageSelector01_04", bottomBag},
    {"TTmenuhomepageSelector01_05", bottomShop},
    {"TTmenuhomepageSelector01_06", bottomRanks},
    {"TTmenuhomepageSelector01_07", openCardLevelUp},
    {"TTmenuhomepageSelector01_08", openCardEvolution},
    {"TTmenuhomepageSelector01_09", openFate},
    {"TTmenuhomepageSelector01_10", openCardUpshift},
    {"TTmenuhomepageSelector01_11", toggleSideMenu},
    {"TTmenuhomepageSelector01_12", openMap},
    {"TTmenuhomepageSelector01_13", backAction},
    {"TTmenuhomepageSelector01_14", activityMissionAction},
    {"TTmenuhomepageSelector01_15", arenaAction},
    {"TTmenuhomepageSelector01_16", taskAction},
    {"TTmenuhomepageSelector01_17", openMail},
    {"TTmenuhomepageSelector01_18", openSettings},
    {"TTmenuhomepageSelector01_19", openNotices},
    {"TTmenuhomepageSelector01_20", openFriends},
    {"TTmenuhomepageSelector02_02", openTeamMissions},
    {"TTmenuhomepageSelectoractived", openActivities},
    {"TTmenuhomepageSelectorcumulative", openCumulativeRecharge},
    {"TTmenuhomepageSelectorscretshop", openSecretShop},
    {"TTmenuhomepageSelectorshouchong", openFirstRecharge},
    {"TTmenuhomepageSelectorWorldBoss", openWorldBoss},
    {"TTmenuhomepageSelectorExplainToShop", homeToSecretShop},
    {"TTmenuhomepageSelector_BuyMoney", topBarBuyMoney},
    {"TTmenuhomepageSelector_BuyGold", topBarBuyGold},
    {"TTmenuhomepageSelector_Addbattle", topBarStrengthen},
    {"TTmenuhomepageSelector_Vip_show", topBarVip},
    {"TTmenuSelectorGoToActivity", openActivityBoard},
    {"newServerLogin15DaysCallback", openSevenDayGoals},
    {"menuhomepageSelector02_10", closeButtonPopup},
};

} // namespace

void registerNavigationHandlers(app::App& app)
{
    // A further button needs only a row in kNavigationRows with its handler name and a press
    // function.
    registerAll(app, kNavigationRows);
}

} // namespace home
