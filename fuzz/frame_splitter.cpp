// The long connection's frame splitter and the varint decoder, on any bytes in any slicing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/net/varint_frame.h"

namespace {

constexpr std::size_t kLimit = 300; // small, so that oversize lengths are reached often

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace host::net;
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the slicing; the rest is the stream.
    const std::uint8_t seed = data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    FrameSplitter whole(kLimit);
    const FrameSplitter::Result all = whole.feed(stream);

    FrameSplitter sliced(kLimit);
    std::vector<std::string> frames;
    std::optional<FrameError> error;
    std::size_t pos = 0;
    std::uint32_t state = seed;
    while (pos < stream.size()) {
        state = state * 1103515245u + 12345u;
        const std::size_t piece = 1 + (state >> 16) % 9;
        FrameSplitter::Result part = sliced.feed(stream.substr(pos, piece));
        pos += piece;
        for (auto& frame : part.frames) {
            check(frame.size() <= kLimit);
            frames.push_back(std::move(frame));
        }
        if (part.error) {
            check(!error); // reported once
            error = part.error;
        }
        check(sliced.buffered() <= kLimit + kMaxFrameVarintBytes + 9);
    }
    // However the bytes were sliced, the same frames and the same verdict.
    check(frames == all.frames);
    check(error.has_value() == all.error.has_value());
    check(sliced.broken() == whole.broken());

    for (std::size_t maxBytes = 1; maxBytes <= kMaxVarintBytes; ++maxBytes) {
        const std::uint64_t maxValue = seed % 2 == 0 ? UINT64_MAX : std::uint64_t{UINT32_MAX};
        const VarintDecode decoded = decodeVarint(stream, maxBytes, maxValue);
        if (decoded.status == VarintStatus::Complete) {
            check(decoded.length >= 1 && decoded.length <= maxBytes && decoded.length <= stream.size());
            check(decoded.value <= maxValue);
            const std::string again = varintBytes(decoded.value);
            const VarintDecode back = decodeVarint(again);
            check(back.status == VarintStatus::Complete && back.value == decoded.value && back.length == again.size());
        }
    }
    return 0;
}
