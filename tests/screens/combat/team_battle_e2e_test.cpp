// Two headless clients against the dev server's team server over loopback: they log in on the
// long connection, create, join and start one room with the room senders, are seated by the test
// as the room will seat them, and start the team battle from the same start notice with equal
// state hashes. The owner's drag goes out as a Scroll (its body checked at the dev server) and
// reaches the other as a ScrollNotice; applied with forceChange and fired with the relayed
// impulse, both hashes agree once the shot has settled.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "team_loopback.h"

namespace {

using team_test::kTeamMission;
using team_test::Member;
namespace pb = team_test::pb;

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
