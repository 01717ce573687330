// The team server over a raw loopback socket: framing, the login, rooms, fixtures and drops.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver/team_login.h"
#include "devserver_test_support.h"
#include "proto/team_msg.pb.h"

namespace devserver {
namespace {

namespace pb = com::vekt::velin::network::proto;

constexpr int kLoginType = 10001; // LoginGame, as the shared type table has it
constexpr int kLoginReply = 10002;
constexpr int kJoinType = 20011;   // the test's own join handler reads a room id
constexpr int kScrollType = 20031; // forwarded to the room as kScrollNotice
constexpr int kScrollNotice = 20032;

std::string loginRequest(const std::string& key)
{
    pb::LoginGame_C2S_Msg msg;
    msg.set_sessionkey(key);
    return msg.SerializeAsString();
}

pb::LoginGame_S2C_Msg loginReply(const GameMsg& envelope)
{
    pb::LoginGame_S2C_Msg reply;
    EXPECT_TRUE(reply.ParseFromString(envelope.content()));
    return reply;
}

class TeamServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures.write("team/10041.json",
                       R"({"replies": [{"type": 10042, "contentHex": "08 01"}], "forwardType": 10044})");
        fixtures.write("team/10051.json", R"({"replies": [{"type": "oops"}]})");
        // By the name of the client type 10045; the content is no Scroll_S2C_Msg.
        fixtures.write("team/Scroll.json", R"({"replies": [{"name": "Scroll", "content": {"retCode": "one"}}]})");
        server.onTeam(kJoinType, [](TeamConnection& conn, const GameMsg& msg, ServerContext&) {
            conn.joinRoom(std::stoll(msg.content()));
            conn.send(kJoinType + 1, "joined");
        });
        server.onTeam(kScrollType, teamForward(kScrollNotice));
        server.onTeam(7, teamEcho());
        Options o;
        o.fixtureDir = fixtures.path();
        o.typeTableFile = test::shippedTypeTable();
        o.maxFrameBytes = 1024;
        o.clockMs = [] { return std::int64_t{1234}; };
        auto started = server.start(o);
        ASSERT_TRUE(started.ok()) << started.error();
        port = started->team;
        server.state().addAccount({"acc", "pw", "", {Role{0, 1, "n"}}});
        auto session = server.state().loginRole("acc", "pw", 1);
        ASSERT_TRUE(session.ok());
        key = session->key;
        userId = session->userId;
    }

    // The entries of `path` logged, once there are at least `count`: the first reply the client
    // reads can be the login's, sent before the server has read the frames after it (at most 2 s).
    std::vector<LogEntry> entriesLogged(const std::string& path, std::size_t count)
    {
        auto entries = teamEntries(path);
        for (int i = 0; i < 200 && entries.size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            entries = teamEntries(path);
        }
        return entries;
    }
    std::vector<LogEntry> framesLogged(std::size_t count) { return entriesLogged("frame", count); }

    std::vector<LogEntry> teamEntries(const std::string& path)
    {
        std::vector<LogEntry> out;
        for (auto& e : server.logEntries()) {
            if (e.server == "team" && e.path == path) {
                out.push_back(e);
            }
        }
        return out;
    }

    test::ScratchDir fixtures{"devserver-team"};
    DevServer server;
    int port = 0;
    std::string key;
    std::int64_t userId = 0;
};

TEST_F(TeamServerTest, LoginRoundTripWithTheHttpKey)
{
    test::RawClient client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.sendEnvelope(kLoginType, loginRequest(key)));
    auto reply = client.readEnvelope();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type(), kLoginReply);
    EXPECT_EQ(reply->flag(), 0);
    EXPECT_EQ(reply->id(), 0);
    EXPECT_EQ(reply->timestamp(), 1234);
    auto login = loginReply(*reply);
    ASSERT_TRUE(login.has_retcode());
    EXPECT_EQ(login.retcode(), 1);
    EXPECT_FALSE(login.inteam());

    // A key no session holds, and a body that is no login message, are refused.
    for (const std::string& body : {loginRequest("not-a-key"), std::string("\xFF\xFF", 2), std::string()}) {
        ASSERT_TRUE(client.sendEnvelope(kLoginType, body));
        auto refused = client.readEnvelope();
        ASSERT_TRUE(refused);
        EXPECT_EQ(loginReply(*refused).retcode(), 0);
    }

    // The key never reaches the log.
    for (const auto& e : server.logEntries()) {
        EXPECT_EQ(e.body.find(key), std::string::npos);
        EXPECT_EQ(e.body.find(toHex(key)), std::string::npos);
    }
    auto frames = teamEntries("frame");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].type, kLoginType);
    EXPECT_EQ(frames[0].body, "content=***");
}

// A logged-in client of the shipped set-up (no room fixtures: the rooms are answered in code).
struct Player {
    explicit Player(int port) : client(port) {}
    test::RawClient client;
    std::int64_t userId = 0;

    template <class Msg>
    Msg read(int type)
    {
        auto envelope = client.readEnvelope();
        EXPECT_TRUE(envelope);
        Msg msg;
        if (envelope) {
            EXPECT_EQ(envelope->type(), type);
            EXPECT_TRUE(msg.ParseFromString(envelope->content()));
        }
        return msg;
    }
    int retCode(int type) { return read<pb::StartGame_S2C_Msg>(type).retcode(); }
};

pb::JoinTeam_C2S_Msg joinBody(int teamId, const std::string& name)
{
    pb::JoinTeam_C2S_Msg body;
    body.set_teamid(teamId);
    body.set_name(name);
    body.set_level(10);
    body.add_carddto()->set_cardcode(4004001);
    body.add_carddto()->set_cardcode(4004101);
    return body;
}

// The team server started anew with `o` (the shipped fixtures), `n` players logged in (accounts
// `prefix` + index), the first one's room for `mission` with every player joined and the join
// notices read. Gives the room id.
int roomOfPlayers(DevServer& server, Options o, int n, const std::string& prefix,
                  std::vector<std::unique_ptr<Player>>& players, std::int64_t mission = 1013)
{
    server.stop();
    o.fixtureDir = test::shippedFixtures();
    auto started = server.start(o);
    EXPECT_TRUE(started.ok()) << started.error();
    if (!started.ok()) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        const std::string account = prefix + std::to_string(i);
        server.state().addAccount({account, "pw", "", {Role{0, 1, account}}});
        auto session = server.state().loginRole(account, "pw", 1);
        EXPECT_TRUE(session.ok());
        players.push_back(std::make_unique<Player>(started->team));
        players.back()->userId = session->userId;
        EXPECT_TRUE(players.back()->client.sendEnvelope(kLoginType, loginRequest(session->key)));
        EXPECT_EQ(loginReply(*players.back()->client.readEnvelope()).retcode(), 1);
    }
    pb::CreateTeam_C2S_Msg create;
    *create.mutable_carddto() = joinBody(0, "a").carddto();
    create.set_instanceid(mission);
    EXPECT_TRUE(players[0]->client.sendEnvelope(10007, create.SerializeAsString()));
    const int room = players[0]->read<pb::CreateTeam_S2C_Msg>(10008).teamdto().id();
    for (std::size_t i = 1; i < players.size(); ++i) {
        EXPECT_TRUE(players[i]->client.sendEnvelope(10011, joinBody(room, "b").SerializeAsString()));
        EXPECT_EQ(players[i]->read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 1);
        for (std::size_t k = 0; k < i; ++k) {
            players[k]->read<pb::JoinTeamNotice_S2C_Msg>(10014);
        }
    }
    return room;
}

TEST_F(TeamServerTest, RoomsAreAnsweredInCodeFromCreateToTheRelayedShot)
{
    server.stop();
    Options o;
    o.fixtureDir = test::shippedFixtures(); // the type table beside it is found by itself
    auto started = server.start(o);
    ASSERT_TRUE(started.ok()) << started.error();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 3; ++i) {
        const std::string account = "room" + std::to_string(i);
        server.state().addAccount({account, "pw", "", {Role{0, 1, "p" + std::to_string(i)}}});
        auto session = server.state().loginRole(account, "pw", 1);
        ASSERT_TRUE(session.ok());
        players.push_back(std::make_unique<Player>(started->team));
        players.back()->userId = session->userId;
        ASSERT_TRUE(players.back()->client.sendEnvelope(kLoginType, loginRequest(session->key)));
        ASSERT_EQ(loginReply(*players.back()->client.readEnvelope()).retcode(), 1);
    }
    Player& captain = *players[0];
    Player& mate = *players[1];
    Player& third = *players[2];

    // Start alone is refused; a join by number before any room exists finds none.
    ASSERT_TRUE(captain.client.sendEnvelope(10025, ""));
    EXPECT_EQ(captain.retCode(10026), 1004);
    ASSERT_TRUE(mate.client.sendEnvelope(10011, joinBody(0, "b").SerializeAsString()));
    EXPECT_EQ(mate.read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 0);

    pb::CreateTeam_C2S_Msg create;
    create.set_name("a");
    create.set_level(12);
    *create.mutable_carddto() = joinBody(0, "a").carddto();
    create.set_instanceid(1013);
    ASSERT_TRUE(captain.client.sendEnvelope(10007, create.SerializeAsString()));
    const auto created = captain.read<pb::CreateTeam_S2C_Msg>(10008);
    ASSERT_EQ(created.retcode(), 1);
    const int room = created.teamdto().id();
    EXPECT_EQ(created.teamdto().captain(), captain.userId);
    EXPECT_EQ(created.teamdto().instanceid(), 1013);
    ASSERT_TRUE(captain.client.sendEnvelope(10025, ""));
    EXPECT_EQ(captain.retCode(10026), 1008);

    ASSERT_TRUE(mate.client.sendEnvelope(10011, joinBody(room, "b").SerializeAsString()));
    const auto joined = mate.read<pb::JoinTeam_S2C_Msg>(10012);
    ASSERT_EQ(joined.retcode(), 1);
    ASSERT_EQ(joined.teamdto().memberdto_size(), 2);
    EXPECT_EQ(joined.teamdto().memberdto(1).position(), 2);
    EXPECT_EQ(joined.teamdto().memberdto(1).carddto_size(), 2);
    EXPECT_EQ(captain.read<pb::JoinTeamNotice_S2C_Msg>(10014).memberdto().userid(), mate.userId);

    // The third joins by quick join, is removed by the captain (everyone hears it), and a
    // non-captain can neither remove nor start.
    ASSERT_TRUE(third.client.sendEnvelope(10011, joinBody(0, "c").SerializeAsString()));
    EXPECT_EQ(third.read<pb::JoinTeam_S2C_Msg>(10012).teamdto().id(), room);
    for (Player* p : {&captain, &mate}) {
        EXPECT_EQ(p->read<pb::JoinTeamNotice_S2C_Msg>(10014).memberdto().position(), 3);
    }
    ASSERT_TRUE(mate.client.sendEnvelope(10025, ""));
    EXPECT_EQ(mate.retCode(10026), 1007);
    pb::JoinTeam_C2S_Msg tick;
    tick.set_userid(third.userId);
    tick.add_carddto();
    ASSERT_TRUE(captain.client.sendEnvelope(10019, tick.SerializeAsString()));
    for (Player* p : {&captain, &mate, &third}) {
        EXPECT_EQ(p->read<pb::BeTickedNotice_S2C_Msg>(10020).memberdto().userid(), third.userId);
    }
    ASSERT_TRUE(third.client.sendEnvelope(10015, ""));
    EXPECT_EQ(third.retCode(10016), 1004);

    // Start: the answer to the captain, then the pre-start and start notices to both, with one seed.
    ASSERT_TRUE(captain.client.sendEnvelope(10025, ""));
    EXPECT_EQ(captain.retCode(10026), 1);
    std::vector<int> seeds;
    for (Player* p : {&captain, &mate}) {
        p->read<pb::PreStartNotice_S2C_Msg>(10028);
        const auto notice = p->read<pb::StartNotice_S2C_Msg>(10032);
        EXPECT_EQ(notice.teamdto().status(), 2);
        EXPECT_EQ(notice.teamdto().memberdto_size(), 2);
        EXPECT_EQ(notice.teamdto().teambonusdto_size(), 3);
        EXPECT_GE(notice.random(), 1);
        EXPECT_LE(notice.random(), 1000000);
        seeds.push_back(notice.random());
    }
    EXPECT_EQ(seeds[0], seeds[1]);
    ASSERT_TRUE(mate.client.sendEnvelope(10015, ""));
    EXPECT_EQ(mate.retCode(10016), 1009);
    ASSERT_TRUE(third.client.sendEnvelope(10011, joinBody(room, "c").SerializeAsString()));
    EXPECT_EQ(third.read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 1006);

    // Each shot: the answer to the shooter, a ScrollNotice with the shooter's seat and a rising
    // timstamp to the other member, and a log line of what went out.
    for (int shot = 1; shot <= 2; ++shot) {
        pb::Scroll_C2S_Msg scroll;
        scroll.set_cardposition(2);
        scroll.set_x(-31 * shot);
        scroll.set_y(250);
        scroll.set_random(777);
        scroll.set_ourhp(1600);
        scroll.add_monsterdto()->set_n(11);
        ASSERT_TRUE(captain.client.sendEnvelope(10045, scroll.SerializeAsString()));
        EXPECT_EQ(captain.retCode(10046), 1);
        const auto info = mate.read<pb::ScrollNotice_S2C_Msg>(10048).scrollinfodto();
        EXPECT_EQ(info.memberposition(), 1);
        EXPECT_EQ(info.cardposition(), 2);
        EXPECT_EQ(info.x(), -31 * shot);
        EXPECT_EQ(info.random(), 777);
        EXPECT_EQ(info.timstamp(), shot);
        EXPECT_EQ(info.monsterdto_size(), 1);
        // Then the next ball in seat order: the captain's first card after its second.
        const auto next = mate.read<pb::NextMemberNotice_S2C_Msg>(10054);
        EXPECT_EQ(next.nextmemberposition(), 2);
        EXPECT_EQ(next.nextcardposition(), 1);
    }
    // A shot of a ball that is not the shooter's (card 3 is the mate's first ball by battle
    // index; the captain's balls are its cards 1 and 2) is refused and not relayed.
    pb::Scroll_C2S_Msg foreign;
    foreign.set_cardposition(3);
    foreign.set_x(5);
    foreign.set_y(250);
    ASSERT_TRUE(captain.client.sendEnvelope(10045, foreign.SerializeAsString()));
    EXPECT_EQ(captain.retCode(10046), 0);
    pb::PushScreen_C2S_Msg push;
    push.set_sreenno(2);
    ASSERT_TRUE(mate.client.sendEnvelope(10055, push.SerializeAsString()));
    EXPECT_EQ(mate.retCode(10056), 1);
    EXPECT_EQ(captain.read<pb::PushScreenNotice_S2C_Msg>(10058).sreenno(), 2);
    ASSERT_TRUE(third.client.sendEnvelope(10049, ""));
    EXPECT_EQ(third.retCode(10050), 1004);

    const auto relays = teamEntries("relay");
    ASSERT_EQ(relays.size(), 2u);
    EXPECT_NE(relays[1].body.find("member 1 card 2 x -62 y 250 random 777 timstamp 2 to 1"), std::string::npos)
        << relays[1].body;
    for (const auto& e : teamEntries("frame")) {
        EXPECT_EQ(e.code, 0) << e.type.value_or(-1) << " " << e.body;
    }

    // A later push to the same wave is answered and not relayed: the mate's next message is the
    // captain's aim.
    ASSERT_TRUE(captain.client.sendEnvelope(10055, push.SerializeAsString()));
    EXPECT_EQ(captain.retCode(10056), 1);
    pb::Aim_C2S_Msg aim;
    aim.set_cardposition(1);
    aim.set_x(-120);
    aim.set_y(340);
    ASSERT_TRUE(captain.client.sendEnvelope(10041, aim.SerializeAsString()));
    const auto aimed = mate.read<pb::AimNotice_S2C_Msg>(10044);
    EXPECT_EQ(aimed.x(), -120);
    EXPECT_EQ(aimed.y(), 340);
    EXPECT_EQ(aimed.memberposition(), 1);
    // A zero-impulse report of the last wave with every enemy dead is not relayed and ends the
    // battle, won, for both; a second report sends no second end.
    pb::Scroll_C2S_Msg sync;
    sync.set_cardposition(1);
    sync.set_screenno(1);
    sync.set_ourhp(900);
    sync.add_monsterdto()->set_n(11);
    // The mate stands 100 experience short of its next level, which the win's 300 fills.
    const nlohmann::json matePrior = server.state().progress(mate.userId);
    const long long mateLevel = matePrior.value("level", 1LL);
    const data::Record* fill = server.context().gameTables().find("Player", static_cast<double>(mateLevel));
    ASSERT_TRUE(fill != nullptr && fill->numberOr("levelMaxExp", 0) > 100);
    const auto mateFill = static_cast<long long>(fill->numberOr("levelMaxExp", 0));
    server.state().editProgress(mate.userId, [mateFill](nlohmann::json& doc) { doc["exp"] = mateFill - 100; });
    const nlohmann::json captainBefore = server.state().progress(captain.userId);
    const nlohmann::json mateBefore = server.state().progress(mate.userId);
    ASSERT_TRUE(captain.client.sendEnvelope(10045, sync.SerializeAsString()));
    EXPECT_EQ(captain.retCode(10046), 1);
    EXPECT_TRUE(captain.read<pb::EndNotice_S2C_Msg>(10060).win());
    EXPECT_TRUE(mate.read<pb::EndNotice_S2C_Msg>(10060).win());
    ASSERT_TRUE(captain.client.sendEnvelope(10045, sync.SerializeAsString()));
    EXPECT_EQ(captain.retCode(10046), 1);
    // The win paid each member's role the three waves' drops once: 600 money, 300 experience.
    for (const auto& [player, before] : {std::pair{&captain, captainBefore}, std::pair{&mate, mateBefore}}) {
        const nlohmann::json after = server.state().progress(player->userId);
        EXPECT_EQ(after.value("money", 0LL), before.value("money", 0LL) + 600);
        if (player == &captain) {
            EXPECT_EQ(after.value("exp", 0LL), before.value("exp", 0LL) + 300);
        }
    }
    const nlohmann::json mateAfter = server.state().progress(mate.userId);
    EXPECT_EQ(mateAfter.value("level", 0LL), mateLevel + 1) << "the experience raises the level";
    EXPECT_EQ(mateAfter.value("exp", 0LL), 200);
    // The mate's phone leaves after the end: its connection closes and nobody is told; the
    // captain's next answer is the one to its own report.
    players[1].reset();
    ASSERT_EQ(entriesLogged("disconnect", 1).size(), 1u);
    ASSERT_TRUE(captain.client.sendEnvelope(10045, sync.SerializeAsString()));
    EXPECT_EQ(captain.retCode(10046), 1);
    std::vector<std::string> notices;
    for (const auto& e : teamEntries("notice")) {
        notices.push_back(e.body.substr(0, e.body.find(' ')));
    }
    EXPECT_EQ(notices,
              (std::vector<std::string>{"ScrollNotice", "ScrollNotice", "PushScreenNotice", "AimNotice", "EndNotice"}));
}

TEST_F(TeamServerTest, AMemberWhoComesBackIsHandedItsRoomAndTheLastShotUntilTheBattleEnds)
{
    server.stop();
    Options o;
    o.fixtureDir = test::shippedFixtures();
    auto started = server.start(o);
    ASSERT_TRUE(started.ok()) << started.error();
    std::vector<std::unique_ptr<Player>> players;
    std::vector<std::string> keys;
    auto login = [&](std::size_t i) {
        players[i] = std::make_unique<Player>(started->team);
        EXPECT_TRUE(players[i]->client.sendEnvelope(kLoginType, loginRequest(keys[i])));
        return loginReply(*players[i]->client.readEnvelope());
    };
    for (int i = 0; i < 2; ++i) {
        const std::string account = "back" + std::to_string(i);
        server.state().addAccount({account, "pw", "", {Role{0, 1, "b" + std::to_string(i)}}});
        auto session = server.state().loginRole(account, "pw", 1);
        ASSERT_TRUE(session.ok());
        keys.push_back(session->key);
        players.emplace_back();
        EXPECT_FALSE(login(players.size() - 1).inteam()) << "no room holds a new member";
        players.back()->userId = session->userId;
    }
    pb::CreateTeam_C2S_Msg create;
    *create.mutable_carddto() = joinBody(0, "a").carddto();
    create.set_instanceid(1013);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10007, create.SerializeAsString()));
    const int room = players[0]->read<pb::CreateTeam_S2C_Msg>(10008).teamdto().id();
    ASSERT_TRUE(players[1]->client.sendEnvelope(10011, joinBody(room, "b").SerializeAsString()));
    ASSERT_EQ(players[1]->read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 1);
    players[0]->read<pb::JoinTeamNotice_S2C_Msg>(10014);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
    EXPECT_EQ(players[0]->retCode(10026), 1);
    for (auto& p : players) {
        p->read<pb::PreStartNotice_S2C_Msg>(10028);
        // Listed from the last seat to the first.
        const auto notice = p->read<pb::StartNotice_S2C_Msg>(10032);
        ASSERT_EQ(notice.teamdto().memberdto_size(), 2);
        EXPECT_EQ(notice.teamdto().memberdto(0).position(), 2);
        EXPECT_EQ(notice.teamdto().memberdto(1).position(), 1);
    }
    pb::Scroll_C2S_Msg scroll;
    scroll.set_cardposition(1);
    scroll.set_x(-40);
    scroll.set_y(300);
    scroll.set_random(55);
    scroll.set_ourhp(1500);
    scroll.set_screenno(3);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10045, scroll.SerializeAsString()));
    EXPECT_EQ(players[0]->retCode(10046), 1);
    players[1]->read<pb::ScrollNotice_S2C_Msg>(10048);

    // The mate drops and logs in again: in a team, then the room (the mate still offline: its
    // balls are shot by every phone for the rest of the battle) and the last shot relayed.
    players[1].reset();
    players[0]->read<pb::OfflineNotice_S2C_Msg>(10062);
    EXPECT_TRUE(login(1).inteam());
    const auto back = players[1]->read<pb::ReEnterTeam_S2C_Msg>(10036);
    EXPECT_EQ(back.teamdto().id(), room);
    ASSERT_EQ(back.teamdto().memberdto_size(), 2);
    EXPECT_EQ(back.teamdto().memberdto(1).status(), 2);
    EXPECT_EQ(back.scrollinfodto().memberposition(), 1);
    EXPECT_EQ(back.scrollinfodto().x(), -40);
    EXPECT_EQ(back.scrollinfodto().timstamp(), 1);
    EXPECT_EQ(teamEntries("reenter").size(), 1u);
    // Back, the mate watches. Its push to a wave the room has not reached waits for a playing
    // member's (answered 0, not relayed: the captain's next message is its own answer); the room's
    // push reaches it, and then its own to that wave is allowed. Its state sync is answered and
    // decides nothing (the captain's own sync below brings the end); a shot of its own is refused.
    pb::PushScreen_C2S_Msg push;
    push.set_sreenno(2);
    ASSERT_TRUE(players[1]->client.sendEnvelope(10055, push.SerializeAsString()));
    EXPECT_EQ(players[1]->retCode(10056), 0);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10055, push.SerializeAsString()));
    EXPECT_EQ(players[0]->retCode(10056), 1);
    EXPECT_EQ(players[1]->read<pb::PushScreenNotice_S2C_Msg>(10058).sreenno(), 2);
    ASSERT_TRUE(players[1]->client.sendEnvelope(10055, push.SerializeAsString()));
    EXPECT_EQ(players[1]->retCode(10056), 1);
    const std::size_t notices = teamEntries("notice").size();
    pb::Scroll_C2S_Msg sync = scroll;
    sync.set_x(0);
    sync.set_y(0);
    sync.set_ourhp(0); // weighed, it would lose the battle for everyone
    ASSERT_TRUE(players[1]->client.sendEnvelope(10045, sync.SerializeAsString()));
    EXPECT_EQ(players[1]->retCode(10046), 1);
    ASSERT_TRUE(players[1]->client.sendEnvelope(10045, scroll.SerializeAsString()));
    EXPECT_EQ(players[1]->retCode(10046), 1004);
    EXPECT_EQ(teamEntries("notice").size(), notices) << "nothing relayed, no end";

    // Lost: once the end notice went out, a login finds no room; a loss pays nothing.
    scroll.set_x(0);
    scroll.set_y(0);
    scroll.set_ourhp(0);
    const long long moneyBefore = server.state().progress(players[0]->userId).value("money", 0LL);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10045, scroll.SerializeAsString()));
    EXPECT_EQ(players[0]->retCode(10046), 1);
    EXPECT_FALSE(players[0]->read<pb::EndNotice_S2C_Msg>(10060).win());
    EXPECT_EQ(server.state().progress(players[0]->userId).value("money", 0LL), moneyBefore);
    players[1].reset();
    EXPECT_FALSE(login(1).inteam());
}

TEST_F(TeamServerTest, TheNextBallAndAStalledTurnFollowTheBattlesShootingOrder)
{
    // Shots in a room of n, each with the NextMemberNotice the others get: the battle's balls in
    // order are one a member for four, the first member's two then one each for three.
    struct Shot {
        int shooter; // index, seat order
        int card;
        int nextMember;
        int nextCard;
    };
    struct Case {
        int members;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {4, {{0, 1, 2, 1}, {3, 1, 1, 1}}},
        {3, {{0, 1, 1, 2}, {0, 2, 2, 1}, {2, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // The server's clock outlives the case: its thread reads it until the server stops.
        static std::atomic<std::int64_t> now{0};
        now = 5000;
        Options o;
        o.clockMs = [] { return now.load(); };
        std::vector<std::unique_ptr<Player>> players;
        const int room = roomOfPlayers(server, o, c.members, "order" + std::to_string(c.members), players);
        ASSERT_NE(room, 0);
        const std::size_t stalledBefore = teamEntries("stalled").size();
        ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
        EXPECT_EQ(players[0]->retCode(10026), 1);
        for (auto& p : players) {
            p->read<pb::PreStartNotice_S2C_Msg>(10028);
            p->read<pb::StartNotice_S2C_Msg>(10032);
        }
        for (const Shot& shot : c.shots) {
            pb::Scroll_C2S_Msg scroll;
            scroll.set_cardposition(shot.card);
            scroll.set_x(10);
            scroll.set_y(300);
            ASSERT_TRUE(players[shot.shooter]->client.sendEnvelope(10045, scroll.SerializeAsString()));
            EXPECT_EQ(players[shot.shooter]->retCode(10046), 1);
            for (int i = 0; i < c.members; ++i) {
                if (i != shot.shooter) {
                    players[i]->read<pb::ScrollNotice_S2C_Msg>(10048);
                    const auto next = players[i]->read<pb::NextMemberNotice_S2C_Msg>(10054);
                    EXPECT_EQ(next.nextmemberposition(), shot.nextMember) << shot.shooter << " " << shot.card;
                    EXPECT_EQ(next.nextcardposition(), shot.nextCard) << shot.shooter << " " << shot.card;
                }
            }
        }
        // Every case ends on a shot before the first member's first ball, which stalls: the
        // second member's idle sync brings the team server's own shot for it (by angle, at the
        // turn's start, the sync's state) and the member's loss to the others, and the member is
        // told it was dropped.
        pb::SynAutoScroll_C2S_Msg sync;
        sync.set_ourhp(800);
        sync.set_screenno(2);
        sync.set_bossround(4);
        sync.add_monsterdto()->set_n(11);
        ASSERT_TRUE(players[1]->client.sendEnvelope(10051, sync.SerializeAsString()));
        for (int i = 1; i < c.members; ++i) {
            const auto info = players[i]->read<pb::ScrollNotice_S2C_Msg>(10048).scrollinfodto();
            EXPECT_TRUE(info.auto_());
            EXPECT_EQ(info.angle(), 270);
            EXPECT_EQ(info.memberposition(), 1);
            EXPECT_EQ(info.cardposition(), 1);
            EXPECT_EQ(info.timstamp(), static_cast<std::int64_t>(c.shots.size()) + 1);
            EXPECT_EQ(info.tick(), 0);
            EXPECT_EQ(info.ourhp(), 800);
            EXPECT_EQ(info.bossround(), 4);
            EXPECT_EQ(info.monsterdto_size(), 1);
            const auto offline = players[i]->read<pb::OfflineNotice_S2C_Msg>(10062);
            EXPECT_EQ(offline.memberdto().position(), 1);
            EXPECT_EQ(offline.memberdto().status(), 2);
        }
        players[0]->read<pb::OfflineTip_S2C_Msg>(10064);
        // The same stall's sync from another phone settles nothing more; the dropped member's own
        // shot is refused and not relayed: the next thing the others hear is an aim.
        ASSERT_TRUE(players[2]->client.sendEnvelope(10051, sync.SerializeAsString()));
        pb::Scroll_C2S_Msg late;
        late.set_cardposition(1);
        late.set_y(300);
        ASSERT_TRUE(players[0]->client.sendEnvelope(10045, late.SerializeAsString()));
        EXPECT_EQ(players[0]->retCode(10046), 1004);
        pb::Aim_C2S_Msg aim;
        aim.set_x(5);
        ASSERT_TRUE(players[1]->client.sendEnvelope(10041, aim.SerializeAsString()));
        EXPECT_EQ(players[2]->read<pb::AimNotice_S2C_Msg>(10044).x(), 5);
        // The told member is out of the room: the aim did not reach it (the next it reads is the
        // answer to its own create), and it may make a room of its own while the battle goes on.
        pb::CreateTeam_C2S_Msg create;
        *create.mutable_carddto() = joinBody(0, "a").carddto();
        create.set_instanceid(1013);
        ASSERT_TRUE(players[0]->client.sendEnvelope(10007, create.SerializeAsString()));
        const auto own = players[0]->read<pb::CreateTeam_S2C_Msg>(10008);
        EXPECT_EQ(own.retcode(), 1);
        EXPECT_NE(own.teamdto().id(), room);
        // Long after, a sync is the next ball's own stall: the dropped member's balls are passed
        // (every phone shoots them), so it is the second member's.
        now += 9000;
        ASSERT_TRUE(players[2]->client.sendEnvelope(10051, sync.SerializeAsString()));
        const auto second = players[2]->read<pb::ScrollNotice_S2C_Msg>(10048).scrollinfodto();
        EXPECT_TRUE(second.auto_());
        EXPECT_EQ(second.memberposition(), 2);
        EXPECT_EQ(players[2]->read<pb::OfflineNotice_S2C_Msg>(10062).memberdto().position(), 2);
        players[1]->read<pb::OfflineTip_S2C_Msg>(10064);
        EXPECT_EQ(teamEntries("stalled").size(), stalledBefore + 2);
        players.clear();
    }
}

TEST_F(TeamServerTest, ADelayedStartIsCalledOffWhenTheMemberCountChanges)
{
    Options o;
    o.teamStartDelayMs = 150;
    std::vector<std::unique_ptr<Player>> players;
    const int room = roomOfPlayers(server, o, 2, "delay", players);
    ASSERT_NE(room, 0);
    server.state().addAccount({"delay2", "pw", "", {Role{0, 1, "delay2"}}});
    auto third = server.state().loginRole("delay2", "pw", 1);
    ASSERT_TRUE(third.ok());
    players.push_back(std::make_unique<Player>(server.ports().team));
    ASSERT_TRUE(players.back()->client.sendEnvelope(kLoginType, loginRequest(third->key)));
    ASSERT_EQ(loginReply(*players.back()->client.readEnvelope()).retcode(), 1);

    // The start waits; a third member joins meanwhile: everyone hears the start called off, the
    // newcomer after its own answer, and no start notice follows.
    ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
    EXPECT_EQ(players[0]->retCode(10026), 1);
    players[0]->read<pb::PreStartNotice_S2C_Msg>(10028);
    players[1]->read<pb::PreStartNotice_S2C_Msg>(10028);
    ASSERT_TRUE(players[2]->client.sendEnvelope(10011, joinBody(room, "c").SerializeAsString()));
    EXPECT_EQ(players[2]->read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(players[i]->read<pb::JoinTeamNotice_S2C_Msg>(10014).memberdto().position(), 3);
    }
    for (auto& p : players) {
        p->read<pb::CancalStart_S2C_Msg>(10030);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Started again, and left alone: the pre-start notice, then the start notice 150 ms later,
    // and the room's battle runs (a second start is refused).
    ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
    EXPECT_EQ(players[0]->retCode(10026), 1) << "no start notice came before this answer";
    for (auto& p : players) {
        p->read<pb::PreStartNotice_S2C_Msg>(10028);
        const auto notice = p->read<pb::StartNotice_S2C_Msg>(10032);
        EXPECT_EQ(notice.teamdto().status(), 2);
        EXPECT_EQ(notice.teamdto().memberdto_size(), 3);
    }
    ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
    EXPECT_EQ(players[0]->retCode(10026), 1006);
}

TEST_F(TeamServerTest, TheBattlesStartTakesEachMembersSpiritOrTeamTickets)
{
    // Mission 500011 costs 2 spirit or 1 team ticket; the seeded roles hold 10 spirit.
    std::vector<std::unique_ptr<Player>> players;
    ASSERT_NE(roomOfPlayers(server, Options{}, 2, "spirit", players, 500011), 0);
    server.state().editProgress(players[1]->userId, [](nlohmann::json& doc) {
        doc["spirit"] = 1;
        doc["items"] = nlohmann::json::array({{{"id", 1}, {"itemCode", 21}, {"num", 3}}});
    });
    ASSERT_TRUE(players[0]->client.sendEnvelope(10025, ""));
    EXPECT_EQ(players[0]->retCode(10026), 1);
    for (auto& p : players) {
        p->read<pb::PreStartNotice_S2C_Msg>(10028);
        p->read<pb::StartNotice_S2C_Msg>(10032);
    }
    EXPECT_EQ(server.state().progress(players[0]->userId)["spirit"], 10 - 2);
    const auto tight = server.state().progress(players[1]->userId);
    EXPECT_EQ(tight["spirit"], 1) << "short of spirit: a ticket instead";
    EXPECT_EQ(tight["items"][0]["num"], 2);
}

TEST_F(TeamServerTest, TestSwitchesStartAFullRoomByItselfAndAnnounceMaintenance)
{
    server.stop();
    Options o;
    o.fixtureDir = test::shippedFixtures();
    o.teamAutoStart = true;
    o.teamMaintenance = true;
    auto started = server.start(o);
    ASSERT_TRUE(started.ok()) << started.error();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 4; ++i) {
        const std::string account = "auto" + std::to_string(i);
        server.state().addAccount({account, "pw", "", {Role{0, 1, "a" + std::to_string(i)}}});
        auto session = server.state().loginRole(account, "pw", 1);
        ASSERT_TRUE(session.ok());
        players.push_back(std::make_unique<Player>(started->team));
        players.back()->userId = session->userId;
        ASSERT_TRUE(players.back()->client.sendEnvelope(kLoginType, loginRequest(session->key)));
        ASSERT_EQ(loginReply(*players.back()->client.readEnvelope()).retcode(), 1);
        EXPECT_GT(players.back()->read<pb::InMaintenanceNotice_S2C_Msg>(10038).endtime(), 0);
    }
    pb::CreateTeam_C2S_Msg create;
    *create.mutable_carddto() = joinBody(0, "a").carddto();
    create.set_instanceid(1013);
    ASSERT_TRUE(players[0]->client.sendEnvelope(10007, create.SerializeAsString()));
    const int room = players[0]->read<pb::CreateTeam_S2C_Msg>(10008).teamdto().id();
    for (std::size_t i = 1; i < players.size(); ++i) {
        ASSERT_TRUE(players[i]->client.sendEnvelope(10011, joinBody(room, "b").SerializeAsString()));
        ASSERT_EQ(players[i]->read<pb::JoinTeam_S2C_Msg>(10012).retcode(), 1);
        for (std::size_t k = 0; k < i; ++k) {
            players[k]->read<pb::JoinTeamNotice_S2C_Msg>(10014);
        }
    }
    // The fourth member fills the room: every member gets the start, without the captain asking.
    std::vector<int> seeds;
    for (auto& p : players) {
        const auto notice = p->read<pb::AutoStartNotice_S2C_Msg>(10034);
        EXPECT_EQ(notice.teamdto().status(), 2);
        EXPECT_EQ(notice.teamdto().memberdto_size(), 4);
        EXPECT_EQ(notice.teamdto().teambonusdto_size(), 3);
        seeds.push_back(notice.random());
    }
    EXPECT_EQ(std::count(seeds.begin(), seeds.end(), seeds[0]), 4);
    EXPECT_GE(seeds[0], 1);
}

TEST_F(TeamServerTest, WithoutTheTypeTableTheServerDoesNotStartAndNamesTheFile)
{
    server.stop();
    Options o;
    o.fixtureDir = fixtures.path(); // a scratch folder: no table beside it
    auto started = server.start(o);
    ASSERT_FALSE(started.ok());
    const std::string table = (std::filesystem::path(fixtures.path()).parent_path() / "PdlMsgType.json").string();
    EXPECT_NE(started.error().find(table), std::string::npos) << started.error();
    EXPECT_FALSE(server.running());

    o.typeTableFile = fixtures.path() + "/elsewhere.json"; // named, and not there
    started = server.start(o);
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("elsewhere.json"), std::string::npos) << started.error();
}

TEST_F(TeamServerTest, FramesSplitAnywhereOrBatchedAreAllAnswered)
{
    test::RawClient client(port);
    GameMsg msg;
    msg.set_type(7);
    msg.set_flag(0);
    msg.set_content(std::string(300, 'z')); // a two-byte length prefix
    msg.set_timestamp(0);
    msg.set_id(0);
    std::string one = frame(encodeEnvelope(msg));
    // Byte by byte: the prefix itself arrives in pieces.
    for (char c : one) {
        ASSERT_TRUE(client.sendBytes(std::string(1, c)));
    }
    auto echoed = client.readEnvelope();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->type(), 7);
    EXPECT_EQ(echoed->content(), msg.content());

    // Three frames in one write, the last one split across two writes.
    std::string three = one + one + one;
    ASSERT_TRUE(client.sendBytes(three.substr(0, three.size() - 10)));
    ASSERT_TRUE(client.sendBytes(three.substr(three.size() - 10)));
    for (int i = 0; i < 3; ++i) {
        auto r = client.readEnvelope();
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->content().size(), 300u);
    }
}

TEST_F(TeamServerTest, BadPrefixOversizedFrameOrNonEnvelopeDisconnects)
{
    struct Case {
        std::string bytes;
        const char* reasonPart;
    };
    const Case cases[] = {
        {std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6), "longer than 5 bytes"},
        {encodeVarint(1025), "exceeds the cap of 1024"},
        {frame("\xFF\xFF\xFF"), "not a GameMsg envelope"},
    };
    for (const auto& c : cases) {
        server.clearLog();
        test::RawClient client(port);
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.sendBytes(c.bytes));
        EXPECT_TRUE(client.closedByPeer()) << c.reasonPart;
        auto drops = teamEntries("disconnect");
        ASSERT_EQ(drops.size(), 1u) << c.reasonPart;
        EXPECT_EQ(drops[0].code, -1);
        EXPECT_NE(drops[0].body.find(c.reasonPart), std::string::npos) << drops[0].body;
    }
    // The server goes on serving others.
    test::RawClient after(port);
    ASSERT_TRUE(after.sendEnvelope(7, "still here"));
    auto r = after.readEnvelope();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->content(), "still here");
}

TEST_F(TeamServerTest, RoomMessagesReachTheOtherMembersOnly)
{
    test::RawClient a(port), b(port), c(port), outsider(port);
    for (auto* cl : {&a, &b, &c}) {
        ASSERT_TRUE(cl->sendEnvelope(kJoinType, "42"));
        auto joined = cl->readEnvelope();
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->content(), "joined");
    }
    ASSERT_TRUE(outsider.sendEnvelope(kJoinType, "43"));
    ASSERT_TRUE(outsider.readEnvelope());

    ASSERT_TRUE(a.sendEnvelope(kScrollType, "shot"));
    for (auto* cl : {&b, &c}) {
        auto notice = cl->readEnvelope();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->type(), kScrollNotice);
        EXPECT_EQ(notice->content(), "shot");
    }
    // The sender and the other room hear nothing: the next thing each reads is its own echo.
    for (auto* cl : {&a, &outsider}) {
        ASSERT_TRUE(cl->sendEnvelope(7, "ping"));
        auto next = cl->readEnvelope();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->type(), 7);
    }
}

TEST_F(TeamServerTest, FixturesAnswerAndForwardUnhandledTypesAreLogged)
{
    test::RawClient a(port), b(port);
    for (auto* cl : {&a, &b}) {
        ASSERT_TRUE(cl->sendEnvelope(kJoinType, "5"));
        ASSERT_TRUE(cl->readEnvelope());
    }
    ASSERT_TRUE(a.sendEnvelope(10041, "body"));
    auto reply = a.readEnvelope();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type(), 10042);
    EXPECT_EQ(reply->content(), std::string("\x08\x01", 2));
    auto forwarded = b.readEnvelope();
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->type(), 10044);
    EXPECT_EQ(forwarded->content(), "body");

    ASSERT_TRUE(a.sendEnvelope(10051, ""));  // broken fixture
    ASSERT_TRUE(a.sendEnvelope(99999, "?")); // nothing knows it
    ASSERT_TRUE(a.sendEnvelope(7, "sync"));
    ASSERT_TRUE(a.readEnvelope()); // by now the two before it were handled

    auto frames = teamEntries("frame");
    ASSERT_GE(frames.size(), 3u);
    const auto& broken = frames[frames.size() - 3];
    const auto& unknown = frames[frames.size() - 2];
    EXPECT_EQ(broken.type, 10051);
    EXPECT_EQ(broken.code, 101);
    EXPECT_NE(broken.body.find("numeric type"), std::string::npos) << broken.body;
    EXPECT_EQ(unknown.type, 99999);
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.body, "content=3f");

    ASSERT_TRUE(a.sendEnvelope(10045, ""));
    ASSERT_TRUE(a.sendEnvelope(7, "sync"));
    ASSERT_TRUE(a.readEnvelope());
    frames = teamEntries("frame");
    const auto& badContent = frames[frames.size() - 2];
    EXPECT_EQ(badContent.code, 101);
    EXPECT_NE(badContent.body.find("team/Scroll.json"), std::string::npos) << badContent.body;
}

} // namespace
} // namespace devserver
