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

// Number of code points in the first `bytes` bytes of valid UTF-8 text.
std::size_t countCodePoints(std::string_view text, std::size_t bytes);

} // namespace host
