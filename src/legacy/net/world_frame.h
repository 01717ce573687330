#pragma once
// The frames between the legacy client and the world service, inside the varint length frames of
// the TCP connection. Header only: the dev server's legacy world peer uses the same code.
//
//   to the world:  packet name (text), account id (64 bits), body bytes to the end
//   to the client: packet name (text), result code (32 bits), body bytes to the end
//
// The body is the byte stream a sender wrote into SendPacket, or the one a handler reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/net/byte_stream.h"

namespace legacy {

struct WorldFrame {
    std::string name;
    std::int64_t number = 0; // the account id to the world, the result code to the client
    std::string body;
};

// The longest packet name either side accepts.
inline constexpr std::size_t kMaxPacketName = 128;

inline std::string encodeToWorld(std::string_view name, std::int64_t accountId, std::string_view body)
{
    host::net::ByteStream out;
    out.writeText(name);
    out.writeInt64(accountId);
    out.writeBytes(body);
    return out.bytes();
}

inline std::string encodeToClient(std::string_view name, std::int32_t result, std::string_view body)
{
    host::net::ByteStream out;
    out.writeText(name);
    out.writeInt32(result);
    out.writeBytes(body);
    return out.bytes();
}

namespace detail {
inline std::optional<WorldFrame> decodeFrame(std::string payload, bool toWorld)
{
    host::net::ByteStream in(std::move(payload));
    auto name = in.readText();
    if (!name || name->empty() || name->size() > kMaxPacketName) {
        return std::nullopt;
    }
    WorldFrame f;
    f.name = std::move(*name);
    if (toWorld) {
        const auto id = in.readInt64();
        if (!id) {
            return std::nullopt;
        }
        f.number = *id;
    } else {
        const auto code = in.readInt32();
        if (!code) {
            return std::nullopt;
        }
        f.number = *code;
    }
    f.body = in.bytes().substr(in.position());
    return f;
}
} // namespace detail

// Nothing for a payload without a name (or a name over kMaxPacketName) and its number.
inline std::optional<WorldFrame> decodeToWorld(std::string payload)
{
    return detail::decodeFrame(std::move(payload), true);
}
inline std::optional<WorldFrame> decodeToClient(std::string payload)
{
    return detail::decodeFrame(std::move(payload), false);
}

} // namespace legacy
