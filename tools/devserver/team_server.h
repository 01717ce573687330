#pragma once
// The team server: TCP on loopback, one thread polling every connection. Each inbound frame's
// envelope is answered by the handler registered for its type, else by the fixture
// team/<type>.json or team/<NAME>.json, else only logged. A bad length prefix, an oversized frame
// or a payload that is not an envelope drops the connection.
//
// Fixture form (README): {"replies": [{"name": "LeaveTeam", "content": {"retCode": 1}}]} or
// {"replies": [{"type": 10002, "contentHex": "0801"}], "forwardType": 10006}: each reply goes back
// to the sender; with forwardType the content also goes to the rest of the sender's room.

#include <memory>
#include <string>

#include "devserver/context.h"
#include "devserver/result.h"

namespace devserver {

class TeamServer {
public:
    explicit TeamServer(ServerContext& ctx);
    ~TeamServer();
    TeamServer(const TeamServer&) = delete;
    TeamServer& operator=(const TeamServer&) = delete;

    Result<int> start(const std::string& host, int port);
    void stop();

    // Test switches, from any thread: a silent server reads every frame and answers nothing (no
    // reply, relay or keep-alive); closeConnections closes every connection as a server that
    // went away does (members of a running battle are marked offline).
    void setSilent(bool silent);
    void closeConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
