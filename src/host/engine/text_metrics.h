#pragma once
// The text metric every back-end lays text out with, so headless and window layouts agree: a wide
// (East Asian wide or fullwidth) character advances 1 em, any other 0.5 em; a line is 1.2 em high.
// Plus the UTF-8 helpers the text widgets share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/geometry.h"

namespace host {

inline constexpr double kWideAdvance = 1.0;
inline constexpr double kNarrowAdvance = 0.5;
inline constexpr double kLineHeightFactor = 1.2;

// One decoded character: its code point and where its bytes lie in the text. A malformed byte
// decodes as U+FFFD of length 1, so every byte belongs to exactly one character.
struct Utf8Char {
    char32_t code = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

std::vector<Utf8Char> utf8Decode(std::string_view text);
// Number of characters (malformed bytes count one each).
std::size_t utf8Count(std::string_view text);
// The first `maxChars` characters, never splitting a character's bytes.
std::string utf8Truncate(std::string_view text, std::size_t maxChars);
// Byte length of the first `chars` characters.
std::size_t utf8PrefixBytes(std::string_view text, std::size_t chars);
// Each character as its own string.
std::vector<std::string> utf8Split(std::string_view text);
// Encodes one code point (an invalid one as U+FFFD).
std::string utf8Encode(char32_t code);

bool isWideChar(char32_t code);
// Advance of one character; line breaks and other control characters take no room.
double charAdvance(char32_t code, double fontSize);
// Width of a text as one line (line breaks ignored).
double textWidth(std::string_view text, double fontSize);
inline double lineHeight(double fontSize)
{
    return fontSize * kLineHeightFactor;
}

// One laid-out line: the bytes [begin, end) of the text, without the spaces dropped at a wrap or the
// line break that ended it.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    double width = 0;
};

// Breaks a text into lines at its line breaks and, when maxWidth > 0, wherever a line would grow past
// maxWidth: at spaces between Latin words, anywhere next to a wide character, and inside a word only
// when the word alone is wider than the line. An empty text gives no line.
std::vector<LineSpan> layoutLines(std::string_view text, double fontSize, double maxWidth = 0);
std::vector<std::string> wrapText(std::string_view text, double fontSize, double maxWidth = 0);
// The lines joined with "\n".
std::string wrapToString(std::string_view text, double fontSize, double maxWidth = 0);
// Width of the widest line and the height of all lines.
Size measureText(std::string_view text, double fontSize, double maxWidth = 0);

} // namespace host
