#pragma once
// Helpers for the dev server tests: the shipped fixtures, a scratch fixture folder, and a plain
// blocking TCP client with bounded waits.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/frame.h"
#include "source_dir.h"

namespace devserver::test {

inline std::string shippedFixtures()
{
    if (const char* res = std::getenv("BALL_RES_DIR")) {
        return std::string(res) + "/devserver";
    }
    return std::string(BALL_SOURCE_DIR) + "/res/devserver";
}

// The message-type table shared by the client and the team server.
inline std::string shippedTypeTable()
{
    return std::filesystem::path(shippedFixtures()).parent_path().string() + "/PdlMsgType.json";
}

// A form POST to a loopback server and its JSON reply; a failure of the test when none comes.
inline nlohmann::json postForm(int port, const std::string& path, const std::string& body)
{
    httplib::Client cli("127.0.0.1", port);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    auto res = cli.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!res) {
        ADD_FAILURE() << "no reply from " << path;
        return {};
    }
    return nlohmann::json::parse(res->body);
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }

    std::string path() const { return path_.string(); }

    void write(const std::string& rel, const std::string& text) const
    {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// Waits are bounded (5 s) so that a broken server fails the test instead of hanging it.
class RawClient {
public:
    explicit RawClient(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    bool sendBytes(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool sendEnvelope(int type, const std::string& content)
    {
        GameMsg msg;
        msg.set_type(type);
        msg.set_flag(0);
        msg.set_content(content);
        msg.set_timestamp(0);
        msg.set_id(0);
        return sendBytes(frame(encodeEnvelope(msg)));
    }

    // The next frame's envelope; nullopt on a closed connection, a time-out or a broken frame.
    std::optional<GameMsg> readEnvelope()
    {
        while (true) {
            auto next = decoder_.next();
            if (!next) {
                return std::nullopt;
            }
            if (next->has_value()) {
                auto msg = decodeEnvelope(**next);
                if (!msg) {
                    return std::nullopt;
                }
                return *msg;
            }
            if (!readSome()) {
                return std::nullopt;
            }
        }
    }

    // True when the server closed the connection (end of stream or reset) within the wait.
    bool closedByPeer()
    {
        char buf[256];
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) {
                return false;
            }
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                return true;
            }
        }
    }

private:
    bool readSome()
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
            return false;
        }
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            return false;
        }
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    FrameDecoder decoder_{1 << 20};
};

} // namespace devserver::test
