#pragma once
// The HTTP side shared by the platform and the game server: one httplib server on its own thread,
// the request text as the client sent it, and the JSON reply.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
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
    // Enough for four players' connections at once.
    static constexpr std::size_t kWorkers = 64;
    httplib::Server server_;
    std::thread thread_;
    // Set by the serving thread once httplib counts the server as running (or has given up), so
    // that start() returns only when stop() can end it.
    enum class Listening { starting, serving, ended };
    void markListening(Listening state);
    std::mutex startMutex_;
    std::condition_variable started_;
    Listening listening_ = Listening::starting;
};

// The form text of a request as sent: the body of a POST, else the query of the URL; parseForm
// decodes each name and value after splitting it.
std::string requestText(const httplib::Request& req);

void sendJson(httplib::Response& res, const nlohmann::json& envelope, int status = 200);

struct ServerContext;
struct LogEntry;

// Answers one request: `answer` makes the envelope (a failing one becomes a "system error"
// envelope), the server time is filled in, `entry` (its server, path and names set by the
// caller) is logged with the code and the masked body, and the JSON is sent. A request with an
// X-Request-Id already answered gets the earlier reply again and `answer` does not run; a
// malformed id, or one reused for another request, is refused without running it.
void respond(ServerContext& ctx, const httplib::Request& req, httplib::Response& res, LogEntry entry,
             const std::function<nlohmann::json()>& answer);

// Every path not routed before: logged and answered with 404 and a "bad request" envelope.
void answerUnknownPaths(httplib::Server& server, ServerContext& ctx, const std::string& serverName);

} // namespace devserver
