#pragma once
// The team mode's saved state, one set per player (data/settings_keys.h: kMModelState,
// kMModelHost, kMModelPort, each followed by the user id). Team-mode screens and the home screen
// write and read them.

#include <optional>
#include <string>
#include <string_view>

#include "data/settings_keys.h"
#include "host/store/settings_store.h"

namespace ui {

// The key of a player: the name followed by the user id's digits.
std::string multiModelKey(const data::SettingKey& key, long long userId);

// `saveMultiModelData`: stores the value as the key's type wants (a text key keeps an integer's
// digits; an integer key reads a text as the integer it spells, 0 for any other text) and writes
// the store through. The reason when the store could not be written.
std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const data::SettingKey& key, std::string_view value);
std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const data::SettingKey& key, long long value);

// `loadMultiModelData`: the integer (0 when never written) or the text (empty when never written).
long long loadMultiModelInteger(const host::store::SettingsStore& store, long long userId, const data::SettingKey& key);
std::string loadMultiModelText(const host::store::SettingsStore& store, long long userId, const data::SettingKey& key);

} // namespace ui
