// The team mission list and the reward screen against the dev server on loopback. From home the
// team button opens the list (49003); a board is opened, its difficulty changed and a room asked
// for (49001) and the room screen creates it on the team server. A second client quick-joins
// (49002) and is handed that room. The reward screen, entered with a
// room record as the victory leaves it, counts up, shows its icons and returns home through
// 53001. Every request body as the dev server received it. Both members play the battle to
// the victory and reach the reward screen; a room of two with cards of 1 HP loses and both go
// home with the team state cleared. Four clients meet in one room and play to the victory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/team_mode_state.h"
#include "host/net/tcp_client.h"
#include "proto/team_msg.pb.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_reward.h"
#include "screens/team/team_road_support.h"

namespace {

namespace pb = com::vekt::velin::network::proto;
using namespace team;

class TeamRoad : public teamroad::TeamRoadTest {};

TEST_F(TeamRoad, FromHomeTheListOpensTheRoomAMateJoinsAndBothReachTheTeamBattle)
{
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));

    // Both play the battle, each dragging its own balls: at the start of every turn both phones
    // hold the same state, the drops fly in the same order, and the victory opens the reward
    // screen on both with the long connection closed and MModelState 0.
    ASSERT_TRUE(playBattle([this] { return allRunning("multiModelRewardScene"); })) << dump() << serverLog();
    EXPECT_GE(turns[0].hashes.size(), 4u);
    EXPECT_EQ(turns[0].hashes, turns[1].hashes) << "the state at the start of every turn";
    EXPECT_FALSE(turns[0].drops.empty());
    EXPECT_EQ(turns[0].drops, turns[1].drops) << "the drops in the same order";
    const auto all = clients();
    for (std::size_t i = 0; i < all.size(); ++i) {
        app::App& client = *all[i];
        EXPECT_EQ(turns[i].isWin, 1) << i;
        EXPECT_EQ(client.settings().getInteger("MModelState" + userOf(client)), 0) << i;
        EXPECT_FALSE(client.state<app::TeamModeState>().netCRD) << "the battle released";
        EXPECT_FALSE(client.tcp().isConnected()) << "the long connection closed";
        EXPECT_GT(rewardScreen(client).summary.coins, 0) << "the room record's coins count up";
    }
    // The mate's return from its reward screen: 53001, then home.
    const auto getInfos = bodies("getInfo").size();
    ASSERT_NO_FATAL_FAILURE(handler(kRewardReturnHandler, 0));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_EQ(bodies("getInfo").size(), getInfos + 1);
    EXPECT_EQ(bodies("getInfo").back(), "c=Player&m=getInfo&params={}&k=***");

    // Another mission has no waiting room: teamId 0 opens the room without a room id.
    app::openScreen(*app, "multiModelListScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty(); }))
        << dump();
    ASSERT_NO_FATAL_FAILURE(handler(kQuickJoinHandler, 1));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRoomScene"); })) << dump();
    EXPECT_EQ(bodies("quikJoin").back(), "k=***&instanceId=500001");
    EXPECT_EQ(team::multiModelRoom(*app).missionRow->numberOr("ID", 0), 500001);
    EXPECT_FALSE(team::multiModelRoom(*app).teamId);
    EXPECT_TRUE(team::multiModelRoom(*app).create);
}

TEST_F(TeamRoad, FourClientsMeetInOneRoomAndPlayTheBattleToVictoryInStep)
{
    // Four phones, one ball each: every seat on every phone, the start, and the battle with the
    // same state at the start of every turn on all four, to the reward screen.
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(4));
    ASSERT_TRUE(playBattle([this] { return allRunning("multiModelRewardScene"); })) << dump() << serverLog();
    ASSERT_EQ(turns.size(), 4u);
    EXPECT_GE(turns[0].hashes.size(), 4u);
    for (std::size_t i = 1; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].hashes, turns[0].hashes) << "phone " << i << ": the state at the start of every turn";
        EXPECT_EQ(turns[i].drops, turns[0].drops) << "phone " << i << ": the drops in the same order";
    }
    EXPECT_FALSE(turns[0].drops.empty());
    const auto all = clients();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(turns[i].isWin, 1) << i;
        EXPECT_EQ(all[i]->settings().getInteger("MModelState" + userOf(*all[i])), 0) << i;
        EXPECT_FALSE(all[i]->tcp().isConnected()) << i;
    }
    // Each phone dragged its own ball in its turns.
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_GT(turns[i].drags, 0) << i;
    }
}

TEST_F(TeamRoad, AMemberBackFromTheBackgroundResynchronisesAndStaysInStepToTheVictory)
{
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));
    app::App& away = captain();
    const auto seen = [this](std::size_t client) { return turns.size() > client ? turns[client].hashes.size() : 0u; };
    ASSERT_TRUE(playBattle([&] { return seen(1) >= 3; })) << dump() << serverLog();

    // The captain's phone goes to the background: the long connection closes, it runs no frames.
    // The team server drops it; the mate's phone shoots its balls from then on.
    away.native().lifeEvents().raiseEnterBackground();
    parked[0].paused = true;
    EXPECT_FALSE(away.tcp().isConnected());
    const std::size_t before = seen(0);
    const std::size_t mateBefore = seen(1);
    ASSERT_TRUE(playBattle([&] { return seen(1) >= mateBefore + 3; })) << dump() << serverLog();

    // Back: the connection mask, a forced login, and the room's latest shot resynchronises the
    // battle, the captain's own balls now shot automatically on its phone as on the mate's.
    parked[0].paused = false;
    away.native().lifeEvents().raiseEnterForeground();
    ASSERT_TRUE(playBattle([this] { return allRunning("multiModelRewardScene"); })) << dump() << serverLog();
    // The captain's phone runs on its own clock from the resynchronisation: its shots are
    // matched to the mate's in order, not by tick.
    const auto& back = turns[0];
    const auto& mate = turns[1];
    ASSERT_GE(back.hashes.size(), before + 4) << "turns played after the return";
    const auto shotsOf = [](const Turns& t, long long after) {
        std::vector<combat::BattleCommand> out;
        for (const auto& c : t.shots) {
            if (c.kind == combat::BattleCommand::Kind::Shoot && c.tick > after) {
                out.push_back(c);
            }
        }
        return out;
    };
    const auto backShots = shotsOf(back, back.starts[before]);
    const auto mateShots = shotsOf(mate, 0);
    ASSERT_FALSE(backShots.empty());
    // A relayed shot's impulse is the same to the bit; an automatic one is aimed from the ball's
    // place, which may part in the last bits between relayed shots (see below).
    const auto sameShot = [](const combat::BattleCommand& a, const combat::BattleCommand& b) {
        if (a.slot != b.slot || a.automatic != b.automatic || a.impulse.has_value() != b.impulse.has_value()) {
            return false;
        }
        if (!a.impulse || !a.automatic) {
            return a.impulse == b.impulse;
        }
        return std::abs(a.impulse->x - b.impulse->x) < 1e-3 && std::abs(a.impulse->y - b.impulse->y) < 1e-3;
    };
    const auto onMate = std::find_if(mateShots.begin(), mateShots.end(),
                                     [&](const combat::BattleCommand& c) { return sameShot(c, backShots.front()); });
    ASSERT_NE(onMate, mateShots.end()) << "the captain's first shot after the return is one the mate played";
    EXPECT_GT(onMate - mateShots.begin(), 0) << "the mate played on while it was away";
    // The end notice stops each phone where it finds it: the one behind may shoot more, or fewer,
    // at the end; the shots both played are compared.
    const std::size_t both = std::min(backShots.size(), static_cast<std::size_t>(mateShots.end() - onMate));
    ASSERT_GE(both, 8u) << "shots played after the return";
    const std::vector<combat::BattleCommand> mateAfter(onMate, onMate + static_cast<long>(both));
    // The turn a shot was fired in: the last that began at or before it.
    const auto turnOf = [](const Turns& t, long long tick) {
        const auto after = std::upper_bound(t.starts.begin(), t.starts.end(), tick);
        return static_cast<std::size_t>(after - t.starts.begin()) - 1;
    };
    // Every shot both played after the return is the one the mate's phone played, each in the
    // turn of that ball on both phones.
    for (std::size_t k = 0; k < mateAfter.size(); ++k) {
        ASSERT_TRUE(sameShot(backShots[k], mateAfter[k])) << "shot " << k << " after the return";
        EXPECT_EQ(back.balls[turnOf(back, backShots[k].tick)], mate.balls[turnOf(mate, mateAfter[k].tick)]) << k;
    }
    // The whole states are not compared: no message carries the balls' angle and spin, the
    // physics engine's contact history, the buffs' turns or the weak points, so between relayed
    // shots the captain's phone may part from the mate's; each relayed shot's snapshot sets
    // places, HP, countdowns and the seed again.
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(turns[i].isWin, 1) << i;
    }

    // The team server heard the captain log in twice and sent it the room with its latest shot.
    const std::string captainId = userOf(away);
    int logins = 0;
    int reEnters = 0;
    for (const auto& e : server.logEntries()) {
        logins += e.server == "team" && e.path == "frame" && e.type &&
                          *e.type == away.longConnection().dictionaries().c2s("LoginGame") && e.body == "content=***"
                      ? 1
                      : 0;
        if (e.server == "team" && e.path == "reenter") {
            ++reEnters;
            EXPECT_NE(e.body.find("user " + captainId + " timstamp "), std::string::npos) << e.body;
        }
    }
    EXPECT_EQ(logins, 3) << "the captain's two logins and the mate's";
    EXPECT_EQ(reEnters, 1);
}

TEST_F(TeamRoad, AMemberWhoLetsItsTurnStallGoesHomeAndItsNextRoomLogsInAgain)
{
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2));
    app::App& idle = captain();
    const std::string user = userOf(idle);
    const long long firstRoom = teamOf(idle)->id();
    // The captain's player never drags: about 16 s into its turn the waiting phone's idle sync has
    // the team server shoot the ball itself and drop the captain, whose phone goes home.
    silent.insert(0);
    ASSERT_TRUE(playBattle([&] { return running(idle, "homeScene"); })) << dump() << serverLog();
    EXPECT_EQ(logged("stalled", "member 1 "), 1) << serverLog();
    EXPECT_EQ(idle.settings().getInteger("MModelState" + user), 0);
    EXPECT_EQ(teamOf(idle), nullptr) << "the room is forgotten";
    EXPECT_FALSE(idle.tcp().isConnected()) << "the dropped phone's login is over";

    // While the mate plays on, the captain's player opens the list again and creates a room: its
    // phone logs in to the team server again and gets a new room, alone in it.
    combat::NetCbtProcedure* mateBattle = app::runningTeamBattle(*app);
    ASSERT_NE(mateBattle, nullptr);
    afterParkedFrames = [this] {
        if (combat::NetCbtProcedure* p = app::runningTeamBattle(*app); p != nullptr && p->record() != nullptr) {
            shootWhenDue(*p, turns[1]);
        }
    };
    const std::size_t framesBefore = roomFrames(idle).size();
    ASSERT_NO_FATAL_FAILURE(handler(idle, "TTmenuhomepageSelector02_02", 0));
    ASSERT_TRUE(waitFor([&idle] {
        return running(idle, "multiModelListScene") && !team::multiModelList(idle).cells.empty();
    })) << dump();
    team::tapBoard(idle, 5);
    backend->frames(20);
    ASSERT_NO_FATAL_FAILURE(handler(idle, team::kCreateHandler, 5));
    ASSERT_TRUE(waitFor([&idle] { return running(idle, "multiModelRoomScene") && teamOf(idle) != nullptr; }))
        << dump() << serverLog();
    afterParkedFrames = nullptr;
    EXPECT_NE(teamOf(idle)->id(), firstRoom);
    EXPECT_EQ(seatName(idle, 1), nameOf(idle));
    EXPECT_EQ(seatName(idle, 2), "<empty>");
    const auto frames = roomFrames(idle);
    ASSERT_EQ(frames.size(), framesBefore + 2) << serverLog();
    EXPECT_EQ(frames[framesBefore].first, "LoginGame");
    EXPECT_EQ(frames[framesBefore + 1].first, "CreateTeam");
}

TEST_F(TeamRoad, ARoomOfTwoLosesTheBattleAndBothGoHomeWithTheTeamStateCleared)
{
    // Cards of 1 HP: the first enemy hit ends the team HP; the team server hears it from the
    // zero-impulse Scroll and sends the lost end notice to both.
    ASSERT_NO_FATAL_FAILURE(roomInTheBattle(2, 1));
    ASSERT_TRUE(playBattle([this] { return allRunning("homeScene"); })) << dump() << serverLog();
    EXPECT_EQ(turns[0].rewardFrames + turns[1].rewardFrames, 0) << "no reward screen after a defeat";
    ASSERT_FALSE(turns[0].hashes.empty());
    // Up to the end, which each phone meets in its own turn.
    for (std::size_t t = 0; t < std::min(turns[0].hashes.size(), turns[1].hashes.size()); ++t) {
        EXPECT_EQ(turns[0].hashes[t], turns[1].hashes[t]) << "turn " << t;
    }
    for (app::App* client : clients()) {
        EXPECT_EQ(client->settings().getInteger("MModelState" + userOf(*client)), 0);
        EXPECT_FALSE(client->state<app::TeamModeState>().TeamInfo.has_value()) << "the room record goes with a defeat";
        EXPECT_FALSE(client->state<app::TeamModeState>().netCRD) << "the battle released";
        EXPECT_FALSE(client->tcp().isConnected()) << "the long connection closed";
    }
    // The team server's log: one end notice, lost.
    std::vector<bool> ends;
    for (const auto& e : server.logEntries()) {
        if (e.server == "team" && e.path == "notice" && e.body.rfind("EndNotice ", 0) == 0) {
            pb::EndNotice_S2C_Msg m;
            std::string bytes;
            const std::string hex = e.body.substr(e.body.find(' ') + 1);
            for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
                bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
            }
            ASSERT_TRUE(m.ParseFromString(bytes));
            ends.push_back(m.win());
        }
    }
    EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST_F(TeamRoad, TheRewardScreenCountsUpShowsItsIconsAndReturnsHomeWithFreshFigures)
{
    ASSERT_NO_FATAL_FAILURE(toHome("tester"));
    // The room record as the victory leaves it: mission 500011 (800 coins, 200 experience), a
    // wave of 100 coins, a card twice and an equipment, and a type the screen leaves out.
    pb::TeamDTO team;
    team.set_serverid(1);
    team.set_host("127.0.0.1");
    team.set_port(1);
    team.set_id(1001);
    team.set_instanceid(500011);
    auto* wave = team.add_teambonusdto();
    wave->set_type(1);
    auto bonus = [wave](int type, int code, int num) {
        auto* b = wave->add_missionbonusdto();
        b->set_type(type);
        b->set_code(code);
        b->set_num(num);
    };
    bonus(1, 0, 100);
    bonus(6, 4004001, 1);
    bonus(6, 4004001, 2);
    bonus(7, 8101, 1);
    bonus(3, 0, 50);
    app->state<app::TeamModeState>().TeamInfo = team;
    // The fixture's player as 53001 will bring it, with other figures than the store holds now.
    auto& player = *app->state<app::Win01bData>().playerInfo;
    const long long money = player.money;
    player.money = 1;
    app::openScreen(*app, "multiModelRewardScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRewardScene"); })) << dump();
    const auto& s = rewardScreen(*app);
    EXPECT_EQ(s.summary.coins, 900);
    EXPECT_EQ(s.summary.exp, 200);
    // 900 coins at 7 a frame: the last frame shows 900, never 903.
    backend->frames(60);
    const auto midway = std::stoll(label(kCoinLabel));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 900);
    ASSERT_TRUE(waitFor([&s] { return s.iconsShown; }, 600));
    EXPECT_EQ(label(kCoinLabel), "900");
    EXPECT_EQ(label(kExpLabel), "200");
    auto layer = app::rootLayerOf(*app->director().runningScene());
    EXPECT_TRUE(layer->getMember("rewardIcon1")->isVisible());
    EXPECT_TRUE(layer->getMember("rewardIcon2")->isVisible());
    EXPECT_FALSE(layer->getMember("rewardIcon3")->isVisible());
    auto cardLabel = std::dynamic_pointer_cast<host::LabelTTF>(
        layer->getMember("rewardIcon1")->getParent()->getChildByTag(kRewardLabelTag));
    ASSERT_TRUE(cardLabel);
    EXPECT_NE(cardLabel->getString().find("\nx3"), std::string::npos) << cardLabel->getString();

    // The return: 53001, the store merged, home.
    const auto playerInfos = [this] {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == "Player" && e.m == "getInfo") {
                out.push_back(e.body);
            }
        }
        return out;
    };
    const auto before = playerInfos().size();
    ASSERT_NO_FATAL_FAILURE(handler(kRewardReturnHandler, 0));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); })) << dump();
    ASSERT_GT(playerInfos().size(), before);
    EXPECT_EQ(playerInfos()[before], "c=Player&m=getInfo&params={}&k=***");
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, money);
}

} // namespace
