/*
 * Runs the TCP connection to the team server: it logs in, exchanges protobuf messages wrapped in a
 * GameMsg envelope, and reconnects in the room and battle scenes. A connect stores its next action
 * in pendingConnected_, which OnClientConnected runs; for a login that sends the key and sets
 * isAccountConnect_, without which sendInfoWithMSG refuses to send. Received frames pass through
 * onHandleSocket to dispatch, which finds the handler by message type. Two repeating scene
 * actions, the reconnect loop and the idle watch, share silentSeconds_, backgroundTime_ and
 * inBackground_ with the socket and app-life events.
 */
#include "app/long_connection.h"

#include <cmath>
#include <exception>

#include "app/module_registry.h"
#include "data/json_record.h"
#include "host/engine/actions.h"
#include "host/native/wall_clock.h"
#include "host/net/tcp_client.h"
#include "host/net/varint_frame.h"
#include "proto/game_msg.pb.h"
#include "proto/team_msg.pb.h"

namespace app {

namespace {

namespace pb = com::vekt::velin::network::proto;

} // namespace

std::string tempVarintBytes(std::uint64_t n)
{
    return host::net::varintBytes(n);
}

LongConnection::LongConnection(host::net::TcpClient& tcp, const host::store::SettingsStore& settings,
                               const host::native::WallClock& clock, LongConnectionGame& game)
    : tcp_(tcp), settings_(settings), clock_(clock), game_(game)
{}

// Scene actions and the way-home offer can outlive this object, so they hold alive_ weakly and do
// nothing once it is false or gone. The socket events and life listeners capture this without such
// a check and must be detached here.
LongConnection::~LongConnection()
{
    *alive_ = false;
    if (lifeEvents_ != nullptr) {
        lifeEvents_->removeListener(backgroundListener_);
        lifeEvents_->removeListener(foregroundListener_);
    }
    tcp_.setEvents({});
}

// Keeps an error raised in an event or a scene action from reaching the caller's loop. Only
// exceptions derived from std::exception are caught.
template <class F>
void LongConnection::guarded(F&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        game_.reportError(e.what());
    }
}

void LongConnection::attach(host::native::AppLifeEvents* lifeEvents)
{
    host::net::TcpEvents events;
    events.onConnected = [this](bool ok) { guarded([&] { OnClientConnected(ok); }); };
    events.onDisconnected = [this](int code) { guarded([&] { OnClientDisconnected(code); }); };
    events.onBrokenPipe = [this] { guarded([&] { OnPIPE(); }); };
    // Needs no guarded wrapper, because onHandleSocket catches around dispatch itself.
    events.onMessage = [this](std::string envelope) { onHandleSocket(envelope); };
    tcp_.setEvents(std::move(events));
    // The life listeners are registered once; a second attach replaces only the socket events, so
    // going to the background is not handled twice.
    if (lifeEvents != nullptr && lifeEvents_ == nullptr) {
        lifeEvents_ = lifeEvents;
        backgroundListener_ = lifeEvents->onEnterBackground([this] { guarded([&] { OnEnterBackground(); }); });
        foregroundListener_ = lifeEvents->onEnterForeground([this] { guarded([&] { OnEnterForeground(); }); });
    }
}

// The dictionary is asked for the class name without kS2CSuffix; a class lacking the suffix is
// looked up under its full name. An unknown name throws, so the result is a usable type.
int LongConnection::s2cTypeOf(const google::protobuf::Descriptor& messageClass) const
{
    std::string_view name = messageClass.name();
    if (name.ends_with(kS2CSuffix)) {
        name.remove_suffix(kS2CSuffix.size());
    }
    const auto type = dictionaries_.s2c(name);
    if (!type) {
        throw ScriptError("no server-to-client type for " + std::string(name));
    }
    return *type;
}

void LongConnection::SetAccountAddr(const TeamServerAddress& address)
{
    accountIP_ = address.host();
    accountPort_ = address.port();
}

// When already logged in and not forced, this only replaces the callback and sends nothing. The
// address must have been set through SetAccountAddr before a connect is made.
void LongConnection::LongConLogin(std::optional<int> callback, bool force)
{
    oldChain_.relogin = false;
    if (!isAccountConnect_ || force) {
        ConnectRemoteServer(accountIP_, accountPort_, [this] { sendLogin(); });
    }
    connCallbacks_.loginAccountCallback = callback;
}

void LongConnection::TestInfo(std::optional<int> callback, bool force)
{
    auto address = TeamServerAddress::testServer(settings_);
    if (!address) {
        throw ScriptError(address.error());
    }
    SetAccountAddr(*address);
    LongConLogin(callback, force);
}

// The action is stored before the connect starts, so OnClientConnected finds it however soon it is
// called. A newer connect replaces the action of an earlier one that has not completed.
void LongConnection::ConnectRemoteServer(const std::string& host, int port, std::function<void()> onConnected)
{
    lastHost_ = host;
    lastPort_ = port;
    pendingConnected_ = std::move(onConnected);
    if (!tcp_.connect(host, port)) {
        game_.showConnectionTip(connection_text::kCannotConnect);
    }
}

// The message is serialized first and travels as bytes inside the envelope's content, so the
// receiver needs the type to know how to parse it.
bool LongConnection::sendEnvelope(int type, const google::protobuf::Message& msg, std::string_view label)
{
    pb::GameMsg envelope;
    envelope.set_type(type);
    envelope.set_flag(0);
    envelope.set_content(msg.SerializeAsString());
    envelope.set_timestamp(data::wholeNumberClamped(std::floor(game_.serverTimeMilli())));
    envelope.set_id(0);
    // The watch belongs to a scene, so a newly entered room or battle scene gets its own with the
    // first send or received frame.
    armIdleWatch();
    // The label and the account (getAccountId) only name the send in the native layer; neither
    // goes on the wire.
    (void)label;
    return tcp_.send(envelope.SerializeAsString());
}

void LongConnection::sendLogin()
{
    const auto type = dictionaries_.c2s(kLoginGameName);
    if (!type) {
        throw ScriptError("msg name not found");
    }
    pb::LoginGame_C2S_Msg login;
    login.set_sessionkey(game_.loginKey());
    sendEnvelope(*type, login, kLoginLabel);
    // True means that the login was sent, not that the server accepted it; sendInfoWithMSG lets
    // messages through from here on.
    isAccountConnect_ = true;
}

void LongConnection::sendInfoWithMSG(const google::protobuf::Message* msg, std::string_view name)
{
    // Tested before the arguments, so without a login even a null message or an unknown name gives
    // the tip and does not throw.
    if (!isAccountConnect_) {
        game_.showConnectionTip(connection_text::kNotLoggedIn);
        return;
    }
    if (msg == nullptr) {
        throw ScriptError("msg  nil");
    }
    const auto type = dictionaries_.c2s(name);
    if (!type) {
        throw ScriptError("msg name not found");
    }
    sendEnvelope(*type, *msg, "");
}

void LongConnection::OnClientConnected(bool ok)
{
    if (!ok) {
        game_.showConnectionTip(connection_text::kConnectFailed);
        return;
    }
    // On the battle scene the loop has to end now, or its next round would force another login and
    // start a new connect over this connection.
    stopReconnectLoopOnBattleScene();
    silentSeconds_ = 0;
    armIdleWatch();
    if (!pendingConnected_) {
        throw ScriptError("callback nil");
    }
    // Moved out and cleared before it runs, since the action may itself start a connect; clearing
    // afterwards would wipe the action that connect stored.
    auto action = std::move(pendingConnected_);
    pendingConnected_ = nullptr;
    action();
}

void LongConnection::OnClientDisconnected(int code)
{
    switch (code) {
    case host::net::kPeerClosed:
        game_.showConnectionTip(connection_text::kPeerClosed);
        break;
    case host::net::kIoError:
        game_.showConnectionTip(connection_text::kIoError);
        break;
    case host::net::kBadFrame:
        game_.showConnectionTip(connection_text::kBadFrame);
        break;
    default:
        break;
    }
    // Cleared for every code, our own close included, so the next LongConLogin connects again even
    // without force.
    isAccountConnect_ = false;
    oldChain_.gateConnected = false;
    // A connection the server or the network ended goes the broken pipe's way (our own close, as
    // going to the background makes it, does not): left alone, the battle would wait forever.
    if (code == host::net::kPeerClosed || code == host::net::kIoError || code == host::net::kReadIdle) {
        reconnectInTeamBattle();
    }
}

void LongConnection::OnPIPE()
{
    game_.showConnectionTip(connection_text::kBrokenPipe);
    tcp_.disconnect();
    // Asked for directly, because the disconnect above does not lead OnClientDisconnected to
    // reconnect.
    reconnectInTeamBattle();
}

// Does nothing in the background, where OnEnterForeground makes the new login on return, and
// nothing without a running team battle.
void LongConnection::reconnectInTeamBattle()
{
    if (inBackground_ || !teamBattleRunning()) {
        return;
    }
    if (game_.runningSceneIs(kNetCombatSceneKey) || game_.runningSceneIs(kRoomSceneKey)) {
        if (host::Scene* scene = game_.runningScene()) {
            startReconnectLoop(*scene);
        }
    }
}

void LongConnection::drop(std::size_t bytes, const std::string& reason)
{
    game_.trace("long connection: dropped an inbound envelope of " + std::to_string(bytes) + " bytes: " + reason);
    game_.reportError(reason);
}

void LongConnection::onHandleSocket(const std::string& bytes)
{
    // Any frame, even one dropped below, shows the server is there.
    silentSeconds_ = 0;
    armIdleWatch();
    try {
        dispatch(bytes);
    } catch (const std::exception& e) {
        // A handler's own error: the message is handled as far as it got.
        game_.reportError(e.what());
    }
}

void LongConnection::dispatch(const std::string& bytes)
{
    // Parsed in part and checked for its required fields after: the whole parse also writes a
    // log line of its own, listing the missing fields, for every such frame the network sends.
    pb::GameMsg envelope;
    if (!envelope.ParsePartialFromString(bytes) || !envelope.IsInitialized()) {
        drop(bytes.size(), "long connection: the envelope does not parse");
        return;
    }
    const int type = envelope.type();
    const google::protobuf::Descriptor* cls = dictionaries_.classOf(type);
    if (cls == nullptr) {
        drop(bytes.size(), "no fuc with type " + std::to_string(type));
        return;
    }
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(cls);
    if (prototype == nullptr) {
        drop(bytes.size(), "no fuc with type " + std::to_string(type));
        return;
    }
    // The prototype stays with the factory and only this new message is owned here. It is
    // destroyed when dispatch returns, so a handler must copy whatever it wants to keep.
    std::unique_ptr<google::protobuf::Message> message(prototype->New());
    if (!message->ParsePartialFromString(envelope.content()) || !message->IsInitialized()) {
        drop(bytes.size(),
             "long connection: the content of type " + std::to_string(type) + " does not parse as " + cls->name());
        return;
    }
    const LongFuc::Entry* entry = longFuc_.find(type);
    if (entry == nullptr && cls == pb::KeepAlive_S2C_Msg::descriptor()) {
        return; // the server's sign of life: no handler takes it, and it is no fault
    }
    if (entry == nullptr || !entry->handler) {
        drop(bytes.size(), "No func");
        return;
    }
    // Compared before the call so that a handler receives only the message class it was registered
    // for.
    if (entry->messageType != cls) {
        drop(bytes.size(), "long connection: the handler of type " + std::to_string(type) + " takes " +
                               entry->messageType->name() + ", not " + cls->name());
        return;
    }
    const LongFuc::Handler handler = entry->handler; // a copy: the handler may replace itself
    handler(*message);
}

bool LongConnection::teamBattleRunning() const
{
    return hooks_.teamBattleRunning && hooks_.teamBattleRunning();
}

double LongConnection::deviceSeconds() const
{
    return static_cast<double>(clock_.nowMilliseconds()) / 1000.0;
}

void LongConnection::stopReconnectLoopOnBattleScene()
{
    if (game_.runningSceneIs(kNetCombatSceneKey)) {
        if (host::Scene* scene = game_.runningScene()) {
            scene->stopActionByTag(kReconnectActionTag);
        }
    }
}

// Stopping the tagged action first keeps a single loop on the scene, however many times the
// connection is lost.
void LongConnection::startReconnectLoop(host::Scene& scene)
{
    scene.stopActionByTag(kReconnectActionTag);
    std::weak_ptr<bool> alive = alive_;
    auto step = host::CallFunc::create([this, alive] {
        if (const auto token = alive.lock(); token && *token) {
            guarded([&] { foregroundStep(); });
        }
    });
    auto loop = host::RepeatForever::create(host::Sequence::create(host::DelayTime::create(kReconnectSeconds), step));
    loop->setTag(kReconnectActionTag);
    scene.runAction(loop);
    // The loop begins with its delay, so without this call the first attempt would wait
    // kReconnectSeconds.
    foregroundStep();
}

// The tag test allows one watch per scene; two would both add to silentSeconds_ and reach the
// limit in half the time.
void LongConnection::armIdleWatch()
{
    if (!game_.runningSceneIs(kRoomSceneKey) && !game_.runningSceneIs(kNetCombatSceneKey)) {
        return;
    }
    host::Scene* scene = game_.runningScene();
    if (scene == nullptr || scene->getActionByTag(kIdleWatchActionTag) != nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto step = host::CallFunc::create([this, alive] {
        if (const auto token = alive.lock(); token && *token) {
            guarded([&] { idleStep(); });
        }
    });
    auto watch = host::RepeatForever::create(host::Sequence::create(host::DelayTime::create(1), step));
    watch->setTag(kIdleWatchActionTag);
    scene->runAction(watch);
}

// Runs once a second and counts consecutive quiet seconds: a frame after five of them takes the
// count from 5 back to 0 in onHandleSocket.
void LongConnection::idleStep()
{
    // Closed (the reconnect loop or the player's leave has it) or away: there is nothing to hear.
    if (inBackground_ || !tcp_.isConnected()) {
        silentSeconds_ = 0;
        return;
    }
    const bool battle = game_.runningSceneIs(kNetCombatSceneKey) && teamBattleRunning();
    // A battle scene whose team battle is not running leaves the count where it stands.
    if (!battle && !game_.runningSceneIs(kRoomSceneKey)) {
        return;
    }
    silentSeconds_ += 1;
    if (silentSeconds_ < kIdleLimitSeconds) {
        return;
    }
    // Starting over means that the way home is offered again only after another full stretch of
    // silence.
    silentSeconds_ = 0;
    game_.trace("long connection: no frame from the team server for " + std::to_string(int(kIdleLimitSeconds)) + " s");
    // Chosen now and captured by copy, so a later answer leaves the place where the silence was
    // noticed, even if the running scene has changed since.
    std::function<void()> home = battle ? hooks_.leaveBattleHome : hooks_.leaveRoomHome;
    game_.offerWayHome(connection_text::kServerSilent, [this, alive = std::weak_ptr<bool>(alive_), home] {
        if (const auto token = alive.lock(); token && *token && home) {
            guarded(home);
        }
    });
}

void LongConnection::OnEnterBackground()
{
    // Raised before the disconnect, so that a socket event arriving during the close cannot start
    // the reconnect loop.
    inBackground_ = true;
    if (oldChain_.gateConnected) {
        oldChain_.needConnect = true;
    }
    stopReconnectLoopOnBattleScene();
    tcp_.disconnect();
    backgroundTime_ = deviceSeconds();
}

void LongConnection::OnEnterForeground()
{
    // Must be lowered before foregroundStep, which drops the background mark only when this flag
    // is false.
    inBackground_ = false;
    foregroundStep();
}

void LongConnection::foregroundStep()
{
    // Zero stands for no mark, so reconnect rounds during play skip the logout test. With a mark
    // of 1000 and a clock of 1030, the 30 s away are compared with the limit; a stay of exactly
    // the limit is still in time.
    if (backgroundTime_ != 0) {
        if (deviceSeconds() - backgroundTime_ > kBackgroundLogoutSeconds) {
            // Cleared before the logout, so a later step does not log out again for the same
            // absence.
            backgroundTime_ = 0;
            game_.logoutToLoginScreen();
            return;
        }
        // Back in time: the mark has served. Kept, it would let a later round of the reconnect
        // loop log out a player who is playing. While still in the background it stays.
        if (!inBackground_) {
            backgroundTime_ = 0;
        }
    }
    if (game_.runningSceneIs(kWorldBossSceneKey)) {
        if (hooks_.updateWorldBossTime) {
            hooks_.updateWorldBossTime();
        }
        game_.refreshWorldBoss();
    }
    if (game_.runningSceneIs(kRoomSceneKey) || game_.runningSceneIs(kNetCombatSceneKey)) {
        game_.showFreshConnectionMask();
        if (teamBattleRunning() && hooks_.dealJueji) {
            hooks_.dealJueji();
        }
        // Force skips the isAccountConnect_ test, so a new connection is made even if the flag is
        // still set from the old one. Each round of the reconnect loop comes through here.
        LongConLogin(dictionaries_.c2s(kLoginGameName), true);
    }
}

} // namespace app
