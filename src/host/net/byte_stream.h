#pragma once
// A growable byte buffer with a read position: what packets are written into before a send and
// read from after a receive.
//
// Encoding, the same both ways: every value is byte-aligned; integers are two's complement,
// little-endian, in whole bytes (widths 8, 16, 24 ... 64 bits); a flag is one byte, 0 or 1; reals
// are IEEE 754 single or double, little-endian; a text is the varint of its byte length followed
// by its bytes. A read that would run past the end (or meets a flag byte other than 0 and 1)
// gives nothing and leaves the read position where it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::net {

class ByteStream {
public:
    ByteStream() = default;
    // A stream to read `bytes` from, positioned at the start.
    explicit ByteStream(std::string bytes) : data_(std::move(bytes)) {}

    // Appends exactly `length` bytes from `bytes`, zero bytes included.
    void writeString(const char* bytes, std::size_t length);
    // The first `length` bytes of `bytes`; when the view is shorter, zero bytes make up the rest,
    // so the stream still grows by exactly `length`.
    void writeString(std::string_view bytes, std::size_t length);
    void writeBytes(std::string_view bytes) { writeString(bytes.data(), bytes.size()); }
    // Gives back the flag it wrote, so a writer can branch on it.
    bool writeFlag(bool flag);
    void writeInt8(std::int8_t value) { writeUInt(static_cast<std::uint8_t>(value), 8); }
    void writeInt16(std::int16_t value) { writeUInt(static_cast<std::uint16_t>(value), 16); }
    void writeInt32(std::int32_t value) { writeUInt(static_cast<std::uint32_t>(value), 32); }
    void writeInt64(std::int64_t value) { writeUInt(static_cast<std::uint64_t>(value), 64); }
    // The low `bits` bits of value; bits is a multiple of 8 from 8 to 64, else nothing is written
    // and the answer is false.
    bool writeUInt(std::uint64_t value, int bits);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeVarint(std::uint64_t value);
    void writeText(std::string_view text);

    // Exactly `length` raw bytes.
    std::optional<std::string> readString(std::size_t length);
    std::optional<bool> readFlag();
    std::optional<std::int8_t> readInt8();
    std::optional<std::int16_t> readInt16();
    std::optional<std::int32_t> readInt32();
    std::optional<std::int64_t> readInt64();
    std::optional<std::uint64_t> readUInt(int bits);
    std::optional<float> readFloat();
    std::optional<double> readDouble();
    std::optional<std::uint64_t> readVarint();
    std::optional<std::string> readText();

    const std::string& bytes() const { return data_; }
    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return data_.size() - position_; }
    // Empties the stream for the next packet.
    void clear();
    void rewind() { position_ = 0; }

private:
    std::string data_;
    std::size_t position_ = 0;
};

} // namespace host::net
