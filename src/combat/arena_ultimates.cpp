// The arena's ultimate launch, for a card of either side.

#include "combat/arena_procedure.h"

#include "combat/arena_parts.h"
#include "combat/combat_skills.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

using namespace arena_parts;

void ArenaProcedure::dojuejiHandler(int slot, Point impulse)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    // The trail follows the shot of either side, from the ball's place now.
    addUltimateTrail(*unit, false, true);
    if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
        for (int tag : kTrailTags) {
            if (host::NodePtr trail = rec->gameLayer->getChildByTag(tag)) {
                trail->setPosition(at->x, at->y);
            }
        }
    }
    unit->juejiThisHit = false;
    rec->juejiAble = true;
    resetCollisionFlag(mine(slot));
    ultimateLaunchBuffs(slot);
    // Speed buffs: the card's own speed raised by them gives the launch's strength, same direction.
    const auto [per, flat] = speedBonus(*unit);
    if (const auto index = static_cast<std::size_t>(slot - 2);
        (per != 0 || flat != 0) && index < rec->selfarmy.size()) {
        const double speed = rec->selfarmy[index].speed;
        if (auto boosted = dragImpulse(impulse, {0, 0}, shotStrength(speed + speed * per + flat))) {
            impulse = *boosted;
        }
    }
    if (rec->rootLayer) {
        rec->rootLayer->stopAllActions();
    }
    ultimateImpulse = impulse;
    showScaledAvatar(slot);
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(unit->activeSkillCode));
    const int restart = skill != nullptr ? static_cast<int>(skill->numberOr("Coldtime", 0)) : 0;
    if (mine(slot)) {
        ultimateCountdownRestart(slot);
    } else {
        juejiEnemyPoint[slot] = restart;
        setEnemyRound(slot);
    }
}

void ArenaProcedure::showScaledAvatar(int slot)
{
    CombatProcedure::showScaledAvatar(slot);
}

} // namespace combat
