/*
 * Writes request bodies and URLs as text. Params stores each value in its final literal form and
 * literal joins them; Form percent-encodes each value as it is added and body joins the pairs.
 * buildGameBody nests the two, with the whole params literal as one form value. Names are checked
 * as they come in, and a bad one throws std::invalid_argument before a body exists. Pairs keep the
 * order they were added in, and repeated names are not merged.
 */
#include "app/request_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "host/util/percent_encode.h"
#include "host/util/secret_names.h"

namespace app {

namespace {

// Explicit ranges keep the test independent of the locale, and bytes of non-ASCII letters fail it.
bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void requireBareWord(std::string_view word, const char* what)
{
    if (!isBareWord(word)) {
        throw std::invalid_argument(std::string(what) + " must be a bare word: \"" + std::string(word) + "\"");
    }
}

// Whole values below 2^53 are written without a fraction or exponent, so 3.0 gives "3". Others get
// 17 significant digits, enough to read the same double back: 0.1 gives "0.10000000000000001".
std::string formatDouble(double value)
{
    // Infinity and NaN would print as words, not numbers.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a request parameter must be a finite number");
    }
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

} // namespace

bool isBareWord(std::string_view word)
{
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) {
        return false;
    }
    return std::all_of(word.begin(), word.end(), [](char c) { return isAsciiAlnum(c) || c == '_'; });
}

std::string encodeFormValue(std::string_view value)
{
    return host::percentEncode(value, [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, would pass
        // the <= 0x20 test, and non-ASCII text would be encoded too.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '%' || c == '&' || c == '=' || c == '+' || c == '#';
    });
}

std::string quoteLiteralText(std::string_view value)
{
    static constexpr std::string_view kDelimiters = "'\"\\,{}[]:&=%+#? ";
    std::string out = "'";
    out.reserve(value.size() + 2);
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kDelimiters.find(c) != std::string_view::npos) {
            out += "\\u00";
            out.push_back(host::kHexDigits[byte >> 4]);
            out.push_back(host::kHexDigits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    out += "'";
    return out;
}

std::string FormBody::masked() const
{
    // Beyond the shared secret names, the client keeps the login forms' account name out of its
    // own debug lines (the servers' logs may show it).
    std::string out = host::maskSecrets(text_);
    std::size_t at = 0;
    // At each turn `at` is the start of a pair, so a field such as "username=" does not match. In
    // "op=x&name=bob" the second turn starts at 5 and replaces "bob" with "***". An empty name
    // value is left as it is.
    while (at <= out.size()) {
        const std::size_t end = std::min(out.find('&', at), out.size());
        if (out.compare(at, 5, "name=") == 0 && end > at + 5) {
            out.replace(at + 5, end - at - 5, "***");
            at += 9; // "name=***&"
        } else {
            at = end + 1;
        }
    }
    return out;
}

// Stores `written` untouched, and literal does not escape it later, so each caller must pass text
// that is already quoted, escaped or known to be bare.
void Params::add(std::string_view key, std::string written)
{
    requireBareWord(key, "a parameter name");
    entries_.emplace_back(std::string(key), std::move(written));
}

Params& Params::number(std::string_view key, long long value)
{
    add(key, std::to_string(value));
    return *this;
}

Params& Params::number(std::string_view key, double value)
{
    add(key, formatDouble(value));
    return *this;
}

Params& Params::flag(std::string_view key, bool value)
{
    add(key, value ? "1" : "0");
    return *this;
}

Params& Params::text(std::string_view key, std::string_view value)
{
    add(key, quoteLiteralText(value));
    return *this;
}

Params& Params::bareWord(std::string_view key, std::string_view value)
{
    // The value goes into the literal without quotes, so this check is what keeps delimiters out
    // of it.
    requireBareWord(value, "a bare parameter value");
    add(key, std::string(value));
    return *this;
}

Params& Params::idList(std::string_view key, const std::vector<long long>& ids)
{
    // Quoted by hand because quoteLiteralText would escape the commas. Ids 3 and 5 give '3,5'; an
    // empty list gives ''.
    std::string joined = "'";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) {
            joined += ',';
        }
        joined += std::to_string(ids[i]);
    }
    joined += "'";
    add(key, std::move(joined));
    return *this;
}

std::string Params::literal() const
{
    std::string out = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        out += entries_[i].first;
        out += ':';
        out += entries_[i].second;
    }
    out += "}";
    return out;
}

Form::Form(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    for (const auto& [name, value] : pairs) {
        add(name, value);
    }
}

Form& Form::add(std::string_view name, std::string_view value)
{
    requireBareWord(name, "a form field name");
    // Encoding happens once, here. body only joins, since a second pass would turn each "%" into
    // "%25".
    pairs_.emplace_back(std::string(name), encodeFormValue(value));
    return *this;
}

FormBody Form::body() const
{
    std::string out;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (i != 0) {
            out += '&';
        }
        out += pairs_[i].first;
        out += '=';
        out += pairs_[i].second;
    }
    return FormBody(std::move(out));
}

GameCall GameCall::of(std::string c, std::string m, Params params)
{
    requireBareWord(c, "a controller name");
    requireBareWord(m, "a method name");
    return GameCall{std::move(c), std::move(m), std::move(params)};
}

GameCall GameCall::withoutParams(std::string c, std::string m)
{
    requireBareWord(c, "a controller name");
    requireBareWord(m, "a method name");
    // The monostate makes buildGameBody leave the params field out, whereas an empty Params still
    // sends "params={}".
    return GameCall{std::move(c), std::move(m), std::monostate{}};
}

FormBody buildGameBody(const GameCall& call, std::string_view playerKey)
{
    // Checked again because GameCall is a plain struct that can be filled without going through of
    // or withoutParams.
    requireBareWord(call.c, "a controller name");
    requireBareWord(call.m, "a method name");
    Form form;
    form.add("c", call.c).add("m", call.m);
    if (const auto* params = std::get_if<Params>(&call.params)) {
        form.add("params", params->literal());
    }
    form.add("k", playerKey);
    return form.body();
}

std::string gameUrl(std::string_view otherSeverIp)
{
    return std::string(otherSeverIp) + "/ZUDudIzozev/api?";
}

// The path is inserted without encoding, so it must already be fit for a URL. "h:1" and "area"
// give "h:1/ZOZovu/area?".
std::string platformUrl(std::string_view PlatformSeverIp, std::string_view path, bool trailingQuestionMark)
{
    std::string url = std::string(PlatformSeverIp) + "/ZOZovu/" + std::string(path);
    if (trailingQuestionMark) {
        url += "?";
    }
    return url;
}

} // namespace app
