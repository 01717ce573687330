#pragma once
// Reads the `params` object literal of a game request into JSON.
//
// The client writes parameters as "{" key:value pairs "}" with bare keys, text in single quotes
// and bare numbers ("{code:'1001',tenFlag:1}"). The reader is tolerant: double quotes, backslash
// escapes, spaces, nested objects and lists, trailing commas and bare words (taken as text, or
// true/false/null) are accepted. Anything it cannot read is a failure naming what and where.

#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

inline constexpr int kMaxLiteralDepth = 32;

// The literal must be one object, optionally surrounded by spaces; nesting deeper than maxDepth
// objects or lists is refused.
Result<nlohmann::json> parseObjectLiteral(std::string_view text, int maxDepth = kMaxLiteralDepth);

} // namespace devserver
