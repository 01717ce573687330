#pragma once
// The long connection as the App holds it, and its part of the `connection` module: the
// connection itself with its link to the rest of the game (tips, scenes, the error hook, the
// player store, the world boss refresh, the road back to the login screen).

#include <memory>

#include "app/long_connection.h"

namespace app {

class App;

class AppLongConnection {
public:
    explicit AppLongConnection(App& app);
    ~AppLongConnection();
    AppLongConnection(const AppLongConnection&) = delete;
    AppLongConnection& operator=(const AppLongConnection&) = delete;

    LongConnection& connection() { return *connection_; }

private:
    std::unique_ptr<LongConnectionGame> game_;
    std::unique_ptr<LongConnection> connection_;
};

// The long connection's part of the `connection` module: reads the type dictionaries from
// res/PdlMsgType.json (a server-to-client name without its class stops start-up with "json version
// different with pdl version") and takes the TCP client's and the life events.
void longConnectionModule(App& app);

} // namespace app
