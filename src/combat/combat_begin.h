#pragma once
// The start of a solo battle (campaign, activity, elite and the tutorial fights): the battle
// record, the player's balls, the physics field and the HUD on the combat screen, then, one
// action step later, the first wave's set-up.

#include <string>
#include <vector>

#include "combat/combat_context.h"
#include "host/engine/node.h"
#include "host/util/result.h"

namespace data {
class Record;
}

namespace combat {

// Starts a solo battle on `combatScene`, whose first child is the battle layout. The layout name
// is not read and the account flag only kept. Fails (and the start is abandoned) for a card
// without its row.
host::Status combatBegin(CombatContext& ctx, host::Node& combatScene, const std::string& layoutName, bool account,
                         bool guided, bool firstTutorial);

// The second stage, queued by combatBegin as an action on the root layer: the first wave's set-up
// and the field fading in.
void combatBegin2(CombatGlobals& globals);

// Puts the running battle's layout (the record's root layer and all under it) on the battle's
// clock, and hangs on `scene` the frame feed that runs the ticks due each frame: the frame time
// as the scene's clock gives it (so the speed-up's time scale multiplies it, and a time scale
// of 0 holds the battle).
void attachBattleClock(CombatGlobals& globals, host::Node& scene);

// Dresses a card's button on the battle's bottom panel: its ultimate faces, star frame, icon and
// element badge (the solo and the arena battle).
void dressHeadPanel(CombatContext& ctx, host::Node& panel, const data::Record& card);

// The support card's attack bonus on the battle's own copy of the line-up: 5 % of its attack to
// every card of its element. Only a solo battle that was offered a support card gets it.
void addFriendCardAddition(const CombatContext& ctx, std::vector<LineupCard>& lineup);

} // namespace combat
