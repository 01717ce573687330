#include "devserver/json_util.h"

namespace devserver {
namespace {

// Deepest bracket nesting outside strings; stops counting once past the limit.
bool nestingWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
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

Result<nlohmann::json> parseJson(std::string_view text, std::string_view what, int maxDepth)
{
    if (!nestingWithin(text, maxDepth)) {
        return Failure{std::string(what) + ": nested deeper than " + std::to_string(maxDepth) +
                       " levels"};
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Failure{std::string(what) + ": " + e.what()};
    }
}

std::string dumpJson(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace devserver
