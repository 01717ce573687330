/*
 * Turns the optional error from parseJsonLimited into a variant of value or message.
 */
#include "host/engine/json_util.h"

namespace host {

std::variant<nlohmann::json, JsonError> parseJson(std::string_view text, int maxDepth)
{
    nlohmann::json value;
    if (auto error = parseJsonLimited(text, value, maxDepth)) {
        return JsonError{*error};
    }
    return value;
}

} // namespace host
