/*
 * Pins down varint coding and the length-prefixed framing built on it, by exact bytes and error
 * codes. The varint tests hold encoder and decoder to one table, then try the width limits. The
 * frame tests build their input with makeFrame and varintBytes and hand it to a FrameSplitter in
 * slices cut at awkward places. The splitter carries state from feed to feed: unfinished bytes
 * wait for the next slice, and a bad length leaves it broken until reset, so the order of feeds
 * matters.
 */
#include "host/net/varint_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host::net {
namespace {

// The length comes from the list, so zero bytes are kept, where a plain C string would end at the
// first one.
std::string bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

struct VarintCase {
    std::uint64_t value;
    std::string encoded;
};

TEST(Varint, EncodesAndDecodesTable)
{
    // Each byte carries seven bits, lowest group first, with the top bit set while more follow.
    // 300 gives its low seven bits 0x2C plus that flag, 0xAC, and then 300 >> 7 = 2.
    const std::vector<VarintCase> cases = {
        {0, bytes({0x00})},
        {1, bytes({0x01})},
        {100, bytes({0x64})},
        {127, bytes({0x7F})},
        {128, bytes({0x80, 0x01})},
        {300, bytes({0xAC, 0x02})},
        {std::uint64_t{1} << 28, bytes({0x80, 0x80, 0x80, 0x80, 0x01})},
        {UINT32_MAX, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {UINT64_MAX, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(varintBytes(c.value), c.encoded);
        // The extra text shows that decoding stops at the varint's last byte: for 300 the length
        // is 2 although six bytes were passed.
        const VarintDecode decoded = decodeVarint(c.encoded + "tail");
        ASSERT_EQ(decoded.status, VarintStatus::Complete);
        EXPECT_EQ(decoded.value, c.value);
        EXPECT_EQ(decoded.length, c.encoded.size());
        // Every strict prefix is only incomplete, never a wrong value.
        for (std::size_t n = 0; n < c.encoded.size(); ++n) {
            // n = 0 covers empty input, which counts as incomplete and not as malformed.
            EXPECT_EQ(decodeVarint(c.encoded.substr(0, n)).status, VarintStatus::Incomplete);
        }
    }
}

TEST(Varint, RejectsTooLongOrTooWide)
{
    // Six bytes where a 32-bit length allows five.
    EXPECT_EQ(decodeVarint(bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), 5, UINT32_MAX).status, VarintStatus::Malformed);
    // Five bytes that are all continued: malformed at once, not waiting for a sixth.
    EXPECT_EQ(decodeVarint(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 5, UINT32_MAX).status, VarintStatus::Malformed);
    // Five bytes, but the value needs 33 bits.
    EXPECT_EQ(decodeVarint(bytes({0x80, 0x80, 0x80, 0x80, 0x10}), 5, UINT32_MAX).status, VarintStatus::Malformed);
    // Eleven bytes, or a tenth byte carrying more than the 64th bit.
    EXPECT_EQ(decodeVarint(std::string(10, '\xFF') + '\x01').status, VarintStatus::Malformed);
    EXPECT_EQ(decodeVarint(std::string(9, '\xFF') + '\x02').status, VarintStatus::Malformed);
}

TEST(Frame, MakeFramePrefixesTheLength)
{
    EXPECT_EQ(makeFrame(""), bytes({0x00}));
    const std::string payload(300, 'x');
    EXPECT_EQ(makeFrame(payload), bytes({0xAC, 0x02}) + payload);
}

TEST(FrameSplitter, JoinsFramesFedByteByByte)
{
    // The 300-byte payload needs a two-byte length, so one feed ends inside the length itself. The
    // empty frame has to come out on its length byte alone.
    const std::string stream = makeFrame("hello") + makeFrame(std::string(300, 'z')) + makeFrame("");
    FrameSplitter splitter;
    std::vector<std::string> frames;
    for (char byte : stream) {
        auto result = splitter.feed(std::string_view(&byte, 1));
        ASSERT_FALSE(result.error);
        for (auto& f : result.frames) {
            frames.push_back(std::move(f));
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], "hello");
    EXPECT_EQ(frames[1], std::string(300, 'z'));
    EXPECT_EQ(frames[2], "");
    EXPECT_EQ(splitter.buffered(), 0u);
}

TEST(FrameSplitter, SplitsSeveralFramesInOneSliceAndKeepsTheRest)
{
    FrameSplitter splitter;
    const std::string third = makeFrame("third");
    // The last frame is six bytes, the length 5 and its letters, so the cut leaves the length and
    // "th" waiting: three buffered bytes.
    const std::string slice = makeFrame("a") + makeFrame(std::string("b\0c", 3)) + third.substr(0, 3);
    auto result = splitter.feed(slice);
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(result.frames[0], "a");
    EXPECT_EQ(result.frames[1], std::string("b\0c", 3));
    EXPECT_EQ(splitter.buffered(), 3u);

    result = splitter.feed(third.substr(3));
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0], "third");
}

TEST(FrameSplitter, RefusesOversizeLengthBeforeThePayloadArrives)
{
    FrameSplitter splitter(1024);
    // A frame right at the limit passes.
    auto result = splitter.feed(makeFrame(std::string(1024, 'k')));
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.frames.size(), 1u);

    // Only the prefix of a longer one: refused at once, and what came before is kept.
    result = splitter.feed(makeFrame("ok") + varintBytes(1025));
    // Frames and an error can arrive in one result, so a reader has to take the frames even when
    // error is set.
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0], "ok");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, FrameError::OversizeLength);
    EXPECT_TRUE(splitter.broken());
    EXPECT_EQ(splitter.buffered(), 0u);
}

TEST(FrameSplitter, HugeAnnouncedLengthIsRefused)
{
    FrameSplitter splitter; // default 1 MiB limit
    // This value still fits the 32 bits of a length, so the answer is oversize and not malformed.
    const auto result = splitter.feed(varintBytes(UINT32_MAX));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, FrameError::OversizeLength);
    EXPECT_EQ(FrameSplitter().feed(varintBytes(kMaxFrameLength + 1)).error, FrameError::OversizeLength);
}

TEST(FrameSplitter, MalformedLengthBreaksTheStreamUntilReset)
{
    FrameSplitter splitter;
    // Six continued bytes would only be incomplete for a 64-bit varint; the error shows that
    // lengths get a narrower limit.
    auto result = splitter.feed(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, FrameError::MalformedLength);

    // Later bytes are not trusted.
    result = splitter.feed(makeFrame("late"));
    EXPECT_TRUE(result.frames.empty());
    // The feed that met the bad length reported it; a later feed to the broken splitter returns
    // neither frames nor an error.
    EXPECT_FALSE(result.error);

    splitter.reset();
    result = splitter.feed(makeFrame("fresh"));
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0], "fresh");
}

} // namespace
} // namespace host::net
