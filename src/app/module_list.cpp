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
#include "app/screen_area.h"
#include "app/social_share.h"
#include "app/startup.h"
#include "app/store_purchase_bridge.h"

namespace app {

namespace {

void nothingToRun(App&) {}

// The `connection` module: its HTTP reply part, the long connection and the older login chain.
void connectionBody(App& app)
{
    connectionModule(app);
    longConnectionModule(app);
    oldLoginChainModule(app);
}

// The core's own modules, sorted by name (byte order). The screen areas' modules come from their
// lists (app/screen_area.h).
constexpr ModuleEntry kModules[] = {
    {"AnalyticsTracker", analyticsTrackerModule},
    {"Error", loadErrorModule},
    {"LoadingTips", loadingTipsModule},
    {"ResourceCache", resourceCacheModule},
    // "card": the card screens' area runs it (its two empty after-change callbacks); its record
    // views are free functions of data/.
    {"cardPiece", nothingToRun}, // its record views are free functions of data/
    // The class helpers and ModalLayer are C++ classes (modal_layer.h): nothing to run.
    {"class", nothingToRun},
    {"connection", connectionBody},
    {"define", defineModule},
    {"equipment", nothingToRun}, // its record views and pictures are free functions of data/ and ui/
    {"filterWord", filterWordModule},
    {"global", globalModule},
    {"httpPost", httpPostModule},
    {"initialize", initializeModule},
    // "item": the legacy packet layer's item manager (its own area's list); its record views are
    // free functions of data/.
    // The extra-resource download; the home screen runs it (no game name of its own).
    {"otherRes", otherResModule},
    {"push", pushModule},
    {"repository", repositoryModule},
    {"scene", sceneModule},
    {"socialShare", socialShareModule},
    // The store purchase bridge; the payment order's reply runs it (no game name of its own).
    {"storePurchase", storePurchaseModule},
    {"translate", translateModule},
};

// The names of the start-up lists (startup.h) that no module of the game answers to: the game
// builds no module of these names, so running one is a trace, not a fault. The list changes only
// with the start-up lists, never with a screen: every other name they give is registered above or
// by an area, and an area that leaves one of its own modules out says so in its own list, by the
// module's name without a body (app/screen_area.h). Sorted by name (byte order).
// clang-format off
constexpr std::string_view kNotYetBuilt[] = {
    "ItemCache",
    "backHandle",
    "doSwitch",
    "gui_room_opera",
};
// clang-format on
static_assert(std::is_sorted(std::begin(kNotYetBuilt), std::end(kNotYetBuilt)));

} // namespace

std::vector<std::string_view> notYetBuiltModules()
{
    std::vector<std::string_view> out(std::begin(kNotYetBuilt), std::end(kNotYetBuilt));
    for (const auto& e : joinedModules()) {
        if (e.body == nullptr) {
            out.push_back(e.name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool isNotYetBuilt(std::string_view module)
{
    if (std::binary_search(std::begin(kNotYetBuilt), std::end(kNotYetBuilt), module)) {
        return true;
    }
    const auto areas = joinedModules();
    return std::any_of(areas.begin(), areas.end(),
                       [&](const ModuleEntry& e) { return e.name == module && e.body == nullptr; });
}

std::vector<ModuleEntry> joinedModules()
{
    std::vector<ModuleEntry> out;
    for (const auto& area : screenAreas()) {
        out.insert(out.end(), area.modules.begin(), area.modules.end());
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ModuleEntry& a, const ModuleEntry& b) { return a.name < b.name; });
    return out;
}

std::vector<std::string_view> registeredModuleNames()
{
    std::vector<std::string_view> out;
    for (const auto& e : kModules) {
        out.push_back(e.name);
    }
    for (const auto& e : joinedModules()) {
        if (e.body != nullptr) {
            out.push_back(e.name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void registerModules(App& app)
{
    const auto byName = [](const ModuleEntry& x, const ModuleEntry& y) { return x.name < y.name; };
    if (!std::is_sorted(std::begin(kModules), std::end(kModules), byName)) {
        throw std::logic_error("module list is not sorted by name");
    }
    auto& registry = app.modules();
    App* a = &app;
    const auto add = [&](const ModuleEntry& e) {
        if (e.body != nullptr) {
            registry.add(std::string(e.name), [a, body = e.body] { body(*a); });
        }
    };
    std::for_each(std::begin(kModules), std::end(kModules), add);
    const auto areas = joinedModules();
    std::for_each(areas.begin(), areas.end(), add);
}

} // namespace app
