/*
 * Outgoing payloads get a varint length in front, and FrameSplitter reverses this for a stream
 * that arrives in arbitrary pieces. feed() appends to a buffer, decodes a prefix at start_, and
 * moves start_ forward after each whole frame. A failed prefix sets broken_, and feed() then
 * returns empty results until reset().
 */
#include "host/net/varint_frame.h"

#include <algorithm>

namespace host::net {

// Appends to `out` without clearing it. 300 becomes 0xAC 0x02: the low seven bits 0x2C with the
// high bit set, then 300 >> 7 = 2.
void appendVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::string varintBytes(std::uint64_t value)
{
    std::string out;
    appendVarint(out, value);
    return out;
}

VarintDecode decodeVarint(std::string_view data, std::size_t maxBytes, std::uint64_t maxValue)
{
    maxBytes = std::clamp<std::size_t>(maxBytes, 1, kMaxVarintBytes);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < maxBytes; ++i) {
        if (i >= data.size()) {
            return {VarintStatus::Incomplete, 0, 0};
        }
        const auto byte = static_cast<std::uint8_t>(data[i]);
        const std::uint64_t group = byte & 0x7F;
        const unsigned shift = static_cast<unsigned>(7 * i);
        // The tenth byte may only carry the 64th bit; anything more would be lost.
        if (shift == 63 && group > 1) {
            return {VarintStatus::Malformed, 0, 0};
        }
        const std::uint64_t part = group << shift;
        // `value` never exceeds maxValue, so the subtraction cannot wrap. With the 32-bit limit, a
        // fifth byte of 0x10 stands for 16 << 28 = 2^32 and is refused.
        if ((part >> shift) != group || part > maxValue - value) {
            return {VarintStatus::Malformed, 0, 0};
        }
        value |= part;
        if ((byte & 0x80) == 0) {
            return {VarintStatus::Complete, value, i + 1};
        }
    }
    // Reached when the last permitted byte still announces another one.
    return {VarintStatus::Malformed, 0, 0};
}

// An empty payload gives a single zero byte, which feed() reports as an empty frame.
std::string makeFrame(std::string_view payload)
{
    std::string frame = varintBytes(payload.size());
    frame.append(payload);
    return frame;
}

const char* frameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::OversizeLength:
        return "frame length above the limit";
    case FrameError::MalformedLength:
        return "malformed frame length";
    }
    return "frame error";
}

FrameSplitter::FrameSplitter(std::size_t maxFrameLength) : maxFrameLength_(maxFrameLength) {}

FrameSplitter::Result FrameSplitter::feed(std::string_view bytes)
{
    Result result;
    if (broken_) {
        return result;
    }
    buffer_.append(bytes);
    while (true) {
        const std::string_view rest = std::string_view(buffer_).substr(start_);
        const VarintDecode prefix = decodeVarint(rest, kMaxFrameVarintBytes, UINT32_MAX);
        if (prefix.status == VarintStatus::Incomplete) {
            break;
        }
        if (prefix.status == VarintStatus::Malformed) {
            result.error = FrameError::MalformedLength;
            break;
        }
        if (prefix.value > maxFrameLength_) {
            result.error = FrameError::OversizeLength;
            break;
        }
        const auto length = static_cast<std::size_t>(prefix.value);
        // A complete prefix lies within `rest`, so this cannot wrap. start_ stays at the prefix,
        // which is decoded again when more bytes arrive.
        if (rest.size() - prefix.length < length) {
            break;
        }
        result.frames.emplace_back(rest.substr(prefix.length, length));
        start_ += prefix.length + length;
    }
    // The buffer is changed after the loop, since `rest` is a view into it.
    if (result.error) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
    } else if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 0 && start_ >= buffer_.size() / 2) {
        // Drop the consumed head once it outweighs what is still waiting.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return result;
}

void FrameSplitter::reset()
{
    buffer_.clear();
    start_ = 0;
    broken_ = false;
}

} // namespace host::net
