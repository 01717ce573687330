#pragma once
// The steps of a battle start that the solo and the team start share: the battle record on the
// combat screen's layout, the physics field, the skills' node, one line-up card's ball with its
// skills, countdown, protected figures and head panel, the team HP on the HUD, and the field made
// ready with the first wave's set-up queued. Each start calls them in its own order and adds its
// own steps between them.

#include <string>

#include "combat/combat_context.h"
#include "combat/combat_init.h"
#include "host/engine/node.h"
#include "host/util/result.h"

namespace data {
class Record;
}

namespace combat {

class CombatProcedure;

// A fresh battle record of `combatType` (1 solo, 2 team) as the globals' running battle.
CombatRecord& newBattleRecord(CombatGlobals& globals, int combatType);

// The record takes the battle layout, `scene`'s first child, as its root with the field (tag 2)
// and the top layer (tag 1); the scene is drawn at scale 2 about the screen's centre. Fails,
// `who` naming the start, for a scene without a layout or a layout without a field.
host::Status takeBattleLayout(CombatRecord& rec, host::Node& scene, const std::string& who);

// The battle's physics world (its steps run the contact rules) and its layer on the field.
host::Status createPhysicsField(CombatGlobals& globals, CombatRecord& rec, const std::string& who);

// The node the skills' effects hang on, on the procedure's shared timers.
void createSkillNode(CombatProcedure& p, CombatRecord& rec);

// The waves of a mission row (at least 1; 1 for no row).
int fightNumOf(const data::Record* mission);

// Hides the head panel of the card in `slot` on the bottom panel.
void hideHeadPanel(CombatProcedure& p, int slot);

// The ball of the card in `slot` (its CardID set): fails for a card without its row. The card's
// attack, shot speed and HP share come from `lineupCard` (none in the first tutorial); its HP is
// added to `teamHp`.
host::Status placeBall(CombatContext& ctx, CombatProcedure& p, CombatInit& init, int slot, const LineupCard* lineupCard,
                       bool firstTutorial, double& teamHp);

// The team HP (rounded up) as both the present and the most, on the four bars and the two labels.
void showTeamHp(CombatProcedure& p, double teamHp);

// The hidden combo effect on the field, at `at`.
void addComboEffect(CombatContext& ctx, CombatRecord& rec, Point at = {245, 410});

// The automatic fighter from level 6: its badge, the field's touch off, the switch shown on and
// the speed-up of its level.
void showAutoFight(CombatContext& ctx, CombatRecord& rec, CombatProcedure& p, CombatInit& init);

// The contact rules on the physics world.
void armContacts(CombatGlobals& globals, CombatRecord& rec);

// The touches and both sides made ready, and the first wave's set-up queued one action step
// later (for this battle only: a battle started meanwhile skips it).
void readyToStart(CombatGlobals& globals, CombatRecord& rec, CombatProcedure& p);

} // namespace combat
