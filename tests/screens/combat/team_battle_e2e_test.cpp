// Two headless clients against the dev server's team server over loopback: they log in on the
// long connection, create, join and start one room with the room senders, are seated by the test
// as the room will seat them, and start the team battle from the same start notice with equal
// state hashes. The owner's drag goes out as a Scroll (its body checked at the dev server) and
// reaches the other as a ScrollNotice; applied with forceChange and fired with the relayed
// impulse, both hashes agree once the shot has settled.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/host_parts.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "combat/seeded_random.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "host/engine/director.h"
#include "proto/team_msg.pb.h"
#include "screens/combat/combat_entries.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/net_combat_screen.h"
#include "source_dir.h"
#include "ui/team_mode_keys.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

constexpr long long kTeamMission = 500001;

// One phone: an App with its data tables, the battle modules and the long connection.
struct Member {
    Member(devserver::DevServer& server, const devserver::Ports& ports, const std::string& account, int seatCards)
    {
        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.debug = 1;
        app = std::make_unique<app::App>(o, app::HostParts{});
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        app::registerModules(*app);
        for (const char* module : {"httpPost", "connection", "Error", "repository", "translate", "combatProcedure",
                                   "LoadFlash", "netCbtProcedure"}) {
            app->modules().exec(module);
        }
        auto scene = host::Scene::create();
        app->director().runWithScene(scene);
        backend->frame();
        auto& repo = app->state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        EXPECT_FALSE(repo.load());
        EXPECT_TRUE(backend->runUntil([&repo] { return repo.loadFinished(); }, 2000));

        // The player: a role of the dev server, its key as the HTTP login leaves it, two cards of
        // line-up "a".
        server.state().addAccount({account, "pw", "", {devserver::Role{0, 1, account}}});
        auto session = server.state().loginRole(account, "pw", 1);
        EXPECT_TRUE(session.ok());
        userId = session->userId;
        app->state<app::Session>().playerKey = session->key;
        auto& store = app->state<app::Win01bData>();
        store.playerInfo.emplace();
        store.playerInfo->nickName = account;
        store.playerInfo->level = 30;
        store.playerInfo->userId = userId;
        for (int i = 0; i < 2; ++i) {
            const long long code = seatCards + i * 100;
            const data::Record* row = repo.find("Card", static_cast<double>(code));
            EXPECT_NE(row, nullptr) << code;
            data::HeldCard card;
            card.id = 100 + i;
            card.cardCode = code;
            card.lvl = 10;
            card.hp = row != nullptr ? row->numberOr("baseHp", 0) * 10 : 1000;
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

    ~Member()
    {
        backend.reset();
        app.reset();
    }

    // Seats as the room's seat assignment will give them (a team of two: two balls each, in
    // member order), the generator from the start notice's seed, then the battle scene and its start.
    void startBattle()
    {
        const pb::TeamDTO& team = start->teamdto();
        auto& state = app->state<app::TeamModeState>();
        state.TeamInfo = team;
        state.netCRD = combat::GetRandomLCG(start->random());
        auto& inputs = app->state<app::BattleInputs>();
        inputs.mission = {3, team.instanceid()};
        inputs.army.ranks[0].clear();
        std::size_t index = 0;
        for (const pb::MemberDTO& member : team.memberdto()) {
            for (const pb::CardDTO& dto : member.carddto()) {
                combat::LineupCard card;
                card.cardCode = dto.cardcode();
                card.hp = dto.hp();
                card.attack = dto.attack();
                card.speed = dto.speed();
                card.position = dto.position();
                inputs.army.ranks[0].push_back(card);
                inputs.army.memPos[index] = member.position();
                inputs.army.status[index] = member.status();
                ++index;
            }
            if (member.userid() == userId) {
                state.myIDPos = member.position();
                state.myPos1 = 2 * member.position();
                state.myPos2 = 2 * member.position() + 1;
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

    std::string dump() const
    {
        std::string out;
        for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) {
            out += lines[i] + "\n";
        }
        return out;
    }

    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::vector<std::string> lines;
    std::int64_t userId = 0;
    std::optional<pb::CreateTeam_S2C_Msg> created;
    std::optional<pb::JoinTeam_S2C_Msg> joined;
    std::optional<pb::StartNotice_S2C_Msg> start;
};

class TeamBattleLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto started = server.start(so);
        ASSERT_TRUE(started) << started.error();
        ports = *started;
        owner = std::make_unique<Member>(server, ports, "owner", 4004001);
        mate = std::make_unique<Member>(server, ports, "mate", 4004201);
    }
    void TearDown() override
    {
        owner.reset();
        mate.reset();
        server.stop();
    }

    // Frames on both phones (each waits a millisecond for loopback) until `done`.
    bool both(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            owner->backend->frame();
            mate->backend->frame();
        }
        return done();
    }

    std::string dump() const { return "owner:\n" + owner->dump() + "mate:\n" + mate->dump(); }

    devserver::DevServer server;
    devserver::Ports ports;
    std::unique_ptr<Member> owner;
    std::unique_ptr<Member> mate;
};

TEST_F(TeamBattleLoopback, TwoClientsStartTogetherAndARelayedShotKeepsThemInStep)
{
    for (Member* m : {owner.get(), mate.get()}) {
        auto& connection = m->app->longConnection();
        connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
    }
    ASSERT_TRUE(both([&] {
        return owner->app->longConnection().g_isAccountConnect() && mate->app->longConnection().g_isAccountConnect();
    })) << dump();

    app::onLongConCreateTeamCallBack(*owner->app, kTeamMission, std::nullopt);
    ASSERT_TRUE(both([&] { return owner->created.has_value(); })) << dump();
    ASSERT_EQ(owner->created->retcode(), 1);
    app::onLongConJoinTeamCallBack(*mate->app, owner->created->teamdto().id());
    ASSERT_TRUE(both([&] { return mate->joined.has_value(); })) << dump();
    ASSERT_EQ(mate->joined->retcode(), 1);
    ASSERT_EQ(mate->joined->teamdto().memberdto_size(), 2);
    app::onLongConStartGameCallBack(*owner->app);
    ASSERT_TRUE(both([&] { return owner->start.has_value() && mate->start.has_value(); })) << dump();
    EXPECT_EQ(owner->start->random(), mate->start->random());
    EXPECT_EQ(owner->start->teamdto().SerializeAsString(), mate->start->teamdto().SerializeAsString());

    owner->startBattle();
    mate->startBattle();
    ASSERT_NE(owner->battle(), nullptr) << dump();
    ASSERT_NE(mate->battle(), nullptr) << dump();
    EXPECT_EQ(owner->battle()->teamStateHash(), mate->battle()->teamStateHash());
    for (Member* m : {owner.get(), mate.get()}) {
        EXPECT_EQ(ui::loadMultiModelInteger(m->app->settings(), m->userId, data::kMModelState), 21);
    }

    // The first wave comes; the owner's first ball has the turn on both phones.
    ASSERT_TRUE(both([&] { return owner->state() == 1 && mate->state() == 1; }, 6000)) << dump();
    combat::NetCbtProcedure& shooter = *owner->battle();
    combat::NetCbtProcedure& other = *mate->battle();
    EXPECT_EQ(shooter.teamStateHash(), other.teamStateHash());
    ASSERT_EQ(shooter.nowAvailableTarget, 2);
    EXPECT_TRUE(shooter.isMyTurn());
    EXPECT_FALSE(other.isMyTurn());

    // The owner's drag: from its ball, pulled back down and to the left, released.
    combat::CombatRecord& rec = *shooter.record();
    const auto ball = rec.tempPhySpace->position(rec.unit(2)->body).value();
    const combat::Point from{ball.x, ball.y};
    const combat::Point release{ball.x - 30, ball.y - 80};
    ASSERT_TRUE(shooter.touchBegan(from));
    shooter.touchMoved(release);
    shooter.touchEnded(release);
    ASSERT_FALSE(shooter.commandLog().empty()) << owner->dump();
    const combat::BattleCommand fired = shooter.commandLog().back();
    EXPECT_EQ(fired.kind, combat::BattleCommand::Kind::Shoot);

    // The Scroll reached the dev server and was relayed to the mate, who played it.
    ASSERT_TRUE(both([&] { return other.scrollTimstamp == 1; })) << dump();
    std::optional<devserver::LogEntry> relay;
    for (const auto& e : server.logEntries()) {
        if (e.server == "team" && e.path == "relay") {
            relay = e;
        }
    }
    ASSERT_TRUE(relay);
    const std::string expected = "member 1 card 1 x " + std::to_string(static_cast<int>(fired.impulse->x)) + " y " +
                                 std::to_string(static_cast<int>(fired.impulse->y));
    EXPECT_NE(relay->body.find(expected), std::string::npos) << relay->body << " / " << expected;
    EXPECT_NE(relay->body.find("timstamp 1 to 1"), std::string::npos) << relay->body;
    ASSERT_FALSE(other.commandLog().empty());
    EXPECT_EQ(other.commandLog().back().impulse, fired.impulse);

    // Once the shot has settled and the next ball has the turn, both phones hold the same state
    // (each ran the shot at a tick of its own clock: the ticks themselves are left out).
    ASSERT_TRUE(both(
        [&] {
            return owner->state() == 1 && mate->state() == 1 && shooter.nowAvailableTarget == 3 &&
                   other.nowAvailableTarget == 3;
        },
        8000))
        << dump();
    EXPECT_EQ(shooter.teamStateHash(false), other.teamStateHash(false));
}

} // namespace
