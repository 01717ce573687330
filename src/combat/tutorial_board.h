#pragma once
// The tutorial board: one numbered panel per step of the tutorial battles, with buttons that
// advance the step.

#include "combat/combat_procedure.h"

namespace combat {

// The panel of `step` on a new board over the running scene (null when the board layout is
// missing). Callers write a text into its label with tag 2.
host::NodePtr createyindaoTagSpr(CombatProcedure& procedure, int step);

// The board's button handler: plays the tap and leave animations, removes the board and advances
// the running tutorial battle's step.
void closeTutorialBoard(CombatProcedure& procedure, host::Node& sender);

} // namespace combat
