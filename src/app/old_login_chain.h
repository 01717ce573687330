#pragma once
// The older account, gate and world login chain (part of the `connection` module). Only the
// login module's old branch calls it, and nothing on the current login road starts that branch:
// its packets need the account uid and the client object of the older framework, which this
// client never creates. So the senders keep their callback, write a debug line and send nothing;
// a reply handler raises an error (reported by the error hook) where it would store into the
// absent client object; nothing else changes.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/net/byte_stream.h"

namespace app {

class App;

// A step's callback: its result code and what the reply carried.
using ChainCallback = std::function<void(int result, const nlohmann::json& reply)>;

// Packet kinds of the older framework.
enum class OldPacket {
    C_A_GENERATE_ACCOUNT = 1,
    A_C_GENERATE_ACCOUNT_RESP,
    A_C_REGISTER_ACCOUNT_RESP,
    A_C_ACCOUNT_LOGIN_RESP,
    C_G_LOGIN,
    G_C_LOGIN_RESP,
    C_W_GET_PLAYER_LIST,
    W_C_GET_PLAYER_LIST_RESP,
    C_W_PLAYER_AUTONAME,
    W_C_PLAYER_AUTONAME_RESP,
    C_W_CREATE_PLAYER,
    W_C_CREATE_PLAYER_RESP,
    C_W_DELETE_PLAYER,
    W_C_DELETE_PLAYER_RESP,
    C_W_PLAYER_LOGIN,
    W_C_PLAYER_LOGIN_RESP,
    W_C_STRING_CODE,
    W_C_SERVER_EVENT,
};

inline constexpr int kServiceWorldServer = 5;

struct OldChainCallbacks {
    ChainCallback generaCallback;
    ChainCallback registerCallback;
    ChainCallback loginAccountCallback;
    ChainCallback loginGateCallback;
    ChainCallback FetchPlayerCallback;
    ChainCallback GeneratePlayerNameCallback;
    ChainCallback CreatePlayerCallback;
    ChainCallback DeletePlayerCallback;
    ChainCallback LoginPlayerCallback;
};

struct OldLoginChain {
    OldChainCallbacks g_connCallbacks;
    bool g_isPlayerRelogin = false;
    bool g_isGateConnect = false;
    bool g_isNeedConnect = false;
    bool g_isAccountConnect = false;
    std::string gateHost; // SetGateAddr keeps it; nothing reads it
    int gatePort = 0;
};

// `g_formatStrs` and `g_formatStrsCallback`: the string codes' texts ("%d" takes an integer, "%s"
// a text) and the hooks run after a text is made. The string-format module (`formatStr`) fills
// them at start-up, before the connection layer; the chain's string-code handler reads them.
struct FormatStrTables {
    std::map<int, std::string> formatStrs;
    std::map<int, std::function<void()>> formatStrsCallback;
};

// An argument of a string code: a text or a 32-bit integer.
using StringCodeArg = std::variant<std::string, std::int32_t>;

// Account server.
void GenerateAccount(App& app, ChainCallback callback);
void RegisterAccount(App& app, std::string_view name, std::string_view password, ChainCallback callback);
void LoginAccount(App& app, std::string_view name, std::string_view password, ChainCallback callback);
void sendAccount(App& app, OldPacket kind);
// Gate and world servers.
void LoginGate(App& app, ChainCallback callback);
void SetGateAddr(App& app, std::string host, int port);
void sendWorld(App& app, OldPacket kind);
void FetchPlayList(App& app, ChainCallback callback);
void GeneratePlayerName(App& app, int kind, ChainCallback callback);
void CreatePlayer(App& app, std::string_view name, int sex, int second, int third, ChainCallback callback);
void DeletePlayer(App& app, long long playerId, ChainCallback callback);
void LoginPlayer(App& app, long long playerId, ChainCallback callback);

// Reply handlers, by the names they were registered under.
inline constexpr std::string_view kOldReplyHandlers[] = {
    "On_GeneraterAccountResp", "On_RegisterAccountResp", "On_AccountLoginResp",
    "On_LoginGateResp",        "On_FetchPlayerListResp", "On_GeneratePlayerNameResp",
    "On_CreatePlayerResp",     "On_DeletePlayerResp",    "On_LoginPlayerResp",
    "On_StringCode",           "HandleServerEvent",
};
// Runs the named handler on a reply: it raises (the client object is absent).
void runOldReplyHandler(App& app, std::string_view name, int result);

// The text of a string code (formatted with `args` when it has some) to the debug output, and its
// callback when `runCallback` is set; "unhandle message code" for a code without a text. Each
// argument takes the next "%s" or "%d" in order; placeholders left over stay as they are.
void echoStringCode(App& app, int code, bool runCallback, const std::vector<StringCodeArg>& args);
// `On_StringCode`: the string-code packet's body (the code and the argument count as 32-bit
// integers, then each argument: a flag, then a text when it is set or a 32-bit integer when it is
// clear) formatted as echoStringCode does, the code's hook run. A body that ends early, or a count
// the bytes left cannot hold, raises a ScriptError before anything is written.
void On_StringCode(App& app, host::net::ByteStream& body);
// Calls fn when present.
void doCallback(const std::function<void()>& fn);

// The relogin button of the old login screen.
inline constexpr std::string_view kReloginButton = "menuhomepageSelector02_70";

void oldLoginChainModule(App& app);

} // namespace app
