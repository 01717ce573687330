#pragma once
// JSON parsing with a nesting limit: nlohmann-json can overflow the stack copying very deep input.

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace host {

inline constexpr int kMaxJsonDepth = 64;

struct JsonError {
    std::string message;
};

// The parsed value, or why it could not be parsed (syntax or too deep).
std::variant<nlohmann::json, JsonError> parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

} // namespace host
