#pragma once
// Long-connection framing: each frame is the base-128 varint of the payload's length followed by
// the payload (one serialised GameMsg).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/handlers.h"
#include "devserver/result.h"

namespace devserver {

std::string encodeVarint(std::uint32_t value);
std::string frame(std::string_view payload);

// Cuts a byte stream into payloads. A length prefix longer than five bytes or wider than 32 bits,
// or a length above the cap, is a failure; the stream cannot be resynchronised after it.
class FrameDecoder {
public:
    explicit FrameDecoder(std::size_t maxFrameBytes) : max_(maxFrameBytes) {}

    void feed(std::string_view bytes);
    // The next whole payload; nullopt while more bytes are needed.
    Result<std::optional<std::string>> next();
    std::size_t buffered() const { return buffer_.size() - offset_; }

private:
    std::size_t max_;
    std::string buffer_;
    std::size_t offset_ = 0;
};

Result<GameMsg> decodeEnvelope(const std::string& payload);
std::string encodeEnvelope(const GameMsg& msg);

std::string toHex(std::string_view bytes);
// Hex digits in pairs, spaces allowed between them.
Result<std::string> fromHex(std::string_view hex);

} // namespace devserver
