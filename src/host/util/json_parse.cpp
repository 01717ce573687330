#include "host/util/json_parse.h"

#include <utility>

namespace host {

namespace {

// Thrown from the parser callback to stop at the first container that is too deep, so that
// nothing of the deep part is built or even scanned further.
struct TooDeep {};

} // namespace

std::optional<std::string> parseJsonLimited(std::string_view text, nlohmann::json& out, int maxDepth)
{
    // The callback sees the number of containers already open when a new one starts.
    auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
        out = std::move(parsed);
        return std::nullopt;
    } catch (const TooDeep&) {
        return "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        return std::string("malformed JSON: ") + e.what();
    }
}

} // namespace host
