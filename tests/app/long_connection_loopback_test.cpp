// A headless client against the dev server over real loopback TCP: the HTTP login gives the key,
// the platform server names the team server, the long connection logs in with the key and the
// server's answers reach the handlers registered in longFuc.

#include <gtest/gtest.h>

#include "app/long_connection.h"
#include "app/session.h"
#include "loopback_test_support.h"
#include "proto/team_msg.pb.h"

namespace {

using nlohmann::json;
namespace pb = com::vekt::velin::network::proto;

using LongConnectionLoopback = apptest::LoopbackTest;

// The platform server's least-busy team server; host and port stay open values, checked by
// TeamServerAddress.
struct GetMostIdleServer {
    static constexpr app::RequestCode code{49, 1};
    struct Reply {
        static constexpr std::string_view kJsonName = "mostIdleServer";
        json host;
        json port;
        template <class Self, class V>
        static void visit(Self& s, V& v)
        {
            v("host", s.host);
            v("port", s.port);
        }
    };
    std::string key;
    app::PlatformCall call() const { return {"getMostIdleServer", app::Form({{"k", key}})}; }
};

TEST_F(LongConnectionLoopback, LogsInWithTheHttpKeyAndDispatchesTheServersAnswers)
{
    logIn(); // the game server issues the key
    const std::string key = app->state<app::Session>().playerKey;

    // The platform server names the team server.
    auto& connection = app->longConnection();
    bool addressed = false;
    app->state<app::SceneFuc>().on<GetMostIdleServer>([&](const GetMostIdleServer::Reply& result) {
        auto address = app::TeamServerAddress::fromPlatformReply(result.host, result.port);
        ASSERT_TRUE(address.ok()) << address.error();
        connection.SetAccountAddr(*address);
        addressed = true;
    });
    app::send(*app, GetMostIdleServer{key});
    ASSERT_TRUE(waitFor([&] { return addressed; })) << dump();
    EXPECT_EQ(connection.g_accountPort(), server.ports().team);

    std::optional<pb::LoginGame_S2C_Msg> login;
    std::optional<pb::CreateTeam_S2C_Msg> created;
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) {
        login = m;
        connection.setAccountConnect(m.retcode() == 1);
    });
    connection.onMessage<pb::CreateTeam_S2C_Msg>([&](const pb::CreateTeam_S2C_Msg& m) { created = m; });

    connection.LongConLogin(connection.dictionaries().c2s(app::kLoginGameName), false);
    ASSERT_TRUE(waitFor([&] { return login.has_value(); })) << dump();
    EXPECT_EQ(login->retcode(), 1);
    EXPECT_FALSE(login->inteam());

    pb::CreateTeam_C2S_Msg create;
    create.set_name("测试玩家");
    create.set_level(10);
    create.add_carddto()->set_position(1);
    create.add_carddto()->set_position(2);
    create.set_instanceid(1);
    create.set_autostart(false);
    connection.sendInfoWithMSG(&create, "CreateTeam");
    ASSERT_TRUE(waitFor([&] { return created.has_value(); })) << dump();
    EXPECT_EQ(created->retcode(), 1);
    EXPECT_EQ(created->teamdto().id(), 1001);
    ASSERT_EQ(created->teamdto().memberdto_size(), 1);
    EXPECT_EQ(created->teamdto().memberdto(0).name(), "测试玩家");

    // The server saw the login under its number, its content masked; the key is in no line of ours.
    bool sawLogin = false;
    for (const auto& e : server.logEntries()) {
        EXPECT_EQ(e.body.find(key), std::string::npos);
        if (e.server == "team" && e.path == "frame" && e.type == 10001) {
            sawLogin = true;
            EXPECT_EQ(e.body, "content=***");
            EXPECT_EQ(e.code, 0);
        }
    }
    EXPECT_TRUE(sawLogin);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
}

TEST_F(LongConnectionLoopback, AKeyTheGameServerNeverIssuedIsRefused)
{
    auto& connection = app->longConnection();
    auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", server.ports().team);
    ASSERT_TRUE(address.ok());
    connection.SetAccountAddr(*address);
    app->state<app::Session>().playerKey = "made-up";
    std::optional<int> code;
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) { code = m.retcode(); });
    connection.LongConLogin(10001, false);
    ASSERT_TRUE(waitFor([&] { return code.has_value(); })) << dump();
    EXPECT_EQ(*code, 0);
}

} // namespace
