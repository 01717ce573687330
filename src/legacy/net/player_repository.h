#pragma once
// The legacy store of other players' records, `g_clientPlayerRepository`: what the client learns
// about other players (ranking neighbours, arena opponents, support players, players whose
// line-up was queried), one record per player id, each with a card, item and line-up manager of
// its own. It holds at most `MaxCount` records; storing one more drops the record stored longest
// ago. Nothing in the game loads the module (`clientPlayerRepository`); a test does.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::size_t MaxCount = 500;

// A player record (`newPlayer`). The information record's fields give the first seven values.
struct PlayerRecord {
    std::int64_t playerId = 0;
    std::int64_t accountId = 0;
    std::string playerName;
    std::int64_t sex = 0;
    std::int64_t face = 0;
    std::int64_t family = 0;
    bool inited = false;
    std::int64_t level = 0;      // `Level`
    std::int64_t createTime = 0; // seconds; the time of the last store under this id
    std::int64_t rankingPlace = 0;
    std::int64_t arenaRank = 0;
    std::int64_t arenjiFen = 0;
    std::int64_t captainDataId = 0;
    std::int64_t captainLevel = 0;
    std::int64_t totalCp = 0;
    std::int64_t itemCount = 0;
    bool yueJi = false;
    std::int64_t faceImage = 0;
    bool isFriend = false; // `friend`
    NetMultiUnit mCardMgr;
    NetMultiUnit mItemMgr;
    NetMultiUnit mArmyMgr; // line-ups by `armyName`; "default" holds `army1` ... `army5`
};

// `PlayerMethod`: what every record answers.
struct PlayerMethod {
    // "world get player base info": the player id (32 bits).
    static bool getplayDetailInfor(app::App& app, std::int64_t playerId);
    // "query player card info": the player id (32 bits) and the card uid (a double).
    static bool getcardDetailInfor(app::App& app, std::int64_t playerId, double cardUid);
    // The card of the "default" line-up's first slot, or null.
    static const Unit* getcaptinCardInfo(const PlayerRecord& record);
};

using PlayerListCallback = std::function<void(const std::vector<PlayerRecord*>& players)>;

class ClientPlayerRepository {
public:
    std::size_t count() const { return records_.size(); }
    PlayerRecord* find(std::int64_t playerId);
    // Stores the record under its id (a record held there goes): `createTime` becomes now, and
    // past `MaxCount` the record with the smallest `createTime` goes (among equal times the
    // smallest id other than the one just stored, so the record given back stays held).
    PlayerRecord& store(std::unique_ptr<PlayerRecord> record);
    // Removes the record held under the id; false when there was none.
    bool remove(std::int64_t playerId);
    const std::map<std::int64_t, std::unique_ptr<PlayerRecord>>& records() const { return records_; }

    // `callbacks.queryPlayercallback`.
    PlayerListCallback queryPlayercallback;
    // The current time in seconds (the device clock; tests set it).
    std::function<std::int64_t()> now;

private:
    std::map<std::int64_t, std::unique_ptr<PlayerRecord>> records_;
};

struct PlayerRepositoryState {
    ClientPlayerRepository g_clientPlayerRepository;
    NetMultiUnit armyMgr; // the line-up class: its records' fields
};

void clientPlayerRepositoryModule(app::App& app);
ClientPlayerRepository& playerRepository(app::App& app);
NetMultiUnit& armyMgr(app::App& app);

PlayerRecord& newPlayer(app::App& app, std::int64_t playerId, const Unit* info = nullptr);
PlayerRecord& addPlayer(app::App& app, std::int64_t playerId);
// Null without an information record or for an id at or below 0; cards and items are stored by
// their `UId`, the line-up by its `armyName`.
PlayerRecord* addPlayerInfo(app::App& app, const Unit* info, const std::vector<Unit>& cards,
                            const std::vector<Unit>& items, const std::optional<Unit>& army);
PlayerRecord& getPlayer(app::App& app, std::int64_t playerId);
void TestPrint(app::App& app);

// `queryPlayerlistdetail`: keeps the callback (replacing one pending) and sends the ids; false
// when nothing was sent (more ids than an 8-bit count holds, or no client object).
bool queryPlayerlistdetail(app::App& app, PlayerListCallback callback, const std::vector<std::int64_t>& playerIds);

// The record readers: one player entry of an incoming body into that player's record; the id.
std::int64_t readComPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& in);
std::int64_t readArenaPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& in);
std::int64_t readZhuZhanPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& in);
std::int64_t readDuoBaoaPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& in);

// The line-up record's fields in code order, for the world peer and the tests.
inline constexpr const char* kArmyFields[] = {"armyName", "army1", "army2", "army3", "army4", "army5"};

} // namespace legacy
