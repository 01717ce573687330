// The team mission list and the reward screen against the dev server on loopback. From home the
// team button opens the list (49003); a board is opened, its difficulty changed and a room asked
// for (49001); the room screen, not built yet, is stood in for by an init set on its key, which
// checks what the list hands it and creates the room on the team server as the room will. A
// second client quick-joins (49002) and is handed that room. The reward screen, entered with a
// room record as the victory leaves it, counts up, shows its icons and returns home through
// 53001. Every request body as the dev server received it. Both members play the battle to
// the victory and reach the reward screen; a room of two with cards of 1 HP loses and both go
// home with the team state cleared.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/long_connection.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "host/engine/director.h"
#include "host/net/tcp_client.h"
#include "host/engine/layer.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/combat/team_drag.h"
#include "screens/login/login_test_support.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_entries.h"
#include "screens/team/team_reward.h"
#include "screens/team/team_room.h"
#include "ui/scroll_view_ex.h"

namespace {

namespace pb = com::vekt::velin::network::proto;
using namespace team;

class TeamRoad : public logintest::LoginLoopbackTest {
protected:
    void toHome(const std::string& account)
    {
        if (account != "tester") {
            server.state().addAccount({account, "1", "", {devserver::Role{0, 1, account}}});
        }
        ASSERT_NO_FATAL_FAILURE(start(1, account, "1"));
        // A client started before this one keeps running its frames (its connections stay served).
        backend->setBeforeFrame([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (otherBackend) {
                otherBackend->frame();
            }
        });
        app->settings().setString(data::kServerId1.key, "1");
        ASSERT_NO_FATAL_FAILURE(pressStart());
        ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene"); }, 6000)) << dump();
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump() << serverLog();
        backend->frames(30);
        auto& player = *app->state<app::Win01bData>().playerInfo;
        player.level = 30; // above the team gate and the fixture's difficulty limits but one
    }

    std::string serverLog() const
    {
        std::string out;
        for (const auto& e : server.logEntries()) {
            out += e.server + " " + e.path + " " + e.c + "." + e.m + " " + std::to_string(e.code) + "\n";
        }
        return out;
    }

    void handler(const char* name, int tag)
    {
        auto fn = app->handlers().get(name);
        ASSERT_TRUE(fn) << name;
        auto sender = host::MenuItem::create();
        sender->setTag(tag);
        fn(*sender);
    }

    std::vector<std::string> bodies(const std::string& needle) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.path.find(needle) != std::string::npos || e.m == needle) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    std::string label(std::string_view member) const
    {
        auto layer = app::rootLayerOf(*app->director().runningScene());
        auto node = layer ? std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember(std::string(member))) : nullptr;
        return node ? node->getString() : "<none>";
    }

    // The room messages the team server received, decoded: name -> bodies in order.
    std::vector<std::pair<std::string, std::string>> roomFrames(app::App& client) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        const auto& dict = client.longConnection().dictionaries();
        for (const auto& e : server.logEntries()) {
            if (e.server != "team" || e.path != "frame" || !e.type) {
                continue;
            }
            for (const char* name : {"LoginGame", "CreateTeam", "JoinTeam", "StartGame", "LeaveTeam"}) {
                if (dict.c2s(name) == *e.type) {
                    out.emplace_back(name, e.body);
                }
            }
        }
        return out;
    }

    // The bytes of a logged "content=<hex>" body.
    static std::string unhex(const std::string& body)
    {
        std::string out;
        for (std::size_t i = std::string("content=").size(); i + 1 < body.size(); i += 2) {
            out += static_cast<char>(std::stoi(body.substr(i, 2), nullptr, 16));
        }
        return out;
    }

    static bool running(app::App& client, const char* key)
    {
        auto scene = client.state<app::SceneTable>().scene(key);
        return scene && client.director().runningScene() == scene;
    }

    static const pb::TeamDTO* teamOf(app::App& client)
    {
        const auto& info = client.state<app::TeamModeState>().TeamInfo;
        return info ? &*info : nullptr;
    }

    // The name label of seat `seat` (1..4) of a client's room, or "<empty>" for a waiting seat.
    static std::string seatName(app::App& client, int seat)
    {
        auto layer = team::multiModelRoom(client).layer.lock();
        auto node = layer ? layer->getMember(std::string(kSeat[seat - 1])) : nullptr;
        auto content = node ? node->getChildByTag(kSeatContentTag) : nullptr;
        auto name = content ? std::dynamic_pointer_cast<host::LabelTTF>(content->getChildByTag(kSeatNameTag)) : nullptr;
        return name ? name->getString() : "<empty>";
    }

    // The held cards' HP on this client (0: as held): they go into the room's card records.
    void setCardHp(double hp)
    {
        if (hp > 0) {
            for (auto& [id, card] : app->state<app::Win01bData>().playerHoldCardInfo) {
                card.hp = hp;
            }
        }
    }

    // From home the captain ("tester") opens the list, a board and a room on the team server; the
    // mate quick-joins it; the captain starts and both reach the team battle. The captain's
    // client ends in `first`, the mate's in `app`. Every room message is checked on the way.
    void twoInTheBattle(double cardHp = 0)
    {
        ASSERT_NO_FATAL_FAILURE(toHome("tester"));
        setCardHp(cardHp);
        ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
        ASSERT_TRUE(waitFor([this] {
            return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty();
        })) << dump();
        EXPECT_EQ(bodies("getGroupInfo"), std::vector<std::string>{"c=Mission&m=getGroupInfo&params={}&k=***"});
        // Type 5, then type 1; the type without a board (2) and the code without a row are left out.
        const auto& list = multiModelList(*app);
        EXPECT_EQ(list.allMissionType, (std::vector<int>{5, 1}));
        EXPECT_EQ(list.currentMissionIDs.at(5), 500011);
        EXPECT_TRUE(traced("code 500021 has no board"));
        EXPECT_TRUE(traced("code 599991 has no board"));

        // The board of type 5 opens; 0.2 s later its selector hangs on the cell.
        tapBoard(*app, 5);
        backend->frames(20);
        auto cell = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells.front().lock());
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isExpanded);
        auto selector = cell->getChildByTag(kSelectorTag);
        ASSERT_TRUE(selector) << dump();
        // The toggle shows the two difficulties beside the current one (1): 2 and 3.
        ASSERT_NO_FATAL_FAILURE(handler(kToggleHandler, 5));
        EXPECT_FALSE(selector->getMember("diffEntry1")->isVisible());
        EXPECT_TRUE(selector->getMember("diffEntry2")->isVisible());
        EXPECT_TRUE(selector->getMember("diffEntry3")->isVisible());
        chooseDifficulty(*app, 5, 2);
        EXPECT_EQ(multiModelList(*app).currentMissionIDs.at(5), 500012);
        EXPECT_FALSE(selector->getMember("diffEntry2")->isVisible());

        // Create: the platform server's team server, saved, and the room opened on it with the chosen
        // row; it logs in and creates the room.
        ASSERT_NO_FATAL_FAILURE(handler(kCreateHandler, 5));
        ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRoomScene") && teamOf(*app) != nullptr; }))
            << dump() << serverLog();
        EXPECT_EQ(bodies("getMostIdleServer"), std::vector<std::string>{"k=***"});
        const auto& room = team::multiModelRoom(*app);
        EXPECT_EQ(room.missionRow->numberOr("ID", 0), 500012);
        EXPECT_FALSE(room.teamId);
        EXPECT_TRUE(room.create);
        EXPECT_EQ(app->longConnection().g_accountIP(), "127.0.0.1");
        EXPECT_EQ(app->longConnection().g_accountPort(), ports.team);
        const long long captain = app->state<app::Win01bData>().playerInfo->userId;
        const std::string user = std::to_string(captain);
        EXPECT_EQ(app->settings().getInteger("MModelState" + user), 11);
        EXPECT_EQ(app->settings().getString("MModelHost" + user), "127.0.0.1");
        EXPECT_EQ(app->settings().getInteger("MModelPort" + user), ports.team);
        // The room the team server made from the CreateTeam it received: the chosen mission, this player.
        const pb::TeamDTO& made = *teamOf(*app);
        EXPECT_EQ(made.instanceid(), 500012);
        EXPECT_EQ(made.captain(), captain);
        const long long roomId = made.id();
        const std::string captainName = app->state<app::Win01bData>().playerInfo->nickName;
        EXPECT_EQ(seatName(*app, 1), captainName);
        EXPECT_EQ(seatName(*app, 2), "<empty>");

        // A second client quick-joins the same mission, is handed that room and joins it.
        first = std::move(app);
        firstBackend = std::move(backend);
        firstDriver = std::move(driver);
        firstBackend->setBeforeFrame([] {});
        // The first client's idle HTTP connections hold the dev server's workers until their
        // keep-alive runs out (5 s): the second client's requests wait for that. The first client's
        // long connection is served meanwhile.
        for (int i = 0; i < 550; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            firstBackend->frame();
        }
        otherBackend = firstBackend.get();
        lines.clear();
        ASSERT_NO_FATAL_FAILURE(toHome("mate"));
        setCardHp(cardHp);
        ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
        ASSERT_TRUE(waitFor([this] {
            return sceneRunning("multiModelListScene") && !multiModelList(*app).cells.empty();
        })) << dump();
        chooseDifficulty(*app, 5, 2);
        ASSERT_NO_FATAL_FAILURE(handler(kQuickJoinHandler, 5));
        const auto bothSeated = [&] {
            const auto* mine = teamOf(*app);
            const auto* theirs = teamOf(*first);
            return sceneRunning("multiModelRoomScene") && mine != nullptr && mine->memberdto_size() == 2 &&
                   theirs != nullptr && theirs->memberdto_size() == 2;
        };
        ASSERT_TRUE(waitFor(bothSeated)) << dump() << serverLog();
        EXPECT_EQ(bodies("quikJoin").back(), "k=***&instanceId=500012");
        EXPECT_EQ(team::multiModelRoom(*app).missionRow->numberOr("ID", 0), 500012);
        EXPECT_EQ(team::multiModelRoom(*app).teamId, roomId);
        EXPECT_EQ(app->longConnection().g_accountPort(), ports.team);
        const std::string mateName = app->state<app::Win01bData>().playerInfo->nickName;
        EXPECT_NE(mateName, captainName);
        for (app::App* client : {first.get(), app.get()}) {
            EXPECT_EQ(teamOf(*client)->id(), roomId);
            EXPECT_EQ(seatName(*client, 1), captainName);
            EXPECT_EQ(seatName(*client, 2), mateName);
            EXPECT_EQ(seatName(*client, 3), "<empty>");
            EXPECT_EQ(seatName(*client, 4), "<empty>");
        }

        // The captain starts: both show the pre-start notice's state and reach the team battle
        // through the loading scene, seated two balls each.
        team::askStart(*first);
        ASSERT_TRUE(waitFor([&] { return running(*first, "netCombatScene") && running(*app, "netCombatScene"); }, 6000))
            << dump() << serverLog();
        const std::string mateUser = std::to_string(app->state<app::Win01bData>().playerInfo->userId);
        EXPECT_EQ(first->settings().getInteger("MModelState" + user), 21);
        EXPECT_EQ(app->settings().getInteger("MModelState" + mateUser), 21);
        EXPECT_EQ(first->state<app::TeamModeState>().myPos1, 2);
        EXPECT_EQ(first->state<app::TeamModeState>().myPos2, 3);
        EXPECT_EQ(app->state<app::TeamModeState>().myPos1, 4);
        EXPECT_EQ(app->state<app::TeamModeState>().myPos2, 5);
        EXPECT_GE(first->state<app::LoadFlashState>().handOvers, 1);
        EXPECT_GE(app->state<app::LoadFlashState>().handOvers, 1);

        // Every room message as the team server received it, in order.
        const auto frames = roomFrames(*app);
        ASSERT_EQ(frames.size(), 5u) << serverLog();
        EXPECT_EQ(frames[0].first, "LoginGame");
        EXPECT_EQ(frames[0].second, "content=***");
        EXPECT_EQ(frames[1].first, "CreateTeam");
        pb::CreateTeam_C2S_Msg sentCreate;
        ASSERT_TRUE(sentCreate.ParseFromString(unhex(frames[1].second)));
        EXPECT_EQ(sentCreate.instanceid(), 500012);
        EXPECT_FALSE(sentCreate.has_password());
        EXPECT_EQ(frames[2].first, "LoginGame");
        EXPECT_EQ(frames[3].first, "JoinTeam");
        pb::JoinTeam_C2S_Msg sentJoin;
        ASSERT_TRUE(sentJoin.ParseFromString(unhex(frames[3].second)));
        EXPECT_EQ(sentJoin.teamid(), roomId);
        EXPECT_EQ(sentJoin.carddto_size(), 2);
        EXPECT_EQ(frames[4], (std::pair<std::string, std::string>{"StartGame", "content="}));
    }

    // Both clients go, the mate's first (it serves the captain's frames).
    void releaseBoth()
    {
        driver.reset();
        backend.reset();
        app.reset();
        otherBackend = nullptr;
        firstDriver.reset();
        firstBackend.reset();
        first.reset();
    }

    std::unique_ptr<app::App> first;
    std::unique_ptr<host::HeadlessBackend> firstBackend;
    std::unique_ptr<host::TestDriver> firstDriver;
    host::HeadlessBackend* otherBackend = nullptr;
};

TEST_F(TeamRoad, FromHomeTheListOpensTheRoomAMateJoinsAndBothReachTheTeamBattle)
{
    ASSERT_NO_FATAL_FAILURE(twoInTheBattle());

    // Both play the battle, each dragging its own balls: at the start of every turn both phones
    // hold the same state, the drops fly in the same order, and the victory opens the reward
    // screen on both with the long connection closed and MModelState 0.
    struct Turns {
        std::vector<std::uint64_t> hashes;
        long long start = -1;
        bool shot = false;
        std::vector<combat::DropShow> drops;
        int isWin = -1;
    };
    std::array<Turns, 2> turns;
    const std::array<app::App*, 2> clients{first.get(), app.get()};
    for (std::size_t i = 0; i < clients.size(); ++i) {
        combat::NetCbtProcedure* p = app::runningTeamBattle(*clients[i]);
        ASSERT_NE(p, nullptr);
        Turns& t = turns[i];
        p->afterTick = [p, &t](long long) {
            const combat::CombatRecord* rec = p->record();
            if (rec != nullptr && rec->combatState == 1 && p->turnStartTick != t.start) {
                t.start = p->turnStartTick;
                t.shot = false;
                t.hashes.push_back(p->teamStateHash(false));
            }
        };
    }
    backend->setFrameSeconds(1.0 / 30);
    firstBackend->setFrameSeconds(1.0 / 30);
    const auto bothRewarded = [&] {
        return running(*first, "multiModelRewardScene") && running(*app, "multiModelRewardScene");
    };
    for (int f = 0; f < 40000 && !bothRewarded(); ++f) {
        backend->frame(); // the first client's frame runs before it
        for (std::size_t i = 0; i < clients.size(); ++i) {
            combat::NetCbtProcedure* p = app::runningTeamBattle(*clients[i]);
            if (p == nullptr || p->record() == nullptr) {
                continue;
            }
            Turns& t = turns[i];
            t.drops = p->dropped;
            t.isWin = p->isWin;
            const int turn = static_cast<int>(t.hashes.size());
            if (team_test::dueToShoot(*p, turn, t.shot)) {
                t.shot = true;
                team_test::dragOwnBall(*p, turn);
            }
        }
    }
    ASSERT_TRUE(bothRewarded()) << dump() << serverLog();
    EXPECT_GE(turns[0].hashes.size(), 4u);
    EXPECT_EQ(turns[0].hashes, turns[1].hashes) << "the state at the start of every turn";
    EXPECT_FALSE(turns[0].drops.empty());
    EXPECT_EQ(turns[0].drops, turns[1].drops) << "the drops in the same order";
    for (std::size_t i = 0; i < clients.size(); ++i) {
        app::App& client = *clients[i];
        EXPECT_EQ(turns[i].isWin, 1) << i;
        const std::string id = std::to_string(client.state<app::Win01bData>().playerInfo->userId);
        EXPECT_EQ(client.settings().getInteger("MModelState" + id), 0) << i;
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

    releaseBoth();
}

TEST_F(TeamRoad, ARoomOfTwoLosesTheBattleAndBothGoHomeWithTheTeamStateCleared)
{
    // Cards of 1 HP: the first enemy hit ends the team HP; the team server hears it from the
    // zero-impulse Scroll and sends the lost end notice to both.
    ASSERT_NO_FATAL_FAILURE(twoInTheBattle(1));
    const std::array<app::App*, 2> clients{first.get(), app.get()};
    std::array<std::vector<std::uint64_t>, 2> hashes;
    std::array<long long, 2> starts{-1, -1};
    std::array<bool, 2> shot{false, false};
    for (std::size_t i = 0; i < clients.size(); ++i) {
        combat::NetCbtProcedure* p = app::runningTeamBattle(*clients[i]);
        ASSERT_NE(p, nullptr);
        p->afterTick = [p, &h = hashes[i], &start = starts[i], &s = shot[i]](long long) {
            const combat::CombatRecord* rec = p->record();
            if (rec != nullptr && rec->combatState == 1 && p->turnStartTick != start) {
                start = p->turnStartTick;
                s = false;
                h.push_back(p->teamStateHash(false));
            }
        };
    }
    backend->setFrameSeconds(1.0 / 30);
    firstBackend->setFrameSeconds(1.0 / 30);
    const auto bothHome = [&] { return running(*first, "homeScene") && running(*app, "homeScene"); };
    int rewards = 0;
    for (int f = 0; f < 40000 && !bothHome(); ++f) {
        backend->frame(); // the first client's frame runs before it
        for (std::size_t i = 0; i < clients.size(); ++i) {
            rewards += running(*clients[i], "multiModelRewardScene") ? 1 : 0;
            combat::NetCbtProcedure* p = app::runningTeamBattle(*clients[i]);
            if (p == nullptr || p->record() == nullptr || p->released()) {
                continue;
            }
            const int turn = static_cast<int>(hashes[i].size());
            if (team_test::dueToShoot(*p, turn, shot[i])) {
                shot[i] = true;
                team_test::dragOwnBall(*p, turn);
            }
        }
    }
    ASSERT_TRUE(bothHome()) << dump() << serverLog();
    EXPECT_EQ(rewards, 0) << "no reward screen after a defeat";
    ASSERT_FALSE(hashes[0].empty());
    // Up to the end, which each phone meets in its own turn.
    for (std::size_t t = 0; t < std::min(hashes[0].size(), hashes[1].size()); ++t) {
        EXPECT_EQ(hashes[0][t], hashes[1][t]) << "turn " << t;
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
        app::App& client = *clients[i];
        const std::string id = std::to_string(client.state<app::Win01bData>().playerInfo->userId);
        EXPECT_EQ(client.settings().getInteger("MModelState" + id), 0) << i;
        EXPECT_FALSE(client.state<app::TeamModeState>().TeamInfo.has_value()) << "the room record goes with a defeat";
        EXPECT_FALSE(client.state<app::TeamModeState>().netCRD) << "the battle released";
        EXPECT_FALSE(client.tcp().isConnected()) << "the long connection closed";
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
    releaseBoth();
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
