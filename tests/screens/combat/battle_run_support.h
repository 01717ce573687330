#pragma once
// The application with its data tables and the battle modules, against the dev server on
// loopback: the seeded player logged in, their record fetched, a mission entered for its fight
// key, and the battle inputs of a line-up of sample cards.

#include <string>
#include <vector>

#include "app/loopback_test_support.h"
#include "app/data_modules.h"
#include "app/player_store_app.h"
#include "app/scene_switch.h"
#include "app/player_info_request.h"
#include "app/win01b_data.h"
#include "data/record.h"
#include "devserver/object_literal.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"

namespace combattest {

// Entering a campaign stage: its reply's fight key goes back with the result.
struct EnterMission {
    static constexpr app::RequestCode code{22, 1};
    struct Reply {
        static constexpr std::string_view kJsonName = "missionEnter";
        std::string missionFightKey;
        template <class Self, class V>
        static void visit(Self& s, V& v)
        {
            v.require("missionFightKey");
            v("missionFightKey", s.missionFightKey);
        }
    };
    long long missionCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Mission", "enter", app::Params().number("missionCode", missionCode));
    }
};

class BattleLoopbackTest : public apptest::LoopbackTest {
protected:
    void SetUp() override
    {
        apptest::LoopbackTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The stage list answers the mission's entry (its screen stands in).
        app->state<app::SceneTable>().set("stageScene", app->director().runningScene());
        for (const char* module : {"repository", "translate", "combatProcedure", "LoadFlash"}) {
            app->modules().exec(module);
        }
        auto& repo = app->state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 2000));
        logIn();
        app->state<app::SceneFuc>().on<apptest::GetPlayerInfo>(
            [this](const data::StoreUpdate& update) { app::updateDataCache(*app, update); });
        app::send(*app, apptest::GetPlayerInfo{});
        ASSERT_TRUE(waitFor([this] { return app->state<app::Win01bData>().playerInfo.has_value(); })) << dump();
    }

    // Enters `mission` for its fight key and fills the battle inputs with `cards` as line-up "a".
    void prepare(long long mission, const std::vector<long long>& cards, double attack, double hp)
    {
        auto& inputs = app->state<app::BattleInputs>();
        app->state<app::SceneFuc>().on<EnterMission>([&inputs](const EnterMission::Reply& reply) {
            inputs.preparation.missionFightKey = reply.missionFightKey;
        });
        app::send(*app, EnterMission{mission});
        ASSERT_TRUE(waitFor([&inputs] { return !inputs.preparation.missionFightKey.empty(); })) << dump();
        inputs.mission = {0, mission};
        inputs.preparation.index = 1;
        inputs.lineupChoice.rank = "a";
        inputs.support.npcFlag = true;
        inputs.army.ranks[0].clear();
        const auto& repo = app->state<app::RepositoryState>().repository;
        for (long long code : cards) {
            const data::Record* row = repo.find("Card", static_cast<double>(code));
            ASSERT_NE(row, nullptr) << code;
            combat::LineupCard card;
            card.cardCode = code;
            card.position = static_cast<int>(inputs.army.ranks[0].size()) + 1;
            card.hp = hp;
            card.attack = attack;
            card.speed = row->numberOr("baseSpeed", 0);
            inputs.army.ranks[0].push_back(card);
        }
        app->state<app::Win01bData>().isautoFight = true; // automatic shots
    }

    combat::CombatRecord* battle() { return app->state<app::CombatAppState>().globals.gCombat.get(); }
    bool inState(int state) { return battle() != nullptr && battle()->procedure && battle()->combatState == state; }

    // The params of the last request of a method as the dev server received them.
    nlohmann::json sentParams(const std::string& m) const
    {
        nlohmann::json found;
        for (const auto& entry : server.logEntries()) {
            if (entry.c != "Mission" || entry.m != m) {
                continue;
            }
            const auto from = entry.body.find("params=");
            const auto to = entry.body.find("&k=");
            if (from != std::string::npos && to != std::string::npos) {
                auto parsed = devserver::parseObjectLiteral(entry.body.substr(from + 7, to - from - 7));
                if (parsed) {
                    found = parsed.value();
                }
            }
        }
        return found;
    }

    int replyCode(const std::string& m) const
    {
        int code = -1;
        for (const auto& entry : server.logEntries()) {
            if (entry.c == "Mission" && entry.m == m) {
                code = entry.code;
            }
        }
        return code;
    }
};

} // namespace combattest
