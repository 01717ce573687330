/*
 * Checks findInvalidUtf8, which gives the byte offset of the first malformed sequence or nothing.
 * Hand-picked texts pin down the known edge cases, and random byte strings are then compared with
 * a simple reference loop over decodeUtf8.
 */
#include "host/util/utf8.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace host {
namespace {

// The plain definition: decode one code point after another.
std::optional<std::size_t> firstBadByDecoding(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Relies on decodeUtf8 moving pos past a good sequence and leaving it at the start of a
        // bad one.
        if (!decodeUtf8(text, pos)) {
            return pos;
        }
    }
    return std::nullopt;
}

TEST(Utf8Test, FindsTheFirstMalformedSequence)
{
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::size_t> bad;
    };
    // The offset is that of the sequence's first byte, not of the byte that breaks it: nine
    // letters and a cut-off sequence give 9. The overlong forms all spell '/', and F4 90 80 80
    // would be U+110000, one past the highest code point.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"ASCII longer than a word", "ID\tname\tdesc\t0123456789", std::nullopt},
        {"CJK after ASCII", "abcdefgh火球", std::nullopt},
        {"four-byte form", "x\xF0\x9F\x8E\xB2", std::nullopt},
        {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt},
        {"truncated at the end", "abcdefghi\xE4\xB8", 9},
        {"truncated before ASCII", "\xE4\xB8z", 0},
        {"overlong two bytes", "ok\xC0\xAF", 2},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0},
        {"surrogate", "12345678\xED\xA0\x80", 8},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lone continuation", "abcdefgh12345678\x80", 16},
        {"bad lead", "\xFF", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findInvalidUtf8(c.text), c.bad) << c.name;
    }
}

TEST(Utf8Test, AgreesWithDecodingOnRandomBytes)
{
    // Mostly ASCII with lead and continuation bytes mixed in, so that every branch is reached.
    std::mt19937 random(7);
    // Holds bytes at the edges of the valid ranges, such as C0 and C2 around the lowest two-byte
    // lead, and F4 and F5 around the highest lead.
    const unsigned char pool[] = {'a',  '\t', '\n', 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF,
                                  0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xB8, 0x8F};
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 24, 'x');
        for (char& c : text) {
            c = static_cast<char>(random() % 3 == 0 ? pool[random() % sizeof pool] : 'a' + random() % 26);
        }
        ASSERT_EQ(findInvalidUtf8(text), firstBadByDecoding(text)) << round;
    }
}

} // namespace
} // namespace host
