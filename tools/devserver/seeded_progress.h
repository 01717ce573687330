#pragma once
// What the operations answered over a role's own progress share: a quoted id list as the client
// writes it, and a handler run over one part of the role's progress, seeded from a fixture on
// first use.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"
#include "devserver/json_util.h"

namespace devserver {

// A quoted id list as the client writes it ("3,5,8"): its ids in order; nothing for an absent,
// empty or malformed list (an id of other than 1 to 15 digits).
std::optional<std::vector<long long>> idListParam(const nlohmann::json& params, const char* name);

using SeededBody = std::function<nlohmann::json(const GameRequest&, ServerContext&, nlohmann::json& part)>;

// Runs `body` over the role's progress part `key`, made from the fixture `seed` (its "note"
// dropped) the first time; a seed that cannot be read is refused (system error) rather than
// answered with an empty part.
GameHandler withSeededProgress(std::string key, std::string seed, SeededBody body);

} // namespace devserver
