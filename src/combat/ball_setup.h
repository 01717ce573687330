#pragma once
// The steps of a battle start that the solo and the team start share: one line-up card's ball
// on the field with its skills, countdown, protected figures and head panel.

#include "combat/combat_context.h"
#include "combat/combat_init.h"
#include "host/engine/node.h"
#include "host/util/result.h"

namespace data {
class Record;
}

namespace combat {

class CombatProcedure;

// The ball of the card in `slot` (its CardID set): fails for a card without its row. The card's
// attack, shot speed and HP share come from `lineupCard` (none in the first tutorial); its HP is
// added to `teamHp`.
host::Status placeBall(CombatContext& ctx, CombatProcedure& p, CombatInit& init, int slot, const LineupCard* lineupCard,
                       bool firstTutorial, double& teamHp);

} // namespace combat
