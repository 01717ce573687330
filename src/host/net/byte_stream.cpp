/*
 * Appends encoded values to data_ and decodes them from position_, so a write never moves the read
 * position. Fixed-width numbers pass through writeUInt() and readUInt(), which settle the byte
 * order for signed integers and reals too. The stream holds no type tags: a reader must ask for
 * the same types in the order they were written. remaining() subtracts unchecked, so position_
 * must never pass the end of data_.
 */
#include "host/net/byte_stream.h"

#include <algorithm>
#include <bit>

#include "host/net/varint_frame.h"

namespace host::net {

namespace {

bool validWidth(int bits)
{
    return bits >= 8 && bits <= 64 && bits % 8 == 0;
}

} // namespace

void ByteStream::writeString(const char* bytes, std::size_t length)
{
    // An empty view may carry a null pointer, which writeBytes() passes on; append is then not
    // called.
    if (length > 0) {
        data_.append(bytes, length);
    }
}

void ByteStream::writeString(std::string_view bytes, std::size_t length)
{
    const std::size_t taken = std::min(length, bytes.size());
    // With "abc", a length of 5 gives the three bytes and two zeros, and a length of 2 gives "ab".
    data_.append(bytes.data(), taken);
    data_.append(length - taken, '\0');
}

bool ByteStream::writeFlag(bool flag)
{
    data_.push_back(flag ? '\1' : '\0');
    return flag;
}

bool ByteStream::writeUInt(std::uint64_t value, int bits)
{
    if (!validWidth(bits)) {
        return false;
    }
    for (int i = 0; i < bits / 8; ++i) {
        // Lowest byte first: 0x1234 in 16 bits is stored as 34 12. Bits above the width are
        // dropped.
        data_.push_back(static_cast<char>(value & 0xFF));
        value >>= 8;
    }
    return true;
}

void ByteStream::writeFloat(float value)
{
    writeUInt(std::bit_cast<std::uint32_t>(value), 32);
}

void ByteStream::writeDouble(double value)
{
    writeUInt(std::bit_cast<std::uint64_t>(value), 64);
}

void ByteStream::writeVarint(std::uint64_t value)
{
    appendVarint(data_, value);
}

void ByteStream::writeText(std::string_view text)
{
    writeVarint(text.size());
    writeBytes(text);
}

std::optional<std::string> ByteStream::readString(std::size_t length)
{
    if (length > remaining()) {
        return std::nullopt;
    }
    std::string out = data_.substr(position_, length);
    position_ += length;
    return out;
}

std::optional<bool> ByteStream::readFlag()
{
    if (remaining() < 1) {
        return std::nullopt;
    }
    const char byte = data_[position_];
    if (byte != '\0' && byte != '\1') {
        return std::nullopt;
    }
    ++position_;
    return byte == '\1';
}

std::optional<std::uint64_t> ByteStream::readUInt(int bits)
{
    if (!validWidth(bits) || remaining() < static_cast<std::size_t>(bits / 8)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (int i = bits / 8 - 1; i >= 0; --i) {
        // Goes from the last byte back to the first, undoing writeUInt(): 34 12 gives 0x12, then
        // 0x1200 | 0x34 = 0x1234.
        value = (value << 8) | static_cast<std::uint8_t>(data_[position_ + static_cast<std::size_t>(i)]);
    }
    position_ += static_cast<std::size_t>(bits / 8);
    return value;
}

std::optional<std::int8_t> ByteStream::readInt8()
{
    const auto raw = readUInt(8);
    // The cast keeps the bit pattern, so the byte 0xFF, read as 255, becomes -1.
    return raw ? std::optional(static_cast<std::int8_t>(*raw)) : std::nullopt;
}

std::optional<std::int16_t> ByteStream::readInt16()
{
    const auto raw = readUInt(16);
    return raw ? std::optional(static_cast<std::int16_t>(*raw)) : std::nullopt;
}

std::optional<std::int32_t> ByteStream::readInt32()
{
    const auto raw = readUInt(32);
    return raw ? std::optional(static_cast<std::int32_t>(*raw)) : std::nullopt;
}

std::optional<std::int64_t> ByteStream::readInt64()
{
    const auto raw = readUInt(64);
    return raw ? std::optional(static_cast<std::int64_t>(*raw)) : std::nullopt;
}

std::optional<float> ByteStream::readFloat()
{
    const auto raw = readUInt(32);
    return raw ? std::optional(std::bit_cast<float>(static_cast<std::uint32_t>(*raw))) : std::nullopt;
}

std::optional<double> ByteStream::readDouble()
{
    const auto raw = readUInt(64);
    return raw ? std::optional(std::bit_cast<double>(*raw)) : std::nullopt;
}

std::optional<std::uint64_t> ByteStream::readVarint()
{
    const VarintDecode decoded = decodeVarint(std::string_view(data_).substr(position_));
    if (decoded.status != VarintStatus::Complete) {
        return std::nullopt;
    }
    // The decoded view began at position_, so the length is added to it, not assigned.
    position_ += decoded.length;
    return decoded.value;
}

std::optional<std::string> ByteStream::readText()
{
    const std::size_t start = position_;
    const auto length = readVarint();
    // The length is checked against what is left before anything is allocated for it.
    if (!length || *length > remaining()) {
        // The varint may already have been consumed; stepping back over it lets a caller read the
        // text again from its start.
        position_ = start;
        return std::nullopt;
    }
    return readString(static_cast<std::size_t>(*length));
}

void ByteStream::clear()
{
    data_.clear();
    // Reset together with data_: an old position beyond the emptied buffer would make remaining()
    // wrap to a huge number and let the length checks pass.
    position_ = 0;
}

} // namespace host::net
