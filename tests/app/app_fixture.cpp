/*
 * Builds and tears down the application that app-level tests drive. The harness picks a resource
 * folder (the source tree's, or a private copy when a test brings layouts), gives the App scripted
 * network clients while keeping raw pointers to them, and puts a headless back-end on the App's
 * director. Tests then step frames through that back-end, and debug lines gather in one list
 * through a sink.
 */
#include "app_fixture.h"

#include <fstream>
#include <random>

#include "app/error_hook.h"
#include "app/scene_table.h"
#include "source_dir.h"

namespace apptest {

namespace fs = std::filesystem;

TempResDir::TempResDir(const std::map<std::string, nlohmann::json>& extra)
{
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("ball-app-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_ / "layouts");
    const fs::path source = fs::path(BALL_SOURCE_DIR) / "res" / "layouts";
    std::error_code ec;
    // The error code makes a missing source folder yield the end iterator, so the loop runs no
    // times instead of throwing.
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (entry.path().extension() == ".json") {
            fs::copy_file(entry.path(), dir_ / "layouts" / entry.path().filename(), ec);
        }
    }
    // The texts come along: start-up stops at a module whose file is missing.
    fs::copy(fs::path(BALL_SOURCE_DIR) / "res" / "texts", dir_ / "texts", fs::copy_options::recursive, ec);
    fs::copy_file(fs::path(BALL_SOURCE_DIR) / "res" / "PdlMsgType.json", dir_ / "PdlMsgType.json", ec);
    fs::copy(fs::path(BALL_SOURCE_DIR) / "res" / "guides", dir_ / "guides", fs::copy_options::recursive, ec);
    // Written after the copies, so a layout named like a shipped one replaces it.
    for (const auto& [name, doc] : extra) {
        std::ofstream out(dir_ / "layouts" / (name + ".json"));
        out << doc.dump(2);
    }
}

TempResDir::~TempResDir()
{
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

AppHarness::AppHarness(HarnessOptions options, host::native::NativeParts native)
{
    app::AppOptions ao;
    if (!options.extraLayouts.empty()) {
        res_ = std::make_unique<TempResDir>(options.extraLayouts);
        ao.resDir = res_->path();
    } else {
        ao.resDir = fs::path(BALL_SOURCE_DIR) / "res";
    }
    ao.dataDir = options.dataDir; // empty: in-memory stores
    ao.debug = options.debug;
    ao.frameSize = options.frameSize;
    ao.picturesDir = options.picturesDir;
    app::HostParts parts;
    auto http = std::make_unique<host::net::ScriptedHttpClient>();
    auto tcp = std::make_unique<host::net::ScriptedTcpClient>();
    // Taken before the moves below, which leave the unique_ptrs null; the App then owns both
    // clients.
    http_ = http.get();
    tcp_ = tcp.get();
    parts.http = std::move(http);
    parts.tcp = std::move(tcp);
    if (!native.notifications) {
        std::random_device rd;
        nativeDir_ = fs::temp_directory_path() / ("ball-app-native-" + std::to_string(rd()) + std::to_string(rd()));
        // The notification manager is built from a reference to the clock, so a clock has to exist
        // first. Moving native later moves only the owning pointer; the clock stays at its
        // address.
        if (!native.clock) {
            native.clock = std::make_unique<host::native::SystemWallClock>();
        }
        native.notifications =
            std::make_unique<host::native::FileNotificationManager>(nativeDir_ / "notifications.json", *native.clock);
    }
    parts.native = std::move(native);
    app_ = std::make_unique<app::App>(ao, std::move(parts));
    app_->debug().setSink([this](const std::string& line) { lines_.push_back(line); });
    backend_ = std::make_unique<host::HeadlessBackend>(app_->director());
    // As in the game: what a frame's callbacks throw goes to the error hook.
    backend_->setErrorHandler([a = app_.get()](const std::exception& e) { app::errorHook(*a, e.what()); });
    for (auto* p : app_->pollables()) {
        backend_->addPollable(p);
    }
    if (options.registerModules) {
        app::registerModules(*app_);
    }
}

AppHarness::~AppHarness()
{
    // The back-end goes first because its error handler holds a raw App pointer and it was built
    // on the App's director. Resetting here, not by member order, also keeps lines_ alive for the
    // sink until the App is gone.
    backend_.reset();
    app_.reset();
    if (!nativeDir_.empty()) {
        std::error_code ec;
        fs::remove_all(nativeDir_, ec);
    }
}

app::StartupResult AppHarness::startUp(int maxFrames)
{
    // The result is that of the start-up call alone; running out of maxFrames without a scene does
    // not change it.
    auto result = app::runStartup(*app_);
    runUntil([this] { return app_->director().runningScene() != nullptr; }, maxFrames);
    return result;
}

std::size_t AppHarness::countLines(const std::string& text) const
{
    std::size_t n = 0;
    for (const auto& l : lines_) {
        if (l == text) {
            ++n;
        }
    }
    return n;
}

void AppHarness::tap(host::Vec2 at)
{
    auto& touch = app_->director().touchDispatcher();
    touch.touchBegan(at);
    touch.touchEnded(at);
}

nlohmann::json plainLayout(nlohmann::json children)
{
    return {{"root", {{"type", "Layer"}, {"size", {320, 480}}, {"children", std::move(children)}}}};
}

std::vector<host::Node*> findNodes(host::Node& root, const std::function<bool(host::Node&)>& pred)
{
    std::vector<host::Node*> out;
    host::forEachDescendant(root, [&](host::Node& n) {
        if (pred(n)) {
            out.push_back(&n);
        }
    });
    return out;
}

} // namespace apptest
