#pragma once
// The legacy world peer's line-up manager: the player's line-up "default" (kept in the player
// state beside the legacy cards), its placement and wear requests and their answers.

#include <optional>

#include "devserver/context.h"
#include "devserver/legacy_world.h"
#include "legacy/net/world_frame.h"

namespace devserver {

// "set army request" (line-up "default", a slot of 1 to 5, a card the role holds) puts the card
// into the slot; when the card stood in another slot the two slots swap. "equip item request"
// ("default", a slot of 1 to 5, a position of 1 to 4, an item id that is a positive whole number)
// wears the item; worn elsewhere in the line-up, it leaves that place. Each is answered by a full
// "army info event" record of the line-up ("setArmy", "equipItem"). A body off its form, another
// line-up, a card the role does not hold or an item id of 0 is refused (code 1, result 1, no
// body) and nothing changes. Nothing for another packet.
std::optional<LegacyAnswer> answerLineupPacket(ServerContext& ctx, const legacy::WorldFrame& packet);

} // namespace devserver
