#include "app/module_list.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/error_texts.h"
#include "app/http_request.h"
#include "app/long_connection_module.h"
#include "app/login_stand_in.h"
#include "app/reply_router.h"
#include "app/startup.h"

namespace app {

namespace {

struct Entry {
    std::string_view name;
    void (*body)(App&);
};

void nothingToRun(App&) {}

// The `connection` module: its HTTP reply part and the long connection.
void connectionBody(App& app)
{
    connectionModule(app);
    longConnectionModule(app);
}

// Sorted by name (byte order). Modules that other parts of the system build are registered here as
// they land; until then `exec` skips them with a debug trace:
//   data and texts:        unlock, formatStr
//   platform wrappers:     push, socialShare, AnalyticsTracker
//   shared utilities:      utils
//   deferred screens:      the rest of kDeferredModules (startup.h)
constexpr Entry kModules[] = {
    {"Error", loadErrorModule},
    {"LoadingTips", loadingTipsModule},
    {"ResourceCache", resourceCacheModule},
    // The class helpers and ModalLayer are C++ classes (modal_layer.h): nothing to run.
    {"class", nothingToRun},
    {"connection", connectionBody},
    {"define", defineModule},
    {"filterWord", filterWordModule},
    {"global", globalModule},
    {"httpPost", httpPostModule},
    {"initialize", initializeModule},
    {"repository", repositoryModule},
    {"scene", sceneModule},
    {"translate", translateModule},
    // Stand-in login module until the login screens are built.
    {"win01b", win01bStandInModule},
};

} // namespace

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
        if (registry.has(std::string(e.name))) {
            throw std::logic_error("module registered twice: " + std::string(e.name));
        }
        auto body = e.body;
        App* a = &app;
        registry.add(std::string(e.name), [a, body] { body(*a); });
    }
}

} // namespace app
