#pragma once
// A small least-recently-used cache keyed by text, bounded by entry count and by a total cost
// (bytes of pixels, say). Values are dropped, and so freed, when the bounds are passed.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace host {

template <class Value>
class LruCache {
public:
    LruCache(std::size_t maxEntries, std::size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

    // The value of `key`, now the most recent; null when absent.
    Value* find(const std::string& key)
    {
        const auto it = index_.find(key);
        if (it == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }

    // Puts `value` in as the most recent (replacing an older one of the same key), then drops the
    // least recent entries beyond the bounds; the new one always stays.
    Value& insert(const std::string& key, Value value, std::size_t cost)
    {
        erase(key);
        entries_.push_front(Entry{key, std::move(value), cost});
        index_[key] = entries_.begin();
        cost_ += cost;
        while (entries_.size() > 1 && (entries_.size() > maxEntries_ || cost_ > maxCost_)) {
            dropOldest();
        }
        return entries_.front().value;
    }

    void erase(const std::string& key)
    {
        const auto it = index_.find(key);
        if (it == index_.end()) {
            return;
        }
        cost_ -= it->second->cost;
        entries_.erase(it->second);
        index_.erase(it);
    }

    void clear()
    {
        index_.clear();
        entries_.clear();
        cost_ = 0;
    }

    bool contains(const std::string& key) const { return index_.contains(key); }
    std::size_t size() const { return entries_.size(); }
    std::size_t cost() const { return cost_; }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t cost = 0;
    };

    void dropOldest()
    {
        cost_ -= entries_.back().cost;
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }

    std::size_t maxEntries_;
    std::size_t maxCost_;
    std::size_t cost_ = 0;
    std::list<Entry> entries_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

} // namespace host
