#pragma once
// The campaign screens' tests: small data tables written as the data files are, the sample tables
// and texts loaded, a player record, and the fight hand-over state; and the stage list against the
// dev server on loopback: a logged-in App with the data tables, the player record the dev server's
// seeded role has, and helpers to open a chapter and read what the dev server received.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/core_globals.h"
#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/loopback_test_support.h"
#include "app/scene_table.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "devserver/form.h"
#include "devserver/object_literal.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/native/data_file.h"
#include "screens/campaign/fight_handover.h"
#include "screens/campaign/stage_list.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"
#include "screens/campaign/campaign_state.h"

namespace campaigntest {

inline host::native::DataTable parsed(std::string_view bytes)
{
    auto table = host::native::parseDataFile(std::string(bytes), "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    return std::move(table).value();
}

// `Mission` rows for the chapters and stage counts given (chapter c has stages 1..n, no gaps
// unless `skip` names a code to leave out).
inline std::string missionRows(const std::vector<std::pair<int, int>>& chapters, long long skip = 0)
{
    std::string out = "ID\tname\tsubName\tpowerCost\tlvlLimit\thidecastle\tmapArea\n";
    for (const auto& [chapter, stages] : chapters) {
        for (int s = 1; s <= stages; ++s) {
            const long long code = (2000 + chapter) * 100 + s;
            if (code == skip) {
                continue;
            }
            out += std::to_string(code) + "\t第" + std::to_string(chapter) + "章\t关" + std::to_string(s) + "\t" +
                   std::to_string(4 + s) + "\t" + std::to_string(s) + "\t0\t1\n";
        }
    }
    return out;
}

class CampaignTest : public uitest::UiTest {
protected:
    CampaignTest()
    {
        data::PlayerInfo p;
        p.level = 10;
        p.power = 20;
        p.powerMax = 60;
        p.gold = 1000;
        p.cardsLimit = 90;
        p.cardsBuyLimit = 10;
        p.bagsLimit = 60;
        p.bagsBuyLimit = 0;
        p.friendMax = 2;
        store().playerInfo = p;
        app().modules().exec("campaignState"); // what the campaign screens share
    }
    data::PlayerInfo& player() { return *store().playerInfo; }
    campaign::FightHandover& fight() { return campaign::handover(app()); }
    campaign::CampaignProgress& progress() { return campaign::campaignProgress(app()); }
    app::CampaignGlobals& globals() { return campaign::globals(app()); }
    app::Gui06Table& tally() { return campaign::gui06Table(app()); }
    const data::Repository& repo() { return ui::repository(app()); }
    const data::TranslateTable& texts() { return ui::texts(app()); }
};

inline campaign::SupportCandidate candidate(std::string id, std::string name, long long cardCode, double attack,
                                            bool npc, bool friendFlag)
{
    campaign::SupportCandidate c;
    c.friendId = std::move(id);
    c.friendName = std::move(name);
    c.friendLvl = 12;
    c.cardCode = cardCode;
    c.lvl = 7;
    c.attack = attack;
    c.npcFlag = npc;
    c.friendFlag = friendFlag;
    return c;
}

inline data::LineupCard lineupCard(long long id, long long cardCode, const std::string& letter, long long slot,
                                   double hp, double attack, double speed)
{
    data::LineupCard c;
    c.id = id;
    c.cardCode = cardCode;
    c.lvl = 5;
    c.hp = hp;
    c.attack = attack;
    c.speed = speed;
    c.rankMap[letter] = slot;
    return c;
}

class CampaignLoopback : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        for (const char* module :
             {"scene", "translate", "repository", "win01b", "utils", "AnalyticsTracker", "gui04"}) {
            app->modules().exec(module);
        }
        // Loaded tables start the game (the account screen, then home); the stage list is opened
        // from the stand-in and must stay.
        app->entries().define<app::EnterGameScene>([] {});
        auto& repo = app->state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 500));
        ASSERT_NO_FATAL_FAILURE(finishModuleLoader());
        logIn();
        auto& store = app->state<app::Win01bData>();
        auto& progress = campaign::campaignProgress(*app);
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
        // One below the server's top mission: chapter 2 then shows its second stage locked.
        store.missionInfo = 200201;
        progress.missionSweepNum = 5;
        store.itemsize = 1;
        store.cardsize = 1;
    }

    // Opens the stage list of a chapter, as the world map does, and waits for its records.
    void openChapter(int chapter)
    {
        campaign::chapterLists(*app).curGkIndex = chapter;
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
    // The stamina purchase pop-up is open over the running scene.
    bool staminaOffered()
    {
        auto running = app->director().runningScene();
        return running && running->getChildByTag(campaign::kBuyPowerPopupTag) != nullptr;
    }
    // The running scene is the screen of that key.
    bool showing(const std::string& key)
    {
        auto running = app->director().runningScene();
        return running && running == app->state<app::SceneTable>().scene(key);
    }
    bool showsText(const std::string& text)
    {
        host::TestDriver driver(*backend);
        return driver.showsText(text);
    }
    std::int64_t userId() { return server.context().state.session(app->state<app::Session>().playerKey)->userId; }
};

} // namespace campaigntest
