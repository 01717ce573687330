#pragma once
// JSON parsing that refuses deep nesting before it is built: nlohmann-json parses any depth but
// recurses when copying or dumping, so a hostile file could crash us later.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

// Most objects and arrays that may enclose one another (the top-level value counts as one).
inline constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`. Gives the reason when the text is not JSON or nests deeper than
// `maxDepth`; `out` is then left untouched.
std::optional<std::string> parseJsonLimited(std::string_view text, nlohmann::json& out, int maxDepth = kMaxJsonDepth);

} // namespace host
