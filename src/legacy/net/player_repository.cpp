/*
 * Looks up, creates and evicts other players' records, sends queries about them to the world and
 * reads the replies into them. The packet readers and the player list handler go through
 * getPlayer, which falls back to newPlayer and store when an id is not held. Since store can
 * destroy another record, a pointer or reference to a record lasts only until a later store or
 * remove drops it. clientPlayerRepositoryModule has to run first: it makes the shared state, sets
 * the clock and registers the line-up fields that newPlayer's managers are created from.
 */
#include "legacy/net/player_repository.h"

#include <algorithm>

#include "app/application.h"
#include "app/define.h"
#include "host/native/native_services.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/card_mgr.h"
#include "legacy/net/item_mgr.h"
#include "legacy/net/packets.h"
#include "legacy/net/record_fields.h"

namespace legacy {

namespace {

constexpr const char* kDefaultArmy = "default";

template <class State>
NetMultiUnit instanceOf(app::App& app, NetMultiUnit State::*member)
{
    // Without the State, the record gets a default-constructed manager, so a player can be stored
    // even when the card or item state was never made.
    if (auto* s = app.findState<State>()) {
        return (s->*member).create();
    }
    return NetMultiUnit{};
}

// The smallest bytes of a player entry of the player list reply: an id, an army record (an
// operation text, a flag and a key at least).
constexpr std::size_t kPlayerListEntryBytes = 4 + 3;

PlayerRecord& readerRecord(app::App& app, BodyReader& in)
{
    // An id not held yet gets a record here, so reading an entry can evict another player.
    return getPlayer(app, in.int32("the player id"));
}

// The run every listing packet sends alike: name, level, face and captain.
void readNameToCaptain(BodyReader& in, PlayerRecord& r)
{
    // The reads follow the stream, so order and widths are both fixed: level takes 16 bits, the
    // face and captain ids 32 each, the captain level 8. A change here shifts what all four packet
    // readers read after it.
    r.playerName = in.text("playerName");
    r.level = in.int16("Level");
    r.faceImage = in.int32("FaceImage");
    r.captainDataId = in.int32("CaptainDataId");
    r.captainLevel = in.int8("CaptainLevel");
}

} // namespace

PlayerRecord* ClientPlayerRepository::find(std::int64_t playerId)
{
    const auto it = records_.find(playerId);
    return it == records_.end() ? nullptr : it->second.get();
}

PlayerRecord& ClientPlayerRepository::store(std::unique_ptr<PlayerRecord> record)
{
    const std::int64_t id = record->playerId;
    record->createTime = now ? now() : 0;
    // The raw pointer is taken before the move empties `record`; the map then owns the object,
    // whose address stays the same.
    PlayerRecord* kept = record.get();
    records_[id] = std::move(record);
    // A store adds at most one entry, so dropping one restores the limit: 501 becomes 500. Above
    // the limit there is another record besides the new one, so the search finds one to erase.
    if (records_.size() > MaxCount) {
        // Among equal oldest times the smallest id goes; the record just stored never goes (with
        // a clock that does not go back it is never older than another).
        auto oldest = records_.end();
        for (auto it = records_.begin(); it != records_.end(); ++it) {
            // The map runs in ascending id order and the comparison is strict, so with ids 3 and 7
            // both at time 10, 3 is found first and 7 does not replace it.
            if (it->first != id && (oldest == records_.end() || it->second->createTime < oldest->second->createTime)) {
                oldest = it;
            }
        }
        records_.erase(oldest);
    }
    return *kept;
}

bool ClientPlayerRepository::remove(std::int64_t playerId)
{
    return records_.erase(playerId) > 0;
}

ClientPlayerRepository& playerRepository(app::App& app)
{
    return app.state<PlayerRepositoryState>().g_clientPlayerRepository;
}

NetMultiUnit& armyMgr(app::App& app)
{
    return app.state<PlayerRepositoryState>().armyMgr;
}

PlayerRecord& newPlayer(app::App& app, std::int64_t playerId, const Unit* info)
{
    auto record = std::make_unique<PlayerRecord>();
    record->playerId = playerId;
    // Without an information record these fields keep their zero or empty defaults, and a field
    // missing from the record falls back to the same values.
    if (info != nullptr) {
        record->accountId = info->integer("accountId").value_or(0);
        record->playerName = info->text("playerName").value_or("");
        record->sex = info->integer("sex").value_or(0);
        record->face = info->integer("face").value_or(0);
        record->family = info->integer("family").value_or(0);
        record->inited = info->integer("inited").value_or(0) != 0;
        record->level = info->integer("Level").value_or(0);
    }
    record->mCardMgr = instanceOf(app, &CardMgrState::cardMgr);
    record->mItemMgr = instanceOf(app, &ItemMgrState::itemMgr);
    record->mArmyMgr = armyMgr(app).create();
    return playerRepository(app).store(std::move(record));
}

PlayerRecord& addPlayer(app::App& app, std::int64_t playerId)
{
    return newPlayer(app, playerId);
}

PlayerRecord* addPlayerInfo(app::App& app, const Unit* info, const std::vector<Unit>& cards,
                            const std::vector<Unit>& items, const std::optional<Unit>& army)
{
    if (info == nullptr) {
        return nullptr;
    }
    const std::int64_t id = info->integer("playerId").value_or(0);
    if (id <= 0) {
        return nullptr;
    }
    // This replaces any record already held under the id, so cards, items and line-ups start from
    // new managers instead of merging with the old ones.
    PlayerRecord& record = newPlayer(app, id, info);
    for (const Unit& card : cards) {
        record.mCardMgr.addUnit(card);
    }
    for (const Unit& item : items) {
        record.mItemMgr.addUnit(item);
    }
    if (army) {
        record.mArmyMgr.addUnit(*army);
    }
    return playerRepository(app).find(id);
}

PlayerRecord& getPlayer(app::App& app, std::int64_t playerId)
{
    // A held record is returned without a new store, so its createTime stays as it was: eviction
    // goes by when a record was stored, not by when it was last used.
    if (PlayerRecord* held = playerRepository(app).find(playerId)) {
        return *held;
    }
    return newPlayer(app, playerId);
}

void TestPrint(app::App& app)
{
    for (const auto& [key, record] : playerRepository(app).records()) {
        app.debug().echo(std::to_string(key) + " " + std::to_string(record->playerId));
    }
}

bool PlayerMethod::getplayDetailInfor(app::App& app, std::int64_t playerId)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    return worldSend(app, "getplayDetailInfor", "world get player base info");
}

bool PlayerMethod::getcardDetailInfor(app::App& app, std::int64_t playerId, double cardUid)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    out.writeDouble(cardUid);
    return worldSend(app, "getcardDetailInfor", "query player card info");
}

const Unit* PlayerMethod::getcaptinCardInfo(const PlayerRecord& record)
{
    // The lookup takes two steps: the line-up's `army1` value is a card uid, which then serves as
    // the key into the same player's cards.
    const Unit* lineUp = record.mArmyMgr.getUnit(FieldValue{std::string(kDefaultArmy)});
    if (lineUp == nullptr || record.mCardMgr.units().empty()) {
        return nullptr;
    }
    const FieldValue* captain = lineUp->find("army1");
    return captain != nullptr ? record.mCardMgr.getUnit(*captain) : nullptr;
}

bool queryPlayerlistdetail(app::App& app, PlayerListCallback callback, const std::vector<std::int64_t>& playerIds)
{
    // The size is tested before the callback is replaced, so a list of 256 ids leaves a pending
    // callback untouched.
    if (playerIds.size() > 255) {
        traceStop(app, "queryPlayerlistdetail: " + std::to_string(playerIds.size()) + " ids do not fit an 8-bit count");
        return false;
    }
    playerRepository(app).queryPlayercallback = std::move(callback);
    auto& out = clearedSendPacket(app);
    out.writeUInt(playerIds.size(), 8);
    for (const auto id : playerIds) {
        out.writeInt32(static_cast<std::int32_t>(id));
    }
    return worldSend(app, "queryPlayerlistdetail", app::C_W_QUERY_PLAYERLIST_INFO);
}

std::int64_t readComPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& stream)
{
    BodyReader in(stream);
    PlayerRecord& r = readerRecord(app, in);
    // The rank comes ahead of the shared run in this packet and in the arena one, while the
    // support and DuoBao packets start the run right after the id.
    r.rankingPlace = in.int32("RankingPlace");
    readNameToCaptain(in, r);
    r.yueJi = in.flag("YueJi");
    return r.playerId;
}

std::int64_t readArenaPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& stream)
{
    BodyReader in(stream);
    PlayerRecord& r = readerRecord(app, in);
    r.arenaRank = in.int32("arenaRank");
    readNameToCaptain(in, r);
    r.arenjiFen = in.int32("ArenjiFen");
    return r.playerId;
}

std::int64_t readZhuZhanPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& stream)
{
    BodyReader in(stream);
    PlayerRecord& r = readerRecord(app, in);
    readNameToCaptain(in, r);
    r.isFriend = in.flag("friend");
    return r.playerId;
}

std::int64_t readDuoBaoaPlayerInfoRecvPacket(app::App& app, host::net::ByteStream& stream)
{
    BodyReader in(stream);
    PlayerRecord& r = readerRecord(app, in);
    readNameToCaptain(in, r);
    r.totalCp = in.int32("TotalCP");
    r.itemCount = in.int32("ItemCount");
    return r.playerId;
}

void clientPlayerRepositoryModule(app::App& app)
{
    app.modules().need({"NetMultiUnit"});
    auto& state = app.makeState<PlayerRepositoryState>();
    app::App* a = &app;
    // Whole seconds: 12999 ms gives 12. Records stored within the same second tie, and store
    // settles the tie by id.
    state.g_clientPlayerRepository.now = [a]() -> std::int64_t { return a->native().clock().nowMilliseconds() / 1000; };
    // The line-up class no module defines: records keyed by name, a card uid per slot.
    state.armyMgr.setPrimaryKey("armyName");
    // Each record's line-up manager is created from this one, so the fields must be registered
    // before any player is made.
    registerFields(state.armyMgr, fields::kArmy);
    recvPacket(app, app::C_W_QUERY_PLAYERLIST_INFO_RESP, "queryPlayerlistdetailResp");
    defineHandler(app, "queryPlayerlistdetailResp", [a](int result, host::net::ByteStream& stream) {
        if (refusedByWorld(*a, "queryPlayerlistdetailResp", result)) {
            return;
        }
        BodyReader in(stream);
        const std::size_t count = in.count(8, kPlayerListEntryBytes, "the player count");
        std::vector<PlayerRecord*> players;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t id = in.int32("the player id");
            PlayerRecord* record = &getPlayer(*a, id);
            // `in` and the managers read from the same stream, so the line-up must be consumed
            // exactly here, between the player id and the cards.
            record->mArmyMgr.readStream(stream);
            const Unit* lineUp = record->mArmyMgr.getUnit(FieldValue{std::string(kDefaultArmy)});
            for (int slot = 1; slot <= 5 && lineUp != nullptr; ++slot) {
                const auto uid = lineUp->real("army" + std::to_string(slot));
                // A card follows only for a filled slot: with army1 = 501, army2 = 0 and army3 =
                // 502, two cards are read. Reading one too many or too few would put the next
                // player's id at the wrong place.
                if (uid && *uid > 0) {
                    record->mCardMgr.readStream(stream);
                }
            }
            // A later player's store may have evicted an earlier one: the list keeps those held.
            players.push_back(record);
        }
        auto& repo = playerRepository(*a);
        // Compares addresses only, because `p` may point to a destroyed record. This can happen in
        // a full store when an early player of the reply was already held with the oldest time and
        // a later, new player pushes it out.
        std::erase_if(players, [&](PlayerRecord* p) {
            const auto it = std::find_if(repo.records().begin(), repo.records().end(),
                                         [p](const auto& e) { return e.second.get() == p; });
            return it == repo.records().end();
        });
        // The callback is taken out before it runs, so it answers one reply only and may itself
        // start a new query without its new callback being cleared afterwards.
        if (auto callback = std::exchange(repo.queryPlayercallback, nullptr)) {
            callback(players);
        }
    });
}

} // namespace legacy
