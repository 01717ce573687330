#include "host/engine/touch.h"

#include <algorithm>

#include "host/engine/node.h"

namespace host {

TouchDispatcher::Entry* TouchDispatcher::find(const Node* node)
{
    for (auto& e : handlers_) {
        if (e.node == node && !e.removed) {
            return &e;
        }
    }
    return nullptr;
}

void TouchDispatcher::add(Node* node, std::shared_ptr<TouchHandler> handler)
{
    if (node == nullptr || !handler) {
        return;
    }
    remove(node);
    std::erase_if(handlers_, [](const Entry& e) { return e.removed; });
    Entry entry{node, std::move(handler), nextOrder_++, false};
    // Before the first handler of equal or higher priority: the newest wins among equals.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const Entry& e) { return e.handler->priority >= entry.handler->priority; });
    handlers_.insert(pos, std::move(entry));
}

void TouchDispatcher::remove(const Node* node)
{
    for (auto& e : handlers_) {
        if (e.node == node) {
            e.removed = true;
        }
    }
    std::vector<std::shared_ptr<TouchHandler>> dropped;
    std::erase_if(claimed_, [&](const auto& c) {
        if (c.first != node) {
            return false;
        }
        dropped.push_back(c.second);
        return true;
    });
    // A handler that leaves (its node exits, is disabled or registers again) while it holds a touch
    // still under way hears it cancelled, so it does not wait for an end that will never come. A dying
    // node hears nothing, nor does one that leaves while the touch is already ending.
    const auto keep = dropped.empty() || !active_ ? nullptr : node->weak_from_this().lock();
    if (!keep) {
        return;
    }
    const Touch touch = current_;
    for (const auto& h : dropped) {
        if (h->cancelled) {
            auto cb = h->cancelled;
            cb(touch);
        }
    }
}

void TouchDispatcher::setEnabled(bool on)
{
    enabled_ = on;
    if (!on && active_) {
        touchCancelled();
    }
}

template <class F>
void TouchDispatcher::forClaimed(F&& f)
{
    auto claimed = claimed_;
    for (auto& entry : claimed) {
        Node* node = entry.first;
        auto& handler = entry.second;
        // Skip a handler removed by an earlier callback of this event.
        if (std::none_of(claimed_.begin(), claimed_.end(), [&](const auto& c) { return c.first == node; })) {
            continue;
        }
        NodePtr keep = node->weak_from_this().lock();
        if (keep) {
            f(*handler);
        }
    }
}

void TouchDispatcher::touchBegan(Vec2 location)
{
    if (!enabled_) {
        return;
    }
    if (active_) {
        touchCancelled();
    }
    current_ = Touch{location, location, location};
    active_ = true;
    claimed_.clear();
    // Handlers may register or remove others while we walk: walk a snapshot.
    auto snapshot = handlers_;
    for (auto& e : snapshot) {
        if (e.removed || find(e.node) == nullptr || !e.handler->began) {
            continue;
        }
        NodePtr keep = e.node->weak_from_this().lock();
        if (!keep) {
            continue;
        }
        if (e.handler->began(current_) && find(e.node) != nullptr) {
            claimed_.emplace_back(e.node, e.handler);
            if (e.handler->swallow) {
                break;
            }
        }
        if (!enabled_) {
            break;
        }
    }
}

void TouchDispatcher::touchMoved(Vec2 location)
{
    if (!enabled_ || !active_) {
        return;
    }
    current_.previous = current_.location;
    current_.location = location;
    forClaimed([&](TouchHandler& h) {
        if (h.moved) {
            h.moved(current_);
        }
    });
}

void TouchDispatcher::touchEnded(Vec2 location)
{
    if (!enabled_ || !active_) {
        return;
    }
    current_.previous = current_.location;
    current_.location = location;
    active_ = false;
    forClaimed([&](TouchHandler& h) {
        if (h.ended) {
            h.ended(current_);
        }
    });
    claimed_.clear();
}

void TouchDispatcher::touchCancelled()
{
    if (!active_) {
        return;
    }
    active_ = false;
    forClaimed([&](TouchHandler& h) {
        if (h.cancelled) {
            h.cancelled(current_);
        }
    });
    claimed_.clear();
}

} // namespace host
