/*
 * Turns UTF-8 text into characters, widths and wrapped lines. layoutLines() decodes the whole text
 * once and cuts it at line breaks; each paragraph then becomes tokens that are packed greedily
 * into LineSpans, and wrapText(), wrapToString() and measureText() build on those spans. Offsets
 * are bytes into the caller's text while token positions are indexes into the decoded characters,
 * so the two must not be mixed. Nothing is kept between calls, and a span has meaning only with
 * the text it was made from.
 */
#include "host/engine/text_metrics.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/util/utf8.h"

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `pos`; a malformed sequence gives U+FFFD of one byte.
Utf8Char decodeAt(std::string_view text, std::size_t pos)
{
    // Works on a copy, so a failed decode leaves `pos` usable. Either way at least one byte is
    // consumed, which is what lets the loops over a text end.
    std::size_t next = pos;
    if (auto code = decodeUtf8(text, next)) {
        return {*code, pos, next - pos};
    }
    return {kReplacement, pos, 1};
}

// Both ends belong to the range.
struct Range {
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth blocks, in order.
constexpr std::array<Range, 17> kWideRanges{{
    {0x1100, 0x115F},   // Hangul Jamo leading consonants
    {0x2E80, 0x303E},   // CJK radicals, Kangxi, CJK symbols and punctuation
    {0x3041, 0x33FF},   // Hiragana, Katakana, Bopomofo, Hangul compatibility Jamo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK unified extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xA960, 0xA97F},   // Hangul Jamo extended A
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},   // fullwidth forms
    {0xFFE0, 0xFFE6},   // fullwidth signs
    {0x1F300, 0x1F64F}, // pictographs and emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x2FFFD}, // CJK extensions B to F
    {0x30000, 0x3FFFD}, // CJK extension G
}};

// U+3000 is not a space here: it falls in a wide range, so it becomes a token of its own and is
// not dropped at a wrap. U+00A0 counts as a word character and so keeps its neighbours together.
bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// A line may break on either side of a Wide token, which is why each wide character stands alone
// while words and spaces gather into runs.
enum class TokenKind { Word, Space, Wide };

// `begin` and `end` are byte offsets for the spans; `firstChar` and `charCount` let an overlong
// word be walked again character by character.
struct Token {
    TokenKind kind;
    std::size_t begin;
    std::size_t end;
    double width;
    std::size_t firstChar; // index into the decoded characters
    std::size_t charCount;
};

// Splits one paragraph (no line breaks) into words, space runs and single wide characters.
std::vector<Token> tokenize(const std::vector<Utf8Char>& chars, std::size_t from, std::size_t to, double fontSize)
{
    std::vector<Token> tokens;
    for (std::size_t i = from; i < to;) {
        const char32_t c = chars[i].code;
        TokenKind kind = isWideChar(c) ? TokenKind::Wide : isSpace(c) ? TokenKind::Space : TokenKind::Word;
        std::size_t j = i + 1;
        if (kind != TokenKind::Wide) {
            // A run ends at a wide character or where space turns to non-space: "ab 中" gives Word,
            // Space, Wide.
            while (j < to && !isWideChar(chars[j].code) && (isSpace(chars[j].code) == (kind == TokenKind::Space))) {
                ++j;
            }
        }
        double width = 0;
        for (std::size_t k = i; k < j; ++k) {
            width += charAdvance(chars[k].code, fontSize);
        }
        tokens.push_back({kind, chars[i].offset, chars[j - 1].offset + chars[j - 1].length, width, i, j - i});
        i = j;
    }
    return tokens;
}

// Lays out one paragraph (characters [from, to), bytes up to paragraphEnd) greedily into `out`.
void layoutParagraph(const std::vector<Utf8Char>& chars, std::size_t from, std::size_t to, std::size_t paragraphEnd,
                     double fontSize, double maxWidth, std::vector<LineSpan>& out)
{
    // Lets a line through whose summed advances pass maxWidth only by floating-point rounding.
    constexpr double kEpsilon = 1e-9;
    // An empty paragraph still gives a line, so blank lines count in the height: "a\n\nb" makes
    // three.
    if (from == to) {
        out.push_back({paragraphEnd, paragraphEnd, 0});
        return;
    }
    LineSpan line{chars[from].offset, chars[from].offset, 0};
    // Without a width limit the paragraph is one line that keeps all its spaces, trailing ones
    // included.
    if (maxWidth <= 0) {
        for (std::size_t k = from; k < to; ++k) {
            line.width += charAdvance(chars[k].code, fontSize);
        }
        line.end = paragraphEnd;
        out.push_back(line);
        return;
    }
    // True once the line holds something, the paragraph's indent included.
    bool hasInk = false;
    bool firstLine = true;
    double pendingWidth = 0; // spaces after the last ink, placed only if more ink follows on this line
    std::size_t pendingEnd = 0;
    auto fits = [&](double w) { return line.width + w <= maxWidth + kEpsilon; };
    auto append = [&](std::size_t end, double w) {
        line.end = end;
        line.width += w;
        hasInk = true;
    };
    // Closes the line at its last ink: append() alone moved `end` during the line, so clearing
    // pendingWidth leaves the spaces before the wrap out of both lines.
    auto newLine = [&](std::size_t at) {
        out.push_back(line);
        line = LineSpan{at, at, 0};
        hasInk = false;
        firstLine = false;
        pendingWidth = 0;
    };
    // A word wider than a line is broken between its characters.
    auto appendBroken = [&](const Token& t) {
        for (std::size_t k = t.firstChar; k < t.firstChar + t.charCount; ++k) {
            const double a = charAdvance(chars[k].code, fontSize);
            // The hasInk test puts at least one character on each line, even one wider than
            // maxWidth. At font size 10 and maxWidth 12, "abcde" (5 each) gives "ab", "cd", "e";
            // the last piece stays open for the tokens that follow.
            if (hasInk && !fits(a)) {
                newLine(chars[k].offset);
            }
            append(chars[k].offset + chars[k].length, a);
        }
    };
    for (const Token& t : tokenize(chars, from, to, fontSize)) {
        if (t.kind == TokenKind::Space) {
            if (!hasInk) {
                if (firstLine) {
                    append(t.end, t.width); // the paragraph's own indent
                }
                continue; // spaces at a wrap are dropped
            }
            pendingWidth += t.width;
            pendingEnd = t.end;
            continue;
        }
        // The waiting spaces and the token must fit together. At font size 10 and maxWidth 50,
        // "hello world" needs 25 + 5 + 25 = 55, so "world" starts a new line and the space is
        // dropped.
        if (hasInk && fits(pendingWidth + t.width)) {
            line.width += pendingWidth;
            pendingWidth = 0;
            append(t.end, t.width);
            continue;
        }
        if (hasInk) {
            newLine(t.begin);
        }
        // The line is empty by now, so this compares the word with the full width. A wide
        // character that does not fit is placed anyway, since it cannot be divided.
        if (t.kind == TokenKind::Word && !fits(t.width)) {
            appendBroken(t);
        } else {
            append(t.end, t.width);
        }
        pendingWidth = 0;
    }
    // Spaces ending the paragraph are kept only if they fit: "hello " at font size 10 measures 30
    // with room for it, and 25 when maxWidth is 28.
    if (pendingWidth > 0 && fits(pendingWidth)) {
        line.width += pendingWidth;
        line.end = pendingEnd;
    }
    // newLine() stores a line only when another begins, so the last one is stored here.
    out.push_back(line);
}

} // namespace

std::vector<Utf8Char> utf8Decode(std::string_view text)
{
    std::vector<Utf8Char> out;
    // Each character takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        Utf8Char c = decodeAt(text, pos);
        out.push_back(c);
        pos += c.length;
    }
    return out;
}

std::size_t utf8Count(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        pos += decodeAt(text, pos).length;
    }
    return n;
}

// Stops at the end of the text, so asking for too many characters gives its full size. Two
// characters of "aé中" are 1 + 2 = 3 bytes.
std::size_t utf8PrefixBytes(std::string_view text, std::size_t chars)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < chars && pos < text.size(); ++n) {
        pos += decodeAt(text, pos).length;
    }
    return pos;
}

std::string utf8Truncate(std::string_view text, std::size_t maxChars)
{
    return std::string(text.substr(0, utf8PrefixBytes(text, maxChars)));
}

// The pieces joined give back the exact input: a malformed byte is copied raw, not turned into
// U+FFFD.
std::vector<std::string> utf8Split(std::string_view text)
{
    std::vector<std::string> out;
    for (const Utf8Char& c : utf8Decode(text)) {
        out.emplace_back(text.substr(c.offset, c.length));
    }
    return out;
}

std::string utf8Encode(char32_t code)
{
    // Surrogates and values above U+10FFFF are replaced before the length is chosen, so they come
    // out as the three bytes of U+FFFD.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacement;
    }
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+4E2D, for example, becomes E4 B8 AD.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

bool isWideChar(char32_t code)
{
    // Spares Latin text the table search; it relies on the first range being the lowest.
    if (code < kWideRanges.front().first) {
        return false;
    }
    return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                       [&](const Range& r) { return code >= r.first && code <= r.last; });
}

double charAdvance(char32_t code, double fontSize)
{
    // A tab is exempt and advances like a space, half an em.
    if (code < 0x20 && code != U'\t') {
        return 0.0;
    }
    return (isWideChar(code) ? kWideAdvance : kNarrowAdvance) * fontSize;
}

double textWidth(std::string_view text, double fontSize)
{
    double w = 0;
    for (const Utf8Char& c : utf8Decode(text)) {
        w += charAdvance(c.code, fontSize);
    }
    return w;
}

std::vector<LineSpan> layoutLines(std::string_view text, double fontSize, double maxWidth)
{
    std::vector<LineSpan> out;
    if (text.empty()) {
        return out;
    }
    const std::vector<Utf8Char> chars = utf8Decode(text);
    std::size_t from = 0;
    // Runs one step past the last character to lay out the paragraph that no line break ends. A
    // text ending in "\n" therefore gets a final empty line: "a\n" makes two.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].code == U'\n') {
            // A "\r\n" pair ends the paragraph before its "\r".
            std::size_t to = i;
            // Also drops a "\r" that ends the whole text. One inside a paragraph stays, as a word
            // character of no width.
            if (to > from && chars[to - 1].code == U'\r') {
                --to;
            }
            // Byte offset of the "\r" or "\n" that ends the paragraph, or the text's size at its
            // end.
            const std::size_t paragraphEnd = to < chars.size() ? chars[to].offset : text.size();
            layoutParagraph(chars, from, to, paragraphEnd, fontSize, maxWidth, out);
            from = i + 1;
        }
    }
    return out;
}

// Spaces dropped at a wrap are in no line, so the lines joined need not equal the text.
std::vector<std::string> wrapText(std::string_view text, double fontSize, double maxWidth)
{
    std::vector<std::string> lines;
    for (const LineSpan& l : layoutLines(text, fontSize, maxWidth)) {
        lines.emplace_back(text.substr(l.begin, l.end - l.begin));
    }
    return lines;
}

std::string wrapToString(std::string_view text, double fontSize, double maxWidth)
{
    std::string out;
    // A flag rather than a test for empty `out`, which would lose the break after a blank first
    // line.
    bool first = true;
    for (const std::string& l : wrapText(text, fontSize, maxWidth)) {
        if (!first) {
            out += '\n';
        }
        out += l;
        first = false;
    }
    return out;
}

// At font size 10 and maxWidth 50, "hello world" measures 25 by 24: two lines of 12. An empty text
// has no lines and measures 0 by 0.
Size measureText(std::string_view text, double fontSize, double maxWidth)
{
    const std::vector<LineSpan> lines = layoutLines(text, fontSize, maxWidth);
    double w = 0;
    for (const LineSpan& l : lines) {
        w = std::max(w, l.width);
    }
    return {w, static_cast<double>(lines.size()) * lineHeight(fontSize)};
}

} // namespace host
