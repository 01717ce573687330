/*
 * Carries a legacy player's requests to a world peer over one TCP connection and hands the peer's
 * frames to the packet registry. The managers here write their fields in a fixed order and send
 * through Player::sendWorld, which refuses until the connect event has set up_. Coming back, the
 * handlers installed in the client's constructor decode a frame and deliver its body by packet
 * name. Those handlers capture the client, so its destructor takes them off the connection before
 * the members go.
 */
#include "legacy/net/world_peer_client.h"

#include "app/application.h"
#include "app/define.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/item_records.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/world_frame.h"

namespace legacy {

// The line-up manager of this client: the line-ups come from the peer's answers (armyMgr's
// reader files them); a placement and a worn item are requests to the peer. A wear request's
// callback runs once, on its answer; a refused request drops it.
class WorldPeerClient::Army : public LegacyArmyMgr {
public:
    Army() : units_(makeLineupUnits()) {}
    NetMultiUnit& units() override { return units_; }
    // The callback is stored after the send has succeeded, so a request that could not go out
    // leaves an earlier waiting callback in place. There is room for one: a second request sent
    // before the first is answered replaces the first callback. Both slot and position travel as
    // one signed byte.
    void sendEquipItemRequest(const std::string& army, int slot, int position, double itemUid,
                              std::function<void()> callback) override
    {
        host::net::ByteStream out;
        out.writeText(army);
        out.writeInt8(static_cast<std::int8_t>(slot));
        out.writeInt8(static_cast<std::int8_t>(position));
        out.writeDouble(itemUid);
        if (send && send(packet::equipItemRequest, out)) {
            worn_ = std::move(callback);
        }
    }
    void sendSetArmyRequest(const std::string& army, int slot, double cardUid) override
    {
        host::net::ByteStream out;
        out.writeText(army);
        out.writeInt8(static_cast<std::int8_t>(slot));
        out.writeDouble(cardUid);
        if (send) {
            send(packet::setArmyRequest, out);
        }
    }
    void lineupAnswered(std::string_view op) override
    {
        // Taken out and cleared before it is called, so a callback that sends the next wear
        // request can store its own without losing it here. The explicit clear is needed because a
        // moved-from std::function has no guaranteed state.
        auto callback = std::move(worn_);
        worn_ = nullptr;
        if (op == "equipItem" && callback) {
            callback();
        }
    }
    void updateArmyCardStat(double cardUid) override { updates.push_back(cardUid); }
    bool sendSetArmyPosRequest(const std::string& army, int a, int b) override
    {
        host::net::ByteStream out;
        out.writeText(army);
        out.writeInt8(static_cast<std::int8_t>(a));
        out.writeInt8(static_cast<std::int8_t>(b));
        // Testing send first matters, since calling an empty std::function throws. The result is
        // false both without a sender and when the sender refuses.
        return send && send(packet::setArmyPosRequest, out);
    }
    const StatSet* getCardStatSetByPos(const std::string&, int) override { return nullptr; }
    std::optional<double> getCardUIdByPos(const std::string& army, int pos) override
    {
        const Unit* u = units_.getUnit(FieldValue{army});
        // The positions are stored as separate fields, so position 3 is read from "army3". A
        // line-up that is not held, a missing field and a uid of 0 all come back as no card.
        const auto uid = u != nullptr ? u->real("army" + std::to_string(pos)) : std::nullopt;
        return uid && *uid != 0 ? uid : std::nullopt;
    }

    // The card uids passed to updateArmyCardStat, in call order and with repeats kept.
    std::vector<double> updates;
    // Sends a packet to the peer (set by the player).
    std::function<bool(std::string_view, const host::net::ByteStream&)> send;

private:
    std::function<void()> worn_;
    NetMultiUnit units_;
};

namespace {

// The map manager of this client: the map record, kept locally (tests set the progress); a gift
// claim and the record of an act reached go to the peer.
class Maps : public LegacyMapMgr {
public:
    explicit Maps(LegacyPlayer& player) : player_(player) {}
    LegacyMapRecord* unit() override { return &record; }
    std::int64_t enumHPMask() const override { return 0; }
    bool sendClaimStagePrize(std::int64_t stage) override
    {
        host::net::ByteStream out;
        // The stage travels in 16 bits, so it must lie within -32768 to 32767 to arrive unchanged.
        out.writeInt16(static_cast<std::int16_t>(stage));
        return player_.sendWorld(packet::claimStagePrizeRequest, out);
    }
    bool sendRecordMapRequest(std::int64_t mapId) override
    {
        host::net::ByteStream out;
        out.writeInt32(static_cast<std::int32_t>(mapId));
        return player_.sendWorld(packet::recordMapRequest, out);
    }

    LegacyMapRecord record;

private:
    LegacyPlayer& player_;
};

// The formation-array manager of this client: the requests go to the peer.
class ZhenFa : public LegacyZhenFaMgr {
public:
    explicit ZhenFa(LegacyPlayer& player) : player_(player) {}

protected:
    // Both requests carry the same one-byte index; the flag chooses just the packet name.
    bool sendRequest(bool advance, int index) override
    {
        host::net::ByteStream out;
        out.writeInt8(static_cast<std::int8_t>(index));
        return player_.sendWorld(advance ? packet::zhenFaAdvanceRequest : packet::zhenFaLevelUpRequest, out);
    }

private:
    LegacyPlayer& player_;
};

} // namespace

// Owns the managers and gives them their way out. They hold references to this object or lambdas
// that capture it, so a Player must not move once built; the client keeps it on the heap for that.
class WorldPeerClient::Player : public LegacyPlayer {
public:
    Player(app::App& app, WorldPeerClient& owner, std::int64_t accountId)
        : LegacyPlayer(app, accountId), maps(*this), zhenFa(*this),
          records([this](std::string_view name, const host::net::ByteStream& out) { return sendWorld(name, out); }),
          owner_(owner)
    {
        army.send = [this](std::string_view name, const host::net::ByteStream& out) { return sendWorld(name, out); };
    }
    bool sendWorld(std::string_view packetName, const host::net::ByteStream& packet) override
    {
        if (!owner_.up_) {
            return false;
        }
        return owner_.tcp_->send(encodeToWorld(packetName, playerId(), packet.bytes()));
    }
    LegacyArmyMgr* armyMgr() override { return &army; }
    LegacyMapMgr* mapMgr() override { return &maps; }
    LegacyZhenFaMgr* zhenFaMgr() override { return &zhenFa; }
    LegacyTeamMgr* teamMgr() override { return &team; }
    LegacyItemOps* itemOps() override { return items; }
    LegacyItemRecords* itemRecords() override { return &records; }

    Army army;
    // Borrowed, not owned: whoever sets it must keep it alive while the player may hand it out.
    LegacyItemOps* items = nullptr;
    Maps maps;
    ZhenFa zhenFa;
    LegacyTeamMgr team;
    PeerItemRecords records;

private:
    WorldPeerClient& owner_;
};

WorldPeerClient::WorldPeerClient(app::App& app, std::unique_ptr<host::net::TcpClient> tcp, std::int64_t accountId)
    : app_(app), tcp_(std::move(tcp)), player_(std::make_unique<Player>(app, *this, accountId)), accountId_(accountId)
{
    host::net::TcpEvents events;
    // The login goes straight out on the connection, not through sendWorld. A failed attempt
    // leaves up_ false, so later requests are refused without touching the socket.
    events.onConnected = [this](bool ok) {
        up_ = ok;
        if (ok) {
            tcp_->send(encodeToWorld(app::C_W_PLAYER_LOGIN, accountId_, {}));
        }
    };
    events.onDisconnected = [this](int) { up_ = false; };
    events.onMessage = [this](std::string payload) {
        auto frame = decodeToClient(std::move(payload));
        if (!frame) {
            traceStop(app_, "legacy world: a frame without a packet name and result code; dropped");
            return;
        }
        deliverPacket(app_, frame->name, static_cast<int>(frame->number), std::move(frame->body));
    };
    tcp_->setEvents(std::move(events));
}

WorldPeerClient::~WorldPeerClient()
{
    // tcp_ is declared before player_ and so is destroyed after it. An event raised during that
    // teardown would otherwise reach a client whose player is already gone.
    tcp_->setEvents({});
}

bool WorldPeerClient::connect(const std::string& host, int port)
{
    return tcp_->connect(host, port);
}

void WorldPeerClient::disconnect()
{
    tcp_->disconnect();
    // Cleared here as well, so that requests are refused at once without relying on a disconnect
    // event.
    up_ = false;
}

LegacyPlayer* WorldPeerClient::player()
{
    return player_.get();
}

bool WorldPeerClient::chouka_add(std::int64_t dataId)
{
    drawPopups_.push_back(dataId);
    return true;
}

void WorldPeerClient::setItemOps(LegacyItemOps* items)
{
    player_->items = items;
}

const std::vector<double>& WorldPeerClient::armyUpdates() const
{
    return player_->army.updates;
}

} // namespace legacy
