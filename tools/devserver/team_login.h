#pragma once
// The team server's login: LoginGame_C2S_Msg carries the login key that the game server issued
// at the HTTP login as `sessionKey`; the answer LoginGame_S2C_Msg carries `retCode` (1 logged in,
// 0 refused: no key, or a key no session holds) and `inTeam` (false: the dev server keeps no
// player in a room across connections). A successful login names the connection's user.

#include "devserver/handlers.h"

namespace devserver {

inline constexpr const char* kTeamLoginName = "LoginGame";

TeamHandler teamLogin(int replyType);

} // namespace devserver
