#include "ui/team_mode_keys.h"

#include "data/value.h"

namespace ui {

std::string multiModelKey(const MultiModelKey& key, long long userId)
{
    return std::string(key.name) + std::to_string(userId);
}

std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const MultiModelKey& key, std::string_view value)
{
    const std::string name = multiModelKey(key, userId);
    if (key.text) {
        store.setString(name, value);
    } else {
        const auto number = data::numberOf(value);
        store.setInteger(name, number ? static_cast<long long>(*number) : 0);
    }
    return store.flush();
}

std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const MultiModelKey& key, long long value)
{
    if (key.text) {
        return saveMultiModelData(store, userId, key, std::to_string(value));
    }
    store.setInteger(multiModelKey(key, userId), value);
    return store.flush();
}

long long loadMultiModelInteger(const host::store::SettingsStore& store, long long userId, const MultiModelKey& key)
{
    return store.getInteger(multiModelKey(key, userId), 0);
}

std::string loadMultiModelText(const host::store::SettingsStore& store, long long userId, const MultiModelKey& key)
{
    return store.getString(multiModelKey(key, userId), "");
}

} // namespace ui
