#pragma once
// What the other screen areas use of the home hub, without its screen or state.

#include <nlohmann/json.hpp>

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

// The card detail's mode as the back rule reads it (`BackModes::win08aMode`), written when the
// detail opens; nothing before home's module ran.
void noteCardDetailMode(app::App& app, int mode);

} // namespace home
