/*
 * Keeps the callback of each login step in one shared OldLoginChain record and writes a debug line
 * in place of a packet. The account and gate steps call notSent themselves, while the player steps
 * go through sendWorld, which adds the packet kind to the line. The string-code part stands apart:
 * On_StringCode decodes a packet body and passes the arguments to echoStringCode, which reads
 * FormatStrTables and not the chain record. oldLoginChainModule makes the record and registers the
 * relogin handler.
 */
#include "app/old_login_chain.h"

#include <algorithm>

#include "app/application.h"
#include "app/module_registry.h"
#include "host/engine/layout.h"

namespace app {

namespace {

// What every sender does: keep the step's callback (by the caller) and say why nothing is sent.
void notSent(App& app, std::string_view step)
{
    app.debug().echo("old login chain: " + std::string(step) +
                     " needs the older framework's client object, which this client never creates; nothing sent");
}

// Gives a reference into the state the App holds, so what a step writes is still there for the
// next one.
OldLoginChain& chain(App& app)
{
    return app.state<OldLoginChain>();
}

} // namespace

void GenerateAccount(App& app, ChainCallback callback)
{
    // A second call replaces the callback kept from the first. Nothing in this chain runs it,
    // since no reply arrives.
    chain(app).g_connCallbacks.generaCallback = std::move(callback);
    notSent(app, "GenerateAccount");
}

void RegisterAccount(App& app, std::string_view, std::string_view, ChainCallback callback)
{
    // The name and the password are never written anywhere.
    chain(app).g_connCallbacks.registerCallback = std::move(callback);
    notSent(app, "RegisterAccount");
}

void LoginAccount(App& app, std::string_view, std::string_view, ChainCallback callback)
{
    auto& c = chain(app);
    // An ordinary login clears the flag that the relogin button's handler sets.
    c.g_isPlayerRelogin = false;
    c.g_connCallbacks.loginAccountCallback = std::move(callback);
    notSent(app, "LoginAccount");
}

// Unlike sendWorld, this writes no debug line either.
void sendAccount(App&, OldPacket) {}

void LoginGate(App& app, ChainCallback callback)
{
    chain(app).g_connCallbacks.loginGateCallback = std::move(callback);
    notSent(app, "LoginGate");
}

void SetGateAddr(App& app, std::string host, int port)
{
    chain(app).gateHost = std::move(host);
    chain(app).gatePort = port;
}

void sendWorld(App& app, OldPacket kind)
{
    // The kind appears as its number. The enum counts up from 1, so FetchPlayList logs "sendWorld
    // 7".
    notSent(app, "sendWorld " + std::to_string(static_cast<int>(kind)));
}

void FetchPlayList(App& app, ChainCallback callback)
{
    chain(app).g_connCallbacks.FetchPlayerCallback = std::move(callback);
    sendWorld(app, OldPacket::C_W_GET_PLAYER_LIST);
}

void GeneratePlayerName(App& app, int, ChainCallback callback)
{
    chain(app).g_connCallbacks.GeneratePlayerNameCallback = std::move(callback);
    sendWorld(app, OldPacket::C_W_PLAYER_AUTONAME);
}

void CreatePlayer(App& app, std::string_view, int, int, int, ChainCallback callback)
{
    chain(app).g_connCallbacks.CreatePlayerCallback = std::move(callback);
    sendWorld(app, OldPacket::C_W_CREATE_PLAYER);
}

void DeletePlayer(App& app, long long, ChainCallback callback)
{
    chain(app).g_connCallbacks.DeletePlayerCallback = std::move(callback);
    sendWorld(app, OldPacket::C_W_DELETE_PLAYER);
}

void LoginPlayer(App& app, long long, ChainCallback callback)
{
    chain(app).g_connCallbacks.LoginPlayerCallback = std::move(callback);
    sendWorld(app, OldPacket::C_W_PLAYER_LOGIN);
}

// Both paths raise; the list only decides which message is given. "On_StringCode" is in the list,
// so it raises here too, although the function of that name below does its work.
void runOldReplyHandler(App&, std::string_view name, int result)
{
    if (std::find(std::begin(kOldReplyHandlers), std::end(kOldReplyHandlers), name) == std::end(kOldReplyHandlers)) {
        throw ScriptError("no old login reply handler " + std::string(name));
    }
    throw ScriptError(std::string(name) + " (result " + std::to_string(result) +
                      "): g_client does not exist in this client");
}

void echoStringCode(App& app, int code, bool runCallback, const std::vector<StringCodeArg>& args)
{
    // The tables may not have been made yet. Then text stays null and the code is reported as
    // unhandled, just like a code missing from the map.
    const auto* tables = app.findState<FormatStrTables>();
    const std::string* text = nullptr;
    if (tables != nullptr) {
        const auto it = tables->formatStrs.find(code);
        text = it != tables->formatStrs.end() ? &it->second : nullptr;
    }
    if (text == nullptr) {
        app.debug().echo("unhandle message code " + std::to_string(code));
        return;
    }
    // Each argument takes the next placeholder; the rest stay as they are.
    std::string out = *text;
    // Where the next search starts. With "%s has %d" and the arguments "Al" and 5, the first pass
    // gives "Al has %d" and moves at to 2; the second finds "%d" at 7 and gives "Al has 5".
    std::size_t at = 0;
    for (const auto& arg : args) {
        const std::size_t s = out.find("%s", at);
        const std::size_t d = out.find("%d", at);
        // npos is the largest value, so min picks the nearer placeholder and gives npos only when
        // both are absent. Arguments left over are then dropped.
        at = std::min(s, d);
        if (at == std::string::npos) {
            break;
        }
        const std::string value = std::holds_alternative<std::string>(arg)
                                      ? std::get<std::string>(arg)
                                      : std::to_string(std::get<std::int32_t>(arg));
        out.replace(at, 2, value);
        // Stepping over the inserted text keeps a "%d" inside an argument from being taken as a
        // placeholder.
        at += value.size();
    }
    // The hook runs before the text is written, so its own debug lines come first.
    if (runCallback) {
        if (const auto cb = tables->formatStrsCallback.find(code); cb != tables->formatStrsCallback.end()) {
            doCallback(cb->second);
        }
    }
    app.debug().echo(out);
}

void On_StringCode(App& app, host::net::ByteStream& body)
{
    // Unwraps a read or raises, naming the part that was cut short.
    const auto need = [](auto value, const char* what) {
        if (!value) {
            throw ScriptError(std::string("On_StringCode: the packet ends inside ") + what);
        }
        return *value;
    };
    const std::int32_t code = need(body.readInt32(), "the code");
    // With 10 bytes left after the count, 5 passes and 6 raises, so the packet's size bounds the
    // loop below.
    const std::int32_t count = need(body.readInt32(), "the argument count");
    // Every argument takes two bytes at least (a flag and an empty text).
    if (count < 0 || static_cast<std::size_t>(count) > body.remaining() / 2) {
        throw ScriptError("On_StringCode: " + std::to_string(count) + " arguments are more than the packet holds");
    }
    std::vector<StringCodeArg> args;
    for (std::int32_t i = 0; i < count; ++i) {
        // need raises on a missing flag, so the else branch means a flag that was read and is
        // clear.
        if (need(body.readFlag(), "an argument")) {
            args.emplace_back(need(body.readText(), "an argument"));
        } else {
            args.emplace_back(need(body.readInt32(), "an argument"));
        }
    }
    echoStringCode(app, code, true, args);
}

void doCallback(const std::function<void()>& fn)
{
    if (fn) {
        fn();
    }
}

void oldLoginChainModule(App& app)
{
    app.makeState<OldLoginChain>();
    // The handler keeps this plain pointer after the function returns, so it must not run once the
    // App is gone.
    App* a = &app;
    app.handlers().set(std::string(kReloginButton), [a](host::Node&) {
        chain(*a).g_isPlayerRelogin = true;
        notSent(*a, "relogin");
    });
}

} // namespace app
