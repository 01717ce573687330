#pragma once
// Records what a TcpClient reports, as one ordered log, for the TCP tests.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/net/tcp_client.h"

namespace host::net::test {

struct TcpRecorder {
    std::vector<std::string> log; // "up", "failed", "pipe", "down:<code>", "msg:<payload>"
    std::vector<std::string> messages;

    TcpEvents events()
    {
        TcpEvents e;
        e.onConnected = [this](bool ok) { log.push_back(ok ? "up" : "failed"); };
        e.onDisconnected = [this](int code) { log.push_back("down:" + std::to_string(code)); };
        e.onBrokenPipe = [this] { log.push_back("pipe"); };
        e.onMessage = [this](std::string envelope) {
            log.push_back("msg:" + envelope);
            messages.push_back(std::move(envelope));
        };
        return e;
    }
};

// Polls until `done` holds, for a bounded number of rounds with a short pause between them.
inline bool pollUntil(host::Pollable& service, const std::function<bool()>& done, int rounds = 2000)
{
    for (int i = 0; i < rounds; ++i) {
        service.poll();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace host::net::test
