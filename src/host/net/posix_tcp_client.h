#pragma once
// TcpClient over a POSIX non-blocking socket. Name resolution happens in connect() (getaddrinfo);
// everything after it is driven by poll(), which never waits. Writes use MSG_NOSIGNAL, so a peer
// that went away gives onBrokenPipe instead of killing the process with SIGPIPE.

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "host/net/tcp_client.h"
#include "host/net/varint_frame.h"

namespace host::net {

struct PosixTcpOptions {
    // Per address tried; after it the next address is tried, then onConnected(false).
    std::chrono::milliseconds connectTimeout{10'000};
    std::size_t maxFrameLength = kMaxFrameLength;
    // Bound on what one poll() reads, so that a flood cannot hold up a frame.
    std::size_t maxReadPerPoll = std::size_t{1} << 20;
    // A connection on which no byte arrives for this long ends with kReadIdle; 0 turns it off.
    // Counted from the connection coming up and from each read that brought bytes.
    std::chrono::milliseconds readIdleLimit{0};
};

class PosixTcpClient final : public TcpClient {
public:
    explicit PosixTcpClient(PosixTcpOptions options = {});
    // Closes the socket; reports nothing.
    ~PosixTcpClient() override;

    PosixTcpClient(const PosixTcpClient&) = delete;
    PosixTcpClient& operator=(const PosixTcpClient&) = delete;

    bool connect(const std::string& host, int port) override;
    bool send(std::string_view payload) override;
    void disconnect() override;
    void poll() override;
    bool isConnected() const override { return state_ == State::Connected; }
    bool isConnecting() const override { return state_ == State::Connecting; }

    // Framed bytes accepted by send() that the socket has not taken yet.
    std::size_t unsentBytes() const { return outbox_.size() - outboxStart_; }

private:
    enum class State { Idle, Connecting, Connected };
    struct Address {
        sockaddr_storage storage{};
        socklen_t length = 0;
        int family = 0;
    };

    bool tryNextAddress();
    void pollConnecting();
    void pollConnected();
    void becomeConnected();
    void readAvailable();
    void flush();
    void end(int code, const char* reason);
    void closeSocket();

    PosixTcpOptions options_;
    State state_ = State::Idle;
    int fd_ = -1;
    std::string peer_; // host:port, for log lines
    std::vector<Address> addresses_;
    std::size_t nextAddress_ = 0;
    std::chrono::steady_clock::time_point connectDeadline_{};
    std::chrono::steady_clock::time_point lastRead_{};
    std::string outbox_;
    std::size_t outboxStart_ = 0;
    FrameSplitter splitter_;
    std::string readBuffer_;
};

} // namespace host::net
