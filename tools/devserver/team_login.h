#pragma once
// The team server's login: LoginGame carries the HTTP login key as `sessionKey`; the answer
// carries `retCode` (1 logged in, 0 refused) and `inTeam` (false: the dev server keeps no player
// in a room across connections).
//
// Until the team-mode messages have their own schema, their bodies are read and written as raw
// protobuf fields: LoginGame_C2S_Msg {sessionKey = 1 (string)}, LoginGame_S2C_Msg
// {retCode = 1 (int32), inTeam = 2 (bool)}.

#include <string>

#include "devserver/handlers.h"
#include "devserver/result.h"

namespace devserver {

struct LoginReply {
    int retCode = 0;
    bool inTeam = false;
};

TeamHandler teamLogin(int replyType);

std::string encodeLoginRequest(const std::string& sessionKey);
Result<std::string> decodeLoginRequest(const std::string& content);
std::string encodeLoginReply(const LoginReply& reply);
Result<LoginReply> decodeLoginReply(const std::string& content);

} // namespace devserver
