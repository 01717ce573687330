#include "devserver/json_util.h"

#include "host/util/json_parse.h"

namespace devserver {

Result<nlohmann::json> parseJson(std::string_view text, std::string_view what, int maxDepth)
{
    nlohmann::json value;
    if (auto error = host::parseJsonLimited(text, value, maxDepth)) {
        return Failure{std::string(what) + ": " + *error};
    }
    return value;
}

std::string dumpJson(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace devserver
