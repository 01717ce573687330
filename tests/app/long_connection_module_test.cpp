// The long connection inside the App: the `connection` module loads the shipped dictionaries and
// takes the TCP client's events, tips show the `connection` texts on the running scene, errors
// reach the error hook, and the life events reach the background rules.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/session.h"
#include "app/long_connection.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "host/engine/label.h"
#include "host/native/native_services.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"

namespace {

namespace pb = com::vekt::velin::network::proto;

struct ModuleHarness : apptest::AppHarness {
    host::ScenePtr scene = host::Scene::create();
    ModuleHarness() : apptest::AppHarness(apptest::HarnessOptions{{640, 960}, /*debug=*/1})
    {
        for (const char* module : {"httpPost", "connection", "translate"}) {
            app().modules().exec(module);
        }
        director().runWithScene(scene);
        frames(1);
    }

    // Texts of the tips on the running scene.
    std::vector<std::string> tipTexts()
    {
        std::vector<std::string> out;
        for (auto* node : apptest::findNodes(*scene, [](host::Node& n) { return dynamic_cast<host::LabelTTF*>(&n); })) {
            out.push_back(static_cast<host::LabelTTF*>(node)->getString());
        }
        return out;
    }
};

TEST(LongConnectionModule, TheConnectionModuleWiresTheLongConnectionIntoTheApp)
{
    ModuleHarness h;
    auto& connection = h.app().longConnection();
    EXPECT_EQ(connection.dictionaries().c2s("CreateTeam"), 10007);
    h.app().state<app::Session>().playerKey = "module-key";
    auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 9100);
    ASSERT_TRUE(address.ok());
    connection.SetAccountAddr(*address);

    int retCode = 0;
    connection.onMessage<pb::LoginGame_S2C_Msg>([&](const pb::LoginGame_S2C_Msg& m) { retCode = m.retcode(); });
    connection.LongConLogin(10001, false);
    h.tcp().injectConnected(true);
    h.frames(1);
    ASSERT_EQ(h.tcp().sent().size(), 1u);

    pb::LoginGame_S2C_Msg ok;
    ok.set_retcode(1);
    pb::GameMsg envelope;
    envelope.set_type(10002);
    envelope.set_content(ok.SerializeAsString());
    h.tcp().injectMessage(envelope.SerializeAsString());
    h.tcp().injectMessage("\xFF");
    h.frames(1);
    EXPECT_EQ(retCode, 1);
    // The error hook wrote the dropped envelope's reason; the debug output has the trace too.
    EXPECT_GE(h.countLines("long connection: the envelope does not parse"), 1u);

    h.tcp().injectDisconnected(host::net::kPeerClosed);
    h.frames(1);
    EXPECT_FALSE(connection.g_isAccountConnect());
    const auto tips = h.tipTexts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "服务器关闭了连接"), tips.end());

    // The life events: back within the time on the room scene logs in again by force.
    h.app().state<app::SceneTable>().set(app::kRoomSceneKey, h.scene);
    h.app().native().lifeEvents().raiseEnterBackground();
    EXPECT_NE(connection.backgroundTime(), 0);
    const auto connects = h.tcp().connects().size();
    h.app().native().lifeEvents().raiseEnterForeground();
    EXPECT_EQ(connection.backgroundTime(), 0);
    EXPECT_EQ(h.tcp().connects().size(), connects + 1);
    EXPECT_TRUE(h.scene->getChildByTag(8)); // the loading mask

    for (const auto& line : h.debugLines()) {
        EXPECT_EQ(line.find("module-key"), std::string::npos) << line;
    }
}

TEST(LongConnectionModule, TestInfoConnectsToTheConfiguredTestServer)
{
    ModuleHarness h;
    h.app().settings().setString(app::kTestServerHostKey, "127.0.0.5");
    h.app().longConnection().TestInfo(10001, false);
    ASSERT_EQ(h.tcp().connects().size(), 1u);
    EXPECT_EQ(h.tcp().connects()[0].host, "127.0.0.5");
    EXPECT_EQ(h.tcp().connects()[0].port, 8701);
}

} // namespace
