/*
 * Gives the long-connection tests a LongConnection whose network, clock and game are under the
 * test's control. Test code queues TCP events on the scripted client and backend.frame() hands
 * them to the connection, so an injected event has no effect until a frame has run. What the
 * connection asks of the game lands in FakeGame's public fields, and what it writes to the wire is
 * recorded by the client for envelopeOf to open. FakeGame and the backend share the fixture's
 * Director, so the scene the fixture runs is the one FakeGame reports.
 */
#pragma once
// A long connection on the scripted TCP client, a fake of the rest of the game, a fake wall clock
// and a headless director whose running scene can be named as any scene key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/long_connection.h"
#include "host/backend/headless/headless_backend.h"
#include "host/native/wall_clock.h"
#include "host/net/scripted_tcp_client.h"
#include "host/net/varint_frame.h"
#include "host/store/settings_store.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"
#include "source_dir.h"

namespace apptest {

namespace pb = com::vekt::velin::network::proto;

class FakeGame final : public app::LongConnectionGame {
public:
    explicit FakeGame(host::Director& director) : director_(director) {}

    std::string loginKey() override { return key; }
    double serverTimeMilli() override { return serverMs; }
    void reportError(const std::string& message) override { errors.push_back(message); }
    void trace(const std::string& line) override { traces.push_back(line); }
    void showConnectionTip(int entry) override { tips.push_back(entry); }
    host::Scene* runningScene() override { return director_.runningScene().get(); }
    // False while no scene runs, whatever sceneKey holds; otherwise the running scene passes for
    // the scene named in sceneKey.
    bool runningSceneIs(std::string_view k) override { return director_.runningScene() && k == sceneKey; }
    void showFreshConnectionMask() override { ++masks; }
    void refreshWorldBoss() override { ++bossRefreshes; }
    void logoutToLoginScreen() override { ++logouts; }
    void offerWayHome(int entry, std::function<void()> home) override
    {
        offers.push_back(entry);
        // Kept but not run, so a test can check the offer first and then take the way home by
        // calling it.
        wayHome = std::move(home);
    }

    std::string key = "key-7f3a";
    // The fraction shows the rounding: the timestamp on the wire is 1234, not 1235.
    double serverMs = 1234.9;
    std::string sceneKey = "homeScene";
    std::vector<std::string> errors;
    std::vector<std::string> traces;
    std::vector<int> tips;
    int masks = 0;
    int bossRefreshes = 0;
    int logouts = 0;
    std::vector<int> offers;
    std::function<void()> wayHome;

private:
    host::Director& director_;
};

// The envelope inside one frame the scripted client recorded.
inline pb::GameMsg envelopeOf(const std::string& frame)
{
    host::net::FrameSplitter splitter;
    auto result = splitter.feed(frame);
    EXPECT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(splitter.buffered(), 0u);
    pb::GameMsg msg;
    // The emptiness check comes first, so a record without a whole frame fails the test instead of
    // indexing an empty vector.
    EXPECT_TRUE(!result.frames.empty() && msg.ParseFromString(result.frames[0]));
    return msg;
}

// No length prefix is added: injectMessage takes the envelope as it is after unframing.
inline std::string envelopeBytes(int type, const google::protobuf::Message& content)
{
    pb::GameMsg msg;
    msg.set_type(type);
    msg.set_content(content.SerializeAsString());
    return msg.SerializeAsString();
}

class LongConnectionTest : public ::testing::Test {
protected:
    LongConnectionTest()
    {
        backend.addPollable(&tcp);
        director.runWithScene(scene);
        backend.frame();
        auto dicts = app::loadMsgTypeDictionaries(std::string(BALL_SOURCE_DIR) + "/res/PdlMsgType.json", {});
        EXPECT_TRUE(dicts.ok()) << dicts.error();
        connection.setDictionaries(std::move(dicts.value()));
        connection.attach(&life);
        auto address = app::TeamServerAddress::fromPlatformReply("127.0.0.1", 9100);
        EXPECT_TRUE(address.ok());
        connection.SetAccountAddr(*address);
    }

    // Connects and logs in; the login frame is cleared from the record.
    void logIn()
    {
        connection.LongConLogin(10001, false);
        tcp.injectConnected(true);
        backend.frame();
        // True before the server has answered: the flag follows from the connected event, when the
        // login frame is sent.
        ASSERT_TRUE(connection.g_isAccountConnect());
        tcp.clearSent();
    }

    void receive(const std::string& envelope)
    {
        tcp.injectMessage(envelope);
        backend.frame();
    }

    host::Director director;
    host::HeadlessBackend backend{director};
    host::ScenePtr scene = host::Scene::create();
    host::net::ScriptedTcpClient tcp;
    host::store::SettingsStore settings;
    host::native::FakeWallClock clock{1'700'000'000'000};
    host::native::AppLifeEvents life;
    FakeGame game{director};
    // Declared last, so the parts it is built on exist before it and are destroyed after it.
    app::LongConnection connection{tcp, settings, clock, game};
};

} // namespace apptest
