#pragma once
// A harness with the legacy modules of the start-up run and the dev server started on loopback:
// a test installs the legacy client object that speaks to its legacy world peer, polls it, and
// reads the peer's log.

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "devserver/server.h"
#include "host/net/posix_tcp_client.h"
#include "legacy/net/world_peer_client.h"
#include "legacy_test_support.h"
#include "source_dir.h"

namespace legacytest {

constexpr std::int64_t kAccount = 10001;

class WorldPeer : public ::testing::Test {
protected:
    WorldPeer() : h(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto ports = server.start(so);
        ASSERT_TRUE(ports) << ports.error();
        port = ports->legacy;
        ASSERT_GT(port, 0);
        legacytest::runLegacyModules(h.app());
    }

    legacy::WorldPeerClient& install()
    {
        auto client =
            std::make_unique<legacy::WorldPeerClient>(h.app(), std::make_unique<host::net::PosixTcpClient>(), kAccount);
        auto& ref = *client;
        legacy::installLegacyClient(h.app(), std::move(client));
        EXPECT_TRUE(ref.connect("127.0.0.1", port));
        return ref;
    }

    // Loads the game's data tables (the card table among them), then runs the legacy modules again.
    void loadTables()
    {
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h.runUntil([&repo] { return repo.loadFinished(); }, 500));
        legacytest::runLegacyModules(h.app());
    }

    // Polls the client's connection until `done` or two seconds.
    bool pollUntil(legacy::WorldPeerClient& client, const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            client.tcp().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The peer's log entries of one packet, in order.
    std::vector<devserver::LogEntry> logOf(std::string_view packet) const
    {
        std::vector<devserver::LogEntry> out;
        for (auto& e : legacyLog()) {
            if (e.path == packet) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::vector<devserver::LogEntry> legacyLog() const
    {
        std::vector<devserver::LogEntry> out;
        for (auto& e : server.logEntries()) {
            if (e.server == "legacy") {
                out.push_back(e);
            }
        }
        return out;
    }

    apptest::AppHarness h;
    devserver::DevServer server;
    int port = 0;
};

} // namespace legacytest
