#include "devserver/replay_cache.h"

#include <chrono>
#include <functional>

#include "devserver/json_util.h"

namespace devserver {

namespace {

// A repeat waits this long for the first answer before it is refused.
constexpr auto kWaitForFirst = std::chrono::seconds(10);

std::string keyOf(const std::string& scope, const std::string& id)
{
    return scope + "\n" + id;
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
