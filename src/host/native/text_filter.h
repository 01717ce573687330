#pragma once
// The illegal-character filter for names the player types (the nickname). A name may hold any
// printable character of the Basic Multilingual Plane and the ordinary space. Illegal are:
// - bytes that are not well-formed UTF-8;
// - control characters (U+0000-U+001F, U+007F-U+009F), line and paragraph separators;
// - characters outside the Basic Multilingual Plane (emoji, rare ideographs: our font lacks them);
// - private-use characters, noncharacters and the specials block (U+FFF0-U+FFFF, also U+FFFD);
// - invisible format characters (zero-width spaces and joiners, direction marks and overrides,
//   soft hyphen, word joiner, fillers, variation selectors, byte-order mark);
// - combining marks, which stack onto their neighbours;
// - spaces other than U+0020 (no-break, ideographic and the typographic spaces), which pass
//   for blanks and let two names look alike.

#include <cstddef>
#include <optional>
#include <string_view>

namespace host::native {

bool isIllegalCodePoint(char32_t cp);

// Byte offset of the first illegal character (or malformed byte), nothing when the text is clean.
std::optional<std::size_t> findIllegalCharacter(std::string_view text);

// True when the text holds an illegal character.
inline bool checkIllegalCharactor(std::string_view text)
{
    return findIllegalCharacter(text).has_value();
}

} // namespace host::native
