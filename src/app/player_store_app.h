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
// A reply's store part decoded at the edge: merged whole (its steps).
template <unsigned Steps>
void mergeStorePart(App& app, const data::StorePart<Steps>& part);
void updateDataCache(App& app, const data::StoreUpdate& update);
void updatePlayerCache(App& app, const data::PlayerUpdate& update);
std::optional<std::string> updatePlayerCache(App& app, const nlohmann::json& result);

} // namespace app
