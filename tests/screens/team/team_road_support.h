#pragma once
// Up to four clients against one dev server on loopback, each from the login to home and on
// through the team list into one room. The client being driven is the fixture's `app`; the ones
// started before it are parked and run a frame before each of its frames, so their connections
// stay served.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/long_connection.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/net/tcp_client.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/load_flash.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/combat/team_drag.h"
#include "screens/login/login_test_support.h"
#include "screens/team/mission_list.h"
#include "screens/team/team_entries.h"
#include "screens/team/team_room.h"
#include "ui/scroll_view_ex.h"

namespace teamroad {

namespace pb = com::vekt::velin::network::proto;

class TeamRoadTest : public logintest::LoginLoopbackTest {
protected:
    struct Client {
        std::unique_ptr<app::App> app;
        std::unique_ptr<host::HeadlessBackend> backend;
        std::unique_ptr<host::TestDriver> driver;
        bool paused = false; // in the background: a phone runs no frames there
    };

    void TearDown() override
    {
        releaseAll();
        LoginLoopbackTest::TearDown();
    }

    // The account's client from the login to home, its player above the team gate. A client
    // already driven is parked first.
    void toHome(const std::string& account)
    {
        if (app) {
            park();
        }
        if (account != "tester") {
            server.state().addAccount({account, "1", "", {devserver::Role{0, 1, account}}});
        }
        if (!dataRoot.empty()) {
            dataDir = dataRoot / account;
        }
        ASSERT_NO_FATAL_FAILURE(start(1, account, "1"));
        backend->setBeforeFrame([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (auto& c : parked) {
                if (!c.paused) {
                    c.backend->frame();
                }
            }
            if (afterParkedFrames) {
                afterParkedFrames();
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

    // The driven client joins the parked ones; its frames now run before the next one's.
    void park()
    {
        backend->setBeforeFrame([] {});
        parked.push_back({std::move(app), std::move(backend), std::move(driver)});
        lines.clear();
    }

    // The parked client `i` goes as a killed phone goes: its App ends, its connections close.
    void dropParked(std::size_t i)
    {
        Client gone = std::move(parked.at(i));
        parked.erase(parked.begin() + static_cast<std::ptrdiff_t>(i));
        gone.driver.reset();
        gone.backend.reset();
        gone.app.reset();
    }

    // Every client, in the order they were started (the driven one last).
    std::vector<app::App*> clients() const
    {
        std::vector<app::App*> out;
        for (const auto& c : parked) {
            out.push_back(c.app.get());
        }
        if (app) {
            out.push_back(app.get());
        }
        return out;
    }

    app::App& captain() const { return parked.empty() ? *app : *parked.front().app; }

    // Runs every client's frames at `seconds` each.
    void setFrameSeconds(double seconds)
    {
        backend->setFrameSeconds(seconds);
        for (auto& c : parked) {
            c.backend->setFrameSeconds(seconds);
        }
    }

    std::string serverLog() const
    {
        std::string out;
        for (const auto& e : server.logEntries()) {
            out += e.server + " " + e.path + " " + e.c + "." + e.m + " " + std::to_string(e.code) + "\n";
        }
        return out;
    }

    void handler(const char* name, int tag) { handler(*app, name, tag); }

    static void handler(app::App& client, const char* name, int tag)
    {
        auto fn = client.handlers().get(name);
        ASSERT_TRUE(fn) << name;
        auto sender = host::MenuItem::create();
        sender->setTag(tag);
        fn(*sender);
    }

    // The team server's log entries of one path whose body holds `needle`.
    int logged(const std::string& path, const std::string& needle) const
    {
        int n = 0;
        for (const auto& e : server.logEntries()) {
            n += e.server == "team" && e.path == path && e.body.find(needle) != std::string::npos ? 1 : 0;
        }
        return n;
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

    static std::string nameOf(app::App& client) { return client.state<app::Win01bData>().playerInfo->nickName; }
    static std::string userOf(app::App& client)
    {
        return std::to_string(client.state<app::Win01bData>().playerInfo->userId);
    }

    // The name label of seat `seat` (1..4) of a client's room, or "<empty>" for a waiting seat.
    static std::string seatName(app::App& client, int seat)
    {
        auto layer = team::multiModelRoom(client).layer.lock();
        auto node = layer ? layer->getMember(std::string(team::kSeat[seat - 1])) : nullptr;
        auto content = node ? node->getChildByTag(team::kSeatContentTag) : nullptr;
        auto name =
            content ? std::dynamic_pointer_cast<host::LabelTTF>(content->getChildByTag(team::kSeatNameTag)) : nullptr;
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

    // Every seat of every client shows the members in the order they came, the rest wait.
    void expectSeats(long long roomId)
    {
        const auto all = clients();
        for (std::size_t i = 0; i < all.size(); ++i) {
            app::App& client = *all[i];
            ASSERT_NE(teamOf(client), nullptr) << i;
            EXPECT_EQ(teamOf(client)->id(), roomId) << i;
            for (int seat = 1; seat <= 4; ++seat) {
                const auto k = static_cast<std::size_t>(seat - 1);
                EXPECT_EQ(seatName(client, seat), k < all.size() ? nameOf(*all[k]) : "<empty>")
                    << "client " << i << " seat " << seat;
            }
        }
    }

    // From home the captain ("tester") opens the list, a board and a room on the team server;
    // `members - 1` mates ("mate", "mate2", "mate3") quick-join it, one after the other; the
    // captain starts and all reach the team battle. Every room message is checked on the way.
    void roomInTheBattle(int members, double cardHp = 0)
    {
        ASSERT_NO_FATAL_FAILURE(toHome("tester"));
        setCardHp(cardHp);
        ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
        ASSERT_TRUE(waitFor([this] {
            return sceneRunning("multiModelListScene") && !team::multiModelList(*app).cells.empty();
        })) << dump();
        EXPECT_EQ(bodies("getGroupInfo"), std::vector<std::string>{"c=Mission&m=getGroupInfo&params={}&k=***"});
        // Type 5, then type 1; the type without a board (2) and the code without a row are left out.
        const auto& list = team::multiModelList(*app);
        EXPECT_EQ(list.allMissionType, (std::vector<int>{5, 1}));
        EXPECT_EQ(list.currentMissionIDs.at(5), 500011);
        EXPECT_TRUE(traced("code 500021 has no board"));
        EXPECT_TRUE(traced("code 599991 has no board"));

        // The board of type 5 opens; 0.2 s later its selector hangs on the cell.
        team::tapBoard(*app, 5);
        backend->frames(20);
        auto cell = std::dynamic_pointer_cast<ui::ScrollViewExCell>(list.cells.front().lock());
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isExpanded);
        auto selector = cell->getChildByTag(team::kSelectorTag);
        ASSERT_TRUE(selector) << dump();
        // The toggle shows the two difficulties beside the current one (1): 2 and 3.
        ASSERT_NO_FATAL_FAILURE(handler(team::kToggleHandler, 5));
        EXPECT_FALSE(selector->getMember("diffEntry1")->isVisible());
        EXPECT_TRUE(selector->getMember("diffEntry2")->isVisible());
        EXPECT_TRUE(selector->getMember("diffEntry3")->isVisible());
        team::chooseDifficulty(*app, 5, 2);
        EXPECT_EQ(team::multiModelList(*app).currentMissionIDs.at(5), 500012);
        EXPECT_FALSE(selector->getMember("diffEntry2")->isVisible());

        // Create: the platform server's team server, saved, and the room opened on it with the
        // chosen row; it logs in and creates the room.
        ASSERT_NO_FATAL_FAILURE(handler(team::kCreateHandler, 5));
        ASSERT_TRUE(waitFor([this] { return sceneRunning("multiModelRoomScene") && teamOf(*app) != nullptr; }))
            << dump() << serverLog();
        EXPECT_EQ(bodies("getMostIdleServer"), std::vector<std::string>{"k=***"});
        const auto& room = team::multiModelRoom(*app);
        EXPECT_EQ(room.missionRow->numberOr("ID", 0), 500012);
        EXPECT_FALSE(room.teamId);
        EXPECT_TRUE(room.create);
        EXPECT_EQ(app->longConnection().g_accountIP(), "127.0.0.1");
        EXPECT_EQ(app->longConnection().g_accountPort(), ports.team);
        const std::string user = userOf(*app);
        EXPECT_EQ(app->settings().getInteger("MModelState" + user), 11);
        EXPECT_EQ(app->settings().getString("MModelHost" + user), "127.0.0.1");
        EXPECT_EQ(app->settings().getInteger("MModelPort" + user), ports.team);
        // The room the team server made from the CreateTeam it received: the chosen mission, this player.
        const pb::TeamDTO& made = *teamOf(*app);
        EXPECT_EQ(made.instanceid(), 500012);
        EXPECT_EQ(std::to_string(made.captain()), user);
        const long long roomId = made.id();
        ASSERT_NO_FATAL_FAILURE(expectSeats(roomId));

        // The mates quick-join the same mission one after the other, are handed that room and
        // join it; every seat on every client follows.
        for (int k = 1; k < members; ++k) {
            ASSERT_NO_FATAL_FAILURE(toHome(k == 1 ? "mate" : "mate" + std::to_string(k)));
            setCardHp(cardHp);
            ASSERT_NO_FATAL_FAILURE(handler("TTmenuhomepageSelector02_02", 0));
            ASSERT_TRUE(waitFor([this] {
                return sceneRunning("multiModelListScene") && !team::multiModelList(*app).cells.empty();
            })) << dump();
            team::chooseDifficulty(*app, 5, 2);
            ASSERT_NO_FATAL_FAILURE(handler(team::kQuickJoinHandler, 5));
            const auto seated = [this, k] {
                const auto all = clients();
                return sceneRunning("multiModelRoomScene") && std::all_of(all.begin(), all.end(), [k](app::App* c) {
                           const auto* t = teamOf(*c);
                           return t != nullptr && t->memberdto_size() == k + 1 && seatName(*c, k + 1) != "<empty>";
                       });
            };
            ASSERT_TRUE(waitFor(seated)) << dump() << serverLog();
            EXPECT_EQ(bodies("quikJoin").back(), "k=***&instanceId=500012");
            EXPECT_EQ(team::multiModelRoom(*app).missionRow->numberOr("ID", 0), 500012);
            EXPECT_EQ(team::multiModelRoom(*app).teamId, roomId);
            EXPECT_EQ(app->longConnection().g_accountPort(), ports.team);
            EXPECT_NE(nameOf(*app), nameOf(captain()));
            ASSERT_NO_FATAL_FAILURE(expectSeats(roomId));
        }

        // The captain starts: all show the pre-start notice's state and reach the team battle
        // through the loading scene, seated as the count gives them balls.
        team::askStart(captain());
        ASSERT_TRUE(waitFor([this] { return allRunning("netCombatScene"); }, 6000)) << dump() << serverLog();
        const auto all = clients();
        for (std::size_t i = 0; i < all.size(); ++i) {
            app::App& client = *all[i];
            const auto& seats = client.state<app::TeamModeState>();
            EXPECT_EQ(client.settings().getInteger("MModelState" + userOf(client)), 21) << i;
            EXPECT_GE(client.state<app::LoadFlashState>().handOvers, 1) << i;
            if (members == 2) {
                EXPECT_EQ(seats.myPos1, 2 + 2 * static_cast<int>(i)) << i;
                EXPECT_EQ(seats.myPos2, 3 + 2 * static_cast<int>(i)) << i;
            } else if (members == 4) {
                EXPECT_EQ(seats.myPos1, 2 + static_cast<int>(i)) << i;
                EXPECT_EQ(seats.myPos2, 0) << i;
            }
        }

        // Every room message as the team server received it, in order.
        const auto frames = roomFrames(*app);
        ASSERT_EQ(frames.size(), 2u * static_cast<std::size_t>(members) + 1) << serverLog();
        EXPECT_EQ(frames[0].first, "LoginGame");
        EXPECT_EQ(frames[0].second, "content=***");
        EXPECT_EQ(frames[1].first, "CreateTeam");
        pb::CreateTeam_C2S_Msg sentCreate;
        ASSERT_TRUE(sentCreate.ParseFromString(unhex(frames[1].second)));
        EXPECT_EQ(sentCreate.instanceid(), 500012);
        EXPECT_FALSE(sentCreate.has_password());
        for (int k = 1; k < members; ++k) {
            const auto at = static_cast<std::size_t>(2 * k);
            EXPECT_EQ(frames[at].first, "LoginGame") << k;
            EXPECT_EQ(frames[at + 1].first, "JoinTeam") << k;
            pb::JoinTeam_C2S_Msg sentJoin;
            ASSERT_TRUE(sentJoin.ParseFromString(unhex(frames[at + 1].second)));
            EXPECT_EQ(sentJoin.teamid(), roomId);
            EXPECT_EQ(sentJoin.carddto_size(), 2);
        }
        EXPECT_EQ(frames.back(), (std::pair<std::string, std::string>{"StartGame", "content="}));
    }

    // What one client saw of the battle: the state at the start of every turn, the drops, the end.
    struct Turns {
        std::vector<std::uint64_t> hashes;
        // The same turns: the tick they began at, waves left and round counter, the ball in play.
        std::vector<long long> starts;
        std::vector<std::pair<int, int>> rounds;
        std::vector<int> balls;
        long long start = -1;
        bool shot = false;
        std::vector<combat::DropShow> drops;
        int isWin = -1;
        int rewardFrames = 0;                     // frames with the reward screen running
        int drags = 0;                            // of the client's own balls
        std::vector<combat::BattleCommand> shots; // the battle's commands as run, the last seen
    };

    // Every client drags its own ball in play once a turn, after a different while each turn,
    // at 30 frames a second, until `done` or `maxFrames`; whether `done` came. A later call goes
    // on with the turns seen so far; a paused client is left alone.
    bool playBattle(const std::function<bool()>& done, int maxFrames = 40000)
    {
        const auto all = clients();
        if (turns.size() != all.size()) {
            turns.assign(all.size(), Turns{});
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            combat::NetCbtProcedure* p = app::runningTeamBattle(*all[i]);
            if (p == nullptr) {
                ADD_FAILURE() << "client " << i << " runs no team battle";
                return false;
            }
            followTurns(*p, turns[i]);
        }
        setFrameSeconds(1.0 / 30);
        for (int f = 0; f < maxFrames && !done(); ++f) {
            backend->frame(); // the parked clients' frames run before it
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (i < parked.size() && parked[i].paused) {
                    continue;
                }
                Turns& t = turns[i];
                t.rewardFrames += running(*all[i], "multiModelRewardScene") ? 1 : 0;
                combat::NetCbtProcedure* p = app::runningTeamBattle(*all[i]);
                if (p == nullptr || p->record() == nullptr) {
                    continue;
                }
                t.drops = p->dropped;
                t.shots = p->commandLog();
                t.isWin = p->isWin;
                if (silent.count(i) == 0) {
                    shootWhenDue(*p, t);
                }
            }
        }
        return done();
    }

    // Records into `t` the state at the start of every turn of the battle `p`.
    static void followTurns(combat::NetCbtProcedure& p, Turns& t)
    {
        p.afterTick = [&p, &t](long long) {
            const combat::CombatRecord* rec = p.record();
            if (rec != nullptr && rec->combatState == 1 && p.turnStartTick != t.start) {
                t.start = p.turnStartTick;
                t.shot = false;
                t.hashes.push_back(p.teamStateHash(false));
                t.starts.push_back(p.turnStartTick);
                t.rounds.emplace_back(rec->lastCombatTimes, p.type5BossRound);
                t.balls.push_back(p.nowAvailableTarget);
            }
        };
    }

    // Drags the client's own ball in play once a turn, after a different while each turn.
    static void shootWhenDue(combat::NetCbtProcedure& p, Turns& t)
    {
        const int turn = static_cast<int>(t.hashes.size());
        if (!p.released() && team_test::dueToShoot(p, turn, t.shot)) {
            t.shot = true;
            ++t.drags;
            team_test::dragOwnBall(p, turn);
        }
    }

    // Whether every client runs the scene of `key`.
    bool allRunning(const char* key) const
    {
        const auto all = clients();
        return std::all_of(all.begin(), all.end(), [key](app::App* c) { return running(*c, key); });
    }

    // Every client goes, the driven one first (it serves the parked ones' frames).
    void releaseAll()
    {
        driver.reset();
        backend.reset();
        app.reset();
        while (!parked.empty()) {
            parked.pop_back();
        }
    }

    std::vector<Client> parked;
    std::vector<Turns> turns;     // by client, as playBattle saw them
    std::set<std::size_t> silent; // clients whose players never drag (by index in clients())
    // Set: each account's stores persist in its own folder below it (a restarted App finds them).
    std::filesystem::path dataRoot;
    // Set: runs after the parked clients' frames, before each frame of a client toHome starts.
    std::function<void()> afterParkedFrames;
};

} // namespace teamroad
