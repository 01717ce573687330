/*
 * Checks which characters a name may hold, by running a table of UTF-8 texts through the string
 * functions and single code points through the range check. For each text, findIllegalCharacter()
 * must give the byte offset of the first bad character, and checkIllegalCharactor() must agree on
 * whether there is one. Malformed UTF-8 counts as illegal from the first byte of the broken
 * sequence.
 */
#include "host/native/text_filter.h"

#include <gtest/gtest.h>

namespace host::native {
namespace {

TEST(TextFilter, IllegalCharactersInNames)
{
    struct Case {
        const char* name;
        // A std::string, not a char pointer, so that the NUL case can carry a zero byte inside its
        // four bytes.
        std::string text;
        // Bytes, not characters: the ideographic space after one Chinese character is at 3,
        // because that character takes three bytes. nullopt means the text is accepted.
        std::optional<std::size_t> firstIllegal; // byte offset
    };
    // Some literals are split because a hex escape takes in as many hex digits as follow: "\x8B"
    // directly before "b" would swallow the letter.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"Chinese name", "潮寇团长林小舟", std::nullopt},
        {"Latin, digits, punctuation", "Tovan_01-x.y!", std::nullopt},
        {"ordinary space", "big boss", std::nullopt},
        {"full-width forms and CJK punctuation", "ＡＢＣ，。《》", std::nullopt},
        {"accented precomposed letters", "José", std::nullopt},
        {"symbols of the BMP", "★☆♥", std::nullopt},
        {"Japanese kana, Korean syllables", "かなカナ한글", std::nullopt},
        {"tab", "a\tb", 1},
        {"newline", "name\n", 4},
        {"NUL byte", std::string("ab\0c", 4), 2},
        {"DEL", "a\x7F", 1},
        {"C1 control", "a\xC2\x85", 1},
        {"emoji outside the BMP", "hi\xF0\x9F\x98\x80", 2},
        {"rare ideograph outside the BMP", "\xF0\xA0\x80\x80", 0},
        {"zero-width space",
         "a\xE2\x80\x8B"
         "b",
         1},
        {"zero-width joiner", "a\xE2\x80\x8D", 1},
        {"right-to-left override",
         "\xE2\x80\xAE"
         "abc",
         0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "abc",
         0},
        {"soft hyphen",
         "a\xC2\xAD"
         "b",
         1},
        {"no-break space",
         "a\xC2\xA0"
         "b",
         1},
        {"ideographic space", "路\xE3\x80\x80飞", 3},
        {"combining acute accent", "e\xCC\x81", 1},
        {"variation selector 16", "\xE2\x9D\xA4\xEF\xB8\x8F", 3},
        {"private use", "\xEE\x80\x80", 0},
        {"replacement character", "\xEF\xBF\xBD", 0},
        {"noncharacter U+FFFF", "\xEF\xBF\xBF", 0},
        {"Hangul filler", "\xE3\x85\xA4", 0},
        {"truncated sequence", "ok\xE6\xB5", 2},
        {"stray continuation byte",
         "\x80"
         "abc",
         0},
        {"overlong slash", "\xC0\xAF", 0},
        {"encoded surrogate", "\xED\xA0\x80", 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"Latin-1 byte, not UTF-8", "caf\xE9", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findIllegalCharacter(c.text), c.firstIllegal);
        // Offset 0 is a hit as well, so the test is has_value() and not the offset itself.
        EXPECT_EQ(checkIllegalCharactor(c.text), c.firstIllegal.has_value());
    }
}

TEST(TextFilter, RangeEdges)
{
    // Pairs on both sides of each limit: 0x1F/0x20, 0x7E/0x7F, 0xA0/0xA1 and 0xFFEF/0xFFF0.
    EXPECT_FALSE(isIllegalCodePoint(0x20));
    EXPECT_FALSE(isIllegalCodePoint(0x7E));
    EXPECT_TRUE(isIllegalCodePoint(0x1F));
    EXPECT_TRUE(isIllegalCodePoint(0x7F));
    EXPECT_TRUE(isIllegalCodePoint(0xA0));
    EXPECT_FALSE(isIllegalCodePoint(0xA1));
    EXPECT_FALSE(isIllegalCodePoint(0x4E00));
    EXPECT_FALSE(isIllegalCodePoint(0x9FFF));
    EXPECT_FALSE(isIllegalCodePoint(0xFFEF));
    EXPECT_TRUE(isIllegalCodePoint(0xFFF0));
    // The first code point beyond the BMP, which no longer fits in 16 bits.
    EXPECT_TRUE(isIllegalCodePoint(0x10000));
    EXPECT_TRUE(isIllegalCodePoint(0x1F600));
}

} // namespace
} // namespace host::native
