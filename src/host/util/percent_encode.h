#pragma once
// The one percent-encoder: bytes a caller's rule picks are written as %XX (upper-case hex), the
// rest as they are. Form values and request targets each have their own rule.

#include <string>
#include <string_view>

namespace host {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Appends "%XX" for one byte.
inline void appendPercentEscape(std::string& out, unsigned char byte)
{
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

// `mustEncode(c)` says whether a character is written as %XX; it is called once per character,
// in order, so a rule may keep state (a URL's query part, for example).
template <class Rule>
std::string percentEncode(std::string_view text, Rule mustEncode)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (mustEncode(c)) {
            appendPercentEscape(out, static_cast<unsigned char>(c));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace host
