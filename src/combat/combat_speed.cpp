// The battle speed (levels 2, 4, 6 within the player's cap) and the skill clock that only the
// physics steps advance.

#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/combat_skills.h"
#include "combat/physics_sprite.h"

namespace combat {

void CombatProcedure::setPhySpeed(int steps)
{
    CombatRecord* rec = record();
    if (rec != nullptr && rec->tempPhySpace) {
        (void)rec->tempPhySpace->setStepsPerFrame(steps);
    }
}

void CombatProcedure::realCS(int level)
{
    const int capped = checkSUN(ctx_.player, level);
    // Without bCanSpeedUp, a capped level above 2 changes nothing at all instead of dropping to 2.
    if (!bCanSpeedUp && capped > 2) {
        return;
    }
    // A level is twice the time scale: level 4 runs the scheduler at 2.0 with 4 physics steps per
    // frame.
    ctx_.director.scheduler().setTimeScale(capped / 2.0);
    setPhySpeed(capped);
}

void CombatProcedure::realCS2() {}

std::string CombatProcedure::getFrameBySUN(int level) const
{
    // Levels 2, 4 and 6 give font_1706.png, font_1707.png and font_1708.png.
    return "font_170" + std::to_string(5 + level / 2) + ".png";
}

void updatePhy(CombatGlobals& globals, double)
{
    CombatRecord* rec = globals.gCombat.get();
    if (rec == nullptr) {
        return;
    }
    if (rec->gameLayer && rec->tempPhySpace) {
        syncPhysicsSprites(*rec->gameLayer, *rec->tempPhySpace);
    }
    if (rec->procedure && rec->procedure->sharedScheduler()) {
        // The step is a fixed 0.032 per call, whatever delta the caller passes in.
        rec->procedure->sharedScheduler()->update(0.032);
    }
    syncBulletBodies(*rec);
}

} // namespace combat
