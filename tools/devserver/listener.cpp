/*
 * Opens an IPv4 TCP socket on the given address together with a non-blocking pipe, and returns
 * both as plain descriptors with no destructor behind them, so the caller has to close all three.
 */
#include "devserver/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace devserver {

Result<Listener> openListener(const std::string& who, const std::string& host, int port, int backlog)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        return Failure{who + ": bad address " + host + ":" + std::to_string(port)};
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Failure{who + ": socket: " + std::strerror(errno)};
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
        // The error text is copied before close, because close may overwrite errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return Failure{who + ": cannot listen on " + host + ":" + std::to_string(port) + ": " + why};
    }
    // For port 0 the kernel picks the port at bind time, so addr has to be read back; otherwise
    // the returned port would still be 0.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return Failure{who + ": pipe: " + why};
    }
    return Listener{fd, wake[0], wake[1], static_cast<int>(ntohs(addr.sin_port))};
}

} // namespace devserver
