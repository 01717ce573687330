// The first-recharge pop-up, the re-entry pop-up of team mode, the mode screen and the early
// general-menu list.

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/error_hook.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/repository.h"
#include "data/settings_keys.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/home/home_screen.h"
#include "ui/link_screens.h"
#include "ui/reward_cells.h"
#include "ui/services_app.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace home {

namespace {

// The close, go and claim tags are looked up inside the menu (path 0, 80, tag), while the two
// picture tags are direct children of the content node.
constexpr int kContentTag = 0;
constexpr int kMenuTag = 80;
constexpr int kCloseTag = 1;
constexpr int kGoTag = 2;
constexpr int kClaimTag = 3;
constexpr int kGoPicture = 12;
constexpr int kClaimPicture = 13;
constexpr const char* kRewardCellLayout = "tower_reward_icon";

// The result is null when the node found is not a menu item, so callers test it before use.
host::MenuItem* popupItem(host::Node* popup, int tag)
{
    return dynamic_cast<host::MenuItem*>(host::childByTags(popup, {kContentTag, kMenuTag, tag}));
}

// Serves both the pop-up's own close button and the named close handler. The item may be null when
// the sender is not a menu item, and the sound plays even if the pop-up has already gone.
void closeFirstRecharge(app::App& app, host::MenuItem* item)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    auto popup = app.state<HomeModuleState>().firstRechargePopup.lock();
    if (item != nullptr) {
        // The 0.2 block outlasts the 0.15 shrink, so a second tap cannot start another close while
        // the first is still running.
        ui::disableItemFor(*item, 0.2);
    }
    if (!popup) {
        return;
    }
    app::App* a = &app;
    popup->runAction(
        host::Sequence::create(host::EaseOut::create(host::ScaleTo::create(0.15, 0), 2), host::CallFunc::create([a] {
                                   // Looked up again through the weak reference, so the action
                                   // does not hold the node that runs it. The local lock keeps the
                                   // node alive while it is taken off its parent.
                                   if (auto p = a->state<HomeModuleState>().firstRechargePopup.lock()) {
                                       p->removeFromParent();
                                   }
                                   a->state<HomeModuleState>().firstRechargePopup.reset();
                               })));
}

// Gives pointers to rows in the repository's table, in table order, so use them at once instead of
// storing them. A missing table gives an empty list.
std::vector<const data::Record*> packRows(app::App& app)
{
    std::vector<const data::Record*> rows;
    if (const auto* pack = ui::repository(app).table("Item_Pack")) {
        for (const auto& row : pack->records()) {
            if (row.numberOr("reward", 0) == kFirstRechargePack) {
                rows.push_back(&row);
            }
        }
    }
    return rows;
}

void giveUpReentry(app::App& app)
{
    if (auto popup = app.state<HomeModuleState>().reenterPopup.lock()) {
        popup->removeFromParent();
    }
    // reenterCheck offers re-entry only while this value is 21, so writing 0 keeps the question
    // from coming back at the next entry to home.
    ui::saveMultiModelData(app, data::kMModelState, 0LL);
}

// Re-enters only the room server the re-entry settings recorded from the platform server's
// answer; a setting that does not read as such an address connects nowhere.
void reenter(app::App& app)
{
    // The pop-up goes before the checks, so it closes even when no address is found. The early
    // returns leave the saved state alone, and the offer can therefore appear again on a later
    // entry.
    if (auto popup = app.state<HomeModuleState>().reenterPopup.lock()) {
        popup->removeFromParent();
    }
    const auto& player = app.state<app::Win01bData>().playerInfo;
    if (!player) {
        return;
    }
    // The lookup takes the player's id, which is why a player record must be held first.
    auto address = app::TeamServerAddress::fromReentrySettings(app.settings(), std::to_string(player->userId));
    if (!address) {
        app::warning(app, "win02a: no team server to re-enter: " + address.error());
        return;
    }
    app.modules().exec("multiModelRoom");
    app::callEntry<LoginLongConnect>(app, *address);
}

} // namespace

// Chooses between the go and claim forms from canalFirstChargeInfo, so that flag must be stored
// before the call, as onFirstChargeInfo does.
void popActivityFirstRechargeWindow(app::App& app)
{
    host::Scene* scene = ui::runningScene(app);
    auto built = app::buildLayout(app, kFirstRechargeLayout);
    if (scene == nullptr || !built) {
        return;
    }
    auto popup = built->root;
    popup->setScale(0);
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        // Answering true claims each touch for the pop-up, so taps do not pass through to the
        // buttons beneath it.
        layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    // The tag is shared with other pop-ups of the scene, such as the stamina purchase one.
    // Removing the old holder first keeps later lookups by tag from finding the wrong node.
    scene->removeChildByTag(kPopupTag);
    scene->addChild(popup, 0, kPopupTag);
    app.state<HomeModuleState>().firstRechargePopup = popup;
    const bool claimable = app.state<HomeData>().canalFirstChargeInfo;
    host::Node* content = popup->getChildByTag(kContentTag).get();
    // With claimable false, the go button and picture 12 show while the claim button and picture
    // 13 hide; true swaps the two pairs.
    for (auto [tag, on] : {std::pair{kGoTag, !claimable}, std::pair{kClaimTag, claimable}}) {
        if (auto* item = popupItem(popup.get(), tag)) {
            item->setVisible(on);
        }
    }
    if (content != nullptr) {
        if (auto go = content->getChildByTag(kGoPicture)) {
            go->setVisible(!claimable);
        }
        if (auto claim = content->getChildByTag(kClaimPicture)) {
            claim->setVisible(claimable);
        }
        int i = 1;
        for (const auto* row : packRows(app)) {
            auto cell = app::buildLayout(app, kRewardCellLayout);
            if (!cell) {
                // Each cell uses the same layout, so once it fails to build the remaining rows are
                // not tried.
                break;
            }
            // Cells stand 66 apart from x 61: the first three are at 61, 127 and 193.
            cell->root->setPosition(61 + (i - 1) * 66, 160);
            content->addChild(cell->root, 5);
            // The item kind goes under "type" here, whereas the award pop-up in onClaimFirstCharge
            // gets the same column as "itemType".
            const nlohmann::json reward = {{"type", row->numberOr("itemType", 0)},
                                           {"itemCode", row->numberOr("itemCode", 0)},
                                           {"num", row->numberOr("num", 0)}};
            ui::showItemPackData_type(app, *cell->root, reward, true, host::Color3B{0, 0, 0}, std::nullopt);
            ++i;
        }
    }
    app::App* a = &app;
    if (auto* close = popupItem(popup.get(), kCloseTag)) {
        close->setCallback([a](host::MenuItem& item) { closeFirstRecharge(*a, &item); });
    }
    if (auto* go = popupItem(popup.get(), kGoTag)) {
        go->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            ui::disableItemFor(item, 0.2);
            // Set before the shop is opened, so the flag already stands when the shop scene
            // starts.
            a->state<Win02aTable>().BuyGold_Flag = true;
            app::openScreen(*a, "shopScene");
        });
    }
    if (auto* claim = popupItem(popup.get(), kClaimTag)) {
        claim->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            // Disabled before the request goes out, so a second tap cannot send another claim
            // while the reply is pending.
            item.setEnabled(false);
            app::send(*a, FirstChargeBonus{});
        });
    }
    popup->runAction(host::Sequence::create(host::EaseIn::create(host::ScaleTo::create(0.15, 1.1), 2),
                                            host::ScaleTo::create(0.03, 1)));
}

void reenterCheck(app::App& app, host::Scene& scene)
{
    // This runs at each entry to home, so the tag test keeps a pop-up that is still standing from
    // being added twice.
    if (ui::loadMultiModelInteger(app, data::kMModelState) != 21 || scene.getChildByTag(kReenterTag)) {
        return;
    }
    auto built = app::buildLayout(app, kReenterLayout);
    if (!built) {
        return;
    }
    auto popup = built->root;
    popup->setScale(0);
    if (auto* layer = dynamic_cast<host::Layer*>(popup.get())) {
        layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    scene.addChild(popup, 999, kReenterTag);
    popup->runAction(host::ScaleTo::create(0.2, 1));
    // Only a weak reference is kept: the scene owns the pop-up, and the lock in the button
    // handlers fails once it has gone.
    app.state<HomeModuleState>().reenterPopup = popup;
}

void registerPopupHandlers(app::App& app)
{
    app::App* a = &app;
    ui::setHandler(app, "TTmenuMultiModelReenter01", [a](host::Node&) { reenter(*a); });
    ui::setHandler(app, "TTmenuMultiModelReenter02", [a](host::Node&) { giveUpReentry(*a); });
    ui::setHandler(app, "TTmenuFirstRechargeClose",
                   [a](host::Node& s) { closeFirstRecharge(*a, dynamic_cast<host::MenuItem*>(&s)); });
    // The pop-up binds its go and claim buttons itself when it opens.
    ui::setHandler(app, "TTmenuFirstRechargeGo", [](host::Node&) {});
    ui::setHandler(app, "TTmenuFirstRechargeClaim", [](host::Node&) {});
}

// --- the mode screen --------------------------------------------------------------------------

void gui02_init(app::App& app, host::Scene& scene)
{
    app::App* a = &app;
    // The step is read at each entry, not when the scene is built, so a return to this screen
    // follows the player's progress. Steps other than 5, 8 and 11 show nothing.
    scene.setOnEnterCallback([a](host::Node& node) {
        const auto step = a->state<app::Win01bData>().guideStep();
        if (step == 5) {
            ui::freshGuider(*a, "gongneng_yindao1", "bagview_3", &node);
        } else if (step == 8) {
            ui::freshGuider(*a, "gongneng_yindao2", "state3_10", &node);
        } else if (step == 11) {
            ui::freshGuider(*a, "gongneng_yindao4", "YDfour_7", &node);
        }
    });
    if (auto root = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *root);
        ui::RunButtonActCallBack(*root);
    }
}

void gui02Module(app::App& app)
{
    app::App* a = &app;
    ui::setHandler(app, "TTmenuhomepageSelector02_01", [a](host::Node& sender) {
        auto* item = dynamic_cast<host::MenuItem*>(&sender);
        if (item != nullptr) {
            ui::disableItemFor(*item, 0.8);
            if (auto* menu = dynamic_cast<host::Menu*>(item->getParent())) {
                // The item is blocked for 0.8 and its whole menu for 1.5, both longer than the 0.2
                // wait before the map opens, so no neighbouring button can start a second switch.
                ui::disableMenuFor(*menu, 1.5);
            }
        }
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        app::menuItemScale(item);
        // Without held mission data this tap only asks for it and returns; the map is opened from
        // here only when the data is already present.
        if (!a->state<app::Win01bData>().missionInfo) {
            app::sendGameRequest(*a, app::GameCall::of("Mission", "getInfo"), 5012);
            return;
        }
        a->director().scheduler().scheduleOnce([a](double) { app::openScreen(*a, ui::kMapScene, {}); }, 0.2);
    });
    // The old tasks button reads the old packet layer's player record, which is never set.
    ui::setHandler(app, "menuhomepageSelector02_17", [a](host::Node&) {
        a->debug().echo("menuhomepageSelector02_17: the old player record is not set");
    });
}

} // namespace home
