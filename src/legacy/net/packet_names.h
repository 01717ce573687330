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

// The batch swallow and its save, which the card manager's table lacks (ours):
// - "card swallow batch" (client): the main card's UId (64-bit real), the trial count (8 bits,
//   5), the mode (8 bits, 2) and the cost card's UId; answered by "card swallow info": the main
//   card's UId, a trial count (8 bits) and per trial five 32-bit inherited aptitudes (HP,
//   physical attack and defence, magic attack and defence), which calls
//   `swallowInfoCardCallback`.
// - "card swallow save" (client): the main card's UId and a choice (8 bits: 1 keeps the best
//   trial and spends the cost card, 0 gives the trials up and keeps it); answered by the cost
//   card's delete record (on a keep) and a swallow state "swallowSave" (keep) or "giveUpSwallow".
// - "card swallow state" (world): an operation name, the card's UId and six 32-bit values, the
//   inherited aptitudes `TunShiShengMingZiZhi`, `TunShiWuGongZiZhi`, `TunShiWuFangZiZhi`,
//   `TunShiFaGongZiZhi`, `TunShiFaFangZiZhi` and the swallow count `TunShiCiShu`, which the card
//   unit's registered fields do not carry. It is the change of the swallow ("swallow"), reset
//   ("swallowReset") and save answers: the unit takes the values, and the hook of the operation
//   gets the unit and its old values.
inline constexpr std::string_view cardSwallowBatch = "card swallow batch";
inline constexpr std::string_view cardSwallowInfo = "card swallow info";
inline constexpr std::string_view cardSwallowSave = "card swallow save";
inline constexpr std::string_view cardSwallowState = "card swallow state";

// The skill-item and treasure operations of the item manager (ours): each request's body is the
// item's UId (64-bit real) followed by
// - "item records request": nothing (the role's skill items, treasures and stat rows);
// - "skill item level up request": a count (8 bits) and the fed items' UIds;
// - "fengling request": a count (8 bits) and the attribute numbers (8 bits each): activate or
//   re-roll those attributes, or with none a batch of five outcomes;
// - "fengling save request": the outcome (8 bits, 1 to 5), a count and the attribute numbers.
// Every answer is "item records resp", one text holding a JSON object: "answer" (the request's
// name, empty for the records), "uid", "items" (records that are new or changed), "removed"
// (UIds no longer held), "stats" (stat rows) and, for a batch, "outcomes" (five records).
inline constexpr std::string_view itemRecordsRequest = "item records request";
inline constexpr std::string_view skillItemLevelUpRequest = "skill item level up request";
inline constexpr std::string_view fengLingRequest = "fengling request";
inline constexpr std::string_view fengLingSaveRequest = "fengling save request";
inline constexpr std::string_view itemRecordsResp = "item records resp";

} // namespace legacy::packet
