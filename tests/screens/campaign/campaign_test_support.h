#pragma once
// The stage list against the dev server on loopback: a logged-in App with the data tables, the
// player record the dev server's seeded role has, and helpers to open a chapter and read what
// the dev server received.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/app_fixture.h"
#include "app/loopback_test_support.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "devserver/form.h"
#include "devserver/object_literal.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "screens/campaign/stage_list.h"

namespace campaigntest {

class CampaignLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module :
             {"scene", "translate", "repository", "win01b", "utils", "AnalyticsTracker", "gui04"}) {
            app->modules().exec(module);
        }
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        logIn();
        auto& store = app->state<app::Win01bData>();
        data::PlayerInfo player; // the seeded role's campaign figures (res/devserver/game/seed)
        player.userId = userId();
        player.userId_Str = std::to_string(player.userId);
        player.level = 12;
        player.exp = 340;
        player.vipLevel = 1;
        player.power = 48;
        player.powerMax = 60;
        player.gold = 380;
        player.guideStep = 15;
        player.bagsLimit = 50;
        player.cardsLimit = 50;
        store.playerInfo = player;
        store.missionInfo = 200201;
        store.missionSweepNum = 3;
        store.itemsize = 1;
        store.cardsize = 1;
    }

    // Opens the stage list of a chapter, as the world map does, and waits for its records.
    void openChapter(int chapter)
    {
        campaign::campaignMap(*app).curGkIndex = chapter;
        const auto before = countBodies("m=getInfoByGc");
        campaign::openStageList(*app);
        ASSERT_TRUE(waitFor([this] { return campaign::runningStageScene(*app) != nullptr; })) << dump();
        ASSERT_TRUE(waitFor([&] { return countBodies("m=getInfoByGc") > before || !visitIcons().empty(); })) << dump();
        ASSERT_TRUE(waitFor([&] { return !visitIcons().empty(); })) << dump();
        backend->frames(3);
    }

    std::vector<host::WeakNodePtr> visitIcons()
    {
        auto* visit = campaign::stageVisit(*app);
        return visit != nullptr ? visit->iconButtons : std::vector<host::WeakNodePtr>{};
    }

    // The game requests the dev server received, in order, as (method, params).
    struct Received {
        std::string c;
        std::string m;
        nlohmann::json params;
        std::string body;
    };
    std::vector<Received> received() const
    {
        std::vector<Received> out;
        for (const auto& e : server.logEntries()) {
            if (e.server != "game") {
                continue;
            }
            const auto form = devserver::parseForm(e.body);
            Received r{e.c, e.m, nlohmann::json::object(), e.body};
            if (auto text = devserver::formValue(form, "params"); text && !text->empty()) {
                if (auto params = devserver::parseObjectLiteral(*text)) {
                    r.params = *params;
                }
            }
            out.push_back(std::move(r));
        }
        return out;
    }
    std::size_t countBodies(const std::string& needle) const
    {
        std::size_t n = 0;
        for (const auto& e : server.logEntries()) {
            n += e.body.find(needle) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // The last request of a method.
    std::optional<Received> last(const std::string& m) const
    {
        std::optional<Received> out;
        for (auto& r : received()) {
            if (r.m == m) {
                out = r;
            }
        }
        return out;
    }
    bool traced(const std::string& text) const
    {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool showsText(const std::string& text)
    {
        host::TestDriver driver(*backend);
        return driver.showsText(text);
    }
    std::int64_t userId() { return server.context().state.session(app->state<app::Session>().playerKey)->userId; }
};

} // namespace campaigntest
