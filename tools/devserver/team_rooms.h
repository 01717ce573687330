#pragma once
// The team server's rooms, answered in code: create, join, leave, remove a member and start for
// two to four players, the room notices, the start notice with the seed and the drops, and in
// battle the relay of each shot to the other members as a ScrollNotice with a rising timstamp.
// Every message needs a logged-in connection that is a member of the room it acts on (README).

#include "devserver/context.h"
#include "devserver/handlers.h"

namespace devserver {

// Registers the room handlers for every room and battle message whose type the table knows and
// that has no fixture of its own (a fixture team/<type>.json or team/<NAME>.json answers
// instead).
void registerTeamRooms(ServerContext& ctx);
// A member's connection dropped: in a started battle the others get an OfflineNotice and the
// member's seat is marked offline.
void teamMemberDropped(ServerContext& ctx, TeamConnection& conn);
// Whether a room holds the user (a member who dropped out of a running battle stays held).
bool teamRoomHolds(ServerContext& ctx, std::int64_t userId);
// After the login of a member a room holds: ReEnterTeam with the room and its last relayed shot.
void teamMemberReturned(ServerContext& ctx, TeamConnection& conn);

// The starts whose delay has run out (the team switch `teamStartDelayMs`): their start notices go
// out now. Called by the team server between polls.
void teamRoomsDue(ServerContext& ctx, TeamConnection& conn);

// The id of a room of the mission `instanceId` that waits for members (not started, a free seat,
// no password), the lowest id first; 0 when none waits (the platform server's quick join).
int waitingRoom(ServerContext& ctx, std::int64_t instanceId);

} // namespace devserver
