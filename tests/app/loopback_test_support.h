#pragma once
// A real App (curl and TCP clients) against the dev server on loopback, headless, with the core
// modules that carry requests and replies run and one scene standing in for the screens whose
// reply slots the tests use. Loopback replies take real time: a frame waits a millisecond.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/host_parts.h"
#include "app/http_request.h"
#include "app/module_list.h"
#include "app/request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/startup.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "host/engine/node.h"
#include "source_dir.h"

namespace apptest {

// The role login of the seeded account; its reply is the login key.
struct LoginPlayer {
    static constexpr app::RequestCode code{1, 1};
    using Reply = std::string; // the login key
    app::PlatformCall call() const
    {
        return {"index", app::Form({{"op", "loginPlayer"}, {"name", "tester"}, {"pass", "1"}, {"serverId", "1"}}),
                false};
    }
};

// Captured debug lines, one a line, for a failure's message.
inline std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l + "\n";
    }
    return out;
}

class LoopbackTest : public ::testing::Test {
protected:
    // Host services a test puts in place of the App's own.
    virtual app::HostParts hostParts() { return {}; }

    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto ports = server.start(so);
        ASSERT_TRUE(ports) << ports.error();

        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.debug = 1;
        app = std::make_unique<app::App>(o, hostParts()); // the real curl client
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        // Loopback replies take real time; a frame waits a millisecond for them.
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        app::registerModules(*app);
        for (const char* module : {"httpPost", "connection", "Error"}) {
            app->modules().exec(module);
        }
        auto scene = host::Scene::create();
        app->director().runWithScene(scene);
        backend->frame();
        for (const char* key : {"loadScene", "homeScene", "renwuScene", "multiModelListScene"}) {
            app->state<app::SceneTable>().set(key, scene);
        }
        auto& session = app->state<app::Session>();
        session.otherSeverIp = "127.0.0.1:" + std::to_string(ports->game);
        session.PlatformSeverIp = "127.0.0.1:" + std::to_string(ports->platform);
    }

    void TearDown() override
    {
        backend.reset();
        app.reset();
        server.stop();
    }

    // Once the data tables are in, the start-up's module loader they set going runs to its end: a
    // module it ran after a test had opened a screen would start that screen's tables afresh.
    void finishModuleLoader()
    {
        ASSERT_TRUE(backend->runUntil(
            [this] {
                const auto* loader = app->findState<app::ModuleLoader>();
                return loader == nullptr || loader->ended || !loader->tick;
            },
            3000))
            << dump();
    }

    // Frames until `done`, at most 3000 (each waits 1 ms for the loopback reply).
    bool waitFor(const std::function<bool()>& done) { return backend->runUntil(done, 3000); }

    // The role login of the seeded account: the key its handler stores.
    void logIn()
    {
        app->state<app::SceneFuc>().on<LoginPlayer>(
            [this](const std::string& key) { app->state<app::Session>().playerKey = key; });
        app::send(*app, LoginPlayer{}, {.bPost = true});
        ASSERT_TRUE(waitFor([this] { return !app->state<app::Session>().playerKey.empty(); })) << dump();
    }

    std::string dump() const { return joinLines(lines); }

    devserver::DevServer server;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::vector<std::string> lines;
};

} // namespace apptest
