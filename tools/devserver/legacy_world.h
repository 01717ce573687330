#pragma once
// The legacy world peer: TCP on loopback for the legacy packet layer's client object. Each frame
// of the connection (a varint length, then the payload) carries one legacy packet: to the peer
// its name, the account id and the body; to the client its name, a result code and the body
// (legacy/net/world_frame.h, one packet-name table with the client: legacy/net/packet_names.h).
// Every packet goes into the request log (server "legacy", path the packet name, code 0 answered,
// 1 refused, 2 not answered by this peer, body the packet's bytes in hex).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/result.h"
#include "legacy/net/world_frame.h"

namespace devserver {

// The answers to one packet from the player state, and the code its log entry gets. A body that
// does not hold exactly what the packet's form says, or names a card the player does not hold,
// is refused (code 1) with a single answer, result 1 and no body, under the packet its answer
// would have come under (the card info event for most card packets).
struct LegacyAnswer {
    int code = 0;
    std::vector<legacy::WorldFrame> frames;
};
LegacyAnswer answerLegacyPacket(ServerContext& ctx, const legacy::WorldFrame& packet);

// The packets of the client's legacy modules that nothing in the game loads (the player list
// query, the guild and member requests), answered from the fixtures under legacy/ (party.json,
// players.json); nothing for a packet of another module. A body off its form, an unknown guild or
// player line-up query beyond what the body holds is refused (code 1, result 1, no body).
std::optional<LegacyAnswer> answerLegacyModulePacket(ServerContext& ctx, const legacy::WorldFrame& packet);
// The swallow packets (the swallow, its reset, the batch swallow and its save) on the role's cards
// (legacy_swallow_ops.cpp); nothing for another packet. A body off its form, a card not held, a
// swallow past five or a save without trials is refused (code 1, result 1, no body).
std::optional<LegacyAnswer> answerCardSwallowPacket(nlohmann::json& cards, const legacy::WorldFrame& packet);
// The item manager's skill-item and treasure requests on the role's records (legacy_item_ops.cpp);
// nothing for another packet. A body off its form or a record not held is refused.
std::optional<LegacyAnswer> answerLegacyItemRecords(ServerContext& ctx, const legacy::WorldFrame& packet);
// The elite map records of legacy/eliteMaps.json ("init" records, then the unit list), which
// the peer sends after its answer to the player login.
std::vector<legacy::WorldFrame> eliteMapFrames(ServerContext& ctx);

class LegacyWorldServer {
public:
    explicit LegacyWorldServer(ServerContext& ctx);
    ~LegacyWorldServer();
    LegacyWorldServer(const LegacyWorldServer&) = delete;
    LegacyWorldServer& operator=(const LegacyWorldServer&) = delete;

    Result<int> start(const std::string& host, int port);
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace devserver
