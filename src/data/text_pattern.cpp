/*
 * Finds and replaces text by patterns with % classes, sets, repeats and captures, working in
 * characters while callers give and get byte offsets. compile checks the form of a pattern once
 * and keeps its decoded characters. find and replaceAll each build a Search, which decodes the
 * text and runs one Matcher from successive start positions. The matcher relies on compile's check
 * and steps through items without testing their form again. Its step budget and its memory of
 * failures last for the whole Search, and an error in it ends the call with a failure.
 */
#include "data/text_pattern.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "host/util/utf8.h"

namespace data {

namespace {

constexpr char32_t kEscape = U'%';
constexpr std::size_t kMaxCaptures = 32;
// Nesting of the matcher's recursion; deeper patterns are refused rather than run out of stack.
constexpr int kMaxMatchDepth = 200;
// Work allowed for one find or replaceAll, per character of the text and of the pattern. With the
// memo of failed positions below, ordinary patterns stay far below it; what is left is refused
// rather than allowed to hold the main thread.
constexpr std::size_t kStepsPerCell = 32;
// A floor under the budget for short inputs: 9 characters of text and 9 of pattern give 32 * 10 *
// 10 = 3200 steps, which is raised to this.
constexpr std::size_t kMinSteps = 100'000;
constexpr const char* kTooComplex = "pattern too complex";
// These two stand in a capture's length and are negative so that no real length equals them: a
// capture still open, and a "()" that records a position.
constexpr std::ptrdiff_t kCapUnfinished = -1;
constexpr std::ptrdiff_t kCapPosition = -2;

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool isAsciiPunct(char32_t c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// Whether `c` belongs to the class named by `cl` (the letter after %); for a letter that names
// no class, and any other character, whether c is that character.
bool matchesClass(char32_t c, char32_t cl)
{
    bool result = false;
    // The lowered letter picks the class; the case of cl itself counts again at the end, where a
    // capital turns the answer round, so %D is false for '7'.
    const char32_t lower = (cl >= U'A' && cl <= U'Z') ? cl + 32 : cl;
    switch (lower) {
    case U'a':
        result = isAsciiLetter(c);
        break;
    case U'c':
        result = c < 32 || c == 127;
        break;
    case U'd':
        result = isAsciiDigit(c);
        break;
    case U'l':
        result = c >= U'a' && c <= U'z';
        break;
    case U'p':
        result = isAsciiPunct(c);
        break;
    case U's':
        result = c == U' ' || (c >= 9 && c <= 13);
        break;
    case U'u':
        result = c >= U'A' && c <= U'Z';
        break;
    case U'w':
        result = isAsciiLetter(c) || isAsciiDigit(c);
        break;
    case U'x':
        result = isAsciiDigit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
        break;
    default:
        // This returns before the inversion below, so a capital that names no class stands for
        // itself: %Z matches 'Z', and %. matches a dot.
        return cl == c;
    }
    if (cl >= U'A' && cl <= U'Z') {
        result = !result;
    }
    return result;
}

// End of the single item at p (a character, an escape or a set); nothing when it is malformed.
// `error`, when given, receives the reason.
const char32_t* itemEnd(const char32_t* p, const char32_t* end, std::string* error)
{
    const auto malformed = [error](const char* reason) -> const char32_t* {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    };
    // The first character is read without a test, so p must be before end.
    const char32_t c = *p++;
    if (c == kEscape) {
        if (p == end) {
            return malformed("pattern ends with '%'");
        }
        return p + 1;
    }
    if (c == U'[') {
        if (p < end && *p == U'^') {
            ++p;
        }
        // The first member is taken before a closing bracket is looked for, so "[]a]" is one set
        // holding ']' and 'a'.
        do {
            // The loop condition lets p == end come round once more, so that a set cut short is
            // reported here and *p is not read past the pattern.
            if (p == end) {
                return malformed("missing ']'");
            }
            const char32_t member = *p++;
            if (member == kEscape) {
                if (p == end) {
                    return malformed("missing ']'");
                }
                // The character after % is stepped over unseen, so "%]" does not close the set.
                ++p;
            }
        } while (p == end || *p != U']');
        return p + 1;
    }
    return p;
}

// `p` at '[', `last` at its ']'.
bool matchesSet(char32_t c, const char32_t* p, const char32_t* last)
{
    bool sign = true;
    if (p[1] == U'^') {
        sign = false;
        ++p;
    }
    // The increment comes first and steps past the '[' or, in a negated set, the '^'.
    while (++p < last) {
        if (*p == kEscape) {
            ++p;
            if (matchesClass(c, *p)) {
                return sign;
            }
        } else if (p[1] == U'-' && p + 2 < last) {
            // p moves to the upper end of the range, so p[-2] is the lower one. The condition
            // above wants an upper end before the ']', so in "[a-]" the '-' is an ordinary member.
            p += 2;
            if (p[-2] <= c && c <= *p) {
                return sign;
            }
        } else if (*p == c) {
            return sign;
        }
    }
    return !sign;
}

bool isRepeat(char32_t c)
{
    return c == U'*' || c == U'+' || c == U'?' || c == U'-';
}

// Backtracking in the manner of the classic pattern matchers, with two bounds. Whether the rest of
// the pattern can match from a text position depends on that pair alone (items repeat one
// character at a time, never a group, so the captures open at a pattern position are fixed by the
// pattern), so a pair that failed once is remembered and never tried again; and every step is
// counted against a budget proportional to pattern length times text length.
class Matcher {
public:
    // Keeps pointers into both strings without copying them, so they must outlive the matcher and
    // stay unchanged. The added 1 in each size is for the position after the last character, which
    // is a state of its own.
    Matcher(const std::u32string& text, const std::u32string& pattern)
        : srcInit_(text.data()), srcEnd_(text.data() + text.size()), patInit_(pattern.data()),
          patEnd_(pattern.data() + pattern.size()), failed_((text.size() + 1) * (pattern.size() + 1), false),
          steps_(std::max(kMinSteps, kStepsPerCell * (text.size() + 1) * (pattern.size() + 1)))
    {}

    // Before each start position; the memo and the budget carry over, as failures do not depend
    // on where the match began.
    void reset()
    {
        // A successful match leaves its captures counted for the caller to read, so the next start
        // must clear them.
        level_ = 0;
        depth_ = kMaxMatchDepth;
    }

    const char32_t* match(const char32_t* s, const char32_t* p)
    {
        if (!spend()) {
            return nullptr;
        }
        const std::size_t memo = memoIndex(s, p);
        if (failed_[memo]) {
            return nullptr;
        }
        // At most 200 calls may be open at once, and the next is refused. The count is not put
        // back then, as the error ends all further matching.
        if (depth_-- == 0) {
            error_ = kTooComplex;
            return nullptr;
        }
        const char32_t* result = matchHere(s, p);
        ++depth_;
        // A null that comes from an error does not show that this position fails, so it is not
        // remembered.
        if (result == nullptr && !error_) {
            failed_[memo] = true;
        }
        return result;
    }

    const std::optional<std::string>& error() const { return error_; }
    std::size_t level() const { return level_; }
    std::size_t captureStart(std::size_t i) const { return static_cast<std::size_t>(captures_[i].init - srcInit_); }
    std::ptrdiff_t captureLength(std::size_t i) const { return captures_[i].len; }

private:
    bool spend()
    {
        if (error_) {
            return false;
        }
        if (steps_ == 0) {
            error_ = kTooComplex;
            return false;
        }
        --steps_;
        return true;
    }

    std::size_t memoIndex(const char32_t* s, const char32_t* p) const
    {
        const auto patternSize = static_cast<std::size_t>(patEnd_ - patInit_) + 1;
        // One row per text position: a pattern of 4 characters makes rows of 5, so text position 2
        // with pattern position 3 is entry 13.
        return static_cast<std::size_t>(s - srcInit_) * patternSize + static_cast<std::size_t>(p - patInit_);
    }

    const char32_t* matchHere(const char32_t* s, const char32_t* p)
    {
        // Items without a repeat advance s and p in this loop, so a long run of plain characters
        // uses no nesting. Captures and repeats go through match, where depth and memo apply.
        while (true) {
            if (p == patEnd_) {
                return s;
            }
            if (*p == U'(') {
                if (p + 1 < patEnd_ && p[1] == U')') {
                    return startCapture(s, p + 2, kCapPosition);
                }
                return startCapture(s, p + 1, kCapUnfinished);
            }
            if (*p == U')') {
                return endCapture(s, p + 1);
            }
            // Only a '$' that ends the pattern is an anchor; elsewhere it goes on below as an
            // ordinary character.
            if (*p == U'$' && p + 1 == patEnd_) {
                return (s == srcEnd_) ? s : nullptr;
            }
            const char32_t* ep = itemEnd(p, patEnd_, nullptr); // checked when compiled
            const char32_t repeat = ep < patEnd_ ? *ep : 0;
            if (!singleMatch(s, p, ep)) {
                // These three allow no occurrence at all, so matching goes on after the repeat
                // sign. With '+' or no sign the item was required and this path fails.
                if (repeat == U'*' || repeat == U'?' || repeat == U'-') {
                    p = ep + 1;
                    continue;
                }
                return nullptr;
            }
            switch (repeat) {
            case U'?':
                // Tried with the character first; if the rest cannot follow, the loop goes on
                // without it from the same s.
                if (const char32_t* res = match(s + 1, ep + 1)) {
                    return res;
                }
                // match gives null both for no match and for an error; after an error no other way
                // may be tried.
                if (error_) {
                    return nullptr;
                }
                p = ep + 1;
                continue;
            case U'+':
                // The one character that '+' requires has matched already, so the expansion starts
                // behind it and may add none.
                return maxExpand(s + 1, p, ep);
            case U'*':
                return maxExpand(s, p, ep);
            case U'-':
                return minExpand(s, p, ep);
            default:
                ++s;
                p = ep;
            }
        }
    }

    bool singleMatch(const char32_t* s, const char32_t* p, const char32_t* ep) const
    {
        // Must come before *s is read; it also means that no item, '.' included, matches at the
        // end of the text.
        if (s >= srcEnd_) {
            return false;
        }
        const char32_t c = *s;
        switch (*p) {
        case U'.':
            return true;
        case kEscape:
            return matchesClass(c, p[1]);
        case U'[':
            // ep is just past the set, so ep - 1 is its ']'.
            return matchesSet(c, p, ep - 1);
        default:
            return *p == c;
        }
    }

    const char32_t* maxExpand(const char32_t* s, const char32_t* p, const char32_t* ep)
    {
        std::ptrdiff_t i = 0;
        // Takes as many characters as match, then gives them back one at a time until the rest
        // fits. For "a*ab" on "aaab" i reaches 3, where "ab" fails against "b", and i = 2
        // succeeds.
        while (singleMatch(s + i, p, ep)) {
            if (!spend()) {
                return nullptr;
            }
            ++i;
        }
        while (i >= 0) {
            if (const char32_t* res = match(s + i, ep + 1)) {
                return res;
            }
            if (error_) {
                return nullptr;
            }
            --i;
        }
        return nullptr;
    }

    const char32_t* minExpand(const char32_t* s, const char32_t* p, const char32_t* ep)
    {
        while (true) {
            // The rest is tried before another character is taken, which gives the shortest run:
            // "<.->" on "<a><b>" stops at "<a>".
            if (const char32_t* res = match(s, ep + 1)) {
                return res;
            }
            if (error_) {
                return nullptr;
            }
            if (!singleMatch(s, p, ep)) {
                return nullptr;
            }
            ++s;
        }
    }

    const char32_t* startCapture(const char32_t* s, const char32_t* p, std::ptrdiff_t what)
    {
        if (level_ >= kMaxCaptures) {
            error_ = "too many captures";
            return nullptr;
        }
        // Recorded before the rest is matched, because endCapture looks for it there. On failure
        // lowering the count is enough, as the next capture overwrites the slot.
        captures_[level_] = {s, what};
        ++level_;
        const char32_t* res = match(s, p);
        if (res == nullptr) {
            --level_;
        }
        return res;
    }

    const char32_t* endCapture(const char32_t* s, const char32_t* p)
    {
        std::size_t open = level_;
        // Looks for the innermost capture still open. In "(a(b)c)" the first ')' closes the second
        // capture; the next ')' passes over that one, which has a length by then, and closes the
        // first.
        while (open > 0 && captures_[open - 1].len != kCapUnfinished) {
            --open;
        }
        if (open == 0) {
            error_ = "invalid pattern capture";
            return nullptr;
        }
        Capture& capture = captures_[open - 1];
        capture.len = s - capture.init;
        const char32_t* res = match(s, p);
        if (res == nullptr) {
            // Opened again so that an earlier repeat, having given back a character, can reach
            // this ')' and close the capture at another place.
            capture.len = kCapUnfinished;
        }
        return res;
    }

    struct Capture {
        const char32_t* init = nullptr;
        std::ptrdiff_t len = 0;
    };

    const char32_t* srcInit_;
    const char32_t* srcEnd_;
    const char32_t* patInit_;
    const char32_t* patEnd_;
    std::vector<bool> failed_; // by memoIndex: the rest of the pattern cannot match from there
    std::size_t steps_;
    std::size_t level_ = 0;
    int depth_ = kMaxMatchDepth;
    std::array<Capture, kMaxCaptures> captures_{};
    std::optional<std::string> error_;
};

struct Subject {
    explicit Subject(std::string_view text) : chars(decodeCharacters(text, &offsets)) {}

    // Must stay declared before chars: members are initialised in this order, and decoding chars
    // fills this list.
    std::vector<std::size_t> offsets; // byte offset of each character, then the length
    std::u32string chars;
};

// One find or replaceAll: the decoded text, the matcher over it and the pattern after its anchor.
struct Search {
    Search(std::string_view text, const std::u32string& code)
        : subject(text), matcher(subject.chars, code), pattern(code.data()),
          anchor(!code.empty() && code.front() == U'^'), begin(subject.chars.data()),
          end(subject.chars.data() + subject.chars.size())
    {
        // To the matcher '^' would be an ordinary character, so matching starts behind it, and
        // find and replaceAll stop after one start instead.
        if (anchor) {
            ++pattern;
        }
    }

    // Must stay declared before matcher, which points into its characters. For the same reason a
    // copied Search would still point into the first one.
    Subject subject;
    Matcher matcher;
    const char32_t* pattern;
    bool anchor;
    const char32_t* begin;
    const char32_t* end;
};

std::size_t characterAt(const std::vector<std::size_t>& offsets, std::size_t byteOffset)
{
    // The first character that starts at or after the byte offset.
    std::size_t i = 0;
    // The last entry is the text's length, so the result is at most the end position. An offset
    // inside a character moves on to the next: in "éa" the offsets are 0, 2, 3, and byte 1 gives
    // character 1, the 'a'.
    while (i + 1 < offsets.size() && offsets[i] < byteOffset) {
        ++i;
    }
    return i;
}

PatternMatch makeMatch(const Matcher& matcher, const Subject& subject, std::string_view text, std::size_t begin,
                       std::size_t end)
{
    PatternMatch match;
    match.begin = subject.offsets[begin];
    match.end = subject.offsets[end];
    for (std::size_t i = 0; i < matcher.level(); ++i) {
        const std::size_t start = matcher.captureStart(i);
        const std::ptrdiff_t length = matcher.captureLength(i);
        if (length == kCapPosition) {
            // A position counts characters from 1, whereas begin and end count bytes from 0: for
            // "éa" a "()" before the 'a' gives 2, where the byte offset is also 2, but before the
            // 'é' it gives 1 against 0.
            match.captures.push_back({{}, start + 1});
            continue;
        }
        const std::size_t from = subject.offsets[start];
        // A capture may reach the end of the text; the extra last offset serves that case.
        const std::size_t to = subject.offsets[start + static_cast<std::size_t>(length)];
        match.captures.push_back({std::string(text.substr(from, to - from)), std::nullopt});
    }
    return match;
}

} // namespace

std::u32string decodeCharacters(std::string_view text, std::vector<std::size_t>* offsets)
{
    std::u32string out;
    out.reserve(text.size());
    if (offsets != nullptr) {
        offsets->clear();
        offsets->reserve(text.size() + 1);
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (offsets != nullptr) {
            offsets->push_back(pos);
        }
        if (auto cp = host::decodeUtf8(text, pos)) {
            out.push_back(*cp);
        } else {
            // A byte that does not decode becomes one character of its own, 0xFF as 0xDCFF, in the
            // surrogate range where Unicode has no characters. Decoding goes on at the next byte,
            // so offsets still cover the whole text.
            out.push_back(static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(text[pos])));
            ++pos;
        }
    }
    if (offsets != nullptr) {
        // The closing entry lets the end of any range be looked up like its start, and gives even
        // empty text one offset.
        offsets->push_back(text.size());
    }
    return out;
}

Result<TextPattern> TextPattern::compile(std::string_view pattern)
{
    TextPattern compiled;
    compiled.source_ = std::string(pattern);
    compiled.code_ = decodeCharacters(pattern);
    const char32_t* begin = compiled.code_.data();
    const char32_t* end = begin + compiled.code_.size();
    const char32_t* p = begin;
    if (p < end && *p == U'^') {
        ++p;
    }
    std::size_t open = 0;
    const auto at = [&](const char32_t* where) { return " at character " + std::to_string(where - begin + 1); };
    // Walks the items in the same steps as matchHere, so that whatever passes here can be stepped
    // through there. A change to the pattern's form has to be made in both.
    while (p < end) {
        if (*p == U'(') {
            ++compiled.captureCount_;
            ++open;
            ++p;
            continue;
        }
        if (*p == U')') {
            if (open == 0) {
                return fail("unmatched ')'" + at(p) + " in pattern \"" + compiled.source_ + "\"");
            }
            --open;
            ++p;
            continue;
        }
        if (*p == U'$' && p + 1 == end) {
            ++p;
            continue;
        }
        std::string error;
        const char32_t* ep = itemEnd(p, end, &error);
        if (ep == nullptr) {
            return fail(error + at(p) + " in pattern \"" + compiled.source_ + "\"");
        }
        p = ep;
        // One repeat sign belongs to the item. A second one, or one after a ')', is an ordinary
        // character: "a**" is any run of 'a' followed by a '*'.
        if (p < end && isRepeat(*p)) {
            ++p;
        }
    }
    if (open != 0) {
        return fail("unfinished capture in pattern \"" + compiled.source_ + "\"");
    }
    if (compiled.captureCount_ > kMaxCaptures) {
        return fail("too many captures in pattern \"" + compiled.source_ + "\"");
    }
    return compiled;
}

Result<std::optional<PatternMatch>> TextPattern::find(std::string_view text, std::size_t from) const
{
    // An offset equal to the length goes on, since a pattern may match empty text at the end; one
    // beyond it is no match rather than an error.
    if (from > text.size()) {
        return std::optional<PatternMatch>{};
    }
    Search search(text, code_);
    Matcher& matcher = search.matcher;
    // Every start from `from` to the end of the text, the end included (an empty match there).
    for (const char32_t* s = search.begin + characterAt(search.subject.offsets, from);; ++s) {
        matcher.reset();
        if (const char32_t* e = matcher.match(s, search.pattern)) {
            return std::optional<PatternMatch>{makeMatch(matcher, search.subject, text,
                                                         static_cast<std::size_t>(s - search.begin),
                                                         static_cast<std::size_t>(e - search.begin))};
        }
        // Tested before moving on, because a null with an error is a refusal and must not be
        // reported as no match.
        if (matcher.error()) {
            return fail(*matcher.error() + " (pattern \"" + source_ + "\")");
        }
        // Tested after the attempt, so the end position gets its try. An anchored pattern is tried
        // once, at the character `from` leads to, not at the start of the text.
        if (search.anchor || s == search.end) {
            return std::optional<PatternMatch>{};
        }
    }
}

Result<std::string> TextPattern::replaceAll(std::string_view text, std::string_view replacement) const
{
    // The replacement is checked whole first, so that a bad one fails whether or not it is used.
    const std::size_t captureLimit = captureCount_ == 0 ? 1 : captureCount_;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        if (replacement[i] != '%') {
            continue;
        }
        ++i;
        if (i == replacement.size()) {
            return fail("replacement \"" + std::string(replacement) + "\" ends with '%'");
        }
        const char c = replacement[i];
        if (c == '%') {
            continue;
        }
        if (c < '0' || c > '9') {
            return fail("invalid use of '%' in replacement \"" + std::string(replacement) + "\"");
        }
        // %0 is the whole match and passes for every pattern. Without captures the limit is 1, so
        // %1 passes and also means the whole match, while %2 fails.
        if (static_cast<std::size_t>(c - '0') > captureLimit) {
            return fail("replacement \"" + std::string(replacement) + "\" names capture " + std::string(1, c) +
                        " that pattern \"" + source_ + "\" lacks");
        }
    }

    Search search(text, code_);
    Matcher& matcher = search.matcher;
    const Subject& subject = search.subject;
    const char32_t* srcBegin = search.begin;
    const char32_t* srcEnd = search.end;
    const auto bytes = [&](const char32_t* from, const char32_t* to) {
        const std::size_t a = subject.offsets[static_cast<std::size_t>(from - srcBegin)];
        const std::size_t b = subject.offsets[static_cast<std::size_t>(to - srcBegin)];
        return text.substr(a, b - a);
    };

    std::string out;
    out.reserve(text.size());
    const char32_t* s = srcBegin;
    // The end of the last match, where an empty match is refused so that the walk moves on.
    // Replacing "x*" by "-" in "axb" gives "-a-b-": after "x" is replaced, the empty match before
    // 'b' is passed over.
    const char32_t* lastMatch = nullptr;
    while (true) {
        matcher.reset();
        const char32_t* e = matcher.match(s, search.pattern);
        if (matcher.error()) {
            return fail(*matcher.error() + " (pattern \"" + source_ + "\")");
        }
        if (e != nullptr && e != lastMatch) {
            for (std::size_t i = 0; i < replacement.size(); ++i) {
                if (replacement[i] != '%') {
                    out.push_back(replacement[i]);
                    continue;
                }
                // The character after % is there and is a '%' or a digit, as the check of the
                // replacement has made sure.
                const char c = replacement[++i];
                if (c == '%') {
                    out.push_back('%');
                    continue;
                }
                const std::size_t index = static_cast<std::size_t>(c - '0');
                if (index == 0 || matcher.level() == 0) {
                    out.append(bytes(s, e));
                    continue;
                }
                const std::size_t start = matcher.captureStart(index - 1);
                const std::ptrdiff_t length = matcher.captureLength(index - 1);
                if (length == kCapPosition) {
                    out += std::to_string(start + 1);
                } else {
                    out.append(bytes(srcBegin + start, srcBegin + start + length));
                }
            }
            // The text goes on from the end of the match, so replaced text is not searched again.
            s = lastMatch = e;
        } else if (s < srcEnd) {
            out.append(bytes(s, s + 1));
            ++s;
        } else {
            break;
        }
        // An anchored pattern gets one attempt; the text after it is copied below as it is.
        if (search.anchor) {
            break;
        }
    }
    out.append(bytes(s, srcEnd));
    return out;
}

} // namespace data
