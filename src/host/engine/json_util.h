#pragma once
// JSON parsing with a nesting limit, giving the value or the reason.

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "host/util/json_parse.h"

namespace host {

struct JsonError {
    std::string message;
};

std::variant<nlohmann::json, JsonError> parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

} // namespace host
