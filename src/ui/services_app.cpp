/*
 * Binds the shared date, world boss and team-mode helpers to the running application, which
 * supplies the clock, server time, settings store and player record. Both save overloads go
 * through one template and, like the loads, first look up the player's user id, under which the
 * values are kept.
 */
#include "ui/services_app.h"

#include "app/application.h"
#include "app/error_hook.h"
#include "app/server_time.h"
#include "app/win01b_data.h"
#include "host/native/native_services.h"
#include "host/store/settings_store.h"
#include "ui/team_mode_keys.h"

namespace ui {

namespace {

std::optional<long long> userId(app::App& app)
{
    const auto& player = app.state<app::Win01bData>().playerInfo;
    return player ? std::optional<long long>(player->userId) : std::nullopt;
}

// Without an id it returns before touching the store. A failed write only raises a warning; the
// caller is not told.
template <class V>
void save(app::App& app, const data::SettingKey& key, V value)
{
    const auto id = userId(app);
    if (!id) {
        return;
    }
    if (auto failed = ui::saveMultiModelData(app.settings(), *id, key, value)) {
        app::warning(app, "saveMultiModelData " + std::string(key.key) + ": " + *failed);
    }
}

} // namespace

std::string formatDate(app::App& app, long long milliseconds, std::string_view format)
{
    return formatDate(app.native().clock(), milliseconds, format);
}

WorldBossState checkWorldBossOpenState(app::App& app, bool openFlag)
{
    return checkWorldBossOpenState(app.native().clock(), app::getServerTime(app), openFlag);
}

void saveMultiModelData(app::App& app, const data::SettingKey& key, std::string_view value)
{
    save(app, key, value);
}

void saveMultiModelData(app::App& app, const data::SettingKey& key, long long value)
{
    save(app, key, value);
}

long long loadMultiModelInteger(app::App& app, const data::SettingKey& key)
{
    const auto id = userId(app);
    // A caller cannot tell the 0 given without a player from a stored 0.
    return id ? ui::loadMultiModelInteger(app.settings(), *id, key) : 0;
}

std::string loadMultiModelText(app::App& app, const data::SettingKey& key)
{
    const auto id = userId(app);
    return id ? ui::loadMultiModelText(app.settings(), *id, key) : std::string();
}

} // namespace ui
