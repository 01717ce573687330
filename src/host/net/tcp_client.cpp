/*
 * Events are stamped with the number of the connection attempt they belong to and wait in one
 * queue until deliver() hands them out. The flags follow two separate moments: ended_ closes the
 * queue to further events of the attempt, while upDelivered_ and endDelivered_ record what the
 * handlers have been told. closeLocally() needs the second pair to decide whether the caller is
 * still owed a disconnect.
 */
#include "host/net/tcp_client.h"

#include <algorithm>

namespace host::net {

void TcpEventQueue::begin()
{
    ++attempt_;
    ended_ = false;
    closedLocally_ = false;
    upDelivered_ = false;
    endDelivered_ = false;
}

void TcpEventQueue::push(Event event)
{
    if (ended_) {
        return;
    }
    event.attempt = attempt_;
    if (event.kind == Kind::Disconnected || (event.kind == Kind::Connected && !event.ok)) {
        ended_ = true;
    }
    queue_.push_back(std::move(event));
}

void TcpEventQueue::connected(bool ok)
{
    push({Kind::Connected, 0, ok, 0, {}});
}

void TcpEventQueue::message(std::string envelope)
{
    push({Kind::Message, 0, false, 0, std::move(envelope)});
}

void TcpEventQueue::brokenPipe()
{
    push({Kind::BrokenPipe, 0, false, 0, {}});
}

void TcpEventQueue::disconnected(int code)
{
    push({Kind::Disconnected, 0, false, code, {}});
}

void TcpEventQueue::closeLocally()
{
    if (closedLocally_) {
        return; // already closed: its report, if any, is queued
    }
    closedLocally_ = true;
    const std::uint64_t attempt = attempt_;
    // Events of earlier attempts stay, so the kClosedLocally report of attempt 1 survives a close
    // of attempt 2.
    std::erase_if(queue_, [attempt](const Event& e) { return e.attempt == attempt; });
    if (upDelivered_ && !endDelivered_) {
        queue_.push_back({Kind::Disconnected, attempt, false, kClosedLocally, {}});
        endDelivered_ = true; // counted as handed over: nothing else of this attempt may follow
    }
    ended_ = true;
}

void TcpEventQueue::deliver(const TcpEvents& events, const std::shared_ptr<bool>& alive)
{
    // `alive` is tested first because the queue is gone once a handler has destroyed the owner.
    while (*alive && !queue_.empty()) {
        Event event = std::move(queue_.front());
        queue_.pop_front();
        // A late disconnect of attempt 1 must not mark attempt 2 as ended.
        const bool current = event.attempt == attempt_;
        switch (event.kind) {
        case Kind::Connected:
            if (current) {
                upDelivered_ = upDelivered_ || event.ok;
                endDelivered_ = endDelivered_ || !event.ok;
            }
            // The handler is copied, so it stays valid even if it replaces the events or destroys
            // their owner while running.
            if (const auto handler = events.onConnected) {
                handler(event.ok);
            }
            break;
        case Kind::Message:
            if (const auto handler = events.onMessage) {
                handler(std::move(event.bytes));
            }
            break;
        case Kind::BrokenPipe:
            if (const auto handler = events.onBrokenPipe) {
                handler();
            }
            break;
        case Kind::Disconnected:
            if (current) {
                endDelivered_ = true;
            }
            if (const auto handler = events.onDisconnected) {
                handler(event.code);
            }
            break;
        }
    }
}

} // namespace host::net
