#pragma once
// Targeted single-touch dispatch by priority: lower numbers first, the newest handler first among
// equal priorities; a handler that claims a touch in `began` gets its moves and its end, and a
// swallowing one hides it from the handlers after it.

#include <functional>
#include <memory>
#include <vector>

#include "host/engine/geometry.h"

namespace host {

class Node;

inline constexpr int kMenuTouchPriority = -128;

struct Touch {
    Vec2 location; // design units, world space
    Vec2 previous; // previous location of this touch
    Vec2 start;    // where it began
};

struct TouchHandler {
    int priority = 0;
    bool swallow = false;
    std::function<bool(const Touch&)> began; // true claims the touch
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

class TouchDispatcher {
public:
    void add(Node* node, std::shared_ptr<TouchHandler> handler);
    void remove(const Node* node);
    // Drops every touch event while disabled (scene switches block input this way).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    std::size_t handlerCount() const { return handlers_.size(); }

    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();

private:
    struct Entry {
        Node* node = nullptr;
        std::shared_ptr<TouchHandler> handler;
        unsigned long long order = 0;
        bool removed = false;
    };
    Entry* find(const Node* node);
    template <class F>
    void forClaimed(F&& f);

    std::vector<Entry> handlers_; // sorted: priority ascending, newest first
    std::vector<std::pair<Node*, std::shared_ptr<TouchHandler>>> claimed_;
    Touch current_;
    bool active_ = false;
    bool enabled_ = true;
    unsigned long long nextOrder_ = 0;
};

} // namespace host
