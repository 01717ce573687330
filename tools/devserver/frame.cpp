/*
 * Turns payloads into length-prefixed frames and a received stream back into payloads, with
 * GameMsg and hex conversions beside it. One feed() may complete several frames, so next() has to
 * be called until it yields nothing. A failing next() does not move the read position, so further
 * calls fail the same way.
 */
#include "devserver/frame.h"

#include <google/protobuf/io/coded_stream.h>

#include "host/util/form_text.h"

namespace devserver {

std::string encodeVarint(std::uint32_t value)
{
    std::uint8_t buf[5]; // a 32-bit varint takes at most five bytes
    std::uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(value, buf);
    return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(end - buf));
}

std::string frame(std::string_view payload)
{
    std::string out = encodeVarint(static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    return out;
}

void FrameDecoder::feed(std::string_view bytes)
{
    // Used bytes are erased only once they fill at least half the buffer, which saves moving the
    // remainder on every feed.
    if (offset_ > 0 && offset_ * 2 >= buffer_.size()) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

// The prefix is read here rather than through CodedInputStream, which cannot tell a prefix that
// is still arriving from a broken one.
Result<std::optional<std::string>> FrameDecoder::next()
{
    std::uint64_t length = 0;
    // Works on a copy of the position: offset_ moves only with a whole payload, so an incomplete
    // frame is read from its prefix again next time.
    std::size_t i = offset_;
    int shift = 0;
    while (true) {
        if (i >= buffer_.size()) {
            return std::optional<std::string>{};
        }
        auto byte = static_cast<std::uint8_t>(buffer_[i++]);
        // Seven bits per byte, lowest first: AC 02 gives 44 + (2 << 7) = 300.
        length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
        shift += 7;
        if (shift >= 35) {
            return Failure{"frame length prefix longer than 5 bytes"};
        }
    }
    // Five bytes carry 35 bits, so a prefix of allowed length can still exceed 32 bits.
    if (length > 0xFFFFFFFFull) {
        return Failure{"frame length prefix wider than 32 bits"};
    }
    if (length > max_) {
        return Failure{"frame of " + std::to_string(length) + " bytes exceeds the cap of " + std::to_string(max_)};
    }
    if (buffer_.size() - i < length) {
        return std::optional<std::string>{};
    }
    // A length of 0 yields an empty string, which differs from the nullopt for missing bytes.
    std::string payload = buffer_.substr(i, static_cast<std::size_t>(length));
    offset_ = i + static_cast<std::size_t>(length);
    return std::optional<std::string>{std::move(payload)};
}

Result<GameMsg> decodeEnvelope(const std::string& payload)
{
    // Parsed partially and checked here, so that a missing field is our error, not a line that
    // the protobuf library prints.
    GameMsg msg;
    if (!msg.ParsePartialFromString(payload)) {
        return Failure{"not a GameMsg envelope (" + std::to_string(payload.size()) + " bytes)"};
    }
    if (!msg.IsInitialized()) {
        return Failure{"not a GameMsg envelope: missing " + msg.InitializationErrorString()};
    }
    return msg;
}

std::string encodeEnvelope(const GameMsg& msg)
{
    return msg.SerializeAsString();
}

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned, since a negative char would give a negative index after the shift.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

Result<std::string> fromHex(std::string_view hex)
{
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (c == ' ') {
            continue;
        }
        int v = host::hexDigitValue(c);
        if (v < 0) {
            return Failure{std::string("not a hex digit: '") + c + "'"};
        }
        // high holds the first digit of a pair, or -1 between pairs. A space does not reset it, so
        // "a b" gives the single byte AB.
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0) {
        return Failure{"odd number of hex digits"};
    }
    return out;
}

} // namespace devserver
