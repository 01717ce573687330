#include "host/native/text_filter.h"

#include <array>
#include <utility>

#include "host/util/utf8.h"

namespace host::native {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Inclusive ranges of illegal code points inside the Basic Multilingual Plane, sorted.
constexpr std::array kIllegalRanges{
    Range{0x0000, 0x001F}, // C0 controls
    Range{0x007F, 0x00A0}, // delete, C1 controls, no-break space
    Range{0x00AD, 0x00AD}, // soft hyphen
    Range{0x0300, 0x036F}, // combining diacritical marks
    Range{0x061C, 0x061C}, // Arabic letter mark
    Range{0x115F, 0x1160}, // Hangul fillers
    Range{0x1680, 0x1680}, // Ogham space mark
    Range{0x17B4, 0x17B5}, // Khmer invisible vowels
    Range{0x180B, 0x180F}, // Mongolian selectors and vowel separator
    Range{0x1AB0, 0x1AFF}, // combining diacritical marks extended
    Range{0x1DC0, 0x1DFF}, // combining diacritical marks supplement
    Range{0x2000, 0x200F}, // typographic spaces, zero-width characters, direction marks
    Range{0x2028, 0x202F}, // line and paragraph separators, embeddings, narrow no-break space
    Range{0x205F, 0x206F}, // medium space, word joiner, invisible operators, isolates
    Range{0x20D0, 0x20FF}, // combining marks for symbols
    Range{0x3000, 0x3000}, // ideographic space
    Range{0x3164, 0x3164}, // Hangul filler
    Range{0xE000, 0xF8FF}, // private use
    Range{0xFDD0, 0xFDEF}, // noncharacters
    Range{0xFE00, 0xFE0F}, // variation selectors
    Range{0xFE20, 0xFE2F}, // combining half marks
    Range{0xFEFF, 0xFEFF}, // byte-order mark, zero-width no-break space
    Range{0xFFA0, 0xFFA0}, // halfwidth Hangul filler
    Range{0xFFF0, 0xFFFF}, // specials, replacement character, noncharacters
};

} // namespace

bool isIllegalCodePoint(char32_t cp)
{
    if (cp > 0xFFFF) {
        return true;
    }
    for (const auto& [first, last] : kIllegalRanges) {
        if (cp < first) {
            return false;
        }
        if (cp <= last) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> findIllegalCharacter(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto cp = decodeUtf8(text, pos);
        if (!cp || isIllegalCodePoint(*cp)) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace host::native
