#pragma once
// A headless phone of the dev server, as the multi-player loopback tests need several: an App over
// the project's resources with its debug lines kept, a headless backend polling its parts, the
// given modules run on a running scene, the data tables loaded, and a new role of the dev server
// logged in (its key as the HTTP login leaves it, its player record level 30).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/host_parts.h"
#include "app/module_list.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "source_dir.h"

namespace apptest {

struct LoopbackPhone {
    LoopbackPhone(devserver::DevServer& server, const std::string& account, std::initializer_list<const char*> modules)
    {
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.debug = 1;
        app = std::make_unique<app::App>(o, app::HostParts{});
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        app::registerModules(*app);
        for (const char* module : modules) {
            app->modules().exec(module);
        }
        auto scene = host::Scene::create();
        app->director().runWithScene(scene);
        backend->frame();
        auto& repo = app->state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        EXPECT_FALSE(repo.load());
        EXPECT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 2000));

        server.state().addAccount({account, "pw", "", {devserver::Role{0, 1, account}}});
        auto session = server.state().loginRole(account, "pw", 1);
        EXPECT_TRUE(session.ok());
        userId = session->userId;
        app->state<app::Session>().playerKey = session->key;
        auto& store = app->state<app::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->nickName = account;
        store.playerInfo->level = 30;
        store.playerInfo->userId = userId;
    }
    LoopbackPhone(const LoopbackPhone&) = delete;
    LoopbackPhone& operator=(const LoopbackPhone&) = delete;
    virtual ~LoopbackPhone()
    {
        backend.reset();
        app.reset();
    }

    const data::Repository& repository() { return app->state<app::RepositoryState>().repository; }

    // The last `count` debug lines.
    std::string dump(std::size_t count = 40) const
    {
        std::string out;
        for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
            out += lines[i] + "\n";
        }
        return out;
    }

    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::vector<std::string> lines;
    std::int64_t userId = 0;
};

} // namespace apptest
