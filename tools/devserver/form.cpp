#include "devserver/form.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace devserver {
namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// End of a value that starts at pos; inside `params` quoted texts are skipped whole.
std::size_t valueEnd(std::string_view text, std::size_t pos, bool quoteAware)
{
    char quote = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '&') {
            return i;
        }
        if (quoteAware && (c == '\'' || c == '"')) {
            quote = c;
        }
    }
    return text.size();
}

} // namespace

Form parseForm(std::string_view text)
{
    Form form;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nameEnd = pos;
        while (nameEnd < text.size() && text[nameEnd] != '=' && text[nameEnd] != '&') {
            ++nameEnd;
        }
        FormField field;
        field.name = percentDecode(text.substr(pos, nameEnd - pos));
        if (nameEnd < text.size() && text[nameEnd] == '=') {
            field.hasValue = true;
            std::size_t end = valueEnd(text, nameEnd + 1, field.name == "params");
            field.value = percentDecode(text.substr(nameEnd + 1, end - nameEnd - 1));
            pos = end;
        } else {
            pos = nameEnd;
        }
        if (!field.name.empty() || field.hasValue) {
            form.push_back(std::move(field));
        }
        if (pos < text.size()) {
            ++pos; // '&'
        }
    }
    return form;
}

std::optional<std::string> formValue(const Form& form, std::string_view name)
{
    for (const auto& f : form) {
        if (f.name == name) {
            return f.value;
        }
    }
    return std::nullopt;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isSecretField(std::string_view name)
{
    static constexpr std::array<std::string_view, 7> exact = {"k", "p1", "p2", "p3", "receipt", "sessionkey", "key"};
    std::string n = lower(name);
    if (std::find(exact.begin(), exact.end(), n) != exact.end()) {
        return true;
    }
    return n.find("pass") != std::string::npos || n.find("token") != std::string::npos ||
           n.find("secret") != std::string::npos;
}

std::string maskForm(std::string_view text)
{
    std::string out;
    bool first = true;
    for (const auto& f : parseForm(text)) {
        if (!first) {
            out += '&';
        }
        first = false;
        out += f.name;
        if (f.hasValue) {
            out += '=';
            out += isSecretField(f.name) ? std::string("***") : f.value;
        }
    }
    return out;
}

} // namespace devserver
