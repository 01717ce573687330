#pragma once
// Headless team-battle phones against the dev server's team server over loopback: each an App
// with its data tables, the battle modules and the long connection, logged in as its own role
// with two cards of line-up "a", seated by the test as the room will seat them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/host_parts.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/session.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "combat/seeded_random.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "host/net/tcp_client.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/net_combat_screen.h"
#include "screens/team/team_room.h"
#include "source_dir.h"
#include "ui/team_mode_keys.h"
#include "app/loopback_phone.h"

namespace team_test {

namespace pb = com::vekt::velin::network::proto;

inline constexpr long long kTeamMission = 500001;

// One phone: an App with its data tables, the battle modules and the long connection.
struct Member : apptest::LoopbackPhone {
    // `cardHp`: the cards' HP (0: ten times the card's base HP).
    Member(devserver::DevServer& server, const devserver::Ports& ports, const std::string& account, int seatCards,
           double cardHp = 0)
        : LoopbackPhone(server, account,
                        {"httpPost", "connection", "Error", "repository", "translate", "combatProcedure", "LoadFlash",
                         "netCbtProcedure"})
    {
        // Two cards of line-up "a".
        const auto& repo = repository();
        auto& store = app->state<app::Win01bData>();
        for (int i = 0; i < 2; ++i) {
            const long long code = seatCards + i * 100;
            const data::Record* row = repo.find("Card", static_cast<double>(code));
            EXPECT_NE(row, nullptr) << code;
            data::HeldCard card;
            card.id = 100 + i;
            card.cardCode = code;
            card.lvl = 10;
            card.hp = cardHp > 0 ? cardHp : (row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000);
            card.attack = row != nullptr ? row->numberOr("baseAttack", 0) * 5 : 100;
            card.speed = row != nullptr ? row->numberOr("baseSpeed", 0) : 300;
            store.playerHoldCardInfo[card.id] = card;
            store.playerHoldCardHsingInfo.push_back({.hid = card.id, .rank = "a", .position = i + 1});
        }

        // The long connection to the team server; these handlers stand in for the room screen's.
        auto& connection = app->longConnection();
        auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", ports.team);
        EXPECT_TRUE(address.ok());
        connection.SetAccountAddr(*address);
        connection.onMessage<pb::LoginGame_S2C_Msg>(
            [&connection](const pb::LoginGame_S2C_Msg& m) { connection.setAccountConnect(m.retcode() == 1); });
        connection.onMessage<pb::CreateTeam_S2C_Msg>([this](const pb::CreateTeam_S2C_Msg& m) { created = m; });
        connection.onMessage<pb::JoinTeam_S2C_Msg>([this](const pb::JoinTeam_S2C_Msg& m) { joined = m; });
        connection.onMessage<pb::StartNotice_S2C_Msg>([this](const pb::StartNotice_S2C_Msg& m) { start = m; });
    }

    // The seats from the room's own seat assignment, the generator from the start notice's seed,
    // then the battle scene and its start. `seated` false: a phone with no ball of its own (a
    // replay of the battle's notices): the line-up the room gives every member, no ball to shoot.
    void startBattle(bool seated = true)
    {
        const pb::TeamDTO& team = start->teamdto();
        auto& state = app->state<app::TeamModeState>();
        state.TeamInfo = team;
        state.netCRD = combat::GetRandomLCG(start->random());
        app->state<app::BattleInputs>().mission = {3, team.instanceid()};
        auto& player = *app->state<app::Win01bData>().playerInfo;
        const auto own = player.userId;
        if (!seated && team.memberdto_size() > 0) {
            player.userId = team.memberdto(0).userid();
        }
        EXPECT_TRUE(team::assignRoomSeats(*app));
        player.userId = own;
        if (!seated) {
            state.myPos1 = 0;
            state.myPos2 = 0;
            state.myIDPos = 0;
        }
        app::openScreen(*app, "netCombatScene");
        app::callEntry<app::NetCbtBegin>(*app, false);
    }

    combat::NetCbtProcedure* battle() { return app::runningTeamBattle(*app); }
    int state()
    {
        auto* p = battle();
        return p != nullptr && p->record() != nullptr ? p->record()->combatState : -100;
    }

    std::optional<pb::CreateTeam_S2C_Msg> created;
    std::optional<pb::JoinTeam_S2C_Msg> joined;
    std::optional<pb::StartNotice_S2C_Msg> start;
};

} // namespace team_test
