/*
 * Saves and loads per-player settings by joining a key's name with the user id, writing integers
 * or text by the key's type and flushing after each save.
 */
#include "ui/team_mode_keys.h"

#include "data/value.h"

namespace ui {

std::string multiModelKey(const data::SettingKey& key, long long userId)
{
    // Name "k" and user 42 give "k42".
    return std::string(key.key) + std::to_string(userId);
}

std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const data::SettingKey& key, std::string_view value)
{
    const std::string name = multiModelKey(key, userId);
    if ((key.type == data::SettingType::Text)) {
        store.setString(name, value);
    } else {
        const auto number = data::numberOf(value);
        // The cast drops a fraction, so 7.9 is stored as 7.
        store.setInteger(name, number ? static_cast<long long>(*number) : 0);
    }
    return store.flush();
}

std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const data::SettingKey& key, long long value)
{
    if ((key.type == data::SettingType::Text)) {
        // Hands the digits to the text overload, which also does the flush.
        return saveMultiModelData(store, userId, key, std::to_string(value));
    }
    store.setInteger(multiModelKey(key, userId), value);
    return store.flush();
}

long long loadMultiModelInteger(const host::store::SettingsStore& store, long long userId, const data::SettingKey& key)
{
    // The default is stored as text and converted here, 0 if it is no number. Neither loader
    // checks the key's type, so the caller must pick the matching one.
    return store.getInteger(multiModelKey(key, userId), static_cast<long long>(data::numberOr(key.defaultValue, 0)));
}

std::string loadMultiModelText(const host::store::SettingsStore& store, long long userId, const data::SettingKey& key)
{
    return store.getString(multiModelKey(key, userId), key.defaultValue);
}

} // namespace ui
