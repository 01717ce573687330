/*
 * Turns UTF-8 bytes into code points, finds where a text stops being well formed and counts the
 * code points of a stretch. decodeUtf8 works out a value and then checks its range, while
 * findInvalidUtf8 works out no value and leaves non-ASCII bytes to utf8SequenceLength. Both accept
 * the same sequences, so a change to one set of rules belongs in the other too.
 */
#include "host/util/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace host {

std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return char32_t{lead};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // `minimum` rejects overlong forms: E0 80 80 gives 0, below 0x800. `pos` moves only after this
    // check, so a failure leaves it alone.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return cp;
}

std::optional<std::size_t> findInvalidUtf8(std::string_view text)
{
    // Data files and texts are mostly ASCII: runs of it are passed eight bytes at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        if (pos + sizeof(std::uint64_t) <= size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + pos, sizeof word);
            const std::uint64_t high = word & kHighBits;
            if (high == 0) {
                pos += sizeof word;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                // In a little-endian word the lowest set bit belongs to the earliest byte: with
                // the first non-ASCII byte third, countr_zero gives 23 and 23 / 8 = 2 bytes are
                // skipped.
                pos += static_cast<std::size_t>(std::countr_zero(high)) / 8; // the ASCII bytes before it
            }
        }
        if (bytes[pos] < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes + pos, size - pos);
        if (length == 0) {
            return pos;
        }
        pos += length;
    }
    return std::nullopt;
}

std::size_t countCodePoints(std::string_view text, std::size_t bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point already counted, so C3 A9 counts once.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace host
