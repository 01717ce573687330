#pragma once
// What code can plug into the servers: a handler per game request (c, m), per platform
// operation (path, op) and per team message type. A handler registered in code wins over a
// fixture; a later registration replaces an earlier one.
//
// Game and platform handlers run on the HTTP servers' worker threads, possibly several at once;
// team handlers run on the team server's one thread. They reach shared state through the
// ServerContext, whose parts lock for themselves.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/form.h"
#include "devserver/player_state.h"
#include "proto/game_msg.pb.h"

namespace devserver {

struct ServerContext;

using GameMsg = com::vekt::velin::network::proto::GameMsg;

struct GameRequest {
    std::string c;
    std::string m;
    nlohmann::json params; // the object literal, read; {} when absent
    Session session;       // the login key's session (the key was checked before)
    Form form;             // every field of the body as sent
};

struct PlatformRequest {
    std::string path; // the part after "/ZOZovu/": "index", "area", "getMostIdleServer"...
    std::string op;   // the form's "op", empty when absent
    Form form;
};

// One team server connection, as a handler sees it while it runs.
class TeamConnection {
public:
    virtual ~TeamConnection() = default;

    virtual int id() const = 0;
    virtual std::int64_t userId() const = 0; // 0 until a login succeeded
    virtual void setUserId(std::int64_t userId) = 0;
    virtual std::int64_t room() const = 0; // 0 when in no room
    virtual void joinRoom(std::int64_t room) = 0;

    // Frames an envelope (flag 0, id 0, the server's timestamp) and queues it to this connection.
    virtual void send(int type, const std::string& content) = 0;
    // The same to every other connection in this connection's room; returns how many got it.
    virtual int sendToRoom(int type, const std::string& content) = 0;
    // The same to every connection logged in as `userId`; returns how many got it.
    virtual int sendToUser(std::int64_t userId, int type, const std::string& content) = 0;
    // Drops the connection once the handler returns.
    virtual void close(const std::string& reason) = 0;
};

// A game or platform handler returns the whole reply envelope (okEnvelope, errorEnvelope).
using GameHandler = std::function<nlohmann::json(const GameRequest&, ServerContext&)>;
using PlatformHandler = std::function<nlohmann::json(const PlatformRequest&, ServerContext&)>;
using TeamHandler = std::function<void(TeamConnection&, const GameMsg&, ServerContext&)>;

class HandlerRegistry {
public:
    void onGame(const std::string& c, const std::string& m, GameHandler handler);
    void onPlatform(const std::string& path, const std::string& op, PlatformHandler handler);
    void onTeam(int type, TeamHandler handler);

    std::optional<GameHandler> game(const std::string& c, const std::string& m) const;
    std::optional<PlatformHandler> platform(const std::string& path, const std::string& op) const;
    std::optional<TeamHandler> team(int type) const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, GameHandler> game_;
    std::map<std::pair<std::string, std::string>, PlatformHandler> platform_;
    std::map<int, TeamHandler> team_;
};

// Ready-made team handlers: answer with the same type and content; pass the content on to the
// rest of the room under another type.
TeamHandler teamEcho();
TeamHandler teamForward(int s2cType);

} // namespace devserver
