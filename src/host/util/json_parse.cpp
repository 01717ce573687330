#include "host/util/json_parse.h"

#include <utility>

namespace host {

namespace {

// The deepest nesting of objects and arrays in `text`, stopping as soon as it passes `maxDepth`.
// Brackets inside strings do not count. Exact for any text the JSON parser accepts; on other
// text the parser reports the fault.
bool nestsWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> parseJsonLimited(std::string_view text, nlohmann::json& out, int maxDepth)
{
    // The depth is checked by a scan before the parse rather than by a parser callback: the
    // callback parser looks through every member of an object each time one of its members
    // closes, which is quadratic in the size of the large objects of a picture set or a reply.
    if (!nestsWithin(text, maxDepth)) {
        return "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        return std::string("malformed JSON: ") + e.what();
    }
}

} // namespace host
