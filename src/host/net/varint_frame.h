#pragma once
// Base-128 varints (seven bits a byte, least significant group first, high bit = more follows)
// and the frame layer of the long connection: each frame is the varint of the payload's length
// followed by the payload. Kept free of sockets so it can be tested on its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::net {

// Largest payload one inbound frame may announce. A longer length is refused before anything
// is allocated for it: the peer is either broken or hostile.
inline constexpr std::size_t kMaxFrameLength = std::size_t{1} << 20; // 1 MiB
// A frame length is a 32-bit value, so its varint takes at most five bytes.
inline constexpr std::size_t kMaxFrameVarintBytes = 5;
// A 64-bit varint takes at most ten bytes.
inline constexpr std::size_t kMaxVarintBytes = 10;

void appendVarint(std::string& out, std::uint64_t value);
std::string varintBytes(std::uint64_t value);

enum class VarintStatus {
    Complete,   // `value` and `length` are set
    Incomplete, // the data ends inside the varint; more bytes may complete it
    Malformed,  // longer than allowed, or the value does not fit the allowed width
};

struct VarintDecode {
    VarintStatus status = VarintStatus::Incomplete;
    std::uint64_t value = 0;
    std::size_t length = 0; // bytes taken by the varint when complete
};

// Decodes the varint at the start of `data`. `maxBytes` (1..10) bounds its length; `maxValue`
// bounds the decoded value (a varint that would exceed it is Malformed).
VarintDecode decodeVarint(std::string_view data, std::size_t maxBytes = kMaxVarintBytes,
                          std::uint64_t maxValue = UINT64_MAX);

// The varint of `payload.size()` followed by `payload`.
std::string makeFrame(std::string_view payload);

enum class FrameError {
    OversizeLength,  // the announced length is above the splitter's limit
    MalformedLength, // the length prefix is not a valid 32-bit varint
};

const char* frameErrorText(FrameError error);

// Cuts a byte stream into frames. Bytes arrive in any slicing: partial frames wait for the rest,
// several frames in one slice all come out, in order. After an error the stream is broken: nothing
// after the bad prefix can be trusted, so later bytes are ignored until reset().
class FrameSplitter {
public:
    explicit FrameSplitter(std::size_t maxFrameLength = kMaxFrameLength);

    struct Result {
        std::vector<std::string> frames; // payloads completed by this slice, prefixes cut off
        std::optional<FrameError> error; // set once, when the stream broke in this slice
    };

    // Frames completed before a bad prefix are still returned beside the error.
    Result feed(std::string_view bytes);

    bool broken() const { return broken_; }
    // Bytes held for a frame not yet complete.
    std::size_t buffered() const { return buffer_.size() - start_; }
    void reset();

private:
    std::size_t maxFrameLength_;
    std::string buffer_;
    std::size_t start_ = 0; // first byte not yet consumed
    bool broken_ = false;
};

} // namespace host::net
