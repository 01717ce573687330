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

#include "data/mission_records.h"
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
    std::vector<std::string> positions; // 1 to 20 of the table itself; no screen reads them
    std::vector<std::string> equip;
    std::vector<std::string> fight;
    std::vector<std::string> interface; // 11 the confirm sound, 10 the cancel sound
    std::vector<std::string> music;     // background music; 8 the home and login music
    std::vector<std::string> skill;
    std::vector<std::string> worldBoss;

    // The group of that name ("equip", "fight", "interface", "music", "skill", "worldBoss").
    const std::vector<std::string>* group(std::string_view name) const;
    // The name at a position from 1 of a group, or nothing.
    std::optional<std::string> at(std::string_view group, std::size_t position) const;
    // MUSIC_SOURCE_PATH followed by that name, or nothing.
    std::optional<std::string> path(std::string_view group, std::size_t position) const;

    // As the login module first declares it ("rise_star.mp3" as interface 1 and 2), and as a
    // logout rebuilds it.
    static MusicTable boot();
    static MusicTable rebuilt();
};

// A role the account holds: a record of a platform login reply's `result`.
struct RoleRecord {
    static constexpr std::string_view kJsonName = "role";
    long long serverId = 0;
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("serverId");
        v("serverId", s.serverId);
    }
};

// The last channel SDK login, replayed when the role login finds no saved account. The three
// values are the channel's credentials: kept in memory only, never logged.
struct ChannelLoginValues {
    long long loginPtype = 0;
    std::string loginP1;
    std::string loginP2;
    std::string loginP3;
};

// The player store: what one login holds of the player, as typed records. A default-made store is
// the login module's first declaration. What is not the player's lives elsewhere: the login key
// and server addresses in the session (app/session.h), the team mode's seats and shared random
// generator in its own state (app/team_mode_state.h), a screen's nodes and reply data in that
// screen's visit state (app/screen_state.h).
struct Win01bData {
    double freshGuidershowTime = -1; // carries no behaviour
    std::optional<bool> isLogin;     // absent in the first declaration; true after a role login
    bool isautoFight = false;
    bool isfirstyiwanchouka = false;
    long long timeId = 0;               // stays 0
    std::vector<AreaRecord> serverInfo; // the area list of the login replies
    // Ids of the recently used areas; the first declaration has an empty list, the rebuild none.
    std::optional<std::vector<long long>> lastServerIdTab = std::vector<long long>{};
    MusicTable Music_Table = MusicTable::boot();

    // The login flow's fields.
    std::map<long long, RoleRecord> result;         // the account's roles by area id
    std::optional<ChannelLoginValues> channelLogin; // loginPtype, loginP1..loginP3 of the last channel login
    std::string orderId;                            // the payment order being confirmed

    // Filled from replies (player_store.h).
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
    // The top campaign mission reached (`missionInfo`); the campaign's replies fill it.
    std::optional<long long> missionInfo;
    // The reward packs of the last claim (star chests, gift codes), as sent. The campaign's own
    // progress is the campaign's (screens/campaign/campaign_state.h).
    nlohmann::json playerPackBonusInfo = nlohmann::json::array();

    // The tutorial step reached, or nothing before the first player record.
    std::optional<long long> guideStep() const
    {
        return playerInfo ? std::optional<long long>(playerInfo->guideStep) : std::nullopt;
    }

    // The login module's first declaration, and the record a logout rebuilds.
    static Win01bData firstDeclaration();
    static Win01bData rebuilt();
};

// The held equipment (`equipsDataInDb`, declared by the equipment screen's module), in the
// server's order followed by the pieces added since. It lives beside the store.
struct EquipsDataInDb {
    std::vector<HeldEquip> list;
};

// Replaces the store by the logout rebuild.
void dofilewin01b(Win01bData& store);

} // namespace data
