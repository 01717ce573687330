#pragma once
// The small shared services as screens call them: dates in the device's local time, the world
// boss window on the server clock, and the team-mode keys of the logged-in player.

#include <optional>
#include <string>
#include <string_view>

#include "data/settings_keys.h"
#include "ui/formats.h"
#include "ui/world_boss_window.h"

namespace app {
class App;
}

namespace ui {

std::string formatDate(app::App& app, long long milliseconds, std::string_view format = kDefaultDateFormat);
// `checkWorldBossOpenState` at the server time (getServerTime).
WorldBossState checkWorldBossOpenState(app::App& app, bool openFlag);

// `saveMultiModelData` and `loadMultiModelData` under the player's user id; without a player
// record nothing is saved and the loads give 0 and the empty text. A store that cannot be written
// is a warning.
void saveMultiModelData(app::App& app, const data::SettingKey& key, std::string_view value);
void saveMultiModelData(app::App& app, const data::SettingKey& key, long long value);
long long loadMultiModelInteger(app::App& app, const data::SettingKey& key);
std::string loadMultiModelText(app::App& app, const data::SettingKey& key);

} // namespace ui
