#pragma once
// Text and list utilities for mixed Chinese and Latin text (UTF-8).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The width of one Latin character as a share of the font size; any other character counts twice.
inline constexpr double fontWidth = 0.55555555555556;

struct StrCounts {
    std::size_t all = 0;
    std::size_t latin = 0; // one-byte characters
    std::size_t other = 0;
};

// Bytes 0x80..0xC1 (continuations and the two unused lead bytes) start no character; every other
// byte starts one.
StrCounts countStr(std::string_view text);

// The characters of a text, each one to four bytes: a lead byte (0x00..0x7F or 0xC2..0xF4) with the
// continuation bytes after it. A stray byte that leads nothing becomes an entry of its own, so
// joining the list gives the text back.
std::vector<std::string> str2tab(std::string_view text);

// Joins characters; with both a width and a font size, breaks the line before a character that
// would pass the width (the character that starts a line does not count towards it). With only one
// of the two given, an empty text.
std::string tab2Str(const std::vector<std::string>& list, std::optional<double> maxWidth = std::nullopt,
                    std::optional<double> fontSize = std::nullopt, double scale = 1);

// How many entries equal `value`; nothing is removed.
template <class T>
std::size_t DeletStr(const std::vector<T>& list, const T& value)
{
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), value));
}

// Reverses in place.
template <class T>
void reverse(std::vector<T>& list)
{
    std::reverse(list.begin(), list.end());
}

// Withdrawn: always raises the error "弃用".
[[noreturn]] std::string LocalizedString(std::string_view key);

} // namespace app
