#pragma once
// The player store merges as reply handlers call them: on the application's store and its
// equipment list. A reply that cannot be read leaves the store as it was; the reason goes to the
// error hook (a debug trace; a tip in debug builds) and is given back.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/player_store.h"

namespace app {

class App;

std::optional<std::string> updateDataCache(App& app, const nlohmann::json& result);
// A reply decoded into data::StoreUpdate at the edge: merged whole.
void updateDataCache(App& app, const data::StoreUpdate& update);
std::optional<std::string> updatePlayerCache(App& app, const nlohmann::json& result);

} // namespace app
