/*
 * A three-state machine decides which injected events count, and the inherited queue holds those
 * that do until poll() delivers them. Events that do not fit the state are dropped silently, so a
 * test has to call connect() and injectConnected(true) before it injects messages or a disconnect.
 */
#include "host/net/scripted_tcp_client.h"

namespace host::net {

bool ScriptedTcpClient::connect(const std::string& host, int port)
{
    connects_.push_back({host, port});
    state_ = State::Idle;
    // Must come before begin(): closeLocally() acts on the current attempt number, which begin()
    // raises.
    queue_.closeLocally();
    splitter_.reset();
    if (!connectResult_) {
        return false;
    }
    queue_.begin();
    state_ = State::Connecting;
    return true;
}

bool ScriptedTcpClient::send(std::string_view payload)
{
    if (state_ == State::Idle) {
        return false;
    }
    sent_.push_back(makeFrame(payload));
    return true;
}

void ScriptedTcpClient::disconnect()
{
    ++disconnects_;
    state_ = State::Idle;
    splitter_.reset();
    queue_.closeLocally();
}

void ScriptedTcpClient::injectConnected(bool ok)
{
    if (state_ != State::Connecting) {
        return;
    }
    state_ = ok ? State::Connected : State::Idle;
    queue_.connected(ok);
}

void ScriptedTcpClient::injectMessage(std::string envelope)
{
    if (state_ == State::Connected) {
        queue_.message(std::move(envelope));
    }
}

void ScriptedTcpClient::injectInbound(std::string_view bytes)
{
    if (state_ != State::Connected) {
        return;
    }
    FrameSplitter::Result result = splitter_.feed(bytes);
    for (auto& frame : result.frames) {
        // Frames cut before a bad prefix are queued ahead of end(), because the queue refuses
        // messages once a disconnect is in it.
        queue_.message(std::move(frame));
    }
    if (result.error) {
        end(kBadFrame);
    }
}

void ScriptedTcpClient::injectBrokenPipe()
{
    if (state_ == State::Connected) {
        // Queued before end() for the same reason: after the disconnect it would be refused.
        queue_.brokenPipe();
        end(kIoError);
    }
}

void ScriptedTcpClient::injectDisconnected(int code)
{
    if (state_ == State::Connected) {
        end(code);
    }
}

void ScriptedTcpClient::end(int code)
{
    state_ = State::Idle;
    splitter_.reset();
    queue_.disconnected(code);
}

} // namespace host::net
