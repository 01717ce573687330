// The arena's contact handlers: both sides' shooters, the damping steps, walls, bullets and traps.

#include "combat/arena_procedure.h"

#include "combat/arena_parts.h"
#include "combat/contact_geometry.h"
#include "combat/node_cache.h"

namespace combat {

using namespace arena_parts;

// Sorts a physics contact by the two ids it reports and hands it to the routine for a wall,
// bullet, trap, friend or enemy. Team tests rest on slot ranges: below 10 is one side, 11 to 19
// the other, and 10 belongs to neither. The contact routine also renews the shooter's damping, and
// the separation routine can replay a contact as a hit or slow a piercing shooter. Both take the
// current shooter from nowAvailableTarget.
bool ArenaProcedure::isSameTeam(int a, int b)
{
    return (a < 10 && b < 10) || (a >= 11 && a <= 19 && b >= 11 && b <= 19);
}

// True only when the shooter meets the opposing side in a matching state: 2 for our shooter, 4 or
// 5 for theirs.
bool ArenaProcedure::isCurArmyFix(int a, int b) const
{
    const CombatRecord* rec = ctx_.globals.gCombat.get();
    if (rec == nullptr) {
        return false;
    }
    const int s = nowAvailableTarget;
    if (a != s && b != s) {
        return false;
    }
    const int other = a == s ? b : a;
    if (mine(s)) {
        return rec->combatState == 2 && theirs(other);
    }
    return theirs(s) && (rec->combatState == 4 || rec->combatState == 5) && mine(other);
}

int ArenaProcedure::collisionCallBack1(int a, int b)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return 1;
    }
    auto& space = *rec->tempPhySpace;
    const int s = nowAvailableTarget;
    const TableTemp& t = ctx_.globals.tableTemp;
    // Damping is renewed only while the current value is still above table entry 9.
    if ((a == s || b == s) && isSameTeam(a, b) && space.getReduceNum() > t.entry(9)) {
        if (const CombatUnit* shooter = rec->unit(s)) {
            (void)space.setReduceNum(dampingAfterContact(t, space.getReduceNum(), speedOf(space, *shooter)));
        }
    }
    if (a <= CombatSlot::kFieldWall || b <= CombatSlot::kFieldWall) {
        const int other = a <= CombatSlot::kFieldWall ? b : a;
        if (other >= CombatSlot::kFirstBullet) {
            collideBulletDel(*this, nullptr, other, true);
            return 0;
        }
        if (const CombatUnit* unit = rec->unit(other); unit != nullptr && rec->gameLayer) {
            if (auto effect = getCCBINode(ctx_, std::string("Effect_005"), true, true)) {
                auto at = space.position(unit->body);
                const Point p = at ? at.value() : unit->pos;
                effect->setPosition(p.x, p.y);
                rec->gameLayer->addChild(effect, 3);
            }
        }
        return 1;
    }
    // Must precede the trap test: ids 130 and 3 sum to 133 and stop here, while 75 and 3 sum to 78
    // and go on to the trap.
    if (a + b > 128) {
        bulletContact(*this, a, b);
        return 0;
    }
    if (a > 70 || b > 70) {
        trapContact(a > 70 ? a : b, a > 70 ? b : a);
        return 0;
    }
    if (a != s && b != s) {
        return 1;
    }
    const int other = a == s ? b : a;
    // Same side gives a positive product: 3 and 5 make 35, 3 and 12 make -14.
    if ((s - 10) * (other - 10) > 0) {
        return collisionFriend(s, other).value_or(1);
    }
    dealSpeedF(1, other);
    return collisionEnemy(s, other);
}

void ArenaProcedure::separateCallBack1(int a, int b)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace || !isCurArmyFix(a, b)) {
        return;
    }
    // With no enemy hit counted yet, the separation itself is handled as the contact.
    if (collisionCounter.enemyTime == 0 && firstCliEnemy) {
        (void)collisionCallBack1(a, b);
        return;
    }
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    if (shooter != nullptr && shooter->attackType == 2) {
        if (auto v = rec->tempPhySpace->velocity(shooter->body)) {
            const double keep = ctx_.globals.tableTemp.entry(5);
            (void)rec->tempPhySpace->setVelocity(shooter->body, {v->x * keep, v->y * keep});
        }
    }
}

} // namespace combat
