/*
 * Turns a loosely written object literal into a JSON value by recursive descent over a single
 * forward cursor. The entry point builds a reader and asks it for the document, which reads the
 * outer object; objects and lists call back into the value reader, which picks the next step from
 * one character. Inner steps return a bool and leave their message in a shared error field, and
 * the document step turns that into the failure the caller sees. The first error ends the parse,
 * and no partial value is returned.
 */
#include "devserver/object_literal.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {
namespace {

using nlohmann::json;

// Compares against four fixed characters, so the answer does not depend on the locale and a
// negative char does no harm.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a bare key or a bare value.
bool isDelimiter(char c)
{
    // Quotes are delimiters too, so in {a:b'c'} the bare value stops at b and the quote is then
    // refused where a comma or brace has to stand.
    return isSpace(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' || c == '\'' || c == '"';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A JSON-like number: optional sign, digits with an optional fraction, optional exponent.
bool looksNumeric(std::string_view t)
{
    // The index walks the text once and the last line demands that it reached the end, so 3a5
    // stops at the a and is not a number, while 3e5 is one.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        ++i;
    }
    // One counter covers both sides of the point, so .5 and 5. pass while a lone point, a lone
    // sign or empty text has zero digits and fails.
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        // An exponent mark needs at least one digit after it, so 1e or 2e+ is left to be read as
        // text.
        if (expDigits == 0) {
            return false;
        }
    }
    return i == t.size();
}

// Writes one code point as one to four bytes: a lead byte that tells the length, then six bits in
// each following byte. For example 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC. Surrogate values
// must not arrive here; the escape reader pairs or refuses them first.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Holds a view and not a copy, so the text must outlive the reader. The cursor never goes back or
// resets, which makes an instance good for one document.
class LiteralReader {
public:
    LiteralReader(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    Result<json> readDocument()
    {
        // The end test comes before the look at the first character, because peeking does no
        // bounds check of its own.
        skipSpaces();
        if (atEnd()) {
            return fail("empty literal, expected '{'");
        }
        if (peek() != '{') {
            return fail("expected '{'");
        }
        json value;
        if (!readObject(value, 0)) {
            return Failure{error_};
        }
        // Only spaces may follow the closing brace, so {a:1}{b:2} is refused as a whole and the
        // first object is not returned.
        skipSpaces();
        if (!atEnd()) {
            return fail("unexpected text after the object");
        }
        return value;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    void skipSpaces()
    {
        while (!atEnd() && isSpace(peek())) {
            ++pos_;
        }
    }

    Failure fail(const std::string& what) { return Failure{describe(what, pos_)}; }

    // Returns false so that a failing step can record its message and give up in one statement.
    // Every false that climbs to the document step must have passed through here, or the failure
    // would carry an empty message.
    bool setError(const std::string& what, std::size_t at)
    {
        error_ = describe(what, at);
        return false;
    }

    static std::string describe(const std::string& what, std::size_t at)
    {
        return what + " at offset " + std::to_string(at);
    }

    // Depth counts the containers already open, so the outermost object enters with 0 and a limit
    // of 32 lets depth 31 in and refuses 32. This also bounds the recursion, and with it the stack
    // that a hostile or broken input can use.
    bool enter(int depth)
    {
        if (depth + 1 > maxDepth_) {
            return setError("nested deeper than " + std::to_string(maxDepth_) + " levels", pos_);
        }
        return true;
    }

    // Expects the cursor on the opening brace. The loop head handles the closing brace for an
    // empty object, for the end after a value and for a trailing comma alike, so {} and {a:1,}
    // both succeed, while {,} fails in the key reader.
    bool readObject(json& out, int depth)
    {
        if (!enter(depth)) {
            return false;
        }
        ++pos_; // '{'
        out = json::object();
        while (true) {
            skipSpaces();
            if (atEnd()) {
                return setError("unterminated object, expected '}'", pos_);
            }
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            std::string key;
            if (!readKey(key)) {
                return false;
            }
            skipSpaces();
            if (atEnd() || peek() != ':') {
                return setError("expected ':' after key \"" + key + "\"", pos_);
            }
            ++pos_;
            json value;
            if (!readValue(value, depth + 1)) {
                return false;
            }
            // Assignment replaces an earlier value under the same key, so {a:1,a:2} yields 2.
            out[key] = std::move(value);
            skipSpaces();
            if (atEnd()) {
                return setError("unterminated object, expected '}'", pos_);
            }
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            // A closing brace is left unconsumed here, and the next turn of the loop takes it and
            // returns.
            if (peek() != '}') {
                return setError("expected ',' or '}' after the value of \"" + key + "\"", pos_);
            }
        }
    }

    // Follows the same loop as the object reader without keys: [] and [1,] are accepted, but
    // [1,,2] fails because a comma cannot start a value.
    bool readArray(json& out, int depth)
    {
        if (!enter(depth)) {
            return false;
        }
        ++pos_; // '['
        out = json::array();
        while (true) {
            skipSpaces();
            if (atEnd()) {
                return setError("unterminated list, expected ']'", pos_);
            }
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            json value;
            if (!readValue(value, depth + 1)) {
                return false;
            }
            out.push_back(std::move(value));
            skipSpaces();
            if (atEnd()) {
                return setError("unterminated list, expected ']'", pos_);
            }
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() != ']') {
                return setError("expected ',' or ']' in a list", pos_);
            }
        }
    }

    // The caller has ruled out the end of the text, so the first peek is valid. A quoted key may
    // be empty or hold delimiters; a bare one needs at least one character and is always text,
    // even when it looks like a number.
    bool readKey(std::string& key)
    {
        char c = peek();
        if (c == '\'' || c == '"') {
            return readString(key);
        }
        std::size_t start = pos_;
        while (!atEnd() && !isDelimiter(peek())) {
            ++pos_;
        }
        if (pos_ == start) {
            return setError(std::string("expected a key, found '") + c + "'", pos_);
        }
        key.assign(text_.substr(start, pos_ - start));
        return true;
    }

    bool readValue(json& out, int depth)
    {
        skipSpaces();
        if (atEnd()) {
            return setError("expected a value", pos_);
        }
        char c = peek();
        if (c == '{') {
            return readObject(out, depth);
        }
        if (c == '[') {
            return readArray(out, depth);
        }
        // Quoted text skips the bare-word rules, so '12' stays a string while 12 becomes a number.
        if (c == '\'' || c == '"') {
            std::string s;
            if (!readString(s)) {
                return false;
            }
            out = std::move(s);
            return true;
        }
        std::size_t start = pos_;
        while (!atEnd() && !isDelimiter(peek())) {
            ++pos_;
        }
        if (pos_ == start) {
            return setError(std::string("expected a value, found '") + c + "'", pos_);
        }
        out = bareValue(text_.substr(start, pos_ - start));
        return true;
    }

    // Tries the narrowest reading first: the three keywords, signed 64-bit, unsigned 64-bit, then
    // double. Thus 18446744073709551615 is kept exactly as unsigned, and a longer whole number
    // becomes a double and may lose low digits. A number that even a double cannot represent in
    // range falls through to text.
    static json bareValue(std::string_view t)
    {
        if (t == "true") {
            return true;
        }
        if (t == "false") {
            return false;
        }
        if (t == "null") {
            return nullptr;
        }
        if (looksNumeric(t)) {
            // std::from_chars accepts a leading minus but not a plus, so the plus is dropped
            // first.
            std::string_view digits = t.front() == '+' ? t.substr(1) : t;
            bool integral = digits.find_first_of(".eE") == std::string_view::npos;
            if (integral) {
                std::int64_t i = 0;
                // Success alone is not enough: the parse must also have used the whole token,
                // since from_chars stops quietly at the first character it cannot use.
                auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
                if (ec == std::errc() && p == digits.data() + digits.size()) {
                    return i;
                }
                std::uint64_t u = 0;
                auto [pu, ecu] = std::from_chars(digits.data(), digits.data() + digits.size(), u);
                if (ecu == std::errc() && pu == digits.data() + digits.size()) {
                    return u;
                }
            }
            double d = 0;
            auto [pd, ecd] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
            if (ecd == std::errc() && pd == digits.data() + digits.size()) {
                return d;
            }
        }
        // Anything else bare (an id such as 3a5, a word) is kept as the text it is.
        return std::string(t);
    }

    // Needs exactly four hex digits and moves the cursor only on success. For 12G4 the conversion
    // stops after two characters, so the end pointer test refuses it.
    std::optional<std::uint32_t> readHex4()
    {
        if (pos_ + 4 > text_.size()) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        auto [p, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, v, 16);
        if (ec != std::errc() || p != text_.data() + pos_ + 4) {
            return std::nullopt;
        }
        pos_ += 4;
        return v;
    }

    bool readEscape(std::string& out)
    {
        // The cursor is already past the backslash, so one step back gives its offset, and errors
        // point to the start of the escape.
        std::size_t at = pos_ - 1;
        if (atEnd()) {
            return setError("unterminated escape", at);
        }
        char e = text_[pos_++];
        switch (e) {
        case 'n':
            out += '\n';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'u': {
            auto cp = readHex4();
            if (!cp) {
                return setError("bad \\u escape", at);
            }
            std::uint32_t code = *cp;
            // Code points above 0xFFFF come as a high and a low half in two consecutive escapes.
            // Either half alone is refused, since it has no valid UTF-8 form.
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
                    return setError("unpaired surrogate in \\u escape", at);
                }
                pos_ += 2;
                auto low = readHex4();
                if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                    return setError("unpaired surrogate in \\u escape", at);
                }
                // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                return setError("unpaired surrogate in \\u escape", at);
            }
            appendUtf8(out, code);
            return true;
        }
        default:
            // \' \" \\ \/ and any other escaped character stand for themselves ("\," is a comma).
            out += e;
            return true;
        }
    }

    // Appends to the given string without clearing it, so callers pass an empty one. The text ends
    // only at the same kind of quote that opened it, which lets "it's" hold an apostrophe; line
    // breaks inside are kept.
    bool readString(std::string& out)
    {
        std::size_t start = pos_;
        char quote = text_[pos_++];
        while (!atEnd()) {
            char c = text_[pos_++];
            if (c == quote) {
                return true;
            }
            if (c == '\\') {
                if (!readEscape(out)) {
                    return false;
                }
                continue;
            }
            out += c;
        }
        // Reports the opening quote, because the end of the input would say little about which
        // text was left open.
        return setError("unterminated text", start);
    }

    std::string_view text_;
    int maxDepth_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

// The view is read only during this call; the strings in the result are copies, so the caller may
// release the text afterwards.
Result<nlohmann::json> parseObjectLiteral(std::string_view text, int maxDepth)
{
    return LiteralReader(text, maxDepth).readDocument();
}

} // namespace devserver
