#pragma once
// The team mode's saved state, one set per player: the name followed by the player's user id
// ("MModelState10001"). Team-mode screens and the home screen write and read them.

#include <optional>
#include <string>
#include <string_view>

#include "host/store/settings_store.h"

namespace ui {

struct MultiModelKey {
    std::string_view name;
    bool text; // kept as text; otherwise as an integer
};

// 0 none, 11 in a room, 21 starting or fighting a team battle.
inline constexpr MultiModelKey kMModelState{"MModelState", false};
inline constexpr MultiModelKey kMModelHost{"MModelHost", true}; // the team server's host
inline constexpr MultiModelKey kMModelPort{"MModelPort", false};

// The key of a player: the name followed by the user id's digits.
std::string multiModelKey(const MultiModelKey& key, long long userId);

// `saveMultiModelData`: stores the value as the key's kind wants (a text key keeps the integer's
// digits; an integer key reads a text as the integer it spells, 0 for any other text) and writes
// the store through. The reason when the store could not be written.
std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const MultiModelKey& key, std::string_view value);
std::optional<std::string> saveMultiModelData(host::store::SettingsStore& store, long long userId,
                                              const MultiModelKey& key, long long value);

// `loadMultiModelData`: the integer (0 when never written) or the text (empty when never written).
long long loadMultiModelInteger(const host::store::SettingsStore& store, long long userId, const MultiModelKey& key);
std::string loadMultiModelText(const host::store::SettingsStore& store, long long userId, const MultiModelKey& key);

} // namespace ui
