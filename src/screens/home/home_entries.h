#pragma once
// What the other screen areas use of the home hub, without its screen or state.

#include <string>

#include <nlohmann/json.hpp>

#include "data/market_records.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace home {

// `addHeadLayer`: a transparent layer over a screen that never claims a touch.
void addHeadLayer(host::Node& scene);

// The prompt flags another screen's reply brings (`playerPromptInfo`), kept for home's badges
// once home's module ran; before that home asks for them itself.
void setPlayerPrompts(app::App& app, const nlohmann::json& prompts);

// What the arena screen reads and writes of the home table: the Arena.getInfo reply home kept
// (`resultTable`), the lost-battle flag (read and cleared), the formation's return scene
// (`BackModes::gui12Model`), home's ticker, and the secret market's fields of a reply.
const nlohmann::json& arenaEntryReply(app::App& app);
bool takeArenaFightFailed(app::App& app);
void clearArenaFightFailed(app::App& app);
void setFormationReturn(app::App& app, const std::string& scene);
void stopScreenTicker(app::App& app);
void keepSecretMarket(app::App& app, const data::SecretMarket& reply);

} // namespace home
