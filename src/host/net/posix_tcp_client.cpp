/*
 * Keeps one framed TCP connection that moves between Idle, Connecting and Connected. connect()
 * resolves the name and starts on the first address that takes an attempt; poll() then completes
 * the connect or goes on to the next address, reads frames and sends what outbox_ still holds.
 * What happens on the way is put in queue_, and poll() delivers events only after its socket work.
 * An open fd_ belongs to the two active states, so each way back to Idle closes it.
 */
#include "host/net/posix_tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace host::net {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

} // namespace

PosixTcpClient::PosixTcpClient(PosixTcpOptions options)
    : options_(options), splitter_(options.maxFrameLength), readBuffer_(kReadChunk, '\0')
{}

PosixTcpClient::~PosixTcpClient()
{
    closeSocket();
}

bool PosixTcpClient::connect(const std::string& host, int port)
{
    disconnect();
    if (host.empty() || port <= 0 || port > 65535) {
        spdlog::warn("long connection: bad address");
        return false;
    }
    peer_ = host + ":" + std::to_string(port);

    addrinfo hints{};
    // Asks for IPv4 and IPv6 alike; the addresses are tried in the order getaddrinfo returns them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        spdlog::warn("long connection: cannot resolve {}: {}", peer_, ::gai_strerror(error));
        return false;
    }
    addresses_.clear();
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        // Copied out because the list is freed below, while later addresses may be tried from
        // poll().
        Address address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        address.family = entry->ai_family;
        addresses_.push_back(address);
    }
    ::freeaddrinfo(found);
    nextAddress_ = 0;

    // Comes before tryNextAddress(), which may connect at once and already report to the queue.
    queue_.begin();
    if (!tryNextAddress()) {
        spdlog::warn("long connection: cannot connect to {}", peer_);
        queue_.closeLocally(); // the attempt never started: nothing is reported
        return false;
    }
    spdlog::debug("long connection: connecting to {}", peer_);
    return true;
}

// Starts a non-blocking connect on the next address. False when none is left that took one.
bool PosixTcpClient::tryNextAddress()
{
    while (nextAddress_ < addresses_.size()) {
        const Address& address = addresses_[nextAddress_++];
        fd_ = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd_ < 0) {
            continue;
        }
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const int result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length);
        if (result == 0) {
            becomeConnected();
            return true;
        }
        // An interrupted connect goes on in the background like one in progress. The deadline is
        // per address: three silent ones at 10 s each take about 30 s.
        if (errno == EINPROGRESS || errno == EINTR) {
            state_ = State::Connecting;
            connectDeadline_ = std::chrono::steady_clock::now() + options_.connectTimeout;
            return true;
        }
        closeSocket();
    }
    state_ = State::Idle;
    return false;
}

// The connected event is queued before flush(), which may fail and queue the end of the same
// connection. flush() sends what send() took while connecting.
void PosixTcpClient::becomeConnected()
{
    state_ = State::Connected;
    lastRead_ = std::chrono::steady_clock::now();
    spdlog::debug("long connection: connected to {}", peer_);
    queue_.connected(true);
    flush();
}

// True means the frame was taken, not that it was sent: it may wait in outbox_, and a failure in
// flush() shows up as a disconnect event.
bool PosixTcpClient::send(std::string_view payload)
{
    if (state_ == State::Idle) {
        return false;
    }
    appendVarint(outbox_, payload.size());
    outbox_.append(payload);
    if (state_ == State::Connected) {
        flush();
    }
    return true;
}

void PosixTcpClient::disconnect()
{
    if (state_ != State::Idle) {
        spdlog::debug("long connection: closed by us");
    }
    closeSocket();
    state_ = State::Idle;
    outbox_.clear();
    outboxStart_ = 0;
    // Drops a half-received frame, which would otherwise be joined to the first bytes of the next
    // connection.
    splitter_.reset();
    queue_.closeLocally();
}

void PosixTcpClient::poll()
{
    if (state_ == State::Connecting) {
        pollConnecting();
    }
    // Not an else: a connection that has just come up is read in the same call.
    if (state_ == State::Connected) {
        pollConnected();
    }
    deliverEvents();
}

void PosixTcpClient::pollConnecting()
{
    pollfd entry{fd_, POLLOUT, 0};
    if (::poll(&entry, 1, 0) <= 0 || entry.revents == 0) {
        // The deadline counts only while the socket is not ready, so a connect that finished late
        // is still accepted.
        if (std::chrono::steady_clock::now() < connectDeadline_) {
            return;
        }
        spdlog::debug("long connection: connect timed out");
    } else {
        int error = 0;
        socklen_t length = sizeof error;
        // Readiness means only that the attempt is over; SO_ERROR tells how it ended.
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error == 0) {
            becomeConnected();
            return;
        }
        spdlog::debug("long connection: connect failed: {}", std::strerror(error));
    }
    closeSocket();
    if (!tryNextAddress()) {
        spdlog::warn("long connection: cannot connect to {}", peer_);
        queue_.connected(false);
    }
}

void PosixTcpClient::pollConnected()
{
    pollfd entry{fd_, static_cast<short>(POLLIN | (unsentBytes() > 0 ? POLLOUT : 0)), 0};
    if (::poll(&entry, 1, 0) > 0) {
        // A hang-up or error leads to a read too: recv() returns bytes still waiting, then the
        // close or the error itself.
        if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            readAvailable();
        }
        if (state_ == State::Connected && unsentBytes() > 0) {
            flush();
        }
    }
    // Checked after the read, so that bytes that came in time count.
    if (state_ == State::Connected && options_.readIdleLimit.count() > 0 &&
        std::chrono::steady_clock::now() - lastRead_ >= options_.readIdleLimit) {
        end(kReadIdle, "nothing received within the read-idle limit");
    }
}

void PosixTcpClient::readAvailable()
{
    std::size_t total = 0;
    // The budget is checked before each read, so one call may pass it by less than a chunk; the
    // rest waits in the socket for the next poll().
    while (state_ == State::Connected && total < options_.maxReadPerPoll) {
        const ssize_t got = ::recv(fd_, readBuffer_.data(), readBuffer_.size(), 0);
        if (got == 0) {
            end(kPeerClosed, "closed by the peer");
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                end(kIoError, std::strerror(errno));
            }
            return;
        }
        total += static_cast<std::size_t>(got);
        lastRead_ = std::chrono::steady_clock::now();
        FrameSplitter::Result result =
            splitter_.feed(std::string_view(readBuffer_.data(), static_cast<std::size_t>(got)));
        for (auto& frame : result.frames) {
            queue_.message(std::move(frame));
        }
        if (result.error) {
            end(kBadFrame, frameErrorText(*result.error));
            return;
        }
    }
}

void PosixTcpClient::flush()
{
    while (state_ == State::Connected && unsentBytes() > 0) {
        const ssize_t sent = ::send(fd_, outbox_.data() + outboxStart_, unsentBytes(), MSG_NOSIGNAL);
        if (sent >= 0) {
            outboxStart_ += static_cast<std::size_t>(sent);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        // The socket is full for now. Leaving by break lets the part already sent be trimmed
        // below.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        }
        if (errno == EPIPE) {
            queue_.brokenPipe();
            end(kIoError, "broken pipe");
        } else {
            end(kIoError, std::strerror(errno));
        }
        return;
    }
    if (unsentBytes() == 0) {
        outbox_.clear();
        outboxStart_ = 0;
    } else if (outboxStart_ > outbox_.size() / 2) {
        // Trimming waits until more than half is sent, so that few bytes move: with 100 held, 60
        // sent means 40 are moved, while 50 sent leaves the buffer alone.
        outbox_.erase(0, outboxStart_);
        outboxStart_ = 0;
    }
}

// For a connection that failed or that the peer closed. Unlike disconnect() it queues an event
// with the code; callers must return or check state_ again afterwards.
void PosixTcpClient::end(int code, const char* reason)
{
    spdlog::info("long connection to {} ended ({}): {}", peer_, code, reason);
    closeSocket();
    state_ = State::Idle;
    outbox_.clear();
    outboxStart_ = 0;
    splitter_.reset();
    queue_.disconnected(code);
}

void PosixTcpClient::closeSocket()
{
    // Setting -1 makes a second call harmless. state_ is left to the caller.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace host::net
