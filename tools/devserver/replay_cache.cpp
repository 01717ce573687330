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

std::string keyOf(const std::string& scope, const std::string& id)
{
    return scope + "\n" + id;
}

// A reply as the file keeps it: without the fight key of a mission's entry, a secret the file would
// hold in the clear. The file outlives the open fights, so a key replayed after a restart would be
// refused by the finish all the same.
nlohmann::json keptForm(const nlohmann::json& reply)
{
    nlohmann::json kept = reply;
    if (auto result = kept.find("result"); result != kept.end() && result->is_object()) {
        result->erase("missionFightKey");
    }
    return kept;
}

} // namespace

ReplayCache::ReplayCache(std::size_t keepIds, std::size_t keepBytes) : keepIds_(keepIds), keepBytes_(keepBytes) {}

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
    if (found != entries_.end() && found->second.fingerprint != fingerprint) {
        return Conflict{};
    }
    if (found != entries_.end() && !found->second.reply) {
        answered_.wait_for(lock, kWaitForFirst, [&] {
            found = entries_.find(key);
            return found == entries_.end() || found->second.reply.has_value();
        });
    }
    if (found != entries_.end()) {
        if (found->second.reply) {
            return *found->second.reply;
        }
        return Busy{};
    }
    entries_.emplace(key, Entry{fingerprint, std::nullopt, 0});
    order_.push_back(key);
    evict();
    return Fresh{};
}

void ReplayCache::finish(const std::string& scope, const std::string& id, const nlohmann::json& reply)
{
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(keyOf(scope, id));
    if (found != entries_.end()) {
        found->second.reply = reply;
        found->second.bytes = dumpJson(reply).size();
        bytes_ += found->second.bytes;
        evict();
        if (std::find(keptScopes_.begin(), keptScopes_.end(), scope) != keptScopes_.end()) {
            keep();
        }
    }
    answered_.notify_all();
}

void ReplayCache::abandon(const std::string& scope, const std::string& id)
{
    std::lock_guard lock(mutex_);
    const std::string key = keyOf(scope, id);
    const auto found = entries_.find(key);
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

Result<bool> ReplayCache::keepIn(const std::filesystem::path& file, std::vector<std::string> scopes)
{
    auto doc = readKeptFile(file);
    if (!doc) {
        return Failure{doc.error()};
    }
    std::lock_guard lock(mutex_);
    if (doc->has_value() && (*doc)->is_array()) {
        for (const auto& kept : **doc) {
            if (!kept.is_object() || !kept.contains("key") || !kept["key"].is_string() || !kept.contains("reply") ||
                !kept.contains("fingerprint") || !kept["fingerprint"].is_number_unsigned()) {
                continue;
            }
            const auto key = kept["key"].get<std::string>();
            if (entries_.count(key) != 0) {
                continue;
            }
            Entry entry{kept["fingerprint"].get<std::size_t>(), kept["reply"], dumpJson(kept["reply"]).size()};
            bytes_ += entry.bytes;
            entries_.emplace(key, std::move(entry));
            order_.push_back(key);
        }
        evict();
    }
    file_ = file;
    keptScopes_ = std::move(scopes);
    return true;
}

void ReplayCache::keep() const
{
    if (file_.empty()) {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& key : order_) {
        const auto found = entries_.find(key);
        const auto scope = key.substr(0, key.find('\n'));
        if (found == entries_.end() || !found->second.reply ||
            std::find(keptScopes_.begin(), keptScopes_.end(), scope) == keptScopes_.end()) {
            continue;
        }
        list.push_back(
            {{"key", key}, {"fingerprint", found->second.fingerprint}, {"reply", keptForm(*found->second.reply)}});
    }
    if (auto error = writeKeptFile(file_, list)) {
        spdlog::warn("dev server: answered requests not kept: {}", *error);
    }
}

void ReplayCache::evict()
{
    // Answers still being made are kept: their waiters need them.
    std::size_t skipped = 0;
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
        entries_.erase(found);
    }
}

} // namespace devserver
