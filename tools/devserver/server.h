#pragma once
// The loopback dev server: the platform server, the game server and the team server, each on its
// own port (chosen or ephemeral) and background thread, sharing one player state, one fixture
// folder and one request log. Tests run it in-process next to the single-threaded client.
//
//   devserver::DevServer server;
//   auto ports = server.start({});            // ephemeral ports on 127.0.0.1
//   if (!ports) { /* ports.error() says why */ }
//   ... ports->platform, ports->game, ports->team, ports->legacy ...
//   server.logEntries();                      // what was sent, secrets masked
//   server.stop();                            // also done by the destructor

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/context.h"
#include "devserver/handlers.h"
#include "devserver/request_log.h"
#include "devserver/result.h"

namespace devserver {

class PlatformServer;
class GameServer;
class TeamServer;
class LegacyWorldServer;

class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Refuses a host outside 127.0.0.0/8 ("localhost" stands for 127.0.0.1). On failure nothing
    // is left listening.
    Result<Ports> start(const Options& options = {});
    Ports ports() const;
    bool running() const { return running_; }
    void stop();

    // Handlers in code, ahead of the fixtures; allowed before or after start.
    void onGame(const std::string& c, const std::string& m, GameHandler handler);
    void onPlatform(const std::string& path, const std::string& op, PlatformHandler handler);
    void onTeam(int type, TeamHandler handler);

    // Test switches of the team server (TeamServer::setSilent, closeConnections).
    void setTeamSilent(bool silent);
    void closeTeamConnections();

    std::vector<LogEntry> logEntries() const;
    void clearLog();

    PlayerState& state();
    ServerContext& context() { return *ctx_; }

private:
    std::unique_ptr<ServerContext> ctx_;
    std::unique_ptr<PlatformServer> platform_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<TeamServer> team_;
    std::unique_ptr<LegacyWorldServer> legacy_;
    std::thread tablesAhead_; // reads the game tables while the start goes on
    bool running_ = false;
};

// A dotted IPv4 address in 127.0.0.0/8, or "localhost".
bool isLoopbackHost(std::string_view host);

} // namespace devserver
