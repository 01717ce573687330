#pragma once
// A fresh application per test case on the headless back-end, with scripted HTTP and TCP and
// in-memory stores; debug output is captured. Reusable by every app-level test.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/host_parts.h"
#include "app/module_list.h"
#include "app/startup.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/node.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "host/net/scripted_http_client.h"
#include "host/net/scripted_tcp_client.h"

namespace apptest {

struct HarnessOptions {
    host::Size frameSize{640, 960};
    int debug = 0;
    bool registerModules = true;
    // Layouts a test adds or replaces: the harness then runs on a private copy of res/ layouts.
    std::map<std::string, nlohmann::json> extraLayouts;
    // The generated pictures (AppOptions::picturesDir); none by default.
    std::filesystem::path picturesDir;
    // Settings and the protected store on disk here; empty keeps them in memory.
    std::filesystem::path dataDir;
};

// Options of a harness whose debug output is on (the debug flag 1).
inline HarnessOptions debugHarnessOptions()
{
    HarnessOptions o;
    o.debug = 1;
    return o;
}

// A private resource folder: a copy of res/layouts plus the layouts a test gives.
class TempResDir {
public:
    explicit TempResDir(const std::map<std::string, nlohmann::json>& extra);
    ~TempResDir();
    TempResDir(const TempResDir&) = delete;
    TempResDir& operator=(const TempResDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

class AppHarness {
public:
    // Native services left empty are the App's own, but for the notifications, which a harness
    // keeps in a private folder (the start-up schedules some).
    explicit AppHarness(HarnessOptions options = {}, host::native::NativeParts native = {});
    ~AppHarness();

    app::App& app() { return *app_; }
    const app::App& app() const { return *app_; }
    host::HeadlessBackend& backend() { return *backend_; }
    host::net::ScriptedHttpClient& http() { return *http_; }
    const host::net::ScriptedHttpClient& http() const { return *http_; }
    host::net::ScriptedTcpClient& tcp() { return *tcp_; }
    const host::net::ScriptedTcpClient& tcp() const { return *tcp_; }
    host::Director& director() { return app_->director(); }

    void frames(int n) { backend_->frames(n); }
    void advance(double seconds) { backend_->advance(seconds); }
    bool runUntil(const std::function<bool()>& done, int maxFrames) { return backend_->runUntil(done, maxFrames); }

    // Runs the entry module and the frames until the loading scene is on screen.
    app::StartupResult startUp(int maxFrames = 60);

    // Every line written to the debug output (echo and the error hook's lines).
    const std::vector<std::string>& debugLines() const { return lines_; }
    std::size_t countLines(const std::string& text) const;
    void clearLines() { lines_.clear(); }

    // Touches in world design units.
    void tap(host::Vec2 at);

private:
    std::unique_ptr<TempResDir> res_;
    std::filesystem::path nativeDir_;
    host::net::ScriptedHttpClient* http_ = nullptr;
    host::net::ScriptedTcpClient* tcp_ = nullptr;
    std::unique_ptr<app::App> app_;
    std::unique_ptr<host::HeadlessBackend> backend_;
    std::vector<std::string> lines_;
};

// A layout of a plain root layer, with optional children.
nlohmann::json plainLayout(nlohmann::json children = nlohmann::json::array());

// Nodes of a tree, depth first, that satisfy `pred`.
std::vector<host::Node*> findNodes(host::Node& root, const std::function<bool(host::Node&)>& pred);

} // namespace apptest
