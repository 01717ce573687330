#pragma once
// A loopback fault proxy for network tests: it stands between a client and a server (or plays
// the server itself with a recorded reply) and does to what the server sends whatever fault the
// test sets: refuse the connection, delay, stall, reset or cut after a given byte, slice into
// small pieces, trickle. What the client sends goes to the server unchanged.
//
// It runs on threads of its own, so that the client under test can be polled on the test's
// thread; every wait inside is bounded, and the destructor stops everything.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Fault {
    enum class Kind { none, refuse, delay, stall, reset, cut, slice, trickle };

    Kind kind = Kind::none;
    std::size_t offset = 0;            // reset, cut: bytes let through first
    std::chrono::milliseconds pause{}; // delay: before the first byte; slice, trickle: between pieces
    std::uint32_t seed = 1;            // slice: the sizes of the pieces (1 to 7 bytes)

    static Fault none() { return {}; }
    // Nothing listens on the port: connections are refused.
    static Fault refuse() { return {Kind::refuse}; }
    static Fault delay(std::chrono::milliseconds pause) { return {Kind::delay, 0, pause}; }
    // The connection stays open, and nothing of the reply ever comes.
    static Fault stall() { return {Kind::stall}; }
    // `bytes` of the reply, then a reset (RST).
    static Fault resetAfter(std::size_t bytes) { return {Kind::reset, bytes}; }
    // `bytes` of the reply, then an orderly close (FIN).
    static Fault cutAfter(std::size_t bytes) { return {Kind::cut, bytes}; }
    static Fault slices(std::uint32_t seed, std::chrono::milliseconds pause = std::chrono::milliseconds(1))
    {
        return {Kind::slice, 0, pause, seed};
    }
    // One byte every `pause`.
    static Fault trickle(std::chrono::milliseconds pause) { return {Kind::trickle, 0, pause}; }

    std::string describe() const;
};

class FaultProxy {
public:
    // Forwards each connection to 127.0.0.1:upstreamPort.
    static std::unique_ptr<FaultProxy> forwardingTo(int upstreamPort);
    // Plays the server: every connection gets `reply`, after the client's request when
    // `afterRequest` (a whole HTTP request: its head and a Content-Length body), else at once; the
    // connection is closed once the reply is out, unless `keepOpen`.
    static std::unique_ptr<FaultProxy> serving(std::string reply, bool afterRequest, bool keepOpen = false);

    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // 0 when the proxy could not listen.
    int port() const { return port_; }
    // For connections accepted from now on.
    void setFault(Fault fault);
    // Connections accepted so far, and those whose handling has ended.
    std::size_t accepted() const { return accepted_.load(); }
    std::size_t finished() const { return finished_.load(); }
    // Waits (bounded) until every accepted connection has been handled to its end.
    bool waitIdle(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
    // What the server sent on the last connection that ended, before any fault: the recorded reply.
    std::string lastReply() const;

private:
    struct Upstream {
        int port = 0;
        std::string reply;
        bool afterRequest = false;
        bool keepOpen = false;
    };
    explicit FaultProxy(Upstream upstream);

    bool listen();
    void closeListener();
    void acceptLoop();
    void handle(int client, Fault fault);

    Upstream upstream_;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> accepted_{0};
    std::atomic<std::size_t> finished_{0};
    // Guards fault_, the generations and lastReply_. The listener and the workers belong to the
    // accepting thread, which applies a new fault's listening state itself.
    mutable std::mutex mutex_;
    Fault fault_;
    std::uint64_t wanted_ = 0;
    std::atomic<std::uint64_t> applied_{0};
    std::string lastReply_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

} // namespace testsupport
