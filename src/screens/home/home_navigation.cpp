// The buttons of the bottom bar, the top bar, the home layout and its side menu, and the back
// button of every screen. A button either switches to its screen or sends the request whose
// slot-4 reply opens it; a screen that is not built yet is traced.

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

using Handler = std::function<void(app::App&, host::MenuItem*)>;

host::MenuItem* itemOf(host::Node& sender)
{
    return dynamic_cast<host::MenuItem*>(&sender);
}

host::Menu* menuOf(host::MenuItem* item)
{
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
    options.delay = delay;
    return options;
}

void goHome(app::App& app, std::optional<double> delay = {}, bool close = false)
{
    app::openScreen(app, "homeScene", backSwitch(app, delay, close));
}

bool itemsMissing(app::App& app)
{
    return app.state<app::Win01bData>().playerHoldItemInfo.empty();
}

// --- the bottom bar ---------------------------------------------------------------------------

void bottomBar(app::App& app, host::MenuItem* item, const char* ownScene, const std::function<void()>& action,
               const std::function<bool()>& gate = {})
{
    if (gate) {
        sound(app);
        if (!gate()) {
            return;
        }
    }
    if (on(app, ownScene)) {
        return;
    }
    auto& bars = app.state<ui::SharedBarsState>();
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
        if (auto* picture = ui::bottomBarPicture(bars.DownMenuCCB.get(), item->getTag())) {
            if (auto manager = host::layoutAnimationManager(*picture)) {
                manager->runAnimationsForSequenceNamed("click");
            }
        }
    }
    action();
}

// --- the top bar ------------------------------------------------------------------------------

bool topBarRefuses(app::App& app)
{
    const auto& p = app.state<app::Win01bData>().playerInfo;
    return on(app, "nicknameScene") || (p && p->guideStep == 3) || on(app, "liebiaoScene");
}

void topBar(app::App& app, host::MenuItem* item, const std::function<void()>& action)
{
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
    if (!list || list->getChildren().empty()) {
        return;
    }
    auto* home = runningHome(app);
    auto root = home ? app::rootLayerOf(*home) : nullptr;
    auto icon = root ? app::layoutMember<host::Sprite>(app, *root, kSideMenuIcon) : nullptr;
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
    if (app::notBuiltYet(app, action.key)) {
        return;
    }
    auto below = app.state<app::SceneTable>().scene(action.key);
    if (!below) {
        app.debug().echo("win02a: no " + action.key + " under the pushed screen; it stays");
        return;
    }
    auto& handOver = app.state<app::SceneSwitchState>().handOver;
    if (action.key == ui::kBagScene.name && !action.mode.empty()) {
        handOver = {action.key, std::any(ui::BagSceneArguments{.cardListMode = action.mode})};
    } else if (action.key == ui::kBuzhenScene.name) {
        // The formation comes back without a return scene: its back then leads to the partner hub.
        handOver = {action.key, std::any(ui::FormationArguments{})};
    }
    app.state<app::ScreenRegistry>().initOf(action.key)(app, *below);
    popPushed(app);
    if (auto root = app::rootLayerOf(*below)) {
        ui::addTopAndDownCCB(app, *root);
    }
}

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
            app.state<app::SceneIdStack>().popToHomeScene();
        }
        if (action.key == "homeScene") {
            goHome(app, action.delay > 0 ? std::optional<double>(action.delay) : std::nullopt, action.close);
        } else {
            auto options =
                backSwitch(app, action.delay > 0 ? std::optional<double>(action.delay) : std::nullopt, action.close);
            // The modes the back rule gives are the arguments of the screens that take them.
            if (action.key == ui::kMapScene.name) {
                app::openScreen(app, ui::kMapScene, {.elite = action.mode == "elite"}, std::move(options));
            } else if (action.key == ui::kPacketScene.name && action.mode == "piece") {
                app::openScreen(app, ui::kPacketScene, {.pieces = true}, std::move(options));
            } else if (action.key == ui::kBagScene.name && !action.mode.empty()) {
                app::openScreen(app, ui::kBagScene, {.cardListMode = action.mode}, std::move(options));
            } else {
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

void registerAll(app::App& app, std::initializer_list<std::pair<const char*, Handler>> handlers)
{
    app::App* a = &app;
    for (const auto& entry : handlers) {
        Handler fn = entry.second;
        ui::setHandler(app, entry.first, [a, fn](host::Node& sender) { fn(*a, itemOf(sender)); });
    }
}

} // namespace

void backAction(app::App& app, host::MenuItem* sender)
{
    disable(sender, 0.2);
    ui::playInterfaceSound(app, ui::kCancelSound);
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
    app.state<Win02aTable>().activeModel = tab;
    app::send(app, ActivityListForView{});
}

void requestSecretShopInfo(app::App& app, bool masked)
{
    app::send(app, ui::GetSecretInfo{}, {.silent = !masked});
}

void activityMissionAction(app::App& app, host::MenuItem* sender)
{
    sound(app);
    if (!data::firstOpenActivityMission(gates(app))) {
        return;
    }
    if (sender != nullptr) {
        disable(sender, 0.2);
        bounce(sender);
    }
    app::send(app, GetTowerInfo{});
}

void arenaAction(app::App& app, host::MenuItem* sender)
{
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
    if (sender != nullptr) {
        disable(sender, 0.8);
        bounce(sender);
        sound(app);
    }
    if (on(app, "renwuScene")) {
        return;
    }
    app.state<HomeGlobals>().isFromeHomeScene = runningHome(app) != nullptr;
    app::send(app, GetGrowInfo{});
}

void registerNavigationHandlers(app::App& app)
{
    registerAll(
        app, {
                 {"TTmenuhomepageSelector01_01",
                  [](app::App& a, host::MenuItem* i) { bottomBar(a, i, "homeScene", [&a] { goHome(a, 0.2); }); }},
                 {"TTmenuhomepageSelector01_02",
                  [](app::App& a, host::MenuItem* i) {
                      bottomBar(a, i, "wujianScene", [&a] { app::openScreen(a, "wujianScene", {.delay = 0.2}); });
                  }},
                 {"TTmenuhomepageSelector01_03",
                  [](app::App& a, host::MenuItem* i) {
                      bottomBar(
                          a, i, "equipmentScene", [&a] { app::send(a, GetEquipInfo{}); },
                          [&a] { return data::firstOpenEquipment(gates(a)); });
                  }},
                 {"TTmenuhomepageSelector01_04",
                  [](app::App& a, host::MenuItem* i) {
                      bottomBar(a, i, "PacketScene", [&a] { app::openScreen(a, "PacketScene", {.delay = 0.2}); });
                  }},
                 {"TTmenuhomepageSelector01_05",
                  [](app::App& a, host::MenuItem* i) {
                      bottomBar(a, i, "shopScene", [&a] { app::send(a, GetShopInfo{}); });
                  }},
                 {"TTmenuhomepageSelector01_06",
                  [](app::App& a, host::MenuItem* i) {
                      bottomBar(a, i, "RankScene", [&a] { app::send(a, GetRankInfo{}); });
                  }},
                 {"TTmenuhomepageSelector01_07",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "bagScene")) {
                          return;
                      }
                      sound(a);
                      if (!data::firstOpenUpgrade(gates(a))) {
                          return;
                      }
                      disable(i, 0.2);
                      disableMenu(i, 0.2);
                      bounce(i);
                      app::openScreen(a, ui::kBagScene, {.cardListMode = ui::kCardlevelup});
                  }},
                 {"TTmenuhomepageSelector01_08",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "bagScene")) {
                          return;
                      }
                      sound(a);
                      if (!data::firstOpenEvolution(gates(a))) {
                          return;
                      }
                      disable(i, 0.2);
                      disableMenu(i, 0.2);
                      bounce(i);
                      app::openScreen(a, ui::kBagScene, {.cardListMode = ui::kJinhuacard});
                  }},
                 {"TTmenuhomepageSelector01_09",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "FateScene")) {
                          return;
                      }
                      sound(a);
                      if (!data::firstOpenFate(gates(a))) {
                          return;
                      }
                      disable(i, 0.2);
                      disableMenu(i, 0.2);
                      bounce(i);
                      app::openScreen(a, "FateScene");
                  }},
                 {"TTmenuhomepageSelector01_10",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "bagScene")) {
                          return;
                      }
                      sound(a);
                      if (!data::firstOpenUpshift(gates(a))) {
                          return;
                      }
                      disable(i, 0.2);
                      disableMenu(i, 0.2);
                      bounce(i);
                      app::openScreen(a, ui::kBagScene, {.cardListMode = ui::kCardlinghun});
                  }},
                 {"TTmenuhomepageSelector01_11", [](app::App& a, host::MenuItem* i) { toggleSideMenu(a, i); }},
                 {"TTmenuhomepageSelector01_12",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      if (on(a, "mapScene")) {
                          return;
                      }
                      disableMenu(i, 1.5);
                      bounce(i);
                      if (!a.state<app::Win01bData>().missionInfo) {
                          app::send(a, GetMissionInfoForMap{});
                          return;
                      }
                      app::App* p = &a;
                      delayed(a, [p] { app::openScreen(*p, ui::kMapScene, {}, closingSwitch(*p)); });
                  }},
                 {"TTmenuhomepageSelector01_13", [](app::App& a, host::MenuItem* i) { backAction(a, i); }},
                 {"TTmenuhomepageSelector01_14", [](app::App& a, host::MenuItem* i) { activityMissionAction(a, i); }},
                 {"TTmenuhomepageSelector01_15", [](app::App& a, host::MenuItem* i) { arenaAction(a, i); }},
                 {"TTmenuhomepageSelector01_16", [](app::App& a, host::MenuItem* i) { taskAction(a, i); }},
                 {"TTmenuhomepageSelector01_17",
                  [](app::App& a, host::MenuItem* i) {
                      disable(i, 0.8);
                      sound(a);
                      bounce(i);
                      app::send(a, GetMailInfo{});
                  }},
                 {"TTmenuhomepageSelector01_18",
                  [](app::App& a, host::MenuItem* i) {
                      disable(i, 0.8);
                      sound(a);
                      if (on(a, "settingScene")) {
                          return;
                      }
                      bounce(i);
                      app::openScreen(a, "settingScene", {.delay = 0.2});
                  }},
                 {"TTmenuhomepageSelector01_19",
                  [](app::App& a, host::MenuItem* i) {
                      disable(i, 0.8);
                      bounce(i);
                      sound(a);
                      if (on(a, "notifyScene")) {
                          return;
                      }
                      app::App* p = &a;
                      delayed(a, [p] { app::send(*p, GetNoticeInfo{}); });
                  }},
                 {"TTmenuhomepageSelector01_20",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "friendsScene")) {
                          return;
                      }
                      disable(i, 0.5);
                      disableMenu(i, 0.5);
                      bounce(i);
                      sound(a);
                      app::openScreen(a, "friendsScene", {.delay = 0.2});
                  }},
                 {"TTmenuhomepageSelector02_02",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      if (!data::firstOpenGroupMission(gates(a))) {
                          return;
                      }
                      if (i != nullptr) {
                          i->setEnabled(false);
                      }
                      bounce(i);
                      app::openScreen(a, "multiModelListScene");
                  }},
                 {"TTmenuhomepageSelectoractived",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      if (!data::firstOpenActivity(gates(a))) {
                          return;
                      }
                      disable(i, 0.8);
                      bounce(i);
                      if (itemsMissing(a)) {
                          app::send(a, GetItemInfo{});
                      }
                      if (on(a, "yuanbaoScene")) {
                          return;
                      }
                      openActivityView(a, std::nullopt);
                  }},
                 {"TTmenuhomepageSelectorcumulative",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      disable(i, 0.2);
                      bounce(i);
                      if (itemsMissing(a)) {
                          app::send(a, GetItemInfo{});
                      }
                      openActivityView(a, 50);
                  }},
                 {"TTmenuhomepageSelectorscretshop",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      if (!data::firstOpenRandomStore(gates(a))) {
                          return;
                      }
                      if (i != nullptr) {
                          disable(i, 0.2);
                          bounce(i);
                      }
                      requestSecretShopInfo(a);
                  }},
                 {"TTmenuhomepageSelectorshouchong",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      disable(i, 0.2);
                      bounce(i);
                      app::send(a, FirstChargeInfo{});
                  }},
                 {"TTmenuhomepageSelectorWorldBoss",
                  [](app::App& a, host::MenuItem*) {
                      if (!data::firstOpenWorldBoss(gates(a))) {
                          return;
                      }
                      sound(a);
                      if (ui::checkWorldBossOpenState(a, true) == ui::WorldBossState::Closed) {
                          app::showTips(a, nullptr, std::string("世界Boss已结束"), 1.0);
                          return;
                      }
                      app::openScreen(a, "worldBossScene");
                  }},
                 {"TTmenuhomepageSelectorExplainToShop",
                  [](app::App& a, host::MenuItem* i) {
                      disable(i, 0.2);
                      a.state<HomeModuleState>().openSecretShopOnEnter = true;
                      goHome(a, 0.2);
                  }},
                 {"TTmenuhomepageSelector_BuyMoney",
                  [](app::App& a, host::MenuItem* i) {
                      topBar(a, i, [&a] {
                          if (!data::firstOpenGetMoney(gates(a))) {
                              return;
                          }
                          if (itemsMissing(a)) {
                              app::send(a, GetItemInfo{});
                          }
                          openActivityView(a, 30);
                      });
                  }},
                 {"TTmenuhomepageSelector_BuyGold",
                  [](app::App& a, host::MenuItem* i) {
                      topBar(a, i, [&a] {
                          a.modules().exec("gui31");
                          if (on(a, "shopScene")) {
                              app::callEntry<ShopRechargeTab>(a);
                              return;
                          }
                          a.state<Win02aTable>().BuyGold_Flag = true;
                          app::openScreen(a, "shopScene");
                      });
                  }},
                 {"TTmenuhomepageSelector_Addbattle",
                  [](app::App& a, host::MenuItem* i) {
                      topBar(a, i, [&a] {
                          a.modules().exec("strengthen");
                          app::callEntry<ui::links::PopStrengthenWindow>(a);
                      });
                  }},
                 {"TTmenuhomepageSelector_Vip_show",
                  [](app::App& a, host::MenuItem* i) {
                      if (on(a, "VipScene")) {
                          return;
                      }
                      topBar(a, i, [&a] { app::send(a, ui::GetMarketInfo{}); });
                  }},
                 {"TTmenuSelectorGoToActivity",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      disableMenu(i, 1.5);
                      bounce(i);
                      app::App* p = &a;
                      a.director().scheduler().scheduleOnce(
                          [p](double) { app::openScreen(*p, "missionActivityScene", closingSwitch(*p)); }, 0.2);
                  }},
                 {"newServerLogin15DaysCallback",
                  [](app::App& a, host::MenuItem* i) {
                      sound(a);
                      bounce(i);
                      app::send(a, GetParkourInfo{});
                  }},
                 {"menuhomepageSelector02_10",
                  [](app::App&, host::MenuItem* i) {
                      host::Node* popup = i;
                      for (int up = 0; up < 3 && popup != nullptr; ++up) {
                          popup = popup->getParent();
                      }
                      if (popup != nullptr) {
                          popup->setTouchEnabled(false);
                          popup->removeFromParent();
                      }
                  }},
             });
}

} // namespace home
