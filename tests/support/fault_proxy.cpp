/*
 * Relays loopback connections, or answers them with a stored reply, and distorts what reaches the
 * client. One accepting thread owns the listener and starts a worker for each connection, handing
 * it a copy of the fault then in force. The worker gathers the server's bytes in a buffer, and the
 * fault decides how many leave it and when. A new fault is handed over by a generation number that
 * the accepting thread acknowledges, and two counters tell waitIdle when the workers are through.
 */
#include "support/fault_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// send may take part of the data: if 4 of 10 bytes go out, the next turn offers the remaining 6.
// MSG_NOSIGNAL turns a closed peer into a false return instead of a SIGPIPE that would end the
// test process.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// A whole HTTP request: its head, and as many body bytes as its Content-Length gives.
bool requestComplete(const std::string& request)
{
    const auto headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return false;
    }
    std::string head = request.substr(0, headEnd);
    // Header names are case-insensitive, so the search runs on a lowered copy.
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t length = 0;
    // The leading line break ties the match to the start of a header line, so a longer name that
    // ends in content-length does not count.
    if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos) {
        // 17 is the length of the searched text, line break and colon included. With a head of 40
        // bytes and a length of 5, the request is complete at 40 + 4 + 5 = 49 bytes.
        length = std::stoul(head.substr(at + 17));
    }
    return request.size() >= headEnd + 4 + length;
}

void resetAndClose(int fd)
{
    // Lingering switched on with a time of zero makes close drop unsent data and send RST instead
    // of FIN.
    const linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

} // namespace

std::string Fault::describe() const
{
    switch (kind) {
    case Kind::none:
        return "none";
    case Kind::refuse:
        return "refuse";
    case Kind::delay:
        return "delay " + std::to_string(pause.count()) + " ms";
    case Kind::stall:
        return "stall";
    case Kind::reset:
        return "reset after " + std::to_string(offset) + " bytes";
    case Kind::cut:
        return "cut after " + std::to_string(offset) + " bytes";
    case Kind::slice:
        return "slices, seed " + std::to_string(seed);
    case Kind::trickle:
        return "trickle, a byte every " + std::to_string(pause.count()) + " ms";
    }
    return "?";
}

std::unique_ptr<FaultProxy> FaultProxy::forwardingTo(int upstreamPort)
{
    // The constructor is private, so make_unique could not call it. A nonzero port is what makes
    // handle forward; serving passes 0 to select the stored reply.
    return std::unique_ptr<FaultProxy>(new FaultProxy(Upstream{upstreamPort, {}, false, false}));
}

std::unique_ptr<FaultProxy> FaultProxy::serving(std::string reply, bool afterRequest, bool keepOpen)
{
    return std::unique_ptr<FaultProxy>(new FaultProxy(Upstream{0, std::move(reply), afterRequest, keepOpen}));
}

FaultProxy::FaultProxy(Upstream upstream) : upstream_(std::move(upstream))
{
    // Without a listener no thread is started and port_ stays 0; setFault then returns without
    // waiting, as there is nobody to acknowledge.
    if (listen()) {
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
}

FaultProxy::~FaultProxy()
{
    // The order matters: the accepting thread is joined first because it alone adds to workers_,
    // and the listener is closed last because that thread may still be polling it.
    stop_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (auto& worker : workers_) {
        worker.join();
    }
    closeListener();
}

bool FaultProxy::listen()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // port_ is 0 the first time, so the system picks a free port, which getsockname then reports.
    // Later calls bind the remembered port, so clients keep the same address after a refusal ends.
    sockaddr_in address = loopback(port_);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
        closeListener();
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

void FaultProxy::closeListener()
{
    if (listener_ >= 0) {
        ::close(listener_);
        // -1 makes a second call harmless and is what acceptLoop reads as not listening.
        listener_ = -1;
    }
}

void FaultProxy::setFault(Fault fault)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        fault_ = fault;
        // The number rises under the same lock that stores the fault, so the accepting thread sees
        // both together.
        generation = ++wanted_;
    }
    // Bounded: the accepting thread looks at least every few milliseconds.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (applied_.load() < generation && Clock::now() < deadline && acceptor_.joinable()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool FaultProxy::waitIdle(std::chrono::milliseconds limit) const
{
    const auto deadline = Clock::now() + limit;
    // handle raises finished_ as its last step, so equal counts mean that the workers are through.
    // A client still waiting to be accepted is not counted, and with no connections the answer is
    // true at once.
    while (finished_.load() < accepted_.load()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string FaultProxy::lastReply() const
{
    std::lock_guard lock(mutex_);
    return lastReply_;
}

void FaultProxy::acceptLoop()
{
    while (!stop_) {
        Fault fault;
        {
            std::lock_guard lock(mutex_);
            fault = fault_;
            // The listener is touched just when a new generation arrives, not on each turn.
            if (applied_.load() != wanted_) {
                // Refusing is done by not listening at all; the same port is taken again afterwards.
                if (fault.kind == Fault::Kind::refuse) {
                    closeListener();
                } else if (listener_ < 0) {
                    listen();
                }
                applied_ = wanted_;
            }
        }
        if (listener_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pollfd entry{listener_, POLLIN, 0};
        // The 5 ms limit bounds how long a new fault or the stop flag can go unnoticed here.
        if (::poll(&entry, 1, 5) <= 0) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Without this the system could join small writes, and slices or single bytes would reach
        // the client merged.
        const int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Counted before the worker starts, so finished_ cannot overtake it.
        ++accepted_;
        workers_.emplace_back([this, client, fault] { handle(client, fault); });
    }
}

void FaultProxy::handle(int client, Fault fault)
{
    int server = -1;
    if (upstream_.port != 0) {
        server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(upstream_.port);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(server);
            ::close(client);
            // A failed connection counts as finished too, or waitIdle would run to its limit;
            // lastReply_ keeps its former value.
            ++finished_;
            return;
        }
        const int yes = 1;
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }

    std::string pending;  // from the server, not yet passed on
    std::string recorded; // all the server sent
    std::string request;  // what the client sent, when the proxy plays the server
    bool serverDone = false;
    bool replyQueued = false;
    std::size_t sent = 0;
    std::optional<Clock::time_point> firstAt;
    Clock::time_point nextAt = Clock::now();
    std::mt19937 pieces(fault.seed);
    bool clientOpen = true;
    bool aborted = false;

    const auto queueReply = [&] {
        pending += upstream_.reply;
        recorded += upstream_.reply;
        replyQueued = true;
        // With keepOpen the loop below goes on after the reply is out, until the client leaves or
        // the proxy stops.
        serverDone = !upstream_.keepOpen;
    };
    if (server < 0 && !upstream_.afterRequest) {
        queueReply();
    }
    const auto pass = [&](std::size_t bytes) {
        // The cap keeps `sent` from passing a fault's offset, so the subtraction for reset and cut
        // cannot wrap.
        bytes = std::min(bytes, pending.size());
        if (bytes == 0) {
            return;
        }
        if (!sendAll(client, pending.data(), bytes)) {
            clientOpen = false;
        }
        pending.erase(0, bytes);
        sent += bytes;
    };

    while (!stop_ && clientOpen) {
        pollfd entries[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        const nfds_t count = server >= 0 ? 2 : 1;
        // The 1 ms limit is also the clock tick for timed faults, which must go on while neither
        // side sends.
        if (::poll(entries, count, 1) > 0) {
            char buffer[16 * 1024];
            if ((entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break; // the client left
                }
                if (server >= 0) {
                    sendAll(server, buffer, static_cast<std::size_t>(got));
                } else if (!replyQueued) {
                    request.append(buffer, static_cast<std::size_t>(got));
                    if (upstream_.afterRequest && requestComplete(request)) {
                        queueReply();
                    }
                }
            }
            if (count == 2 && (entries[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // Bytes still in pending are delivered before the loop ends.
                    serverDone = true;
                    ::close(server);
                    server = -1;
                } else {
                    pending.append(buffer, static_cast<std::size_t>(got));
                    recorded.append(buffer, static_cast<std::size_t>(got));
                }
            }
        }

        const auto now = Clock::now();
        switch (fault.kind) {
        case Fault::Kind::none:
        case Fault::Kind::refuse:
            pass(pending.size());
            break;
        case Fault::Kind::delay:
            if (!pending.empty() && !firstAt) {
                // Set once, by the first bytes. With a pause of 200 ms, bytes arriving at 0 leave
                // at about 200, and bytes arriving at 250 leave at once.
                firstAt = now + fault.pause;
            }
            if (firstAt && now >= *firstAt) {
                pass(pending.size());
            }
            break;
        case Fault::Kind::stall:
            // Thrown away here but kept in recorded, so lastReply still tells what the server
            // sent.
            pending.clear();
            break;
        case Fault::Kind::reset:
        case Fault::Kind::cut:
            // With an offset of 10 and chunks of 6 and 8 bytes, 6 pass, then 4; the 4 left in
            // pending show that the reply goes on, and the connection is ended.
            pass(fault.offset - sent);
            // Once the reply has begun (or ended), the cut comes at its byte.
            if (sent == fault.offset && (!pending.empty() || serverDone || replyQueued)) {
                aborted = true;
            }
            break;
        case Fault::Kind::slice:
        case Fault::Kind::trickle:
            if (!pending.empty() && now >= nextAt) {
                // The remainder gives 0 to 6, hence pieces of 1 to 7 bytes; the same seed repeats
                // the same sequence.
                pass(fault.kind == Fault::Kind::trickle ? 1 : 1 + pieces() % 7);
                nextAt = now + fault.pause;
            }
            break;
        }
        // A reply shorter than the offset ends here with an ordinary close. Stall is exempt
        // because its buffer is emptied on purpose and the connection has to stay open.
        if (aborted || (serverDone && pending.empty() && fault.kind != Fault::Kind::stall)) {
            break;
        }
    }

    if (server >= 0) {
        ::close(server);
    }
    if (aborted && fault.kind == Fault::Kind::reset) {
        resetAndClose(client);
    } else {
        ::close(client);
    }
    {
        std::lock_guard lock(mutex_);
        // Stored before finished_ rises, so a test that has seen waitIdle return true reads this
        // connection's reply. The client's end of stream alone does not promise that.
        lastReply_ = std::move(recorded);
    }
    ++finished_;
}

} // namespace testsupport
