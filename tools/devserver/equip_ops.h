#pragma once
// The equipment requests (controller Equip) answered from the role's progress, seeded from the
// fixture game/Equip.getInfo.json: the held list, wearing one piece or the best ones at once at a
// line-up position, and strengthening for money up to the player's level (costs from the game's
// own equipment tables beside the fixtures). The player information of a seeded role carries the
// pieces and the cards' equipment maps that follow from them.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/handlers.h"

namespace devserver {

void registerEquipOperations(HandlerRegistry& handlers);

// Writes the role's pieces into a player information result: the held list, the cards'
// `equipMap` for their line-ups, `playerHoldEquipCardInfo` and the money the strengthening left.
void addEquipmentTo(ServerContext& ctx, std::int64_t userId, nlohmann::json& result);

// A sample data table (res/data/FILE) as rows by their first column, numeric fields only.
std::map<long long, std::map<std::string, double>> readTable(const ServerContext& ctx, const std::string& file);

} // namespace devserver
