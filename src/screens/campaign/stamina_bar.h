#pragma once
// The stamina bar of the campaign screens' top bars: a progress bar over the bar picture, the
// "power/powerMax" text and the buy button.

#include <string>
#include <string_view>

#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"

namespace app {

class App;

inline constexpr int kPowerTimerTag = 123;
inline constexpr double kPowerRefreshSeconds = 0.5;

// 100 x min(power / powerMax, 1); a cap of 0 or less shows the bar full.
double staminaPercent(long long power, long long powerMax);
// "power/powerMax".
std::string staminaText(long long power, long long powerMax);

// initPowerNode and the bar's member names are in campaign_entries.h.
// `refreshPowerNode`: the bar runs to the new figure in 0.5 s; nothing on a layer not wired.
void refreshPowerNode(App& app, host::Node& layer);
// refreshMapPowerNode (the map's or the stage list's bar) is in campaign_entries.h.

} // namespace app
