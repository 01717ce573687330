// The long connection's events: disconnection codes, the broken pipe and its reconnect loop on the
// virtual clock, and the rules of going to the background and coming back.

#include "app/long_connection.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "long_connection_support.h"
#include "source_dir.h"

namespace apptest {
namespace {

using app::kIdleLimitSeconds;
using app::kNetCombatSceneKey;
using app::kRoomSceneKey;
using app::kWorldBossSceneKey;
namespace text = app::connection_text;

TEST_F(LongConnectionTest, DisconnectionCodesShowTheirTexts)
{
    struct Case {
        int code;
        std::vector<int> tips;
    };
    const Case cases[] = {
        {host::net::kPeerClosed, {text::kPeerClosed}},
        {host::net::kIoError, {text::kIoError}},
        {host::net::kBadFrame, {text::kBadFrame}},
        {host::net::kClosedLocally, {}},
        {-7, {}},
    };
    for (const auto& c : cases) {
        logIn();
        connection.oldChain().gateConnected = true;
        game.tips.clear();
        tcp.injectDisconnected(c.code);
        backend.frame();
        EXPECT_EQ(game.tips, c.tips) << c.code;
        EXPECT_FALSE(connection.g_isAccountConnect()) << c.code;
        EXPECT_FALSE(connection.oldChain().gateConnected) << c.code;
    }
}

TEST_F(LongConnectionTest, TheDisconnectionTextsSayWhatHappened)
{
    // The texts the codes show, from the shipped translation table.
    std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/texts/translate.json");
    const auto doc = nlohmann::json::parse(in);
    const auto& texts = doc.at("connection");
    EXPECT_EQ(texts.at(text::kPeerClosed - 1), "服务器关闭了连接");
    EXPECT_EQ(texts.at(text::kIoError - 1), "与服务器的连接已断开");
    EXPECT_EQ(texts.at(text::kBadFrame - 1), "服务器数据错误，连接已断开");
    for (int entry :
         {text::kConnectFailed, text::kNotLoggedIn, text::kCannotConnect, text::kBrokenPipe, text::kServerSilent}) {
        EXPECT_FALSE(texts.at(entry - 1).get<std::string>().empty()) << entry;
    }
}

class ReconnectLoopTest : public LongConnectionTest {
protected:
    void SetUp() override
    {
        connection.hooks().teamBattleRunning = [this] { return battleRunning; };
        connection.hooks().dealJueji = [this] { ++juejiCleared; };
    }

    bool battleRunning = true;
    int juejiCleared = 0;
};

TEST_F(ReconnectLoopTest, ABrokenPipeInATeamBattleRetriesEveryFiveSecondsUntilConnected)
{
    game.sceneKey = kNetCombatSceneKey;
    logIn();
    tcp.injectBrokenPipe();
    backend.frame();
    EXPECT_EQ(game.tips, std::vector<int>{text::kBrokenPipe});
    EXPECT_GE(tcp.disconnects(), 1);
    // The loop's first step runs at once: a fresh mask, the ultimate cleared, a forced login.
    EXPECT_EQ(tcp.connects().size(), 2u);
    EXPECT_EQ(game.masks, 1);
    EXPECT_EQ(juejiCleared, 1);
    ASSERT_NE(scene->getActionByTag(app::kReconnectActionTag), nullptr);

    backend.advance(4.9);
    EXPECT_EQ(tcp.connects().size(), 2u);
    backend.advance(0.2);
    EXPECT_EQ(tcp.connects().size(), 3u);
    backend.advance(5);
    EXPECT_EQ(tcp.connects().size(), 4u);
    EXPECT_EQ(game.masks, 3);

    // Connected: the loop stops on the battle scene and the login goes out.
    tcp.injectConnected(true);
    backend.frame();
    EXPECT_EQ(scene->getActionByTag(app::kReconnectActionTag), nullptr);
    ASSERT_EQ(tcp.sent().size(), 1u);
    EXPECT_EQ(envelopeOf(tcp.sent()[0]).type(), 10001);
    backend.advance(12);
    EXPECT_EQ(tcp.connects().size(), 4u);
    EXPECT_EQ(game.logouts, 0);
}

TEST_F(ReconnectLoopTest, AConnectionTheServerOrTheNetworkEndedReconnectsAsABrokenPipeDoes)
{
    struct Case {
        int code;
        const char* scene;
        bool loop;
    };
    const Case cases[] = {
        {host::net::kPeerClosed, kNetCombatSceneKey, true},     {host::net::kIoError, kNetCombatSceneKey, true},
        {host::net::kPeerClosed, kRoomSceneKey, true},          {host::net::kReadIdle, kNetCombatSceneKey, true},
        {host::net::kClosedLocally, kNetCombatSceneKey, false}, {host::net::kBadFrame, kNetCombatSceneKey, false},
        {host::net::kPeerClosed, "homeScene", false},
    };
    for (const auto& c : cases) {
        scene->stopActionByTag(app::kReconnectActionTag);
        game.sceneKey = c.scene;
        logIn();
        const auto before = tcp.connects().size();
        tcp.injectDisconnected(c.code);
        backend.frame();
        EXPECT_EQ(scene->getActionByTag(app::kReconnectActionTag) != nullptr, c.loop) << c.code << " " << c.scene;
        // The loop's first round at once, the next after five seconds.
        EXPECT_EQ(tcp.connects().size(), before + (c.loop ? 1 : 0)) << c.code << " " << c.scene;
        backend.advance(5.1);
        EXPECT_EQ(tcp.connects().size(), before + (c.loop ? 2 : 0)) << c.code << " " << c.scene;
        if (c.loop) {
            tcp.injectConnected(true);
            backend.frame();
        }
    }
    // In the background the connection stays closed.
    game.sceneKey = kNetCombatSceneKey;
    scene->stopActionByTag(app::kReconnectActionTag);
    logIn();
    life.raiseEnterBackground();
    const auto before = tcp.connects().size();
    tcp.injectDisconnected(host::net::kPeerClosed);
    backend.frame();
    EXPECT_EQ(scene->getActionByTag(app::kReconnectActionTag), nullptr);
    EXPECT_EQ(tcp.connects().size(), before);
}

TEST_F(ReconnectLoopTest, OnTheRoomSceneOnlyTheSceneEndsTheLoop)
{
    game.sceneKey = kRoomSceneKey;
    logIn();
    tcp.injectBrokenPipe();
    backend.frame();
    tcp.injectConnected(true);
    backend.frame();
    EXPECT_NE(scene->getActionByTag(app::kReconnectActionTag), nullptr);
    const auto before = tcp.connects().size();
    backend.advance(5.1);
    EXPECT_EQ(tcp.connects().size(), before + 1);

    director.replaceScene(host::Scene::create());
    backend.frame();
    backend.advance(11);
    EXPECT_EQ(tcp.connects().size(), before + 1);
}

TEST_F(ReconnectLoopTest, NoLoopOutsideARunningTeamBattle)
{
    struct Case {
        const char* scene;
        bool battle;
    };
    const Case cases[] = {{"homeScene", true}, {kNetCombatSceneKey, false}, {kRoomSceneKey, false}};
    for (const auto& c : cases) {
        game.sceneKey = c.scene;
        battleRunning = c.battle;
        logIn();
        const auto before = tcp.connects().size();
        game.tips.clear();
        tcp.injectBrokenPipe();
        backend.frame();
        EXPECT_EQ(game.tips, std::vector<int>{text::kBrokenPipe}) << c.scene;
        EXPECT_EQ(scene->getActionByTag(app::kReconnectActionTag), nullptr) << c.scene;
        backend.advance(6);
        EXPECT_EQ(tcp.connects().size(), before) << c.scene;
        EXPECT_FALSE(connection.g_isAccountConnect()) << c.scene;
    }
}

TEST_F(ReconnectLoopTest, GoingToTheBackgroundClosesTheConnectionAndStopsTheBattleLoop)
{
    game.sceneKey = kNetCombatSceneKey;
    logIn();
    tcp.injectBrokenPipe();
    backend.frame();
    ASSERT_NE(scene->getActionByTag(app::kReconnectActionTag), nullptr);
    connection.oldChain().gateConnected = true; // the old chain's gate came up meanwhile
    const int disconnects = tcp.disconnects();
    life.raiseEnterBackground();
    EXPECT_EQ(scene->getActionByTag(app::kReconnectActionTag), nullptr);
    EXPECT_EQ(tcp.disconnects(), disconnects + 1);
    EXPECT_TRUE(connection.oldChain().needConnect);
    EXPECT_EQ(connection.backgroundTime(), 1'700'000'000.0);
}

// Away for `seconds`, then back on `sceneKey`.
struct AwayCase {
    double seconds;
    const char* sceneKey;
    bool logsOut;
};

class BackgroundTest : public ReconnectLoopTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(BackgroundTest, ComingBackLogsOutOnlyAfterMoreThan1800Seconds)
{
    const AwayCase c = GetParam();
    game.sceneKey = c.sceneKey;
    logIn();
    life.raiseEnterBackground();
    EXPECT_FALSE(tcp.isConnected());
    clock.advance(static_cast<std::int64_t>(c.seconds * 1000));
    const auto connectsBefore = tcp.connects().size();
    life.raiseEnterForeground();
    EXPECT_EQ(game.logouts, c.logsOut ? 1 : 0);
    EXPECT_EQ(connection.backgroundTime(), 0);
    const bool teamScene = std::string(c.sceneKey) == kRoomSceneKey || std::string(c.sceneKey) == kNetCombatSceneKey;
    EXPECT_EQ(tcp.connects().size(), connectsBefore + (teamScene && !c.logsOut ? 1 : 0));
    EXPECT_EQ(game.bossRefreshes, std::string(c.sceneKey) == kWorldBossSceneKey && !c.logsOut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Away, BackgroundTest,
                         ::testing::Values(AwayCase{1799, kRoomSceneKey, false}, AwayCase{1800, kRoomSceneKey, false},
                                           AwayCase{1801, kRoomSceneKey, true}, AwayCase{1801, "homeScene", true},
                                           AwayCase{1799, kWorldBossSceneKey, false},
                                           AwayCase{1801, kWorldBossSceneKey, true},
                                           AwayCase{10, kNetCombatSceneKey, false}));

TEST_F(ReconnectLoopTest, ALaterRoundOfTheLoopDoesNotLogOutAPlayerWhoCameBackInTime)
{
    game.sceneKey = kRoomSceneKey;
    logIn();
    life.raiseEnterBackground();
    clock.advance(1799'000);
    life.raiseEnterForeground();
    EXPECT_EQ(game.logouts, 0);
    tcp.injectConnected(true);
    backend.frame();

    // Playing on; 100 s later the pipe breaks and the loop calls the foreground step again,
    // 1899 s after the application went to the background.
    clock.advance(100'000);
    tcp.injectBrokenPipe();
    backend.frame();
    clock.advance(5'000);
    backend.advance(5.1);
    EXPECT_EQ(game.logouts, 0);
}

TEST_F(ReconnectLoopTest, WhileStillInTheBackgroundTheLoopKeepsTheMark)
{
    // On the room scene the loop survives the background; its rounds there do not clear the mark.
    game.sceneKey = kRoomSceneKey;
    logIn();
    tcp.injectBrokenPipe();
    backend.frame();
    life.raiseEnterBackground();
    backend.advance(5.1);
    EXPECT_NE(connection.backgroundTime(), 0);
    clock.advance(1801'000);
    life.raiseEnterForeground();
    EXPECT_EQ(game.logouts, 1);
}

// A silent team server: no frame for the idle limit on the room or the battle scene tells the
// player and offers the way home that scene has; any frame, the keep-alive among them, starts the
// count again.
TEST_F(ReconnectLoopTest, ASilentServerPastTheIdleLimitOffersTheWayHome)
{
    struct Case {
        const char* scene;
        bool battle;
        const char* home; // the way home offered; null: no offer
    };
    const Case cases[] = {
        {kRoomSceneKey, false, "room"},
        {kNetCombatSceneKey, true, "battle"},
        {kNetCombatSceneKey, false, nullptr}, // the battle is over: nothing to wait for
        {"homeScene", true, nullptr},
    };
    std::vector<std::string> left;
    connection.hooks().leaveRoomHome = [&left] { left.push_back("room"); };
    connection.hooks().leaveBattleHome = [&left] { left.push_back("battle"); };
    const auto keepAlive = envelopeBytes(*connection.dictionaries().s2c("KeepAlive"), pb::KeepAlive_S2C_Msg{});
    for (const auto& c : cases) {
        director.replaceScene(host::Scene::create()); // a fresh scene: no watch of the last case
        backend.frame();
        scene = director.runningScene();
        game.sceneKey = c.scene;
        battleRunning = c.battle;
        game.offers.clear();
        game.errors.clear();
        left.clear();
        logIn();
        // Keep-alives every 20 s hold the offer off, and are no fault.
        for (int k = 0; k < 3; ++k) {
            backend.advance(20);
            receive(keepAlive);
        }
        EXPECT_TRUE(game.offers.empty()) << c.scene;
        EXPECT_TRUE(game.errors.empty()) << c.scene << ": " << (game.errors.empty() ? "" : game.errors[0]);
        backend.advance(kIdleLimitSeconds - 1.5);
        EXPECT_TRUE(game.offers.empty()) << c.scene;
        backend.advance(2);
        if (c.home == nullptr) {
            EXPECT_TRUE(game.offers.empty()) << c.scene;
            continue;
        }
        ASSERT_EQ(game.offers, std::vector<int>{text::kServerSilent}) << c.scene;
        EXPECT_TRUE(left.empty());
        // Declined, it comes again one idle limit later; taken, the scene's way home runs.
        backend.advance(kIdleLimitSeconds);
        EXPECT_EQ(game.offers.size(), 2u) << c.scene;
        game.wayHome();
        EXPECT_EQ(left, std::vector<std::string>{c.home}) << c.scene;
    }
    // Closed or in the background, silence is no sign: nothing is offered.
    game.sceneKey = kRoomSceneKey;
    game.offers.clear();
    logIn();
    tcp.injectDisconnected(host::net::kClosedLocally);
    backend.frame();
    backend.advance(kIdleLimitSeconds * 2);
    logIn();
    life.raiseEnterBackground();
    backend.advance(kIdleLimitSeconds * 2);
    EXPECT_TRUE(game.offers.empty());
}

} // namespace
} // namespace apptest
