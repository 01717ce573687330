// A headless client against the dev server over real loopback TCP: the HTTP login gives the key,
// the platform server names the team server, the long connection logs in with the key and the
// server's answers reach the handlers registered in longFuc.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/http_request.h"
#include "app/long_connection.h"
#include "app/module_list.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "devserver/server.h"
#include "host/backend/headless/headless_backend.h"
#include "proto/team_msg.pb.h"

namespace {

using nlohmann::json;
namespace pb = com::vekt::velin::network::proto;

class LongConnectionLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options so;
        so.fixtureDir = std::string(BALL_SOURCE_DIR) + "/res/devserver";
        auto ports = server.start(so);
        ASSERT_TRUE(ports) << ports.error();

        app::AppOptions o;
        o.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        o.debug = 1;
        app = std::make_unique<app::App>(o); // the real curl and TCP clients
        app->debug().setSink([this](const std::string& line) { lines.push_back(line); });
        backend = std::make_unique<host::HeadlessBackend>(app->director());
        for (auto* p : app->pollables()) {
            backend->addPollable(p);
        }
        backend->setBeforeFrame([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        app::registerModules(*app);
        for (const char* module : {"httpPost", "connection", "Error"}) {
            app->modules().exec(module);
        }
        auto scene = host::Scene::create();
        app->director().runWithScene(scene);
        backend->frame();
        // The login and the team-mission list own the reply slots 1 and 49.
        for (const char* sceneKey : {"loadScene", "multiModelListScene"}) {
            app->state<app::SceneTable>().set(sceneKey, scene);
        }
        app->state<app::ServerAddress>() = {"127.0.0.1:" + std::to_string(ports->game),
                                            "127.0.0.1:" + std::to_string(ports->platform)};
    }

    void TearDown() override
    {
        backend.reset();
        app.reset();
        server.stop();
    }

    bool waitFor(const std::function<bool()>& done) { return backend->runUntil(done, 3000); }

    std::string dump() const
    {
        std::string out;
        for (const auto& l : lines) {
            out += l + "\n";
        }
        return out;
    }

    devserver::DevServer server;
    std::unique_ptr<app::App> app;
    std::unique_ptr<host::HeadlessBackend> backend;
    std::vector<std::string> lines;
};

TEST_F(LongConnectionLoopback, LogsInWithTheHttpKeyAndDispatchesTheServersAnswers)
{
    // The role login: the game server issues the key.
    auto& fuc = app->state<app::SceneFuc>();
    fuc.set(1, 1, [this](const json& key) {
        if (key.is_string()) {
            app->state<app::Win01bData>().playerKey = key.get<std::string>();
        }
    });
    app::sendPlatformRequest(
        *app, "index", app::Form({{"op", "loginPlayer"}, {"name", "tester"}, {"pass", "1"}, {"serverId", "1"}}), 1001,
        /*trailingQuestionMark=*/false, /*bPost=*/true);
    ASSERT_TRUE(waitFor([this] { return !app->state<app::Win01bData>().playerKey.empty(); })) << dump();
    const std::string key = app->state<app::Win01bData>().playerKey;

    // The platform server names the team server.
    auto& connection = app->longConnection();
    bool addressed = false;
    fuc.set(49, 1, [&](const json& result) {
        auto address =
            app::TeamServerAddress::fromPlatformReply(result.value("host", json()), result.value("port", json()));
        ASSERT_TRUE(address.ok()) << address.error();
        connection.SetAccountAddr(*address);
        addressed = true;
    });
    app::sendPlatformRequest(*app, "getMostIdleServer", app::Form({{"k", key}}), 49001);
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
    app->state<app::Win01bData>().playerKey = "made-up";
    std::optional<int> code;
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) { code = m.retcode(); });
    connection.LongConLogin(10001, false);
    ASSERT_TRUE(waitFor([&] { return code.has_value(); })) << dump();
    EXPECT_EQ(*code, 0);
}

} // namespace
