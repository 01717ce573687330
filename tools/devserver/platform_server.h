#pragma once
// The platform server: paths under "/ZOZovu/" (account and role login, area notice, team server
// choice, receipts). Each request is answered by a handler registered for (path, op), else by the
// fixture platform/<path>.<op>.json (platform/<path>.json without op), else with an error.

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/http_common.h"

namespace devserver {

class PlatformServer {
public:
    explicit PlatformServer(ServerContext& ctx);

    Result<int> start(const std::string& host, int port);
    void stop() { runner_.stop(); }

    // The reply to one request, serverTime not yet filled.
    static nlohmann::json answer(const PlatformRequest& req, ServerContext& ctx);

private:
    void handle(const httplib::Request& req, httplib::Response& res, const std::string& path);
    // The resource server's files: "/client/NAME" from the fixture folder "resources/".
    void serveResource(httplib::Response& res, const std::string& name);

    ServerContext& ctx_;
    HttpRunner runner_;
};

// The built-in operations: index (loginPlatform, loginPlayer, registerPlayer),
// getMostIdleServer, quikJoin and AsPayCallBack.
void registerPlatformOperations(HandlerRegistry& handlers);

// The area list of login replies: platform/serverInfo.json with every area lacking a host or port
// pointed at this game server; one open area when the file is absent.
Result<nlohmann::json> areaList(const ServerContext& ctx);

} // namespace devserver
