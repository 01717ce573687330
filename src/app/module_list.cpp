#include "app/module_list.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/data_modules.h"
#include "app/error_texts.h"
#include "app/extra_resources.h"
#include "app/http_request.h"
#include "app/local_notifications.h"
#include "app/long_connection_module.h"
#include "app/old_login_chain.h"
#include "app/reply_router.h"
#include "app/social_share.h"
#include "app/startup.h"
#include "app/store_purchase_bridge.h"
#include "ui/cdkey_window.h"
#include "ui/notice_popup.h"
#include "ui/player_info_popup.h"
#include "ui/pop_award.h"
#include "ui/strengthen_window.h"
#include "ui/utils_module.h"
#include "screens/account/account_login.h"
#include "screens/account/first_card.h"
#include "screens/account/nickname.h"
#include "screens/account/old_role_screens.h"
#include "screens/account/quick_register.h"
#include "screens/campaign/activity_board.h"
#include "screens/campaign/card_capacity_popup.h"
#include "screens/campaign/level_up.h"
#include "screens/campaign/lineup_launch.h"
#include "screens/campaign/mission_results.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stage_sweep.h"
#include "screens/campaign/stage_map_tables.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/world_map.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/login/intro.h"
#include "screens/login/login_screen.h"
#include "screens/home/home_screen.h"
#include "screens/tutorial/fresh_guider.h"

namespace app {

namespace {

struct Entry {
    std::string_view name;
    void (*body)(App&);
};

void nothingToRun(App&) {}

// The `connection` module: its HTTP reply part, the long connection and the older login chain.
void connectionBody(App& app)
{
    connectionModule(app);
    longConnectionModule(app);
    oldLoginChainModule(app);
}

// Sorted by name (byte order). Modules that other parts of the system build are registered here as
// they land, and leave kNotYetBuilt below.
constexpr Entry kModules[] = {
    {"AnalyticsTracker", analyticsTrackerModule},
    {"CDKeyWindow", ui::cdKeyWindowModule},
    {"Error", loadErrorModule},
    {"LoadFlash", loadFlashModule},
    {"LoadingTips", loadingTipsModule},
    {"ResourceCache", resourceCacheModule},
    // The record views are free functions (data/card_view.h, card_lists.h, card_images.h,
    // card_levels.h, item_icons.h): nothing to run.
    {"card", nothingToRun},
    {"cardPiece", nothingToRun}, // data/card_piece_view.h
    // The class helpers and ModalLayer are C++ classes (modal_layer.h): nothing to run.
    {"class", nothingToRun},
    {"combatProcedure", combatProcedureModule},
    {"connection", connectionBody},
    {"define", defineModule},
    {"equipment", nothingToRun}, // data/equipment_view.h, equipment_images.h
    {"filterWord", filterWordModule},
    {"freshGuider", tutorial::freshGuiderModule},
    {"global", globalModule},
    {"gui03", gui03Module},
    {"gui04", campaign::gui04Module},
    {"gui0401", campaign::gui0401Module},
    {"gui05", campaign::gui05Module},
    {"gui06", campaign::gui06Module},
    {"gui07", campaign::gui07Module},
    {"gui0701", campaign::gui0701Module},
    {"gui0703", campaign::gui0703Module},
    // The settings screen: its init is its screen entry's (screen_list.cpp).
    {"gui35", nothingToRun},
    {"gui36", ui::gui36Module},
    {"gui_mission_activity", campaign::activityBoardModule},
    {"gui_notice", ui::guiNoticeModule},
    {"httpPost", httpPostModule},
    {"initialize", initializeModule},
    {"item", nothingToRun}, // data/item_view.h, item_icons.h
    {"login07", login07Module},
    {"login08", login08Module},
    // The extra-resource download; the home screen runs it (no game name of its own).
    {"otherRes", otherResModule},
    {"popAward", ui::popAwardModule},
    {"popBuyPowerDiamond", campaign::staminaPopupModule},
    {"popLimitPacketDiamond", campaign::cardCapacityModule},
    {"push", pushModule},
    {"repository", repositoryModule},
    {"scene", sceneModule},
    {"socialShare", socialShareModule},
    // The store purchase bridge; the payment order's reply runs it (no game name of its own).
    {"storePurchase", storePurchaseModule},
    {"strengthen", ui::strengthenModule},
    {"translate", translateModule},
    {"unlock", ui::unlockModule},
    {"utils", ui::utilsModule},
    {"win01a", win01aModule}, // the old boot preloader: nothing runs it
    {"win01b", win01bModule},
    {"win01c", win01cModule},
    {"win01d", win01dModule},
    {"win01f", win01fModule}, // the old faction choice: nothing runs it
    {"win01g", win01gModule}, // the old role creation: only the old login chain runs it
    // The home hub with the mode screen's handlers (screens/home).
    {"win02a", home::win02aModule},
    {"win04b", win04bModule},
};

// Named by the start-up lists (startup.h) or by code that runs them, built by later work: data and
// texts (formatStr, the old login's error texts), the deferred screens and battle modules, and the
// screens others open. Sorted by name (byte order).
// One name a line, so that each module that lands removes only its own line.
// clang-format off
constexpr std::string_view kNotYetBuilt[] = {
    "ItemCache",
    "LoginErrorInforTable",
    "NetAbstract",
    "NetMultiUnit",
    "NetSingleUnit",
    "arenaProcedure",
    "backHandle",
    "combat",
    "combatUnion",
    "doSwitch",
    "formatStr",
    "gui11",
    "gui12",
    "gui13",
    "gui20",
    "gui23",
    "gui25",
    "gui31",
    "gui32",
    "gui33",
    "gui37",
    "gui_Vip",
    "gui_equipment",
    "gui_packet",
    "gui_randomshop",
    "gui_rank",
    "gui_room_opera",
    "multiModelList",
    "multiModelRoom",
    "netCbtProcedure",
    "win08a",
    "worldBoss",
};
// clang-format on

} // namespace

std::span<const std::string_view> notYetBuiltModules()
{
    return kNotYetBuilt;
}

bool isNotYetBuilt(std::string_view module)
{
    return std::binary_search(std::begin(kNotYetBuilt), std::end(kNotYetBuilt), module);
}

std::vector<std::string_view> registeredModuleNames()
{
    std::vector<std::string_view> out;
    for (const auto& e : kModules) {
        out.push_back(e.name);
    }
    return out;
}

void registerModules(App& app)
{
    const auto byName = [](const Entry& x, const Entry& y) { return x.name < y.name; };
    if (!std::is_sorted(std::begin(kModules), std::end(kModules), byName)) {
        throw std::logic_error("module list is not sorted by name");
    }
    auto& registry = app.modules();
    for (const auto& e : kModules) {
        auto body = e.body;
        App* a = &app;
        registry.add(std::string(e.name), [a, body] { body(*a); });
    }
}

} // namespace app
