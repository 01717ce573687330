#pragma once
// The one table of the keys the game keeps in the settings store and the protected store: key,
// type, default and store. Code reads and writes settings through these constants, never through
// text written at the call site, so that a key is spelled once.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host::store {
class ProtectedStore;
class SettingsStore;
} // namespace host::store

namespace data {

enum class SettingType { Text, Integer };
enum class SettingStore {
    Plain,     // the settings store
    Protected, // the protected (encrypted) store; never logged
};

struct SettingKey {
    std::string_view key;
    SettingType type;
    std::string_view defaultValue; // as text; an Integer's default is a number
    SettingStore store;
};

// Written by the game.
inline constexpr SettingKey kBackgroundMusicVolume{"BackgroundMusicVolume", SettingType::Text, "",
                                                   SettingStore::Plain}; // "false": music muted
inline constexpr SettingKey kEffectsVolume{"EffectsVolume", SettingType::Text, "",
                                           SettingStore::Plain}; // "false": effects muted
inline constexpr SettingKey kLastScriptError{"LastScriptError", SettingType::Text, "", SettingStore::Plain};
// Extra resources: packages fully downloaded, and the resource server's base URL ("http://host:port").
inline constexpr SettingKey kDownOtherRes{"DownOtherRes", SettingType::Integer, "0", SettingStore::Plain};
inline constexpr SettingKey kOtherResServer{"OtherResServer", SettingType::Text, "", SettingStore::Plain};
// Store purchase: the receipt check's sandbox flag.
inline constexpr SettingKey kIsSandbox{"isSandbox", SettingType::Integer, "1", SettingStore::Plain};
// The sharing service's registrations (the publisher's own values; none by default).
inline constexpr SettingKey kShareAppKey{"ShareAppKey", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kShareWechatAppId{"ShareWechatAppId", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kShareQQAppId{"ShareQQAppId", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kShareGoogleClientId{"ShareGoogleClientId", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kShareGoogleClientSecret{"ShareGoogleClientSecret", SettingType::Text, "",
                                                     SettingStore::Protected};
inline constexpr SettingKey kShareGoogleRedirectUri{"ShareGoogleRedirectUri", SettingType::Text, "",
                                                    SettingStore::Plain};
// Written by the host's stand-ins (the device and the channel they stand for).
inline constexpr SettingKey kPlatform{"platform", SettingType::Integer, "0", SettingStore::Plain}; // 1 handheld
inline constexpr SettingKey kChannelType{"channelType", SettingType::Integer, "1", SettingStore::Plain};
inline constexpr SettingKey kNetworkType{"networkType", SettingType::Integer, "1", SettingStore::Plain};
// The saved credentials and the login key.
inline constexpr SettingKey kAccountName{"AccountName", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kPassword{"Password", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kAccessToken{"accessToken", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kLoginKey{"key", SettingType::Text, "", SettingStore::Protected};
// The account screens: the login in progress (copied to the current account when the server
// accepts it), the saved accounts (entries 1 to the count under these prefixes and the entry's
// number; the passwords protected) and the quick registration's proposed password.
inline constexpr SettingKey kAccountNameTemp{"AccountName_temp", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kPasswordTemp{"Password_temp", SettingType::Text, "", SettingStore::Protected};
inline constexpr SettingKey kLastAccountNum{"lastAccountNum", SettingType::Integer, "0", SettingStore::Plain};
inline constexpr std::string_view kLastAccountPrefix = "lastAccount";   // plain
inline constexpr std::string_view kLastPasswordPrefix = "lastPassword"; // protected
// A configuration value the field shows to the player, not a saved password: plain.
inline constexpr SettingKey kQuickRegisterPassword{"quickRegisterPassword", SettingType::Text, "6",
                                                   SettingStore::Plain};
// The nickname last sent; nothing reads it back.
inline constexpr SettingKey kNickName{"nickName", SettingType::Text, "", SettingStore::Plain};
// The chosen area and the area the default choice last took.
inline constexpr SettingKey kServerId1{"serverID1", SettingType::Text, "", SettingStore::Plain}; // "0": none
inline constexpr SettingKey kServerName{"ServerName", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kServerIp{"ServerIp", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kServerPort{"ServerPort", SettingType::Text, "", SettingStore::Plain};
// The recent areas: entries 1 to the count under these prefixes and the entry's number, the
// oldest first.
inline constexpr SettingKey kLastServerCount{"lastServerCount", SettingType::Integer, "0", SettingStore::Plain};
inline constexpr std::string_view kLastServerNamePrefix = "lastServerName";
inline constexpr std::string_view kLastServerHostPrefix = "lastServerHost";
inline constexpr std::string_view kLastServerPortPrefix = "lastServerPort";
inline constexpr std::string_view kLastServerIdPrefix = "lastServerID";
inline constexpr std::string_view kLastServerStatePrefix = "lastServerState";
// Paid purchases whose confirmation the game server has not answered yet: a JSON list of order ids.
inline constexpr SettingKey kPendingPayOrders{"pendingPayOrders", SettingType::Text, "[]", SettingStore::Plain};

// Per player: the key is the name followed by the player's user id ("MModelState10001"). The
// team mode's saved state: 0 none, 11 in a room, 21 starting or fighting a team battle; the team
// server it was on.
inline constexpr SettingKey kMModelState{"MModelState", SettingType::Integer, "0", SettingStore::Plain};
inline constexpr SettingKey kMModelHost{"MModelHost", SettingType::Text, "", SettingStore::Plain};
inline constexpr SettingKey kMModelPort{"MModelPort", SettingType::Integer, "0", SettingStore::Plain};

// Per player and tutorial step: "<userId>_<step>", a boolean written true once the step was tapped
// (tutorial::guideFlagKey, screens/tutorial/fresh_guider.h).

// Every key above.
std::span<const SettingKey> settingKeys();
const SettingKey* findSettingKey(std::string_view key);

// Typed reads with the table's default; a key of the other type or store is a programming error
// (std::logic_error naming it).
std::string readText(const host::store::SettingsStore& settings, const SettingKey& key);
long long readInteger(const host::store::SettingsStore& settings, const SettingKey& key);
std::optional<std::string> readSecret(const host::store::ProtectedStore& secrets, const SettingKey& key);

} // namespace data
