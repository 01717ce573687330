#include "devserver/json_util.h"

#include <cmath>
#include <exception>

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

std::optional<long long> wholeParam(const nlohmann::json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end()) {
        return std::nullopt;
    }
    if (it->is_number_integer()) {
        return it->get<long long>();
    }
    if (it->is_number()) {
        const double d = it->get<double>();
        if (std::abs(d) < 9.0e15 && d == static_cast<double>(static_cast<long long>(d))) {
            return static_cast<long long>(d);
        }
        return std::nullopt;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        std::size_t used = 0;
        try {
            const long long n = std::stoll(text, &used);
            if (used == text.size()) {
                return n;
            }
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

} // namespace devserver
