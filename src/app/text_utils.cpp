/*
 * Counts, splits and wraps UTF-8 text by looking at its bytes. `str2tab` cuts a text into
 * characters and `tab2Str` joins such a list again, with line breaks if a width is given.
 */
#include "app/text_utils.h"

#include "app/module_registry.h"

namespace app {

namespace {

bool isContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}
bool isLead(unsigned char c)
{
    return c <= 0x7F || (c >= 0xC2 && c <= 0xF4);
}

} // namespace

StrCounts countStr(std::string_view text)
{
    StrCounts n;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes add nothing, so a character counts once, at its first byte: "aé" is
        // three bytes but gives all 2, latin 1, other 1.
        if (c >= 0x80 && c <= 0xC1) {
            continue;
        }
        ++n.all;
        if (c <= 0x7F) {
            ++n.latin;
        }
    }
    n.other = n.all - n.latin;
    return n;
}

std::vector<std::string> str2tab(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t end = i + 1;
        // A stray continuation or invalid byte becomes an item of its own, so joining the items
        // gives back the exact input.
        if (isLead(c) && c > 0x7F) {
            while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
        out.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

std::string tab2Str(const std::vector<std::string>& list, std::optional<double> maxWidth,
                    std::optional<double> fontSize, double scale)
{
    std::string out;
    if (!maxWidth && !fontSize) {
        for (const auto& e : list) {
            out += e;
        }
        return out;
    }
    // With only one of the two limits given, the result is empty.
    if (!maxWidth || !fontSize) {
        return out;
    }
    const double narrow = *fontSize * fontWidth * scale;
    double width = 0;
    for (const auto& e : list) {
        // An empty item counts as wide.
        const bool latin = !e.empty() && static_cast<unsigned char>(e[0]) <= 127;
        width += latin ? narrow : 2 * narrow;
        // An item that reaches the limit exactly still fits.
        if (width <= *maxWidth) {
            out += e;
        } else {
            out += '\n';
            out += e;
            width = 0;
        }
    }
    return out;
}

std::string LocalizedString(std::string_view key)
{
    (void)key;
    throw ScriptError("弃用");
}

} // namespace app
