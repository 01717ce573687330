#pragma once
// The legacy packet names: the constants of the connection layer's table (app/define.h) and the
// few packets the combat module names by a literal. One table for the client and the dev
// server's legacy world peer.

#include <string_view>

#include "app/define.h"

namespace legacy::packet {

// The C_W_... and W_C_... names are app::C_W_CARD_LEVEL_UP and the like.

inline constexpr std::string_view combatInfoEvent = "combatInfoEvent";
inline constexpr std::string_view combatUnitList = "combatUnitList";
inline constexpr std::string_view combatBeginEvent = "combatBeginEvent";
inline constexpr std::string_view combatEndEvent = "combatEndEvent";
inline constexpr std::string_view CombatEndRequest = "CombatEndRequest";
inline constexpr std::string_view CombatLoseEndRequest = "CombatLoseEndRequest";
inline constexpr std::string_view CombatOverRequest = "CombatOverRequest";
// The earlier stage map's gift claim: the stage in 16 bits, answered with the stage granted.
inline constexpr std::string_view claimStagePrizeRequest = "claim stage prize request";
inline constexpr std::string_view claimStagePrizeResp = "claim stage prize resp";
// The formation-array requests (the attribute's index in 8 bits), answered with the eight
// attribute ids (32 bits each).
inline constexpr std::string_view zhenFaLevelUpRequest = "zhenfa level up request";
inline constexpr std::string_view zhenFaAdvanceRequest = "zhenfa advance request";
inline constexpr std::string_view zhenFaInfoResp = "zhenfa info resp";
// The earlier formation screen: two positions that swapped slots (line-up name, then each
// position in 8 bits), answered with an empty body; the way point reached (8 bits), no answer.
inline constexpr std::string_view setArmyPosRequest = "set army pos request";
inline constexpr std::string_view setArmyPosResp = "set army pos resp";
inline constexpr std::string_view arrivedWayPointRequest = "arrived way point request";
// The earlier victory settlement's record of the act won (mission code, 32 bits), answered with
// the furthest act reached (32 bits).
inline constexpr std::string_view recordMapRequest = "record map request";
inline constexpr std::string_view recordMapResp = "record map resp";
// The line-up manager's requests of the old line-up and replace-card screens: a card put into a
// slot (line-up name, slot 1 to 5 in 8 bits, the card's unique id as a 64-bit real) and an item
// worn (line-up name, slot 1 to 5 and position 1 to 4 in 8 bits each, the item's unique id). Each
// is answered by a full record of the line-up (the class `fields::kLineup`) under the operation
// "setArmy" or "equipItem"; a refused request by result 1 and no body.
inline constexpr std::string_view setArmyRequest = "set army request";
inline constexpr std::string_view equipItemRequest = "equip item request";
inline constexpr std::string_view armyInfoEvent = "army info event";

} // namespace legacy::packet
