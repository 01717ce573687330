#pragma once
// The loopback TCP servers' start: a non-blocking listening socket and the pipe that wakes their
// poll loop to stop.

#include <string>

#include "devserver/result.h"

namespace devserver {

struct Listener {
    int fd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int port = 0; // the port bound (the one asked for, or the free one given for 0)
};

// Listens on host:port; a failure names `who` and what went wrong, and leaves nothing open.
Result<Listener> openListener(const std::string& who, const std::string& host, int port, int backlog);

} // namespace devserver
