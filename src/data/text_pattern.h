#pragma once
// The search patterns of the word filter, matched by character (UTF-8 code point), not by byte.
//
//   .        any character
//   %a %c %d %l %p %s %u %w %x   letters, control characters, digits, small letters,
//            punctuation, spaces, capital letters, letters and digits, hexadecimal digits (ASCII
//            classes: no character above U+007F belongs to one); the capital letter negates
//   %x       for any other x: that character itself ("%%", "%.", "%[" ...)
//   [set]    one character of the set: characters, ranges a-z, classes %a; [^set] negates
//   * + ?    repeat the item before: 0 or more, 1 or more, 0 or 1 (longest first)
//   -        0 or more, shortest first
//   ^ $      anchor at the start (first character of the pattern) and at the end (last one)
//   ( )      capture the part matched between them; () captures the position
//
// Bytes that are not well-formed UTF-8 count as one character each, so any text can be matched
// and replaced without losing a byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/value.h"

namespace data {

struct PatternMatch {
    // Byte offsets of the whole match.
    std::size_t begin = 0;
    std::size_t end = 0;
    // Each capture: its text, or for a position capture its 1-based character position.
    struct Capture {
        std::string text;
        std::optional<std::size_t> position;
    };
    std::vector<Capture> captures;

    bool empty() const { return begin == end; }
};

class TextPattern {
public:
    // Checks the pattern; errors name the fault and its character position.
    static Result<TextPattern> compile(std::string_view pattern);

    const std::string& source() const { return source_; }

    // The first match at or after byte offset `from`; nothing when there is none. An error for a
    // pattern too complex for the text.
    Result<std::optional<PatternMatch>> find(std::string_view text, std::size_t from = 0) const;

    // The text with every match replaced by `replacement`, in which %0 stands for the whole match,
    // %1 to %9 for a capture (%1 for the whole match when the pattern has no capture) and %% for a
    // percent sign. An error for another use of % or a capture the pattern lacks.
    Result<std::string> replaceAll(std::string_view text, std::string_view replacement) const;

private:
    TextPattern() = default;

    std::string source_;
    std::u32string code_;
    std::size_t captureCount_ = 0;
};

// Decodes UTF-8, one code point per character; a malformed byte b becomes U+DC00 + b, which no
// well-formed text holds. `offsets` receives the byte offset of each character and, last, the
// text's length.
std::u32string decodeCharacters(std::string_view text, std::vector<std::size_t>* offsets = nullptr);

} // namespace data
