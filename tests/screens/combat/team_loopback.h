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

        // The long connection to the team server; the room's handlers (not built yet) stand in.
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

    // Seats as the room's seat assignment will give them (four members: one ball each; three:
    // the first member two; two: two balls each; all in member order), the generator from the
    // start notice's seed, then the battle scene and its start. `seated` false: a phone with no
    // ball of its own (a replay of the battle's notices).
    void startBattle(bool seated = true)
    {
        const pb::TeamDTO& team = start->teamdto();
        auto& state = app->state<app::TeamModeState>();
        state.TeamInfo = team;
        state.netCRD = combat::GetRandomLCG(start->random());
        auto& inputs = app->state<app::BattleInputs>();
        inputs.mission = {3, team.instanceid()};
        inputs.army.ranks[0].clear();
        std::vector<pb::MemberDTO> members(team.memberdto().begin(), team.memberdto().end());
        std::sort(members.begin(), members.end(),
                  [](const pb::MemberDTO& a, const pb::MemberDTO& b) { return a.position() < b.position(); });
        const std::size_t n = members.size();
        // Battle card k (0-based): (member index, card index).
        std::vector<std::pair<std::size_t, int>> cards;
        if (n >= 4) {
            cards = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        } else if (n == 3) {
            cards = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
        } else {
            cards = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        }
        state.myPos1 = 0;
        state.myPos2 = 0;
        state.myIDPos = 0;
        for (std::size_t k = 0; k < cards.size(); ++k) {
            const pb::MemberDTO& member = members[cards[k].first];
            const pb::CardDTO& dto = member.carddto(cards[k].second);
            combat::LineupCard card;
            card.cardCode = dto.cardcode();
            card.hp = dto.hp();
            card.attack = dto.attack();
            card.speed = dto.speed();
            card.position = dto.position();
            inputs.army.ranks[0].push_back(card);
            inputs.army.memPos[k] = member.position();
            inputs.army.status[k] = member.status();
            if (seated && member.userid() == userId) {
                state.myIDPos = member.position();
                if (*state.myPos1 == 0) {
                    state.myPos1 = static_cast<long long>(k) + 2;
                } else {
                    state.myPos2 = static_cast<long long>(k) + 2;
                }
            }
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
