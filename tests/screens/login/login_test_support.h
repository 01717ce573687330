#pragma once
// The whole start-up against the dev server on loopback, headless: the login screen is on
// screen, the channel stand-in has the channel type a test asks for, stores are in memory.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/host_parts.h"
#include "app/module_list.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "app/loopback_test_support.h"
#include "app/startup.h"
#include "data/settings_keys.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/native/channel_bridge.h"
#include "host/native/data_loader.h"
#include "host/native/native_services.h"
#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "screens/login/login_screen.h"
#include "source_dir.h"

namespace logintest {

class LoginLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        so.clockMs = serverClockMs;
        auto started = server.start(so);
        ASSERT_TRUE(started) << started.error();
        ports = started.value();
    }

    void TearDown() override
    {
        driver.reset();
        backend.reset();
        app.reset();
        server.stop();
    }

    // The App of `channelType`, started up to the login screen; an own account is saved first
    // when given.
    void start(long long channelType = 1, const std::string& account = {}, const std::string& password = {})
    {
        host::store::SettingsStore channelSettings;
        channelSettings.setInteger(host::native::kChannelTypeKey, channelType);
        auto bridge = std::make_unique<host::native::LocalChannelBridge>(channelSettings);
        channel = bridge.get();
        app::HostParts parts;
        parts.native.channel = std::move(bridge);
        if (wallClock) {
            parts.native.clock = std::move(wallClock);
        }
        if (!tablesRoot.empty()) {
            parts.native.dataLoader = std::make_unique<host::native::DatFileLoader>(tablesRoot);
        }
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.picturesDir = picturesDir;
        o.debug = 1;
        o.dataDir = dataDir;
        app = std::make_unique<app::App>(o, std::move(parts));
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        driver = std::make_unique<host::TestDriver>(*backend);
        if (!account.empty()) {
            ASSERT_FALSE(app->secrets().set(data::kAccountName.key, account));
            ASSERT_FALSE(app->secrets().set(data::kPassword.key, password));
        }
        app->state<app::Session>().PlatformSeverIp = "127.0.0.1:" + std::to_string(ports.platform);
        app::registerModules(*app);
        ASSERT_FALSE(app::runStartup(*app).failedModule) << dump();
        ASSERT_TRUE(waitFor([this] { return app::loginSceneRunning(*app); })) << dump();
    }

    // Frames until `done`, at most 3000 (each waits 1 ms for the loopback reply).
    bool waitFor(const std::function<bool()>& done, int frames = 3000) { return backend->runUntil(done, frames); }

    // Whether the scene of `key` is the one the director runs (a switch's end, not its start).
    bool sceneRunning(const std::string& key) const
    {
        auto scene = app->state<app::SceneTable>().scene(key);
        return scene && app->director().runningScene() == scene;
    }

    bool traced(const std::string& needle) const
    {
        for (const auto& l : lines) {
            if (l.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Requests of one platform operation or one game method the server saw.
    int requests(const std::string& opOrMethod) const
    {
        int n = 0;
        for (const auto& e : server.logEntries()) {
            n += (e.op == opOrMethod || e.m == opOrMethod) ? 1 : 0;
        }
        return n;
    }

    std::string lastBody(const std::string& opOrMethod) const
    {
        std::string body;
        for (const auto& e : server.logEntries()) {
            if (e.op == opOrMethod || e.m == opOrMethod) {
                body = e.body;
            }
        }
        return body;
    }

    // The bodies of one game call the server saw, in order.
    std::vector<std::string> bodiesOf(const std::string& c, const std::string& m) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == c && e.m == m) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    // Taps the start button; once more when the first tap only logged in to the platform.
    void pressStart()
    {
        ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
        if (!app->state<app::CoreGlobals>().loadFlag) {
            ASSERT_TRUE(waitFor([this] {
                return app->native().channel().PIsLogin() && !app->state<app::Win01bData>().serverInfo.empty();
            })) << dump();
            backend->advance(0.6); // the button's own lock
            ASSERT_TRUE(driver->tapHandler(std::string(app::kStartHandler)));
        }
    }

    // The seeded account "tester" with its role in area 1, logged in up to the home screen.
    void startAtHome(long long channelType = 1)
    {
        start(channelType, "tester", "1");
        app->settings().setString(data::kServerId1.key, "1");
        pressStart();
        // The switch goes through the loading layer: wait until home runs, so that a later switch
        // is not replaced by it.
        ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
    }

    std::string dump() const { return apptest::joinLines(lines); }

    std::filesystem::path dataDir;     // of the App start() makes; empty: stores in memory
    std::filesystem::path tablesRoot;  // the data tables' folder holds data/; empty: res/
    std::filesystem::path picturesDir; // the generated picture set; empty: none
    // Set before SetUp or start(): the dev server's clock and the App's wall clock (empty: real).
    std::function<std::int64_t()> serverClockMs;
    std::unique_ptr<host::native::WallClock> wallClock;
    devserver::DevServer server;
    devserver::Ports ports;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::unique_ptr<host::TestDriver> driver;
    host::native::LocalChannelBridge* channel = nullptr;
    std::vector<std::string> lines;
};

} // namespace logintest
