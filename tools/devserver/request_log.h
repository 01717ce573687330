#pragma once
// Every request the servers receive, as JSON lines in a file and as entries in memory, so that
// tests can check what a client sent. Bodies are stored with secrets already masked.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

struct LogEntry {
    std::int64_t timeMs = 0;
    std::string server;      // "platform", "game" or "team"
    std::string path;        // URL path; for the team server "frame" or "disconnect"
    std::string op;          // platform operation ("loginPlatform"), when present
    std::string c;           // game controller
    std::string m;           // game method
    std::optional<int> type; // team message type
    int code = 0;            // the reply's errorCode; team: 0 handled, 1 no handler, -1 dropped
    std::string body;        // the request body or query, masked; team: content or reason
    std::string requestId;   // the client's X-Request-Id, when it sent one
    bool replayed = false;   // answered with the reply given before under the same id

    nlohmann::json toJson() const;
};

class RequestLog {
public:
    explicit RequestLog(std::size_t keep = 10000) : keep_(keep) {}

    // Appends to path from now on; an empty path keeps the log in memory only.
    Result<bool> openFile(const std::string& path);

    void add(LogEntry entry);
    std::vector<LogEntry> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::size_t keep_;
    std::deque<LogEntry> entries_;
    std::ofstream file_;
};

} // namespace devserver
