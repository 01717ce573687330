/*
 * Turns logged requests into JSON lines and holds the newest in memory. add() writes a line when
 * openFile() has opened a file, then queues the entry; one mutex guards both, so file and queue
 * have the same order.
 */
#include "devserver/request_log.h"

#include "devserver/json_util.h"

namespace devserver {

nlohmann::json LogEntry::toJson() const
{
    nlohmann::json j;
    j["time"] = timeMs;
    j["server"] = server;
    j["path"] = path;
    if (!op.empty()) {
        j["op"] = op;
    }
    // Either one being set writes both, so a reader finds the pair or neither.
    if (!c.empty() || !m.empty()) {
        j["c"] = c;
        j["m"] = m;
    }
    if (type) {
        j["type"] = *type;
    }
    j["code"] = code;
    j["body"] = body;
    if (!requestId.empty()) {
        j["requestId"] = requestId;
        j["replayed"] = replayed;
    }
    return j;
}

Result<bool> RequestLog::openFile(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (file_.is_open()) {
        file_.close();
    }
    if (path.empty()) {
        return true;
    }
    // Append mode keeps the lines of earlier runs.
    file_.open(path, std::ios::out | std::ios::app);
    if (!file_) {
        return Failure{"cannot open the log file " + path};
    }
    return true;
}

void RequestLog::add(LogEntry entry)
{
    // Built before the entry is moved from, and outside the lock.
    std::string line = dumpJson(entry.toJson());
    std::lock_guard lock(mutex_);
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
    }
    entries_.push_back(std::move(entry));
    while (entries_.size() > keep_) {
        entries_.pop_front();
    }
}

std::vector<LogEntry> RequestLog::entries() const
{
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void RequestLog::clear()
{
    std::lock_guard lock(mutex_);
    // The file keeps its lines; only the entries in memory go.
    entries_.clear();
}

} // namespace devserver
