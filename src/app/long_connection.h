#pragma once
// The long connection of team mode: one TCP connection to a team server beside the HTTP
// requests. Each frame is the varint of a GameMsg envelope's length and the envelope, whose
// `content` is one serialised team-mode message (proto/team_msg.proto). Sending by name, dispatch
// by type to `longFuc`, the connection events of the TCP client, the reconnect loop after a broken
// pipe and the rules of going to the background and coming back.
//
// The class depends only on what is passed in: the TCP client, the settings (the test server), a
// wall clock (the background mark), the life events, and LongConnectionGame for the rest of the
// game. Everything runs on the main thread; the TCP client calls back from inside its poll().
//
// Inbound bytes are untrusted: an envelope that does not parse, a type the dictionaries do not
// know, a content that does not parse as its class or a type without a handler is dropped, traced
// and reported to the error hook, and the connection goes on. The login key is never logged.
//
// Disconnection codes (the TCP client's): -1 the server closed the connection, -2 a read or write
// failed, -3 the server sent a frame that cannot be read; 0 is our own close and shows nothing.
// After -1 and -2 (and -4, when a read-idle limit is set), as after a broken pipe, a running team
// battle reconnects.
//
// The idle limit: the team server sends a keep-alive every 10 s to a logged-in connection, so on the
// room or the battle scene a connection that brings no frame for kIdleLimitSeconds has a silent
// server behind it. The player is told and offered the way home (from the room, or out of the
// battle); declined, the offer comes again after another idle limit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "app/msg_type_dictionaries.h"
#include "app/team_server_address.h"
#include "host/engine/node.h"
#include "host/native/app_events.h"

namespace host::net {
class TcpClient;
}
namespace host::native {
class WallClock;
}
namespace host::store {
class SettingsStore;
}

namespace app {

inline constexpr int kReconnectActionTag = 128;
inline constexpr double kReconnectSeconds = 5;
inline constexpr double kBackgroundLogoutSeconds = 1800;
inline constexpr int kIdleWatchActionTag = 129;
inline constexpr double kIdleLimitSeconds = 30;
inline constexpr const char* kNetCombatSceneKey = "netCombatScene";
inline constexpr const char* kRoomSceneKey = "multiModelRoomScene";
inline constexpr const char* kWorldBossSceneKey = "worldBossScene";
inline constexpr const char* kLoginGameName = "LoginGame";
inline constexpr std::string_view kLoginLabel = "client test";
inline constexpr int kWorldBossRefreshCode = 57003;

// Entries of the `connection` texts.
namespace connection_text {
inline constexpr int kConnectFailed = 1; // the connection could not be made
inline constexpr int kNotLoggedIn = 4;   // a send while not logged in
inline constexpr int kCannotConnect = 5; // the attempt failed at once
inline constexpr int kPeerClosed = 8;    // code -1
inline constexpr int kIoError = 9;       // code -2
inline constexpr int kBadFrame = 10;     // code -3
inline constexpr int kBrokenPipe = 12;
inline constexpr int kServerSilent = 13; // the idle limit passed: the offer of the way home
} // namespace connection_text

// What the long connection asks of the rest of the game.
class LongConnectionGame {
public:
    virtual ~LongConnectionGame() = default;
    // `playerKey` of the player store: the HTTP login key.
    virtual std::string loginKey() = 0;
    virtual double serverTimeMilli() = 0;
    // The error hook.
    virtual void reportError(const std::string& message) = 0;
    // The debug output.
    virtual void trace(const std::string& line) = 0;
    // The `connection` text of that entry as a tip on the running scene.
    virtual void showConnectionTip(int entry) = 0;
    virtual host::Scene* runningScene() = 0;
    // Whether the running scene is the one built for that scene key.
    virtual bool runningSceneIs(std::string_view key) = 0;
    // Removes the running scene's loading mask (tag 8) and shows a fresh one with its 10 s timer.
    virtual void showFreshConnectionMask() = 0;
    // The silent request "c=Boss&m=refresh&k=" with the login key, code 57003.
    virtual void refreshWorldBoss() = 0;
    // Logs out of the channel SDK (`PLogout`) and returns to the login screen.
    virtual void logoutToLoginScreen() = 0;
    // The `connection` text of that entry in a pop-up on the running scene whose confirm button
    // calls `home` (the other one closes it); an offer already showing is replaced.
    virtual void offerWayHome(int entry, std::function<void()> home) = 0;
};

// Functions of later modules (team battle, world boss); each module sets its own when it runs. An
// unset one counts as "no team battle" or does nothing.
struct LongConnectionHooks {
    // `gCombat` exists with `combatType` 2 and its procedure's `combatEndState` is not true.
    std::function<bool()> teamBattleRunning;
    // `dealJueji` of the co-operative battle procedure.
    std::function<void()> dealJueji;
    // `updateWorldBossTime` of `worldBossScene`.
    std::function<void()> updateWorldBossTime;
    // The way home offered when the team server is silent: out of the room, out of the battle.
    std::function<void()> leaveRoomHome;
    std::function<void()> leaveBattleHome;
};

// The old login chain's flags that the long connection reads and writes.
struct OldChainFlags {
    bool relogin = false;       // cleared by every LongConLogin
    bool gateConnected = false; // cleared by every disconnection
    bool needConnect = false;   // set when going to the background with the gate connected
};

// `g_connCallbacks`: what LongConLogin was last given. The live callers give the LoginGame type
// number; only the old chain's account reply would call something here.
struct ConnCallbacks {
    std::optional<int> loginAccountCallback;
};

class LongConnection {
public:
    LongConnection(host::net::TcpClient& tcp, const host::store::SettingsStore& settings,
                   const host::native::WallClock& clock, LongConnectionGame& game);
    ~LongConnection();
    LongConnection(const LongConnection&) = delete;
    LongConnection& operator=(const LongConnection&) = delete;

    // The module's run: the dictionaries, then the TCP client's events and the life events.
    void setDictionaries(MsgTypeDictionaries dictionaries) { dictionaries_ = std::move(dictionaries); }
    void attach(host::native::AppLifeEvents* lifeEvents);

    const MsgTypeDictionaries& dictionaries() const { return dictionaries_; }
    LongFuc& longFuc() { return longFuc_; }
    LongConnectionHooks& hooks() { return hooks_; }

    // Registers `handler` in `longFuc` under the server-to-client number of Msg's name (its class
    // name without "_S2C_Msg"). A ScriptError when the dictionaries have no such number.
    template <class Msg>
    void onMessage(std::function<void(const Msg&)> handler)
    {
        longFuc_.on<Msg>(s2cTypeOf(*Msg::descriptor()), std::move(handler));
    }

    // Operations.
    void SetAccountAddr(const TeamServerAddress& address);
    void LongConLogin(std::optional<int> callback, bool force);
    // LongConLogin against the test server (a setting, port 8701).
    void TestInfo(std::optional<int> callback, bool force);
    void ConnectRemoteServer(const std::string& host, int port, std::function<void()> onConnected);
    // Sends one message by its name; a ScriptError for an absent message ("msg  nil") or an
    // unknown name ("msg name not found"). While not logged in only the tip shows.
    void sendInfoWithMSG(const google::protobuf::Message* msg, std::string_view name);
    // Wraps one message in an envelope of that type and sends it framed; `label` is the native
    // layer's, which this protocol does not use. False when there is no connection to send on.
    bool sendEnvelope(int type, const google::protobuf::Message& msg, std::string_view label);
    static int getAccountId() { return 0; }

    // Call-backs of the native layer.
    void OnClientConnected(bool ok);
    void OnClientDisconnected(int code);
    void OnPIPE();
    // One inbound envelope, its length prefix cut off.
    void onHandleSocket(const std::string& bytes);
    void OnEnterBackground();
    void OnEnterForeground();

    // Connection state.
    const std::string& g_accountIP() const { return accountIP_; }
    int g_accountPort() const { return accountPort_; }
    bool g_isAccountConnect() const { return isAccountConnect_; }
    // The room's login handler sets it on a successful login reply.
    void setAccountConnect(bool connected) { isAccountConnect_ = connected; }
    const ConnCallbacks& g_connCallbacks() const { return connCallbacks_; }
    OldChainFlags& oldChain() { return oldChain_; }
    // Host and port of the last connection attempt.
    const std::string& lastConnectHost() const { return lastHost_; }
    int lastConnectPort() const { return lastPort_; }
    // Device seconds when the application last went to the background; 0 for none.
    double backgroundTime() const { return backgroundTime_; }

private:
    int s2cTypeOf(const google::protobuf::Descriptor& messageClass) const;
    void sendLogin();
    void dispatch(const std::string& bytes);
    void drop(std::size_t bytes, const std::string& reason);
    void startReconnectLoop(host::Scene& scene);
    // The reconnect loop on the battle or room scene while a team battle runs (not in the
    // background, where the connection stays closed).
    void reconnectInTeamBattle();
    void stopReconnectLoopOnBattleScene();
    // One foreground step: the native call-back and each round of the reconnect loop.
    void foregroundStep();
    // The idle limit's watch: a once-a-second step on the room or battle scene, put there by every
    // frame and every send while such a scene runs.
    void armIdleWatch();
    void idleStep();
    bool teamBattleRunning() const;
    double deviceSeconds() const;
    // Runs a call-back of the native layer, reporting what it raises to the error hook.
    template <class F>
    void guarded(F&& fn);

    host::net::TcpClient& tcp_;
    const host::store::SettingsStore& settings_;
    const host::native::WallClock& clock_;
    LongConnectionGame& game_;
    host::native::AppLifeEvents* lifeEvents_ = nullptr;
    host::native::ListenerId backgroundListener_ = 0;
    host::native::ListenerId foregroundListener_ = 0;

    MsgTypeDictionaries dictionaries_;
    LongFuc longFuc_;
    LongConnectionHooks hooks_;

    std::string accountIP_;
    int accountPort_ = 0;
    bool isAccountConnect_ = false;
    ConnCallbacks connCallbacks_;
    OldChainFlags oldChain_;
    std::function<void()> pendingConnected_;
    std::string lastHost_;
    int lastPort_ = 0;
    double backgroundTime_ = 0;
    bool inBackground_ = false;
    double silentSeconds_ = 0; // seconds of the idle watch since the last inbound frame
    // Lets the reconnect loop's step, which lives on a scene, outlive this object harmlessly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// `tempVarintBytes`: the base-128 varint of n, the prefix the TCP client writes in front of every
// envelope it sends.
std::string tempVarintBytes(std::uint64_t n);

} // namespace app
