// A phone killed mid-battle and started again: two clients play a few turns of the team battle,
// the captain's App ends (its connection closes and the team server marks it offline), the mate
// plays on alone, shooting the offline balls itself. The captain's new App, on the same stores,
// logs in to home, which offers the re-entry (MModelState 21); its re-enter button logs in to
// the saved team server, which answers with ReEnterTeam (the room and its latest relayed shot),
// and the client goes straight back into the running battle, resynchronises from that shot when
// the first wave intro ends, and follows the battle, watching, to the victory on both phones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/team_mode_state.h"
#include "host/engine/director.h"
#include "host/net/tcp_client.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/home/home_screen.h"
#include "screens/team/team_road_support.h"
#include "support/temp_dir.h"

namespace {

using Round = std::pair<int, int>; // waves left, round counter: the same turn on every phone

// The turns in the order they are played: the round counter goes on through a wave change.
bool earlier(const Round& a, const Round& b)
{
    return a.first != b.first ? a.first > b.first : a.second < b.second;
}

class TeamReentryRoad : public teamroad::TeamRoadTest {
protected:
    // The ball in play at the start of every turn one phone played.
    using Seen = std::map<Round, int, decltype(&earlier)>;

    static void collect(Seen& into, const Turns& t)
    {
        for (std::size_t k = 0; k < t.rounds.size(); ++k) {
            into.emplace(t.rounds[k], t.balls[k]);
        }
    }

    // The timstamp of the last shot the team server relayed.
    long long lastRelayed() const
    {
        long long last = 0;
        for (const auto& e : server.logEntries()) {
            const auto at = e.body.find(" timstamp ");
            if (e.server == "team" && e.path == "relay" && at != std::string::npos) {
                last = std::stoll(e.body.substr(at + 10));
            }
        }
        return last;
    }

    Turns meanwhile; // the mate's turns while the captain's phone comes back
};

TEST_F(TeamReentryRoad, ARestartedPhoneReentersFromHomesPopUpAndFollowsTheBattleToTheVictory)
{
    testsupport::TempDir stores("team-reentry");
    dataRoot = stores.path();
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));
    app::App& mate = *app;
    const std::string captainId = userOf(*parked.front().app);

    // A few turns in step.
    ASSERT_TRUE(playBattle([this] { return turns[0].hashes.size() >= 3 && turns[1].hashes.size() >= 3; }))
        << dump() << serverLog();
    EXPECT_EQ(turns[0].hashes, turns[1].hashes);
    Seen mateSeen(&earlier);
    collect(mateSeen, turns[1]);

    // The captain's phone is killed: the team server marks it offline and tells the mate.
    const std::string captainShots =
        " member " + std::to_string(app::runningTeamBattle(*parked.front().app)->myIDPos) + " ";
    const int captainRelayed = logged("relay", captainShots);
    EXPECT_GT(captainRelayed, 0);
    dropParked(0);
    ASSERT_TRUE(waitFor([this] { return logged("notice", "OfflineNotice") > 0; })) << serverLog();

    // The mate plays on alone for two turns, the captain's balls shot by its own phone.
    ASSERT_TRUE(playBattle([this] { return turns[0].hashes.size() >= 2; })) << dump() << serverLog();
    collect(mateSeen, turns[0]);

    // The captain's App again, on the same stores, while the mate plays on: home offers the re-entry.
    combat::NetCbtProcedure* mateBattle = app::runningTeamBattle(mate);
    ASSERT_NE(mateBattle, nullptr);
    followTurns(*mateBattle, meanwhile);
    afterParkedFrames = [this, &mate] {
        if (combat::NetCbtProcedure* p = app::runningTeamBattle(mate); p != nullptr && p->record() != nullptr) {
            shootWhenDue(*p, meanwhile);
        }
    };
    ASSERT_NO_FATAL_FAILURE(toHome("tester"));
    ASSERT_EQ(userOf(*app), captainId);
    EXPECT_EQ(app->settings().getInteger("MModelState" + captainId), 21);
    EXPECT_EQ(app->settings().getInteger("MModelPort" + captainId), ports.team);
    ASSERT_TRUE(waitFor([this] { return app->director().runningScene()->getChildByTag(home::kReenterTag) != nullptr; }))
        << dump();

    // Its re-enter button: the login to the saved team server, ReEnterTeam on home with the
    // latest relayed shot, and straight into the running battle (no loading scene).
    ASSERT_NO_FATAL_FAILURE(handler("TTmenuMultiModelReenter01", 0));
    ASSERT_TRUE(waitFor(
        [this] {
            const combat::NetCbtProcedure* p = app::runningTeamBattle(*app);
            return running(*app, "netCombatScene") && p != nullptr && p->record() != nullptr;
        },
        6000))
        << dump() << serverLog();
    afterParkedFrames = nullptr;
    collect(mateSeen, meanwhile);
    EXPECT_EQ(logged("reenter", "user " + captainId + " timstamp "), 1) << serverLog();
    EXPECT_EQ(app->state<app::LoadFlashState>().handOvers, 0);
    EXPECT_EQ(app->settings().getInteger("MModelState" + captainId), 21);
    const auto frames = roomFrames(*app);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().first, "LoginGame") << "the last room message: the returning phone's login";
    const combat::NetCbtProcedure* returned = app::runningTeamBattle(*app);
    ASSERT_TRUE(returned->linkReset);
    for (const auto& [slot, seat] : returned->seats) {
        EXPECT_EQ(seat.isOffline, seat.memPos == returned->myIDPos) << slot << ": its own balls stay offline";
    }

    // Both to the victory; the returning phone takes the shots relayed after its snapshot (the end
    // notice may stop it before the last of them, as it stops any phone that is behind).
    long long fromSnapshot = 0; // the timstamp of the shot ReEnterTeam handed over
    const std::string mark = " timstamp ";
    for (const auto& e : server.logEntries()) {
        if (const auto at = e.body.find(mark); e.server == "team" && e.path == "reenter" && at != std::string::npos) {
            fromSnapshot = std::stoll(e.body.substr(at + mark.size()));
        }
    }
    ASSERT_GT(fromSnapshot, 0);
    long long lastTaken = 0;
    bool resynchronised = false;
    ASSERT_TRUE(playBattle([this, &lastTaken, &resynchronised] {
        if (const combat::NetCbtProcedure* p = app::runningTeamBattle(*app)) {
            lastTaken = p->scrollTimstamp;
            resynchronised = resynchronised || !p->linkReset;
        }
        return allRunning("multiModelRewardScene");
    })) << dump()
        << serverLog();
    collect(mateSeen, turns[0]);
    EXPECT_TRUE(resynchronised);
    EXPECT_GT(lastTaken, fromSnapshot);
    EXPECT_LE(lastTaken, lastRelayed());

    // From the first turn after the resynchronisation on, the returning phone plays the mate's
    // turns, one after the other, with the same ball in play and the round counter and wave
    // taken from the snapshot. Their whole states are not compared: no message restores what
    // the battle left on the mate's phone before the return, and so they part from there on:
    // the turn of the square ball bodies (each shot resets their places and speeds, not their
    // angles and spins), the turns left of the buffs the cards' passive skills gave at the start,
    // and the enemies' weak points. Each relayed shot sets the places, the HP and the
    // countdowns again; in between the phones may part. The end notice stops each phone where it
    // finds it, so the one behind may play turns more, or fewer, than the other at the end.
    const Turns& back = turns[1];
    ASSERT_FALSE(back.rounds.empty());
    auto at = mateSeen.find(back.rounds.front());
    ASSERT_NE(at, mateSeen.end()) << "the first turn after the return: wave " << back.rounds.front().first << " round "
                                  << back.rounds.front().second;
    std::size_t compared = 0;
    for (; compared < back.rounds.size() && at != mateSeen.end(); ++compared, ++at) {
        EXPECT_EQ(back.rounds[compared], at->first) << "turn " << compared << " after the return";
        EXPECT_EQ(back.balls[compared], at->second) << "turn " << compared << " after the return";
    }
    EXPECT_GE(compared, 3u) << "turns played in step after the return";
    EXPECT_EQ(logged("relay", captainShots), captainRelayed) << "a returning member stays offline, watching";
    for (app::App* client : clients()) {
        const std::string user = userOf(*client);
        EXPECT_EQ(client->settings().getInteger("MModelState" + user), 0) << user;
        EXPECT_FALSE(client->tcp().isConnected()) << user;
    }
    for (const Turns& t : turns) {
        EXPECT_EQ(t.isWin, 1);
    }
}

} // namespace
