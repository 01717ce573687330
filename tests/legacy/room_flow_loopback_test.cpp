// Two headless clients on the dev server go through the old team-room flow from its hub: the
// captain opens a room for a mission group (the list from the game server), the mate joins it from
// the team list, the captain starts, and both seat the same cards and start the team battle with
// the start notice's seed. Every room message is read back from the dev server's log. A second run
// kicks the mate and leaves: no stale team remains on either client.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/loopback_phone.h"
#include "app/data_modules.h"
#include "app/host_parts.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "combat/seeded_random.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "legacy/room/room_flow.h"
#include "legacy/room/room_hub.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/net_combat_screen.h"
#include "source_dir.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

constexpr long long kGroup = 500001;

std::string fromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

struct Client : apptest::LoopbackPhone {
    Client(devserver::DevServer& server, const devserver::Ports& ports, const std::string& account, long long firstCard)
        : LoopbackPhone(server, account,
                        {"httpPost", "connection", "Error", "repository", "translate", "utils", "combatProcedure",
                         "LoadFlash", "netCbtProcedure"})
    {
        driver = std::make_unique<host::TestDriver>(*backend);
        app->state<app::Session>().otherSeverIp = "127.0.0.1:" + std::to_string(ports.game);
        auto& store = app->state<app::Win01bData>();
        for (int i = 0; i < 2; ++i) {
            const long long code = firstCard + i * 100;
            data::HeldCard card;
            card.id = 100 + i;
            card.cardCode = code;
            card.lvl = 10;
            card.hp = 1000 + i;
            card.attack = 100 + i;
            card.speed = 300;
            store.playerHoldCardInfo[card.id] = card;
            data::LineupCard inLineup;
            static_cast<data::HeldCard&>(inLineup) = card;
            store.playerHoldFateCardInfo["a"][card.id] = inLineup;
            store.playerHoldCardHsingInfo.push_back({.hid = card.id, .rank = "a", .position = i + 1});
        }
        app->longConnection().SetAccountAddr(*app::TeamServerAddress::fromPlatformReply("127.0.0.1", ports.team));

        // The flow from its hub: its module, its screen, the long connection's login.
        app->modules().exec("gui_room");
        app::openScreen(*app, legacy::kRoomHubScene);
        backend->frame();
        auto& connection = app->longConnection();
        connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
    }

    ~Client() override { driver.reset(); }

    std::string running()
    {
        auto scene = app->director().runningScene();
        for (const char* key : {"roomScene", "roomTeamScene", "teamSelectScene", "groupFormationScene", "teamInfoScene",
                                "netCombatScene"}) {
            if (scene && app->state<app::SceneTable>().scene(key) == scene) {
                return key;
            }
        }
        return "";
    }

    // Taps the button of that handler name (and tag, when given) on the running screen.
    bool tap(const std::string& handler, std::optional<int> tag = std::nullopt)
    {
        host::MenuItem* found = nullptr;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            auto* item = dynamic_cast<host::MenuItem*>(&n);
            if (found == nullptr && item != nullptr && item->handlerName() == handler &&
                (!tag || item->getTag() == *tag) && item->isVisibleInTree()) {
                found = item;
            }
        });
        return found != nullptr && driver->tapNode(*found);
    }
    // Taps an unnamed button by its tag (a mission-group row's).
    bool tapTagged(int tag)
    {
        host::MenuItem* found = nullptr;
        host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
            auto* item = dynamic_cast<host::MenuItem*>(&n);
            if (found == nullptr && item != nullptr && item->getTag() == tag && item->handlerName().empty()) {
                found = item;
            }
        });
        return found != nullptr && driver->tapNode(*found);
    }

    app::TeamModeState& team() { return app->state<app::TeamModeState>(); }
    std::vector<long long> seats()
    {
        std::vector<long long> out;
        for (const auto& c : app->state<app::BattleInputs>().army.ranks[0]) {
            out.push_back(c.cardCode);
        }
        return out;
    }

    std::string dump() const { return LoopbackPhone::dump(30); }

    std::unique_ptr<host::TestDriver> driver;
};

class OldRoomFlowLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto started = server.start(so);
        ASSERT_TRUE(started) << started.error();
        ports = *started;
        captain = std::make_unique<Client>(server, ports, "captain", 4004001);
        mate = std::make_unique<Client>(server, ports, "mate", 4004201);
        ASSERT_TRUE(both([&] {
            return captain->app->longConnection().g_isAccountConnect() &&
                   mate->app->longConnection().g_isAccountConnect();
        })) << dump();
    }
    void TearDown() override
    {
        captain.reset();
        mate.reset();
        server.stop();
    }

    bool both(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            captain->backend->frame();
            mate->backend->frame();
        }
        return done();
    }

    std::string dump() const { return "captain:\n" + captain->dump() + "mate:\n" + mate->dump(); }

    // The room messages the dev server took, in order: type name and content.
    std::vector<std::pair<std::string, std::string>> roomFrames()
    {
        std::vector<std::pair<std::string, std::string>> out;
        const auto& dict = captain->app->longConnection().dictionaries();
        for (const auto& e : server.logEntries()) {
            if (e.server != "team" || e.path != "frame" || !e.type) {
                continue;
            }
            for (const char* name : {"CreateTeam", "JoinTeam", "LeaveTeam", "TickMember", "StartGame"}) {
                if (dict.c2s(name) == *e.type) {
                    const auto at = e.body.find("content=");
                    out.emplace_back(name, at == std::string::npos ? "" : fromHex(e.body.substr(at + 8)));
                }
            }
        }
        return out;
    }

    // The captain opens a room for the first mission group, the mate joins it from the team list.
    void formTheRoom()
    {
        ASSERT_TRUE(captain->tap("createRoomMedelSelectorCallback", 1));
        ASSERT_TRUE(both([&] { return captain->running() == "teamSelectScene"; })) << dump();
        ASSERT_TRUE(both([&] {
            return captain->app->state<legacy::GuiRoomTable>().missionGroupInfo.size() >= 2 &&
                   captain->tapTagged(static_cast<int>(kGroup));
        })) << dump();
        EXPECT_EQ(captain->app->state<legacy::RoomFlowState>().curGroupGkID, kGroup);
        ASSERT_TRUE(both([&] { return captain->running() == "groupFormationScene"; })) << dump();
        ASSERT_TRUE(captain->tap("create_joinTeamConfirmCallback"));
        ASSERT_TRUE(both([&] { return captain->running() == "teamInfoScene"; })) << dump();
        ASSERT_TRUE(captain->team().TeamInfo);
        const pb::TeamDTO created = *captain->team().TeamInfo;
        EXPECT_EQ(created.instanceid(), kGroup);

        ASSERT_TRUE(mate->tap("createRoomMedelSelectorCallback", 2));
        ASSERT_TRUE(both([&] { return mate->running() == "roomTeamScene"; })) << dump();
        // The team server has no team-list message: the page the list would give is set here.
        mate->app->state<legacy::RoomFlowState>().TeamList = legacy::TeamListPage{{created}, 1, 1};
        legacy::buildTeamListRows(*mate->app);
        both([] { return false; }, 2);
        ASSERT_TRUE(mate->tap("joinTeamCallbackSelector01", created.id())) << dump();
        EXPECT_EQ(mate->app->state<legacy::RoomFlowState>().curGroupGkID, kGroup);
        ASSERT_TRUE(both([&] { return mate->running() == "groupFormationScene"; })) << dump();
        ASSERT_TRUE(mate->tap("create_joinTeamConfirmCallback"));
        ASSERT_TRUE(both([&] {
            return mate->running() == "teamInfoScene" && captain->team().TeamInfo->memberdto_size() == 2;
        })) << dump();
    }

    devserver::DevServer server;
    devserver::Ports ports;
    std::unique_ptr<Client> captain;
    std::unique_ptr<Client> mate;
};

TEST_F(OldRoomFlowLoopback, CreateJoinAndStartSeatBothClientsAlike)
{
    formTheRoom();
    // The captain's seat rows show both members; the start goes out.
    ASSERT_TRUE(captain->tap("StartGameOperateCallback"));
    ASSERT_TRUE(both([&] { return captain->running() == "netCombatScene" && mate->running() == "netCombatScene"; }))
        << dump();
    EXPECT_NE(app::runningTeamBattle(*captain->app), nullptr);
    EXPECT_NE(app::runningTeamBattle(*mate->app), nullptr);

    // Both seat the same cards in the same order; each shoots its own balls.
    const std::vector<long long> seats = {4004001, 4004101, 4004201, 4004301};
    EXPECT_EQ(captain->seats(), seats);
    EXPECT_EQ(mate->seats(), seats);
    EXPECT_EQ(captain->app->state<app::BattleInputs>().army.memPos, mate->app->state<app::BattleInputs>().army.memPos);
    EXPECT_EQ(captain->team().myPos1, 2);
    EXPECT_EQ(captain->team().myPos2, 3);
    EXPECT_EQ(mate->team().myPos1, 4);
    EXPECT_EQ(mate->team().myPos2, 5);
    EXPECT_EQ(captain->app->state<app::BattleInputs>().mission.curGkID, kGroup);
    EXPECT_EQ(mate->app->state<app::BattleInputs>().mission.curGkID, kGroup);
    // The same seed: both generators give the same draws.
    ASSERT_TRUE(captain->team().netCRD && mate->team().netCRD);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captain->team().netCRD(true, 1, 100), mate->team().netCRD(true, 1, 100)) << i;
    }

    // The dev server took the create, the join and the start, with these bodies.
    const auto frames = roomFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].first, "CreateTeam");
    pb::CreateTeam_C2S_Msg create;
    ASSERT_TRUE(create.ParseFromString(frames[0].second));
    EXPECT_EQ(create.name(), "captain");
    EXPECT_EQ(create.instanceid(), kGroup);
    ASSERT_EQ(create.carddto_size(), 2);
    EXPECT_EQ(create.carddto(0).cardcode(), 4004001);
    EXPECT_EQ(create.carddto(1).cardcode(), 4004101);
    EXPECT_FALSE(create.has_password());
    EXPECT_EQ(frames[1].first, "JoinTeam");
    pb::JoinTeam_C2S_Msg join;
    ASSERT_TRUE(join.ParseFromString(frames[1].second));
    EXPECT_EQ(join.name(), "mate");
    EXPECT_EQ(join.teamid(), captain->team().TeamInfo->id());
    EXPECT_EQ(join.carddto(0).cardcode(), 4004201);
    EXPECT_EQ(frames[2].first, "StartGame");
    EXPECT_TRUE(frames[2].second.empty());
    // The game server was asked for the mission groups once.
    int groupRequests = 0;
    for (const auto& e : server.logEntries()) {
        groupRequests += e.server == "game" && e.c == "Mission" && e.m == "getGroupInfo" ? 1 : 0;
    }
    EXPECT_EQ(groupRequests, 1);
}

TEST_F(OldRoomFlowLoopback, AfterAKickAndALeaveNoStaleTeamRemains)
{
    formTheRoom();
    // The captain kicks seat 2, the mate.
    ASSERT_TRUE(captain->tap("TickMemberCallbackSelector01", 2)) << dump();
    ASSERT_TRUE(both([&] { return !mate->team().TeamInfo && mate->running() == "roomTeamScene"; })) << dump();
    EXPECT_TRUE(mate->seats().empty());
    ASSERT_TRUE(both([&] { return captain->team().TeamInfo->memberdto_size() == 1; })) << dump();
    // The captain leaves from the team-info screen.
    ASSERT_TRUE(captain->tap("leaveTeamOperateCallback"));
    ASSERT_TRUE(both([&] { return captain->running() == "roomScene"; })) << dump();
    EXPECT_FALSE(captain->team().TeamInfo);
    EXPECT_TRUE(captain->seats().empty());

    const auto frames = roomFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[2].first, "TickMember");
    pb::JoinTeam_C2S_Msg tick;
    ASSERT_TRUE(tick.ParseFromString(frames[2].second));
    EXPECT_EQ(tick.userid(), mate->userId);
    EXPECT_EQ(frames[3].first, "LeaveTeam");
}

} // namespace
