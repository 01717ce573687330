/*
 * Gathers the setting constants in one array for lookup by spelling, and reads settings through
 * typed functions that refuse a key of the wrong type or store before asking the store. The
 * readers use the constant they are given and do not search the array, so a constant left out of
 * it can still be read, but findSettingKey gives null for it.
 */
#include "data/settings_keys.h"

#include <stdexcept>

#include "host/store/protected_store.h"
#include "host/store/settings_store.h"
#include "host/util/number_text.h"

namespace data {

namespace {

constexpr SettingKey kKeys[] = {
    kBackgroundMusicVolume,
    kEffectsVolume,
    kLastScriptError,
    kPlatform,
    kChannelType,
    kNetworkType,
    kAccountName,
    kPassword,
    kAccessToken,
    kLoginKey,
    kAccountNameTemp,
    kPasswordTemp,
    kLastAccountNum,
    kQuickRegisterPassword,
    kNickName,
    kDownOtherRes,
    kOtherResServer,
    kIsSandbox,
    kShareAppKey,
    kShareWechatAppId,
    kShareQQAppId,
    kShareGoogleClientId,
    kShareGoogleClientSecret,
    kShareGoogleRedirectUri,
    kMModelState,
    kMModelHost,
    kMModelPort,
    kServerId1,
    kServerName,
    kServerIp,
    kServerPort,
    kLastServerCount,
    kPendingPayOrders,
};

void check(const SettingKey& key, SettingType type, SettingStore store)
{
    if (key.type != type || key.store != store) {
        throw std::logic_error("setting " + std::string(key.key) + " read as another type or from another store");
    }
}

} // namespace

std::span<const SettingKey> settingKeys()
{
    return kKeys;
}

const SettingKey* findSettingKey(std::string_view key)
{
    for (const auto& k : kKeys) {
        if (k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

std::string readText(const host::store::SettingsStore& settings, const SettingKey& key)
{
    check(key, SettingType::Text, SettingStore::Plain);
    return settings.getString(key.key, std::string(key.defaultValue));
}

long long readInteger(const host::store::SettingsStore& settings, const SettingKey& key)
{
    check(key, SettingType::Integer, SettingStore::Plain);
    // The default is parsed from its text at every call; one that is no number reads as 0.
    return settings.getInteger(key.key, host::parseNumber<long long>(key.defaultValue).value_or(0));
}

std::optional<std::string> readSecret(const host::store::ProtectedStore& secrets, const SettingKey& key)
{
    check(key, SettingType::Text, SettingStore::Protected);
    // The table's default plays no part here: the caller gets the store's own answer and must
    // handle an empty one.
    return secrets.get(key.key);
}

} // namespace data
