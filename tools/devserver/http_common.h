#pragma once
// The HTTP side shared by the platform and the game server: one httplib server on its own thread,
// the request text as the client sent it, and the JSON reply.

#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

class HttpRunner {
public:
    HttpRunner();
    ~HttpRunner();
    HttpRunner(const HttpRunner&) = delete;
    HttpRunner& operator=(const HttpRunner&) = delete;

    httplib::Server& server() { return server_; }

    // Binds host:port (0: an ephemeral port) and serves on a background thread; the bound port.
    Result<int> start(const std::string& host, int port);
    void stop();

private:
    httplib::Server server_;
    std::thread thread_;
};

// The form text of a request as sent: the body of a POST, else the query of the URL; parseForm
// decodes each name and value after splitting it.
std::string requestText(const httplib::Request& req);

void sendJson(httplib::Response& res, const nlohmann::json& envelope, int status = 200);

struct ServerContext;
// Every path not routed before: logged and answered with 404 and a "bad request" envelope.
void answerUnknownPaths(httplib::Server& server, ServerContext& ctx, const std::string& serverName);

} // namespace devserver
