#pragma once
// The equipment requests (controller Equip) answered from the role's progress, seeded from the
// fixture game/Equip.getInfo.json: the held list, wearing one piece or the best ones at once at a
// line-up position, and strengthening for money up to the player's level (costs from the game's
// own equipment tables beside the fixtures). The player information of a seeded role carries the
// pieces and the cards' equipment maps that follow from them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"

namespace devserver {

void registerEquipOperations(HandlerRegistry& handlers);
// The gem requests (controller Stone) over the same state.
void registerStoneOperations(HandlerRegistry& handlers);
// Writes the role's gems (and the gold their costs left) into a player information result.
void addStonesTo(ServerContext& ctx, std::int64_t userId, nlohmann::json& result);

// What the gem requests stand on: the role's equipment state (its pieces, money and gold, and
// the gems kept beside them), its level and the worn pieces' codes of the current line-up by
// position and slot 1 to 6.
struct EquipStanding {
    long long level = 0;
    std::map<long long, std::map<long long, long long>> wornCodes;
};
nlohmann::json
withEquipmentState(ServerContext& ctx, std::int64_t userId,
                   const std::function<nlohmann::json(nlohmann::json& state, const EquipStanding&)>& body);

// A loose gem of that code added to the role's gems inside the equipment state (seeded first);
// the gem's record, or nothing when the gem seed cannot be read.
std::optional<nlohmann::json> addLooseGem(ServerContext& ctx, nlohmann::json& state, long long code);

// A new loose piece of that code added to the role's pieces inside the equipment state, unstrengthened,
// its slot type from the `Equipment` table, under the next free id; the piece, or nothing when the
// table has no such equipment.
std::optional<nlohmann::json> addLoosePiece(const ServerContext& ctx, nlohmann::json& state, long long code);

// Writes the role's pieces into a player information result: the held list, the cards'
// `equipMap` for their line-ups, `playerHoldEquipCardInfo` and the money the strengthening left.
void addEquipmentTo(ServerContext& ctx, std::int64_t userId, nlohmann::json& result);

// A game data table (res/data/FILE) as rows by their key, numeric fields only, from the server's
// shared tables (numericRows).
std::map<long long, std::map<std::string, double>> readTable(const ServerContext& ctx, const std::string& file);

} // namespace devserver
