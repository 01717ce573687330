/*
 * Finds where a raw form value ends and decodes its percent escapes. The end has to be found
 * first, since a decoded "%26" would look like a separator.
 */
#include "host/util/form_text.h"

namespace host {

int hexDigitValue(char c)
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

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decoding is a single pass: "%2541" gives "%41", which is not decoded again. A cut-off
        // "%4" at the end is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexDigitValue(text[i + 1]);
            const int lo = hexDigitValue(text[i + 2]);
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

std::size_t formValueEnd(std::string_view text, std::size_t pos, bool quoteAware, std::size_t* openQuote)
{
    char quote = 0;
    std::size_t openedAt = std::string_view::npos;
    std::size_t end = text.size();
    for (std::size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            // Skips the escaped character, so \' does not close the quote.
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '&') {
            end = i;
            break;
        }
        if (quoteAware && (c == '\'' || c == '"')) {
            quote = c;
            openedAt = i;
        }
    }
    // openedAt keeps the place of the last quote even once it is closed, so `quote` decides
    // whether it counts. In {a:'x&y'}&b the quote closes and the end is 9.
    if (openQuote != nullptr) {
        *openQuote = quote != 0 ? openedAt : std::string_view::npos;
    }
    return end;
}

} // namespace host
