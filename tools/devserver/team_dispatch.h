#pragma once
// Answers one inbound team envelope: the registered handler for its type, else the fixture
// team/<type>.json, else team/<NAME>.json (NAME: the
// client-to-server name of the type), else nothing. Every envelope is logged (the login's content masked).

#include "devserver/context.h"
#include "devserver/handlers.h"

namespace devserver {

void dispatchTeamMessage(TeamConnection& conn, const GameMsg& msg, ServerContext& ctx);

} // namespace devserver
