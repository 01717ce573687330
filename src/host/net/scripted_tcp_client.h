#pragma once
// TcpClient stand-in for tests of game code: records connects and sends, and lets the test inject
// what a server would do. Injected events follow the same rules as the real client's and are
// reported at the next poll().

#include <string>
#include <string_view>
#include <vector>

#include "host/net/tcp_client.h"
#include "host/net/varint_frame.h"

namespace host::net {

class ScriptedTcpClient final : public TcpClient {
public:
    struct ConnectCall {
        std::string host;
        int port = 0;
    };

    bool connect(const std::string& host, int port) override;
    bool send(std::string_view payload) override;
    void disconnect() override;
    void poll() override { deliverEvents(); }
    bool isConnected() const override { return state_ == State::Connected; }
    bool isConnecting() const override { return state_ == State::Connecting; }

    // What connect() answers from now on (true unless set).
    void setConnectResult(bool ok) { connectResult_ = ok; }

    // The pending attempt comes up or fails.
    void injectConnected(bool ok);
    // One whole inbound payload.
    void injectMessage(std::string envelope);
    // Raw inbound bytes, cut into frames as the real client does; a bad prefix ends the
    // connection with kBadFrame.
    void injectInbound(std::string_view bytes);
    // A write found the peer gone: onBrokenPipe, then onDisconnected(kIoError).
    void injectBrokenPipe();
    void injectDisconnected(int code);

    const std::vector<ConnectCall>& connects() const { return connects_; }
    // Every send() that was accepted, in order, as the frame that would go on the wire.
    const std::vector<std::string>& sent() const { return sent_; }
    int disconnects() const { return disconnects_; }
    void clearSent() { sent_.clear(); }

private:
    enum class State { Idle, Connecting, Connected };
    void end(int code);

    State state_ = State::Idle;
    bool connectResult_ = true;
    std::vector<ConnectCall> connects_;
    std::vector<std::string> sent_;
    int disconnects_ = 0;
    FrameSplitter splitter_;
};

} // namespace host::net
