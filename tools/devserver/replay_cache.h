#pragma once
// Replies by request id (the client's "X-Request-Id"): a request sent again under the id of one
// already answered gets the reply it got the first time and is not applied again, so that a
// purchase posted again from the reconnect panel cannot happen twice. A repeat that arrives while
// the first is still being answered waits (a while) for that answer. Bounded: the oldest answered
// ids go first. With keepIn() the answers outlive a restart: a re-post after it is answered too.
// Kept answers are written in the database's transaction of the request that made them, beside
// that request's changes; a request that changed nothing writes nothing.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/result.h"
#include "devserver/role_db.h"

namespace devserver {

class ReplayCache {
public:
    explicit ReplayCache(std::size_t keepIds = 512, std::size_t keepBytes = std::size_t{8} << 20);

    // What to do with a request under an id.
    struct Fresh {};    // not seen: answer it, then finish() (or let the claim go unanswered)
    struct Conflict {}; // the id was used for another request: refuse it, apply nothing
    struct Busy {};     // the first is still being answered after a long wait: refuse, apply nothing
    using Lookup = std::variant<Fresh, Conflict, Busy, nlohmann::json>; // or the reply to give again

    // `scope` keeps the servers apart; `request` is what was asked (path and body), so that an id
    // reused for something else is not answered with another request's reply.
    Lookup begin(const std::string& scope, const std::string& id, std::string_view request);
    // `durable`: the request's changes are being kept in the database, and its answer goes beside
    // them. An answer of a request that kept nothing stays in memory only: after a restart a
    // repeat is answered anew, which is what the kept state then gives.
    void finish(const std::string& scope, const std::string& id, const nlohmann::json& reply, bool durable = true);
    // A claimed id that will not be answered (the handler failed): a waiting repeat answers afresh.
    void abandon(const std::string& scope, const std::string& id);

    std::size_t size() const;

    // Reads the answers kept in `db`, then keeps there every answer of a scope in `scopes`. With
    // `earlierFile` (for a database that is still empty) the answers come from the file an earlier
    // version kept them in and go into the database. A mission entry's fight key is kept sealed
    // (RoleDb::seal), never in the clear. Fails, changing nothing, on a file that does not read.
    Result<bool> keepIn(RoleDb& db, std::vector<std::string> scopes, const std::filesystem::path& earlierFile = {});

    // Whether an id can be used: 1 to 64 letters, digits, '-' or '_'.
    static bool isValidId(std::string_view id);

private:
    struct Entry {
        std::size_t fingerprint = 0;
        std::optional<nlohmann::json> reply; // nothing while the first is being answered
        std::size_t bytes = 0;
    };
    void evict();
    bool isKept(const std::string& scope) const;
    void keep(const std::string& key, const Entry& entry);
    void forgetEvicted();

    const std::size_t keepIds_;
    const std::size_t keepBytes_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::map<std::string, Entry> entries_; // by scope + id
    std::deque<std::string> order_;        // oldest first
    std::size_t bytes_ = 0;
    RoleDb* db_ = nullptr; // none: in memory only
    std::vector<std::string> keptScopes_;
    std::vector<std::string> evicted_; // kept answers evicted, still to leave the database
};

// Claims an id for one request and lets it go unanswered unless finish() was called.
class ReplayClaim {
public:
    ReplayClaim(ReplayCache& cache, std::string scope, std::string id)
        : cache_(cache), scope_(std::move(scope)), id_(std::move(id))
    {}
    ~ReplayClaim()
    {
        if (!done_) {
            cache_.abandon(scope_, id_);
        }
    }
    ReplayClaim(const ReplayClaim&) = delete;
    ReplayClaim& operator=(const ReplayClaim&) = delete;

    void finish(const nlohmann::json& reply, bool durable = true)
    {
        cache_.finish(scope_, id_, reply, durable);
        done_ = true;
    }

private:
    ReplayCache& cache_;
    std::string scope_;
    std::string id_;
    bool done_ = false;
};

} // namespace devserver
