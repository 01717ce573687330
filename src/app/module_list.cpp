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
#include "ui/utils_module.h"
#include "screens/campaign/stage_list.h"
#include "screens/login/intro.h"
#include "screens/login/login_screen.h"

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
    {"LoadingTips", loadingTipsModule},
    {"ResourceCache", resourceCacheModule},
    // The record views are free functions (data/card_view.h, card_lists.h, card_images.h,
    // card_levels.h, item_icons.h): nothing to run.
    {"card", nothingToRun},
    {"cardPiece", nothingToRun}, // data/card_piece_view.h
    // The class helpers and ModalLayer are C++ classes (modal_layer.h): nothing to run.
    {"class", nothingToRun},
    {"connection", connectionBody},
    {"define", defineModule},
    {"equipment", nothingToRun}, // data/equipment_view.h, equipment_images.h
    {"filterWord", filterWordModule},
    {"global", globalModule},
    // The settings screen: its init is its screen entry's (screen_list.cpp).
    {"gui04", campaign::gui04Module},
    {"gui35", nothingToRun},
    {"gui36", ui::gui36Module},
    {"gui_notice", ui::guiNoticeModule},
    {"httpPost", httpPostModule},
    {"initialize", initializeModule},
    {"item", nothingToRun}, // data/item_view.h, item_icons.h
    // The extra-resource download; the home screen runs it (no game name of its own).
    {"otherRes", otherResModule},
    {"popAward", ui::popAwardModule},
    {"push", pushModule},
    {"repository", repositoryModule},
    {"scene", sceneModule},
    {"socialShare", socialShareModule},
    // The store purchase bridge; the payment order's reply runs it (no game name of its own).
    {"storePurchase", storePurchaseModule},
    {"translate", translateModule},
    {"unlock", ui::unlockModule},
    {"utils", ui::utilsModule},
    {"win01a", win01aModule}, // the old boot preloader: nothing runs it
    {"win01b", win01bModule},
};

// Named by the start-up lists (startup.h), built by later work: data and texts (formatStr) and
// the deferred screens and battle modules. Sorted by name (byte order).
// One name a line, so that each module that lands removes only its own line.
// clang-format off
constexpr std::string_view kNotYetBuilt[] = {
    "ItemCache",
    "LoadFlash",
    "NetAbstract",
    "NetMultiUnit",
    "NetSingleUnit",
    "arenaProcedure",
    "backHandle",
    "combat",
    "combatProcedure",
    "combatUnion",
    "doSwitch",
    "formatStr",
    "freshGuider",
    "gui06",
    "gui31",
    "gui_packet",
    "gui_randomshop",
    "gui_room_opera",
    "multiModelRoom",
    "netCbtProcedure",
    "win02a",
    "win04b",
    "win08a",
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
