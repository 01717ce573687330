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
#include "app/http_request.h"
#include "app/module_list.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"

namespace apptest {

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto ports = server.start(so);
        ASSERT_TRUE(ports) << ports.error();

        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.debug = 1;
        app = std::make_unique<app::App>(o); // the real curl and TCP clients
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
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
        app->state<app::ServerAddress>() = {"127.0.0.1:" + std::to_string(ports->game),
                                            "127.0.0.1:" + std::to_string(ports->platform)};
    }

    void TearDown() override
    {
        backend.reset();
        app.reset();
        server.stop();
    }

    // Frames until `done`, at most 3000 (each waits 1 ms for the loopback reply).
    bool waitFor(const std::function<bool()>& done) { return backend->runUntil(done, 3000); }

    // The role login of the seeded account: the key its handler stores.
    void logIn()
    {
        auto& fuc = app->state<app::SceneFuc>();
        fuc.set(1, 1, [this](const nlohmann::json& key) {
            if (key.is_string()) {
                app->state<app::Win01bData>().playerKey = key.get<std::string>();
            }
        });
        app::sendPlatformRequest(
            *app, "index", app::Form({{"op", "loginPlayer"}, {"name", "tester"}, {"pass", "1"}, {"serverId", "1"}}),
            1001, /*trailingQuestionMark=*/false, /*bPost=*/true);
        ASSERT_TRUE(waitFor([this] { return !app->state<app::Win01bData>().playerKey.empty(); })) << dump();
    }

    std::string dump() const
    {
        std::string out;
        for (const auto& l : lines) {
            out += l + "\n";
        }
        return out;
    }

    devserver::DevServer server;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::vector<std::string> lines;
};

} // namespace apptest
