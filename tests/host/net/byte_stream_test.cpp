/*
 * Checks the byte layout a ByteStream writes and how it reads it back. Writes append at the end,
 * while reads move a separate position forward from the start, so one stream can do both. Reads
 * return optionals: a read that cannot succeed gives no value and leaves the position where it
 * was.
 */
#include "host/net/byte_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/net/varint_frame.h"

namespace host::net {
namespace {

TEST(ByteStream, WriteStringAppendsExactlyLengthBytes)
{
    ByteStream stream;
    // The payload holds a zero byte, so the frame's length has to be passed along; a C string
    // would end early.
    const std::string frame = makeFrame(std::string("a\0b", 3));
    stream.writeString(frame.data(), frame.size());
    EXPECT_EQ(stream.bytes(), frame);

    // A length shorter than the buffer takes only that many bytes.
    stream.writeString("xyz", 2);
    EXPECT_EQ(stream.bytes(), frame + "xy");
    // A view shorter than the length is made up with zero bytes.
    stream.writeString(std::string_view("q"), 3);
    EXPECT_EQ(stream.bytes(), frame + "xy" + std::string("q\0\0", 3));
    // A null pointer is accepted with length 0 and adds nothing, so the size below is the frame
    // plus 2 and 3 bytes.
    stream.writeString(nullptr, 0);
    EXPECT_EQ(stream.size(), frame.size() + 5);
}

TEST(ByteStream, IntegersAreLittleEndianTwosComplement)
{
    ByteStream stream;
    stream.writeInt16(0x0102);
    stream.writeInt32(-2);
    ASSERT_TRUE(stream.writeUInt(0xABCDEF, 24));
    // Low byte first: 0x0102 gives 02 01, -2 gives FE FF FF FF, and the 24-bit value gives EF CD
    // AB. The length 9 is 2 + 4 + 3.
    EXPECT_EQ(stream.bytes(), std::string("\x02\x01\xFE\xFF\xFF\xFF\xEF\xCD\xAB", 9));
}

TEST(ByteStream, RoundTripsEveryKind)
{
    ByteStream out;
    EXPECT_TRUE(out.writeFlag(true));
    // writeFlag() returns the flag it was given, not success: this false is written and read back
    // below.
    EXPECT_FALSE(out.writeFlag(false));
    out.writeInt8(-128);
    out.writeInt16(-12345);
    out.writeInt32(std::numeric_limits<std::int32_t>::min());
    out.writeInt64(std::numeric_limits<std::int64_t>::max());
    out.writeUInt(0x123456, 24);
    out.writeFloat(1.5f);
    out.writeDouble(-0.1);
    out.writeVarint(300);
    out.writeText("名字");
    out.writeText("");

    // The bytes carry no type marks, so reads must repeat the order and widths of the writes.
    ByteStream in(out.bytes());
    EXPECT_EQ(in.readFlag(), true);
    // An empty optional does not equal false, so this also proves that a flag was read.
    EXPECT_EQ(in.readFlag(), false);
    EXPECT_EQ(in.readInt8(), -128);
    EXPECT_EQ(in.readInt16(), -12345);
    EXPECT_EQ(in.readInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(in.readInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(in.readUInt(24), 0x123456u);
    EXPECT_EQ(in.readFloat(), 1.5f);
    EXPECT_EQ(in.readDouble(), -0.1);
    EXPECT_EQ(in.readVarint(), 300u);
    EXPECT_EQ(in.readText(), "名字");
    EXPECT_EQ(in.readText(), "");
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ByteStream, ReadsPastTheEndFailAndLeaveThePositionAlone)
{
    ByteStream in(std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(in.readInt32());
    EXPECT_FALSE(in.readUInt(64));
    EXPECT_FALSE(in.readDouble());
    EXPECT_FALSE(in.readString(4));
    EXPECT_EQ(in.position(), 0u);
    // The failed reads took nothing, so bytes 01 02 are still next and give 0x0201. One byte is
    // then left: too few for an int16, enough for an int8.
    EXPECT_EQ(in.readInt16(), 0x0201);
    EXPECT_FALSE(in.readInt16());
    EXPECT_EQ(in.readInt8(), 3);
    EXPECT_FALSE(in.readInt8());
    EXPECT_FALSE(in.readFlag());
    EXPECT_FALSE(in.readVarint());
    EXPECT_FALSE(in.readText());
    // Reading zero bytes succeeds even at the end.
    EXPECT_EQ(in.readString(0), "");
}

TEST(ByteStream, BadInputGivesNothing)
{
    // A text announcing more bytes than the stream holds (no allocation of the claimed size).
    ByteStream truncated(varintBytes(UINT32_MAX) + "abc");
    EXPECT_FALSE(truncated.readText());
    // The length prefix itself was readable, yet the position goes back to before it.
    EXPECT_EQ(truncated.position(), 0u);

    // A varint that never ends.
    ByteStream endless(std::string(12, '\x80'));
    // Each 0x80 byte says that another follows, and the twelfth has none after it.
    EXPECT_FALSE(endless.readVarint());

    // A flag byte other than 0 or 1.
    ByteStream flag(std::string("\x02", 1));
    EXPECT_FALSE(flag.readFlag());
    EXPECT_EQ(flag.position(), 0u);

    // Widths that are not whole bytes up to 64 bits.
    ByteStream widths(std::string(16, '\0'));
    // 72 is whole bytes but above 64 bits, and -8 is negative. The stream holds 16 bytes, so 72
    // bits are refused for their width and not for want of data.
    for (int bits : {0, 7, 12, 72, -8}) {
        EXPECT_FALSE(widths.readUInt(bits)) << bits;
        EXPECT_FALSE(ByteStream().writeUInt(1, bits)) << bits;
    }
    EXPECT_EQ(widths.position(), 0u);
}

TEST(ByteStream, ClearEmptiesForTheNextPacket)
{
    ByteStream stream;
    stream.writeInt32(7);
    EXPECT_EQ(stream.readInt32(), 7);
    stream.clear();
    EXPECT_EQ(stream.size(), 0u);
    // If the position stayed at 4, the read of the next packet's single byte would start past its
    // end.
    EXPECT_EQ(stream.position(), 0u);
    stream.writeInt8(1);
    EXPECT_EQ(stream.readInt8(), 1);
}

} // namespace
} // namespace host::net
