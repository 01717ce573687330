#pragma once
// The player store `win01bData`: its defaults, as the login module first declares it and as the
// logout path rebuilds it. Reply data is merged into it by the player-store code; the fields the
// replies fill stay absent (empty JSON) until then.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/node.h"

namespace app {

// Sound file names by group and position (1-based in the game's own numbering; `at` takes it).
struct MusicTable {
    std::vector<std::string> positions; // 1..20, read by no screen
    std::map<std::string, std::vector<std::string>> groups; // equip, fight, interface, music, skill, worldBoss

    // The name at a 1-based position of a group, or nothing.
    std::optional<std::string> at(const std::string& group, std::size_t position) const;

    // As the login module first declares it ("rise_star.mp3" as interface 1 and 2) or as the
    // logout path rebuilds it.
    static MusicTable boot();
    static MusicTable rebuilt();
};

// The part of `playerInfo` that the core reads; the player-store code fills the rest.
struct PlayerInfo {
    std::optional<long long> guideStep;
};

struct Win01bData {
    // A team battle's shared generator: (whole number wanted, low, high) -> the draw.
    using SharedRandom = std::function<double(bool whole, double low, double high)>;

    double freshGuidershowTime = -1;
    std::optional<bool> isLogin; // absent in the first declaration
    bool isautoFight = false;
    bool isfirstyiwanchouka = false;
    long long timeId = 0;
    nlohmann::json ServerInfor = nlohmann::json::object();
    nlohmann::json serverInfo = nlohmann::json::array();
    nlohmann::json result = nlohmann::json::object();
    nlohmann::json TeamList = nlohmann::json::object();
    nlohmann::json newFriendList = nlohmann::json::array();
    std::optional<nlohmann::json> lastServerIdTab; // only in the first declaration
    MusicTable Music_Table;

    // Login flow.
    std::string playerKey;
    bool switchAccount = false;
    host::WeakNodePtr tempgameLayer;
    host::WeakNodePtr loading; // the loading layer while it is up
    double loadpro = 0;
    double loadTotal = 0;

    PlayerInfo playerInfo;
    SharedRandom netCRD;

    // The login module's first declaration, and the logout rebuild (`dofilewin01b`).
    static Win01bData firstDeclaration();
    static Win01bData rebuilt();
};

} // namespace app
