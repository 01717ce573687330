// The team server going silent or closing every connection, against the dev server on loopback.
// A silent server (it reads every frame and answers none, no keep-alive either) leaves the phones
// in the battle or the room with no word: after the connection's idle limit each is told and
// offered the way home, and takes it. A server that closes every connection mid-battle: each
// phone reconnects as after a broken pipe, is handed the room again and plays on to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/long_connection.h"
#include "app/team_mode_state.h"
#include "host/engine/menu.h"
#include "host/net/tcp_client.h"
#include "screens/team/team_road_support.h"

namespace {

constexpr int kWayHomeOfferTag = 130; // the pop-up's holder on the running scene

class TeamSilentServer : public teamroad::TeamRoadTest {
protected:
    static host::NodePtr offer(app::App& client)
    {
        const host::ScenePtr scene = client.director().runningScene();
        return scene ? scene->getChildByTag(kWayHomeOfferTag) : nullptr;
    }

    // The pop-up's confirm button (the way home): the first button tagged 1 below it.
    static std::shared_ptr<host::MenuItem> okButton(const host::NodePtr& node)
    {
        for (const host::NodePtr& child : node->getChildren()) {
            if (auto item = std::dynamic_pointer_cast<host::MenuItem>(child); item && item->getTag() == 1) {
                return item;
            }
            if (auto found = okButton(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // A tap on the confirm button through the touch input, as the player gives it.
    static bool confirm(app::App& client)
    {
        host::NodePtr holder = offer(client);
        auto ok = holder ? okButton(holder) : nullptr;
        if (!ok) {
            return false;
        }
        const host::Size size = ok->getContentSize();
        const host::Vec2 at = ok->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& touch = client.director().touchDispatcher();
        touch.touchBegan(at);
        touch.touchEnded(at);
        return true;
    }
};

TEST_F(TeamSilentServer, ASilentServerInTheBattleOffersEveryPhoneTheWayHomeAfterTheIdleLimit)
{
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));
    ASSERT_TRUE(playBattle([this] { return turns[0].hashes.size() >= 2 && turns[1].hashes.size() >= 2; }))
        << dump() << serverLog();
    server.setTeamSilent(true);
    // The battle waits for a relayed shot or the settled stall that never comes; a little past the
    // idle limit every phone shows the offer (its count starts again at each frame sent before).
    const auto all = clients();
    ASSERT_TRUE(playBattle(
        [&all] { return std::all_of(all.begin(), all.end(), [](app::App* c) { return offer(*c) != nullptr; }); },
        static_cast<int>(30 * (app::kIdleLimitSeconds + 40))))
        << dump() << serverLog();
    for (app::App* client : all) {
        EXPECT_TRUE(running(*client, "netCombatScene"));
        ASSERT_TRUE(confirm(*client));
    }
    ASSERT_TRUE(waitFor([this] { return allRunning("homeScene"); })) << dump();
    for (app::App* client : all) {
        EXPECT_EQ(client->settings().getInteger("MModelState" + userOf(*client)), 0);
        EXPECT_FALSE(client->tcp().isConnected()) << "the long connection closed";
        const combat::NetCbtProcedure* p = app::runningTeamBattle(*client);
        EXPECT_TRUE(p == nullptr || p->combatEndState) << "the battle left";
    }
}

TEST_F(TeamSilentServer, ASilentServerInTheRoomOffersTheWayHomeAndTheRoomIsLeft)
{
    ASSERT_NO_FATAL_FAILURE(toHome("tester"));
    ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
    ASSERT_TRUE(waitFor([this] {
        return sceneRunning("multiModelListScene") && !team::multiModelList(*app).cells.empty();
    })) << dump();
    team::tapBoard(*app, 5);
    backend->frames(20);
    ASSERT_NO_FATAL_FAILURE(handler(team::kCreateHandler, 5));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRoomScene") && teamOf(*app) != nullptr; }))
        << dump() << serverLog();
    // Alive, the server's keep-alives (every 10 s of its real clock) hold the offer off however
    // long the room waits: the game's clock here runs at twice real time.
    backend->setFrameSeconds(0.5);
    backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); });
    ASSERT_FALSE(
        waitFor([this] { return offer(*app) != nullptr; }, static_cast<int>(2 * (app::kIdleLimitSeconds + 10))))
        << "an offer from a live server";
    backend->setBeforeFrame([] {});
    backend->setFrameSeconds(1.0 / 60);
    server.setTeamSilent(true);
    ASSERT_TRUE(waitFor([this] { return offer(*app) != nullptr; }, static_cast<int>(60 * (app::kIdleLimitSeconds + 5))))
        << dump();
    ASSERT_TRUE(confirm(*app));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    EXPECT_EQ(app->settings().getInteger("MModelState" + userOf(*app)), 0);
    EXPECT_FALSE(app->tcp().isConnected());
}

TEST_F(TeamSilentServer, EveryConnectionClosedMidBattleReconnectsAndThePhonesPlayOnToTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));
    ASSERT_TRUE(playBattle([this] { return turns[0].hashes.size() >= 2 && turns[1].hashes.size() >= 2; }))
        << dump() << serverLog();
    const auto reentered = [this] {
        int n = 0;
        for (const auto& e : server.logEntries()) {
            n += e.server == "team" && e.path == "reenter" ? 1 : 0;
        }
        return n;
    };
    const int before = reentered();
    server.closeTeamConnections();
    // Each phone logs in again (the reconnect loop) and is handed the running battle's room.
    ASSERT_TRUE(playBattle([&] { return reentered() >= before + 2; }, 30 * 30)) << dump() << serverLog();
    for (app::App* client : clients()) {
        EXPECT_TRUE(client->tcp().isConnected());
        EXPECT_TRUE(client->longConnection().g_isAccountConnect());
    }
    const auto where = [this] {
        std::string out;
        for (app::App* c : clients()) {
            const combat::NetCbtProcedure* p = app::runningTeamBattle(*c);
            if (p == nullptr || p->record() == nullptr) {
                out += "no battle; ";
                continue;
            }
            out += "state " + std::to_string(p->record()->combatState) + " ball " +
                   std::to_string(p->nowAvailableTarget) + " waves " + std::to_string(p->record()->lastCombatTimes) +
                   " shot " + std::to_string(p->scrollTimstamp) + " queue " + std::to_string(p->infoQueue.size()) +
                   " ticks " + std::to_string(p->tickShots.size()) + (p->awaitingMember() ? " awaiting" : "") +
                   (p->waitingServer ? " waitingServer" : "") + " offline";
            for (const auto& [slot, seat] : p->seats) {
                out += seat.isOffline ? " " + std::to_string(slot) : "";
            }
            out += "; ";
        }
        return out;
    };
    ASSERT_TRUE(playBattle([this] {
        const auto all = clients();
        return std::all_of(all.begin(), all.end(), [](app::App* c) {
            return running(*c, "multiModelRewardScene") || running(*c, "homeScene");
        });
    })) << where()
        << serverLog();
}

} // namespace
