#pragma once
// The long-connection service: one TCP connection at a time, carrying varint-length frames.
// Each send goes out as one frame (the varint of its length, then the bytes); inbound bytes are
// cut into frames at the same prefixes and each payload is reported on its own. Every event is reported from inside
// poll(), on the main thread, in the order it happened.
//
// Event rules, per connection attempt (one connect() that answered true):
// - exactly one onConnected(ok) follows, unless the caller closes the attempt first;
// - after onConnected(true), exactly one onDisconnected(code) ends the connection;
// - onMessage and onBrokenPipe come only between the two;
// - when the caller closes (disconnect(), or connect() again) anything the attempt still had
//   queued is dropped, and if the caller had been told it was up, onDisconnected(kClosedLocally)
//   follows at the next poll; an attempt that never came up reports nothing more.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/util/clock.h"

namespace host::net {

// Codes of onDisconnected.
inline constexpr int kClosedLocally = 0; // the caller's own disconnect() or a new connect()
inline constexpr int kPeerClosed = -1;   // the peer closed the connection in order (end of stream)
inline constexpr int kIoError = -2;      // a read or write failed: reset, broken pipe, other socket error
inline constexpr int kBadFrame = -3;     // an inbound length prefix was malformed or above the frame limit
inline constexpr int kReadIdle = -4;     // nothing arrived for the read-idle limit (when one is set)

struct TcpEvents {
    std::function<void(bool ok)> onConnected;
    std::function<void(int code)> onDisconnected;
    // A write found the peer gone (EPIPE). onDisconnected(kIoError) follows unless the handler
    // closes the connection itself.
    std::function<void()> onBrokenPipe;
    // One inbound frame's payload, its length prefix cut off.
    std::function<void(std::string envelope)> onMessage;
};

// The queue behind the event rules above, shared by the real client and the stand-in.
class TcpEventQueue {
public:
    // A new attempt begins; the previous one must have been closed or ended.
    void begin();
    void connected(bool ok);
    void message(std::string envelope);
    void brokenPipe();
    void disconnected(int code);
    // The caller closed the current attempt.
    void closeLocally();
    // Hands over everything queued, including what handlers queue meanwhile. Stops when `alive`
    // turns false (a handler destroyed the owner).
    void deliver(const TcpEvents& events, const std::shared_ptr<bool>& alive);
    bool empty() const { return queue_.empty(); }

private:
    enum class Kind { Connected, Message, BrokenPipe, Disconnected };
    struct Event {
        Kind kind;
        std::uint64_t attempt;
        bool ok = false;
        int code = 0;
        std::string bytes;
    };
    void push(Event event);

    std::deque<Event> queue_;
    std::uint64_t attempt_ = 0;
    bool ended_ = false; // the attempt's last event is queued or it was closed
    bool closedLocally_ = false;
    bool upDelivered_ = false; // onConnected(true) was handed over for the attempt
    bool endDelivered_ = false;
};

class TcpClient : public host::Pollable {
public:
    ~TcpClient() override { *alive_ = false; }

    void setEvents(TcpEvents events) { events_ = std::move(events); }

    // Starts connecting; closes any earlier connection first. False when the attempt failed at
    // once (bad port, empty or unresolvable host, no address would take a socket); otherwise
    // onConnected comes later.
    virtual bool connect(const std::string& host, int port) = 0;
    // Sends `payload` as one frame (makeFrame), queueing what the socket cannot take yet (also
    // while the connection is still being made). False when there is no connection to send on.
    virtual bool send(std::string_view payload) = 0;
    // Closes the connection at once; unsent bytes are dropped.
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // An attempt is under way: connect() took it and onConnected has not come yet.
    virtual bool isConnecting() const = 0;

protected:
    void deliverEvents()
    {
        const std::shared_ptr<bool> alive = alive_; // outlives this object if a handler ends it
        queue_.deliver(events_, alive);
    }

    TcpEventQueue queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    TcpEvents events_;
};

} // namespace host::net
