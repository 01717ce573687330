#pragma once
// The session: where requests go and the key that proves the login. Set by the login flow; a
// logout ends the login (the key goes) and keeps the server addresses.

#include <string>

namespace app {

struct Session {
    std::string playerKey;       // sent with every game request; never logged
    std::string otherSeverIp;    // the chosen area's game server, "host:port"
    std::string PlatformSeverIp; // the channel's platform server, "host:port"
    bool switchAccount = false;  // set by a logout: the login screen skips its automatic login once

    // A logout: the key goes, the addresses stay.
    void endLogin() { playerKey.clear(); }
};

} // namespace app
