#pragma once
// The battle's requests of `Mission`: entering a mission (enter, enterActivity, enterEssence)
// hands out a fight key for that player and mission, over the answer of the mission operations
// registered before (registerMissionOperations), when there is one; the result (finish, finishActivity,
// finishEssence) is answered only with that key, which it uses up, and a revive (50 gold) only
// while the mission's fight is open.

#include "devserver/handlers.h"

namespace devserver {

inline constexpr int kFightKeyRefused = 7001; // no open fight of that mission, or another key
inline constexpr int kNotEnoughGold = 7002;
inline constexpr long long kRevivePrice = 50;

void registerFightOperations(HandlerRegistry& handlers);

} // namespace devserver
