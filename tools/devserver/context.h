#pragma once
// Everything the three servers share: options, ports, the player state, the fixtures, the log and
// the handlers. Owned by the DevServer; it outlives the server threads.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devserver/fixtures.h"
#include "devserver/game_tables.h"
#include "devserver/handlers.h"
#include "devserver/player_state.h"
#include "devserver/replay_cache.h"
#include "devserver/role_db.h"
#include "devserver/request_log.h"
#include "devserver/team_types.h"

namespace devserver {

class TeamRooms; // team_rooms.h

struct Options {
    std::string host = "127.0.0.1"; // loopback only
    int platformPort = 0;           // 0: an ephemeral port
    int gamePort = 0;
    int teamPort = 0;
    int legacyPort = 0; // the legacy world peer
    std::string fixtureDir = "res/devserver";
    std::string logFile; // empty: the log stays in memory only
    // Where the players, their sessions and the answered requests are kept across restarts (the
    // database "devserver.sqlite" in it); empty: in memory only (each test its own).
    std::string dataDir;
    std::size_t maxFrameBytes = 64 * 1024; // team frames above this drop the connection
    // The message-type table shared with the client; empty: PdlMsgType.json beside the fixture
    // folder (res/PdlMsgType.json for res/devserver).
    std::string typeTableFile;
    std::function<std::int64_t()> clockMs; // empty: the system clock (ms since the epoch)
    // Test switches of the team server: a room that fills up (four) starts by itself
    // (AutoStartNotice); every team login is followed by InMaintenanceNotice.
    bool teamAutoStart = false;
    bool teamMaintenance = false;
    // A test switch: the start notice follows the pre-start notice this long after the
    // captain's start (0: at once); a member who joins or leaves meanwhile calls it off
    // (CancalStart).
    int teamStartDelayMs = 0;
    // Every logged-in team connection gets a KeepAlive this often (0: never), so that a phone
    // waiting in a quiet room or turn can tell a live server from a silent one.
    int teamKeepAliveMs = 10'000;
};

struct Ports {
    int platform = 0;
    int game = 0;
    int team = 0;
    int legacy = 0;
};

struct ServerContext {
    Options options;
    std::atomic<int> platformPort{0};
    std::atomic<int> gamePort{0};
    std::atomic<int> teamPort{0};
    std::atomic<int> legacyPort{0};
    RoleDb db; // open with a data folder; before the state and the replies, which write to it
    PlayerState state;
    FixtureStore fixtures;
    RequestLog log;
    HandlerRegistry handlers;
    TeamTypes teamTypes; // set before the servers start, read only after
    ReplayCache replies;
    mutable GameTables tables;            // read once, on first use, by whichever handler needs them first
    std::shared_ptr<TeamRooms> teamRooms; // the rooms answered in code, kept across restarts

    // The game's data tables beside the fixtures.
    const data::Repository& gameTables() const { return tables.read(fixtures.dir()); }

    std::int64_t nowMs() const
    {
        if (options.clockMs) {
            return options.clockMs();
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace devserver
