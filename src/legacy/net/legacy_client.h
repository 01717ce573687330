#pragma once
// The legacy client object `g_client`: the local player's legacy record and its world-send. The
// shipped start-up creates none, so the senders and screens that reach for it stop there with a
// trace; an implementation (world_peer_client.h speaks to the dev server's legacy world peer) is
// installed by whoever wants the legacy packets to flow, a test for one.
//
// Names the legacy code uses and the game defines nowhere come from here: the line-up manager
// (`GetArmyMgr`), the map manager, the draw pop-up `chouka_add` and the battle tally `warBalance`.
// Each is optional: a client without one answers nothing, and the caller traces and stops.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/net/byte_stream.h"
#include "legacy/net/net_unit.h"

namespace app {
class App;
}

namespace legacy {

class CombatMgr;
class StatSet;

// `mArmyMgr`: the line-ups by name; "default" is the player's one line-up (`army<slot>` the card
// uid of slot 1 to 5, `equip<slot>_<position>` the item worn, `totalCP`).
class LegacyArmyMgr {
public:
    virtual ~LegacyArmyMgr() = default;
    virtual NetMultiUnit& units() = 0;
    // Wears the item; afterwards `equip<slot>_<position>` holds it and `callback` runs once.
    virtual void sendEquipItemRequest(const std::string& army, int slot, int position, double itemUid,
                                      std::function<void()> callback) = 0;
    // Puts the card into the slot (`army<slot>`).
    virtual void sendSetArmyRequest(const std::string& army, int slot, double cardUid) = 0;
    // The line-up card's stats computed again after a change of the card.
    virtual void updateArmyCardStat(double cardUid) = 0;
    virtual const StatSet* getCardStatSetByPos(const std::string& army, int pos) = 0;
    virtual std::optional<double> getCardUIdByPos(const std::string& army, int pos) = 0;
    // `sendSetArmyPosRequest(army, a, b)`: tells the server two positions swapped their slots;
    // false when this manager cannot.
    virtual bool sendSetArmyPosRequest(const std::string& /*army*/, int /*a*/, int /*b*/) { return false; }
    // The answer to this manager's placement or wear request has been filed (`op` "setArmy" or
    // "equipItem"; empty for a refused request): a wear request's callback runs here.
    virtual void lineupAnswered(std::string_view /*op*/) {}
};

// `mMapMgr`: the current map record and the constant HP mask of the other modes.
struct LegacyMapRecord {
    std::int64_t HPMask = 0;
    std::string wayPoint;
    std::int64_t mapId = 0;
    std::int64_t zhenFaPoint = 0;
    std::int64_t zhenFaEnemyPoint = 0;
    std::int64_t recordmapId = 0; // the mission code of the furthest act reached
    std::int64_t prizeMask1 = 0;  // stage gifts claimed, from stage 32 on
    std::int64_t prizeMask2 = 0;  // stage gifts claimed, stages 1 to 31
};
class LegacyMapMgr {
public:
    virtual ~LegacyMapMgr() = default;
    virtual LegacyMapRecord* unit() = 0;
    virtual std::int64_t enumHPMask() const = 0;
    // `sendClaimStagePrize(stage)`: false when this manager cannot claim gifts.
    virtual bool sendClaimStagePrize(std::int64_t /*stage*/) { return false; }
    // `sendRecordMapRequest(mapId)`: records the act reached; false when this manager cannot.
    virtual bool sendRecordMapRequest(std::int64_t /*mapId*/) { return false; }
};

// `mTeamMgr`'s record: the support for the coming act. `Type` kHelperTeamType (`HelperTeamType`):
// the support player whose id `getZhuZhanPlayerId` gives (the earlier support list's choice);
// kCardTeamType (`cardTeamType`): a support card by its data id `cardDataId`; 0: none.
inline constexpr int kHelperTeamType = 1;
inline constexpr int kCardTeamType = 2;
class LegacyTeamMgr {
public:
    struct Record {
        int Type = 0;
        std::int64_t cardDataId = 0;
        std::int64_t zhuZhanPlayerId = 0;
    };
    Record& unit() { return record_; }
    std::int64_t getZhuZhanPlayerId() const { return record_.zhuZhanPlayerId; }

private:
    Record record_;
};

// The item operations of `mItemMgr` that the legacy item module does not define.
class LegacyItemOps {
public:
    virtual ~LegacyItemOps() = default;
    virtual std::optional<nlohmann::json> getDatByunitId(double uid) = 0;
    virtual int getUnitCountByDataId(std::int64_t dataId) = 0;
    virtual std::optional<nlohmann::json> getHoleDatByunit(double uid) = 0;
    virtual void sendLevelUpRequestEvent(const nlohmann::json& args) = 0;
    virtual void sendJihuofenglingEvent(const nlohmann::json& args) = 0;
    virtual void sendFenglingSaveEventRequest(const nlohmann::json& args) = 0;
};

// The skill-item and treasure operations of `mItemMgr` with their answers (ours: no module
// defines them). Records are JSON objects: a skill item `UId`, `DataId`, `Icon`, `Name`, `Level`,
// `Exp`, `LevelupExp`, `StatsID`, `Quality`; a treasure `UId`, `Icon`, `Quality`, `Name` and per
// attribute i `FengLingkey`i, `FengLingValue`i, `FengLingName`i, `FengLingRange`i.
class LegacyItemRecords {
public:
    virtual ~LegacyItemRecords() = default;
    // `getDatByunitId`: the record held under the unit id, or nothing.
    virtual std::optional<nlohmann::json> record(double uid) const = 0;
    // `getHoleDatByunit`: the feed candidates of a skill item, in the manager's order.
    virtual std::vector<nlohmann::json> candidates(double uid) const = 0;
    // A stat row (`Name` and percentage fields) by id, or nothing.
    virtual std::optional<nlohmann::json> statsRow(std::int64_t id) const = 0;
    // The requests; false when nothing was sent. Each answer runs its callback once: the level-up
    // with the item's unit id, the activation or re-roll with no outcomes, the batch with five.
    virtual bool sendLevelUpRequestEvent(double uid, std::function<void(double uid)> answer,
                                         const std::vector<double>& feeds) = 0;
    virtual bool sendJihuofenglingEvent(double uid, std::function<void(const nlohmann::json& outcomes)> answer,
                                        const std::vector<int>& attributes) = 0;
    virtual bool sendFenglingSaveEventRequest(double uid, std::function<void()> answer, int outcome,
                                              const std::vector<int>& attributes) = 0;
};

// `mCooldownMgr`: the player's cooldowns, which no module defines (the elite map manager asks it).
class LegacyCooldownMgr {
public:
    virtual ~LegacyCooldownMgr() = default;
    // `cooldownMgr.calcUId` (key type, id): the cooldown's key.
    virtual std::int64_t calcUId(std::string_view keyType, std::int64_t id) const = 0;
    virtual bool isTimeout(std::int64_t key) const = 0;
    virtual std::int64_t getRemainingTime(std::int64_t key) const = 0;
};

// `mZhenFaMgr`: the formation-array record (`Attribute1` to `Attribute8`, the ids of the
// attributes' rows; id mod 100 is the level) and its level-up and advance requests (index 1 to
// 8). The answer's reader gives the record its new ids and then runs the request's answer.
class LegacyZhenFaMgr {
public:
    static constexpr std::size_t kAttributes = 8;
    using Record = std::array<std::int64_t, kAttributes>;
    virtual ~LegacyZhenFaMgr() = default;
    Record& unit() { return record_; }
    bool sendLevelUpRequestEvent(int index, std::function<void()> answer);
    bool sendJInJieRequestEvent(int index, std::function<void()> answer);
    void answered(const Record& ids);

protected:
    // Sends the request; false when it cannot go.
    virtual bool sendRequest(bool advance, int index) = 0;

private:
    bool request(bool advance, int index, std::function<void()> answer);
    Record record_{};
    std::function<void()> pending_;
};

// `warBalance`: the battle result tally.
struct WarBalanceCard {
    int isNew = 0; // `new`
    std::int64_t id = 0;
    double uid = 0; // the held card's id (cards only)
};
struct WarBalance {
    std::vector<WarBalanceCard> card;
    std::vector<WarBalanceCard> item;
    int cardcount = 0;
    int itemcount = 0;
    // The data ids held before the battle (set to 1 by the earlier formation screen).
    std::map<std::int64_t, int> oldCard;
    std::map<std::int64_t, int> oldItem;
    std::int64_t Level = 0; // the player's level, written by the result screens
    // Money and experience won, the experience before the battle; absent when not recorded.
    std::optional<std::int64_t> Money;
    std::optional<std::int64_t> Exp;
    std::optional<std::int64_t> oldExp;
    // Power and energy before the battle.
    std::int64_t Physical = 0;
    std::int64_t Energy = 0;
};
// `mapDrop`: what the act dropped, reset by the victory settlement.
struct MapDrop {
    std::int64_t money = 0;
    std::int64_t exp = 0;
};
// `TempplayerLevel`: the player's level before the battle, when it was recorded.
struct TempPlayerLevel {
    std::optional<std::int64_t> currentLevel;
};

// `g_client.player`: the local player's legacy record (`newPlayer`), with its per-player managers.
class LegacyPlayer {
public:
    // The managers' per-player instances; the card, item and combat modules must have loaded.
    explicit LegacyPlayer(app::App& app, std::int64_t playerId);
    virtual ~LegacyPlayer();
    LegacyPlayer(const LegacyPlayer&) = delete;
    LegacyPlayer& operator=(const LegacyPlayer&) = delete;

    // Sends a legacy packet (the shared send packet's bytes) under its name; false when it
    // could not be sent (no connection).
    virtual bool sendWorld(std::string_view packetName, const host::net::ByteStream& packet) = 0;
    virtual LegacyArmyMgr* armyMgr() { return nullptr; }
    virtual LegacyMapMgr* mapMgr() { return nullptr; }
    virtual LegacyItemOps* itemOps() { return nullptr; }
    virtual LegacyItemRecords* itemRecords() { return nullptr; }
    virtual LegacyCooldownMgr* cooldownMgr() { return nullptr; }
    virtual LegacyZhenFaMgr* zhenFaMgr() { return nullptr; }
    virtual LegacyTeamMgr* teamMgr() { return nullptr; }

    std::int64_t playerId() const { return playerId_; }
    NetSingleUnit& basicInfo() { return mBasicInfo_; } // `mBasicInfo`: Level, Money, Gold
    NetMultiUnit& cardMgr() { return mCardMgr_; }      // `mCardMgr`
    NetMultiUnit& itemMgr() { return mItemMgr_; }      // `mItemMgr`
    CombatMgr& combatMgr() { return *mCombatMgr_; }    // `mCombatMgr`
    // The per-player instance of a manager of a module that loads on demand (`mEliteMapMgr`,
    // `mPartyBaseMgr`, `mPartyMemberMgr`, `mPartyBossMgr`), made from `manager` on first use.
    NetMultiUnit& managerFor(std::string_view name, const NetMultiUnit& manager);

private:
    std::int64_t playerId_;
    NetSingleUnit mBasicInfo_;
    NetMultiUnit mCardMgr_;
    NetMultiUnit mItemMgr_;
    std::unique_ptr<CombatMgr> mCombatMgr_;
    std::map<std::string, NetMultiUnit, std::less<>> onDemand_;
};

class LegacyClient {
public:
    virtual ~LegacyClient() = default;
    // The local player, or null before one is logged in.
    virtual LegacyPlayer* player() = 0;
    // The draw pop-up `chouka_add` (data id); false when the client has none.
    virtual bool chouka_add(std::int64_t /*dataId*/) { return false; }
    // The battle tally `warBalance`, or null.
    virtual WarBalance* warBalance() { return nullptr; }
    // `mapDrop` and `TempplayerLevel`, or null.
    virtual MapDrop* mapDrop() { return nullptr; }
    virtual TempPlayerLevel* tempPlayerLevel() { return nullptr; }
};

// Where `g_client` lives (built by the NetAbstract module); empty in the shipped game.
struct LegacyClientSlot {
    std::unique_ptr<LegacyClient> g_client;
};

// Installs (or, with null, removes) the client object.
void installLegacyClient(app::App& app, std::unique_ptr<LegacyClient> client);
LegacyClient* legacyClient(app::App& app);
// The client's player, or null with a trace naming `user` when there is no client or player.
LegacyPlayer* legacyPlayer(app::App& app, std::string_view user);

} // namespace legacy
