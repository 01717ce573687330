#pragma once
// The fight clock of `gui04Table`: every mission-enter reply restarts it (CombatBeginTime = the
// server time in seconds, a one-second ticker adding 1000 to CombatEndTime); the battle start
// folds it so that only the battle's own seconds count; the fight finish and logging out stop it.

#include "screens/campaign/campaign_entries.h"

namespace campaign {

inline constexpr double kFightClockTick = 1.0;
inline constexpr double kFightClockStep = 1000;

// Cancels a running ticker, takes the server time as CombatBeginTime and starts the ticker.
void startFightClock(app::App& app);
// The battle start: CombatEndTime += CombatBeginTime, then CombatBeginTime = CombatEndTime.
void foldFightClock(app::App& app);
// (CombatEndTime - CombatBeginTime) / 1000: the battle's whole seconds (0 while folded).
double fightClockSeconds(app::App& app);

} // namespace campaign
