#include "host/util/secret_names.h"

#include <algorithm>
#include <optional>

#include "host/util/form_text.h"

namespace host {

namespace {

constexpr std::string_view kMask = "***";
// Deeper nesting inside `params` is masked whole rather than followed.
constexpr int kMaxLiteralDepth = 32;

std::string smallLetters(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Ends a bare word: punctuation of the literal, and a quote, which starts a quoted text (one
// left open must not pass as part of a word: it may hold the rest of the form).
bool isDelimiter(char c)
{
    return c == ',' || c == '{' || c == '}' || c == '[' || c == ']' || c == '\'' || c == '"';
}

// Copies an object literal, masking the values of secret keys. Reads quoted texts ('...' or
// "..." with backslash escapes), objects, lists and bare words; anything else is copied a
// character at a time, so that every step moves on.
class LiteralMasker {
public:
    explicit LiteralMasker(std::string_view text) : text_(text) {}

    // The literal is read as the members of an object whether or not its braces are there, so
    // that "password:'x'" without them is masked too.
    std::string run()
    {
        if (!text_.empty() && text_.front() == '{') {
            ++pos_;
            out_ += '{';
        }
        members(1, false);
        return std::move(out_);
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    void copySpace()
    {
        while (!atEnd() && isSpace(peek())) {
            out_ += text_[pos_++];
        }
    }

    // The end of the quoted text at `at`, just after its closing quote; nothing when it is not
    // closed before the end of the literal.
    std::optional<std::size_t> quotedEnd(std::size_t at) const
    {
        const char quote = text_[at];
        for (std::size_t i = at + 1; i < text_.size(); ++i) {
            if (text_[i] == '\\') {
                ++i;
            } else if (text_[i] == quote) {
                return i + 1;
            }
        }
        return std::nullopt;
    }

    // The end of the value at pos, nested values and quoted texts skipped whole.
    std::size_t valueEnd(std::size_t at) const
    {
        int depth = 0;
        std::size_t i = at;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == '\'' || c == '"') {
                i = quotedEnd(i).value_or(text_.size());
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    return i;
                }
                --depth;
            } else if (c == ',' && depth == 0) {
                return i;
            }
            ++i;
        }
        return i;
    }

    // A quoted text that is never closed may have swallowed whatever followed it in the form
    // (a login key): it is masked from its opening quote on.
    void copyQuoted()
    {
        const auto end = quotedEnd(pos_);
        if (!end) {
            pos_ = text_.size();
            out_ += kMask;
            return;
        }
        out_.append(text_.substr(pos_, *end - pos_));
        pos_ = *end;
    }

    void maskValue()
    {
        pos_ = valueEnd(pos_);
        out_ += kMask;
    }

    void value(int depth)
    {
        copySpace();
        if (atEnd()) {
            return;
        }
        const char c = peek();
        if ((c == '{' || c == '[') && depth >= kMaxLiteralDepth) {
            maskValue();
            return;
        }
        if (c == '{') {
            object(depth + 1);
        } else if (c == '[') {
            list(depth + 1);
        } else if (c == '\'' || c == '"') {
            copyQuoted();
        } else {
            const std::size_t start = pos_;
            while (!atEnd() && !isDelimiter(peek())) {
                ++pos_;
            }
            if (pos_ == start) {
                ++pos_; // a stray closer
            }
            out_.append(text_.substr(start, pos_ - start));
        }
    }

    // The name of the key at pos, copied; pos after it.
    std::string key()
    {
        if (peek() == '\'' || peek() == '"') {
            const std::size_t end = quotedEnd(pos_).value_or(text_.size());
            std::string name(text_.substr(pos_ + 1, end > pos_ + 1 ? end - pos_ - 2 : 0));
            copyQuoted();
            return name;
        }
        const std::size_t start = pos_;
        while (!atEnd() && peek() != ':' && !isDelimiter(peek()) && !isSpace(peek())) {
            ++pos_;
        }
        out_.append(text_.substr(start, pos_ - start));
        return std::string(text_.substr(start, pos_ - start));
    }

    void object(int depth)
    {
        out_ += text_[pos_++]; // '{'
        members(depth, true);
    }

    // Key-value members up to the closing brace (when `nested`) or the end of the text.
    void members(int depth, bool nested)
    {
        while (true) {
            copySpace();
            if (atEnd()) {
                return;
            }
            if (peek() == '}' && nested) {
                out_ += text_[pos_++];
                return;
            }
            if (peek() == ',' || peek() == '}' || peek() == ']') {
                out_ += text_[pos_++];
                continue;
            }
            const std::size_t before = pos_;
            const std::string name = key();
            copySpace();
            if (!atEnd() && peek() == ':') {
                out_ += text_[pos_++];
                copySpace();
                if (isSecretName(name)) {
                    maskValue();
                } else {
                    value(depth);
                }
            } else if (pos_ == before) {
                value(depth); // no key here ('{' or '[' where a key belongs): read it as a value
            }
        }
    }

    void list(int depth)
    {
        out_ += text_[pos_++]; // '['
        while (true) {
            copySpace();
            if (atEnd()) {
                return;
            }
            if (peek() == ']') {
                out_ += text_[pos_++];
                return;
            }
            if (peek() == ',') {
                out_ += text_[pos_++];
                continue;
            }
            value(depth);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string out_;
};

} // namespace

bool isSecretName(std::string_view name)
{
    const std::string small = smallLetters(name);
    const std::string_view n(small);
    return std::any_of(kSecretNames.begin(), kSecretNames.end(), [n](const SecretNameRule& rule) {
        switch (rule.match) {
        case SecretNameRule::Match::whole:
            return n == rule.text;
        case SecretNameRule::Match::ending:
            return n.ends_with(rule.text);
        case SecretNameRule::Match::containing:
            return n.find(rule.text) != std::string_view::npos;
        }
        return false;
    });
}

std::string maskSecrets(std::string_view formText)
{
    std::string out;
    out.reserve(formText.size());
    std::size_t pos = 0;
    while (pos <= formText.size()) {
        std::size_t nameEnd = pos;
        while (nameEnd < formText.size() && formText[nameEnd] != '=' && formText[nameEnd] != '&') {
            ++nameEnd;
        }
        const std::string_view rawName = formText.substr(pos, nameEnd - pos);
        const std::string name = percentDecode(rawName);
        out.append(rawName);
        if (nameEnd < formText.size() && formText[nameEnd] == '=') {
            const bool params = name == "params";
            std::size_t openQuote = std::string_view::npos;
            const std::size_t end = formValueEnd(formText, nameEnd + 1, params, &openQuote);
            const std::string_view value = formText.substr(nameEnd + 1, end - nameEnd - 1);
            out += '=';
            if (isSecretName(name)) {
                out += kMask;
            } else if (params && openQuote != std::string_view::npos) {
                // An open quote took the rest of the form into `params`: masked from there on.
                out += LiteralMasker(percentDecode(value.substr(0, openQuote - nameEnd - 1))).run();
                if (!std::string_view(out).ends_with(kMask)) {
                    out += kMask;
                }
            } else if (params) {
                out += LiteralMasker(percentDecode(value)).run();
            } else {
                out.append(value);
            }
            pos = end;
        } else {
            pos = nameEnd;
        }
        if (pos >= formText.size()) {
            break;
        }
        out += '&';
        ++pos;
    }
    return out;
}

} // namespace host
