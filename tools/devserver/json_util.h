#pragma once
// JSON reading and writing that never trusts its input: nesting is capped before parsing and
// text that is not valid UTF-8 is written with replacement characters instead of throwing.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/result.h"
#include "host/util/json_parse.h"

namespace devserver {

inline constexpr int kMaxJsonDepth = host::kMaxJsonDepth;

// `what` names the source (a file name) in the failure text.
Result<nlohmann::json> parseJson(std::string_view text, std::string_view what, int maxDepth = kMaxJsonDepth);

std::string dumpJson(const nlohmann::json& value);

// A whole number as the client writes it: bare (an integer, or a whole number a double holds
// exactly) or quoted digits ("12"); nothing for any other value.
std::optional<long long> wholeValue(const nlohmann::json& value);
// The same for a request parameter; nothing when it is absent.
std::optional<long long> wholeParam(const nlohmann::json& params, const char* name);
// A bare whole number of a record the dev server keeps: 0 when absent or of another kind.
long long whole(const nlohmann::json& object, const char* key);
// The first record of a list whose "id" is `id` (a held card, say); null when none is.
nlohmann::json* entryWithId(nlohmann::json& list, long long id);
const nlohmann::json* entryWithId(const nlohmann::json& list, long long id);

} // namespace devserver
