/*
 * Exercises the wire format in layers: a varint length put before a payload, a decoder that
 * collects fed bytes and hands back whole payloads through next(), the protobuf envelope, and hex
 * text. Malformed input to a decoding step must come back as an error result.
 */
#include "devserver/frame.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

TEST(Frame, VarintPrefixes)
{
    EXPECT_EQ(encodeVarint(100), std::string("\x64"));
    // The low seven bits of 300, 0x2C, go first with the continuation bit set, giving 0xAC; the
    // remaining 300 >> 7 = 2 follows.
    EXPECT_EQ(encodeVarint(300), std::string("\xAC\x02"));
    EXPECT_EQ(encodeVarint(0), std::string(1, '\0'));
    EXPECT_EQ(encodeVarint(0xFFFFFFFFu), std::string("\xFF\xFF\xFF\xFF\x0F"));
    std::string payload(300, 'x');
    EXPECT_EQ(frame(payload), std::string("\xAC\x02") + payload);
}

TEST(Frame, DecoderWaitsForWholeFramesAndCutsSeveral)
{
    FrameDecoder d(1024);
    std::string a(300, 'a');
    std::string bytes = frame(a) + frame("bc") + frame("");
    // Fed one byte at a time, nothing comes out before a frame is complete.
    std::vector<std::string> out;
    for (char c : bytes) {
        d.feed(std::string_view(&c, 1));
        while (true) {
            auto next = d.next();
            ASSERT_TRUE(next.ok()) << next.error();
            // An ok result without a value means more bytes are needed; the empty frame must
            // instead arrive as a value holding an empty string, or out would end with two
            // entries.
            if (!next->has_value()) {
                break;
            }
            out.push_back(**next);
        }
    }
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[1], "bc");
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(d.buffered(), 0u);
}

TEST(Frame, DecoderRefusesBadPrefixes)
{
    struct Case {
        std::string bytes;
        const char* reasonPart;
    };
    // Five bytes carry 35 bits, so the fifth may use only its low four; 0x7F there overflows. The
    // last case feeds just the prefix, so 1025 is refused before any payload arrives.
    const Case cases[] = {
        {std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6), "longer than 5 bytes"},
        {std::string("\xFF\xFF\xFF\xFF\x7F", 5), "wider than 32 bits"},
        {encodeVarint(1025), "exceeds the cap of 1024"},
    };
    for (const auto& c : cases) {
        FrameDecoder d(1024);
        d.feed(c.bytes);
        auto next = d.next();
        ASSERT_FALSE(next.ok()) << testing::PrintToString(c.bytes);
        EXPECT_NE(next.error().find(c.reasonPart), std::string::npos) << next.error();
    }
    // A frame exactly at the cap is fine.
    FrameDecoder d(4);
    d.feed(frame("abcd"));
    auto next = d.next();
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next->value(), "abcd");
}

TEST(Frame, EnvelopeRoundTripAndRefusal)
{
    GameMsg msg;
    msg.set_type(10007);
    msg.set_flag(0);
    msg.set_content(std::string("\x00\x01\xFF", 3));
    msg.set_timestamp(1700000000123);
    msg.set_id(0);
    auto back = decodeEnvelope(encodeEnvelope(msg));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->type(), 10007);
    EXPECT_EQ(back->content(), msg.content());
    EXPECT_EQ(back->timestamp(), 1700000000123);
    EXPECT_TRUE(back->has_flag());

    GameMsg noContent;
    noContent.set_type(1);
    // Only type is set, and the partial serializer skips the check for required fields, which
    // leaves the refusal to the decoder.
    EXPECT_FALSE(decodeEnvelope(noContent.SerializePartialAsString()).ok());
    EXPECT_FALSE(decodeEnvelope("\xFF\xFF").ok());
}

TEST(Frame, Hex)
{
    EXPECT_EQ(toHex(std::string("\x08\x01\xAB", 3)), "0801ab");
    auto bytes = fromHex("08 01 AB");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, std::string("\x08\x01\xAB", 3));
    EXPECT_FALSE(fromHex("0g").ok());
    EXPECT_FALSE(fromHex("080").ok());
}

} // namespace
} // namespace devserver
