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

} // namespace legacy::packet
