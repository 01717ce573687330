#pragma once
// The player information of a role made by a role registration, as the game server's getInfo
// answers it and the replies that carry the player record (a stage result) repeat it.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/player_state.h"

namespace devserver {

// The getInfo envelope of a fresh role: the fixture's figures with its step, name, level 1, its
// own cards and line-ups.
nlohmann::json freshPlayerInfo(ServerContext& ctx, const Role& role);

// Raises the role's `fcEver` to the highest power of its line-ups as its player information gives
// them (its own cards once a handler took them over, else the seeded fixture's), so that every
// change of a card or a line-up counts by the end of its request.
void keepHighestPower(ServerContext& ctx, std::int64_t userId);

} // namespace devserver
