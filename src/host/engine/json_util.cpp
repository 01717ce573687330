#include "host/engine/json_util.h"

namespace host {

std::variant<nlohmann::json, JsonError> parseJson(std::string_view text, int maxDepth)
{
    bool tooDeep = false;
    auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) && depth >= maxDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    try {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), limit, true, false);
        if (tooDeep) {
            return JsonError{"nested deeper than " + std::to_string(maxDepth) + " levels"};
        }
        return value;
    } catch (const nlohmann::json::parse_error& e) {
        if (tooDeep) {
            return JsonError{"nested deeper than " + std::to_string(maxDepth) + " levels"};
        }
        return JsonError{e.what()};
    }
}

} // namespace host
