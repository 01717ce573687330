#pragma once
// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

// Decodes the code point that starts at `pos` and moves `pos` past it. On a malformed sequence
// gives nothing and leaves `pos` unchanged.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

// Byte offset of the first malformed sequence, or nothing when the whole text is valid.
std::optional<std::size_t> findInvalidUtf8(std::string_view text);

// The length of the well-formed sequence of two to four bytes at `s` (`available` bytes from
// there on), or 0: the byte ranges of RFC 3629, which rule out overlong forms, surrogates and code
// points above U+10FFFF as decodeUtf8 does. Inline for the parsers' inner loops.
inline std::size_t utf8SequenceLength(const unsigned char* s, std::size_t available)
{
    const auto continuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    const unsigned char lead = s[0];
    if ((lead & 0xF0) == 0xE0) { // first: most CJK text is three-byte forms
        if (available < 3 || !continuation(s[1]) || !continuation(s[2])) {
            return 0;
        }
        const bool overlong = lead == 0xE0 && s[1] < 0xA0;
        const bool surrogate = lead == 0xED && s[1] >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return available >= 2 && continuation(s[1]) ? 2 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4 || !continuation(s[1]) || !continuation(s[2]) || !continuation(s[3])) {
            return 0;
        }
        const bool overlong = lead == 0xF0 && s[1] < 0x90;
        const bool beyond = lead == 0xF4 && s[1] >= 0x90;
        return overlong || beyond ? 0 : 4;
    }
    return 0;
}

// Number of code points in the first `bytes` bytes of valid UTF-8 text.
std::size_t countCodePoints(std::string_view text, std::size_t bytes);

} // namespace host
