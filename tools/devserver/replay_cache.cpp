/*
 * Claims request ids and answers repeats from a map guarded by one mutex. begin() either enters a
 * pending entry, one without a reply, and returns Fresh, or finds the id taken and gives back its
 * reply or a refusal. finish() fills the pending entry in and abandon() removes it; both wake the
 * repeats waiting in begin(). The map, the age queue and the byte count change under the same
 * lock, and evict() trims them. Once keepIn() has set the database, durable answers of the chosen
 * scopes are written there too, and evicted ones are listed until forgetEvicted() erases their
 * rows.
 */
#include "devserver/replay_cache.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <spdlog/spdlog.h>

#include "devserver/json_util.h"
#include "devserver/kept_files.h"

namespace devserver {

namespace {

// A repeat waits this long for the first answer before it is refused.
constexpr auto kWaitForFirst = std::chrono::seconds(10);

// The newline keeps the pairs "a", "bc" and "ab", "c" apart. evict() cuts the scope off again at
// the first newline, so a scope must contain none.
std::string keyOf(const std::string& scope, const std::string& id)
{
    return scope + "\n" + id;
}

// A reply as the database keeps it: a mission entry's fight key sealed, so that the database holds
// no secret in the clear, while a re-post of the entry after a restart still gets its key (the
// role's open fight outlives the restart). A key that cannot be sealed is left out.
nlohmann::json keptForm(RoleDb& db, const nlohmann::json& reply)
{
    // Works on a copy, so the reply in memory still has its key in the clear for repeats within
    // this run.
    nlohmann::json kept = reply;
    if (auto result = kept.find("result"); result != kept.end() && result->is_object()) {
        if (auto key = result->find("missionFightKey"); key != result->end() && key->is_string()) {
            if (auto sealed = db.seal(key->get<std::string>())) {
                *key = nlohmann::json{{"sealed", std::move(*sealed)}};
            } else {
                result->erase(key);
            }
        }
    }
    return kept;
}

// The reply a kept one stands for; a fight key that does not open is left out.
nlohmann::json replyOf(RoleDb& db, nlohmann::json kept)
{
    if (auto result = kept.find("result"); result != kept.end() && result->is_object()) {
        // An object is what keptForm() writes for a sealed key; a key that is a plain string
        // passes through unchanged.
        if (auto key = result->find("missionFightKey"); key != result->end() && key->is_object()) {
            const auto sealed = key->find("sealed");
            auto opened =
                sealed != key->end() && sealed->is_string() ? db.unseal(sealed->get<std::string>()) : std::nullopt;
            if (opened) {
                *key = std::move(*opened);
            } else {
                result->erase(key);
            }
        }
    }
    return kept;
}

} // namespace

ReplayCache::ReplayCache(std::size_t keepIds, std::size_t keepBytes) : keepIds_(keepIds), keepBytes_(keepBytes) {}

// The ranges are spelled out, so the locale plays no part and bytes outside ASCII are refused. No
// allowed character is a newline, the separator keyOf() uses.
bool ReplayCache::isValidId(std::string_view id)
{
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (const char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

ReplayCache::Lookup ReplayCache::begin(const std::string& scope, const std::string& id, std::string_view request)
{
    const std::string key = keyOf(scope, id);
    const std::size_t fingerprint = std::hash<std::string_view>{}(request);
    std::unique_lock lock(mutex_);
    auto found = entries_.find(key);
    // Comes before the wait, so that a different request under a taken id is refused at once, even
    // while the first is still pending.
    if (found != entries_.end() && found->second.fingerprint != fingerprint) {
        return Conflict{};
    }
    if (found != entries_.end() && !found->second.reply) {
        answered_.wait_for(lock, kWaitForFirst, [&] {
            // The wait releases the mutex, so the entry may be erased meanwhile and the old
            // iterator go stale; the key is looked up anew at each check. A vanished entry ends
            // the wait too: its claim was abandoned, or it was answered and already evicted.
            found = entries_.find(key);
            return found == entries_.end() || found->second.reply.has_value();
        });
    }
    // When the wait ended because the entry is gone, control falls through and this repeat claims
    // the id itself.
    if (found != entries_.end()) {
        if (found->second.reply) {
            return *found->second.reply;
        }
        return Busy{};
    }
    // A pending entry counts zero bytes and evict() passes over it, so the claim lasts until
    // finish() or abandon().
    entries_.emplace(key, Entry{fingerprint, std::nullopt, 0});
    order_.push_back(key);
    evict();
    return Fresh{};
}

void ReplayCache::finish(const std::string& scope, const std::string& id, const nlohmann::json& reply, bool durable)
{
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(keyOf(scope, id));
    if (found != entries_.end()) {
        found->second.reply = reply;
        // The length of the dumped text stands for the size of the reply; evict() subtracts this
        // same stored number.
        found->second.bytes = dumpJson(reply).size();
        bytes_ += found->second.bytes;
        evict();
        // Evicted answers leave the database with the next answer that is kept.
        if (durable && isKept(scope)) {
            keep(keyOf(scope, id), found->second);
            forgetEvicted();
        }
    }
    // Waiters for all ids share one condition variable, so each must wake and check its own key.
    answered_.notify_all();
}

void ReplayCache::abandon(const std::string& scope, const std::string& id)
{
    std::lock_guard lock(mutex_);
    const std::string key = keyOf(scope, id);
    const auto found = entries_.find(key);
    // An answered entry stays, so a call after finish() removes nothing. A pending one has added
    // nothing to bytes_, so only the map and the queue change.
    if (found != entries_.end() && !found->second.reply) {
        entries_.erase(found);
        std::erase(order_, key);
    }
    answered_.notify_all();
}

std::size_t ReplayCache::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

Result<bool> ReplayCache::keepIn(RoleDb& db, std::vector<std::string> scopes, const std::filesystem::path& earlierFile)
{
    nlohmann::json list = nlohmann::json::array();
    if (!earlierFile.empty()) {
        auto doc = readKeptFile(earlierFile);
        if (!doc) {
            return Failure{doc.error()};
        }
        // No document, or one that is not an array, leaves the list empty and is not a failure.
        if (doc->has_value() && (*doc)->is_array()) {
            list = std::move(**doc);
        }
    } else {
        auto rows = db.all(KeptTable::replies);
        if (!rows) {
            return rows.failure();
        }
        for (auto& [key, doc] : rows.value()) {
            // The row's key goes into the document, so that rows and the entries of an earlier
            // file have one shape for the loop below.
            doc["key"] = key;
            list.push_back(std::move(doc));
        }
    }
    // The database's lock is taken before the cache's. Being declared first, the transaction also
    // ends last: the cache is unlocked before the commit.
    const auto writing = db.transaction();
    std::lock_guard lock(mutex_);
    db_ = &db;
    keptScopes_ = std::move(scopes);
    for (auto& kept : list) {
        if (!kept.is_object() || !kept.contains("key") || !kept["key"].is_string() || !kept.contains("reply") ||
            !kept.contains("fingerprint") || !kept["fingerprint"].is_number_unsigned()) {
            continue;
        }
        const auto key = kept["key"].get<std::string>();
        // An id already in memory wins over a kept one, and the first of two equal keys in the
        // list wins.
        if (entries_.count(key) != 0) {
            continue;
        }
        nlohmann::json reply = earlierFile.empty() ? replyOf(db, kept["reply"]) : kept["reply"];
        const std::size_t bytes = dumpJson(reply).size();
        Entry entry{kept["fingerprint"].get<std::size_t>(), std::move(reply), bytes};
        bytes_ += entry.bytes;
        // Rows from the database are there already; only answers from the earlier file need
        // writing.
        if (!earlierFile.empty()) {
            keep(key, entry);
        }
        entries_.emplace(key, std::move(entry));
        order_.push_back(key);
    }
    // The queue was filled in list order, so when more was read than the limits allow, the front
    // goes first, and its rows are erased in this same transaction.
    evict();
    forgetEvicted();
    return true;
}

bool ReplayCache::isKept(const std::string& scope) const
{
    return db_ != nullptr && std::find(keptScopes_.begin(), keptScopes_.end(), scope) != keptScopes_.end();
}

void ReplayCache::keep(const std::string& key, const Entry& entry)
{
    if (auto error = db_->put(KeptTable::replies, key,
                              {{"fingerprint", entry.fingerprint}, {"reply", keptForm(*db_, *entry.reply)}})) {
        spdlog::warn("dev server: an answered request was not kept: {}", *error);
    }
}

void ReplayCache::forgetEvicted()
{
    // Evictions made outside a request's transaction (at a claim) leave the database with the
    // next answer's transaction, so that no write happens with this cache's lock held but without
    // the database's.
    if (db_ != nullptr) {
        for (const auto& key : evicted_) {
            if (auto error = db_->erase(KeptTable::replies, key)) {
                spdlog::warn("dev server: an old answer stays kept: {}", *error);
            }
        }
    }
    evicted_.clear();
}

void ReplayCache::evict()
{
    // Answers still being made are kept: their waiters need them.
    std::size_t skipped = 0;
    // Pending entries move to the back, and skipped ends the loop once only they remain. With
    // keepIds_ 2 and the queue a (pending), b, c (both answered), a moves behind c, b is erased,
    // and c, a remain.
    while ((order_.size() > keepIds_ || bytes_ > keepBytes_) && skipped < order_.size()) {
        const std::string key = order_.front();
        order_.pop_front();
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            continue;
        }
        if (!found->second.reply) {
            order_.push_back(key);
            ++skipped;
            continue;
        }
        bytes_ -= found->second.bytes;
        if (isKept(key.substr(0, key.find('\n')))) {
            evicted_.push_back(key);
        }
        entries_.erase(found);
    }
}

} // namespace devserver
