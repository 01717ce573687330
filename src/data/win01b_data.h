#pragma once
// The player store `win01bData`: its defaults, the sound lists every screen plays from, the
// shared resource folders and the quality colours. The login module makes the first store
// (firstDeclaration); logging out rebuilds it (dofilewin01b); replies fill it (player_store.h).

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_store_records.h"
#include "host/engine/geometry.h"

namespace data {

// Resource folders; screens join a file name to them.
inline constexpr std::string_view NUM_SOURCE_PATH = "number/";
inline constexpr std::string_view MUSIC_SOURCE_PATH = "music/";
inline constexpr std::string_view PARTICLES_SOURCE_PATH = "particles/";
inline constexpr std::string_view CARD_SOURCE_PATH = "ccb/ccbResources/card/";
inline constexpr std::string_view BALL_SOURCE_PATH = "ccb/ccbResources/ball/";
inline constexpr std::string_view ICON_SOURCE_PATH = "ccb/ccbResources/icon/";
inline constexpr std::string_view ITEMICON_SOURCE_PATH = "ccb/ccbResources/itemicon/";
inline constexpr std::string_view PACKET_SOURCE_PATH = "ccb/ccbResources/itemicon/";
inline constexpr std::string_view COMMON_NOTPLIST_SOURCE_PATH = "ccb/ccbResources/common_notplist/";
inline constexpr std::string_view IMAGE_SOURCE_PATH = "ccb/ccbResources/image/";

// Text colour by quality, star or tone 1 to 7; nothing outside that range.
std::optional<host::Color3B> qualityColor(int index);
// The one highlight colour (index 1).
std::optional<host::Color3B> gameColor(int index);

// Sound file names (with ".mp3") by group and position from 1.
struct MusicTable {
    std::vector<std::string> list; // positions 1 to 20 of the table itself
    std::vector<std::string> equip;
    std::vector<std::string> fight;
    std::vector<std::string> interface; // 11 the confirm sound, 10 the cancel sound
    std::vector<std::string> music;     // background music; 8 the home and login music
    std::vector<std::string> skill;
    std::vector<std::string> worldBoss;

    // The name at a position from 1, or nothing.
    static std::optional<std::string> at(const std::vector<std::string>& group, std::size_t position);
    // MUSIC_SOURCE_PATH followed by the name, or nothing.
    static std::optional<std::string> path(const std::vector<std::string>& group, std::size_t position);
};

// The sound lists as a logout rebuilds them, and as the login module first declares them
// (interface entries 1 and 2 both "rise_star.mp3").
MusicTable defaultMusicTable();
MusicTable firstMusicTable();

struct Win01bData {
    long long freshGuidershowTime = -1;
    std::optional<bool> isLogin; // absent in the first declaration; true after a role login
    bool isautoFight = false;
    bool isfirstyiwanchouka = false;
    long long timeId = 0;
    nlohmann::json ServerInfor = nlohmann::json::object();
    std::vector<AreaRecord> serverInfo; // the area list of the login replies
    nlohmann::json result = nlohmann::json::object();
    nlohmann::json TeamList = nlohmann::json::object();
    nlohmann::json newFriendList = nlohmann::json::object();
    MusicTable Music_Table;
    std::optional<nlohmann::json> lastServerIdTab; // first declaration only
    // Set by a logout: the login screen skips its automatic login once.
    bool switchAccount = false;
    // The login key sent with every game request. Never logged.
    std::string playerKey;

    // Filled from replies (updateDataCache).
    std::optional<PlayerInfo> playerInfo;
    std::map<long long, HeldCard> playerHoldCardInfo;
    long long cardsize = 0;
    // line-up letter "a" to "e" -> card id -> the card with that line-up's figures
    std::map<std::string, std::map<long long, LineupCard>> playerHoldFateCardInfo;
    // line-up letter -> the reply's list as sent (order and count matter)
    std::map<std::string, std::vector<LineupCard>> TempplayerHoldFateCardInfo;
    std::vector<LineupPlacement> playerHoldCardHsingInfo;
    // line-up letter -> card id -> every card placed in it, fighting or in a fate slot
    std::map<std::string, std::map<long long, HeldCard>> playerHoldEquipCardInfo;
    std::map<long long, HeldItem> playerHoldItemInfo;
    long long itemsize = 0;
    std::map<long long, HeldStone> playerHoldStoneInfo;

    // Replies screens keep in the store under their own names (towerInfo, marketSecretInfo ...).
    nlohmann::json cache = nlohmann::json::object();

    // The login module's declaration.
    static Win01bData firstDeclaration();
};

// The player store with the globals that live and are rebuilt beside it.
struct PlayerStore {
    Win01bData win01bData = Win01bData::firstDeclaration();
    // The held equipment, in the server's order followed by the pieces added since.
    std::vector<HeldEquip> equipsDataInDb;
    long long curSelectTeamId = 0;
    long long loginCardCode = 0;
};

// Replaces the store by a new record with the logout defaults and resets curSelectTeamId and
// loginCardCode to 0.
void dofilewin01b(PlayerStore& store);

} // namespace data
