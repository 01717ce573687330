// Purge and destruction of the skill bullet pools.

#include "combat/combat_procedure.h"

namespace combat {

namespace {

void stepZero(CombatRecord* rec)
{
    if (rec != nullptr && rec->tempPhySpace) {
        (void)rec->tempPhySpace->stepZero();
    }
}

// Looks at the start positions alone; forEachPooled checks skill by skill that an end position
// exists too.
bool hasRanges(const CombatUnit& unit)
{
    return !unit.insertPos.empty();
}

// Stops the unit's ball (or holder) actions, then calls `fn` with every pool index of its ranges.
template <class Fn>
void forEachPooled(CombatUnit& unit, Fn fn)
{
    if (unit.rootNode && unit.rootNode->getParent() != nullptr) {
        unit.rootNode->getParent()->stopAllActions();
    }
    // A skill missing either bound is skipped, and the end is inclusive: first 5 and end 7 call
    // `fn` with 5, 6 and 7, while an end below the first calls nothing.
    for (int skill = 1; skill <= 4; ++skill) {
        auto first = unit.insertPos.find(skill);
        auto end = unit.endPos.find(skill);
        if (first == unit.insertPos.end() || end == unit.endPos.end()) {
            continue;
        }
        for (int index = first->second; index <= end->second; ++index) {
            fn(index);
        }
    }
}

} // namespace

void CombatProcedure::forceFalseTdelBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // The fired indexes are gathered before the first deletion, so the walk over `rec->bullet`
    // cannot be upset by what collideBulletDel does to that map. Bullets without a `fired` value
    // are left alone.
    std::vector<int> fired;
    for (const auto& [index, bullet] : rec->bullet) {
        if (bullet.fired.has_value()) {
            fired.push_back(index);
        }
    }
    for (int index : fired) {
        collideBulletDel(*this, nullptr, combat_slot::bulletSlot(index), true);
    }
}

void CombatProcedure::forceFalseTdelMyBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // The last slot is inclusive: 3 cards cover kFirstCard to kFirstCard + 2, and 0 cards put
    // `last` below the first slot, so the loop does not run.
    const int last = combat_slot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = combat_slot::kFirstCard; slot <= last; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr || !hasRanges(*unit)) {
            continue;
        }
        // The unit's ranges stay in place here, unlike in clearBullet, so a later purge still
        // finds the same pool indexes.
        forEachPooled(*unit,
                      [this](int index) { collideBulletDel(*this, nullptr, combat_slot::bulletSlot(index), true); });
    }
    stepZero(rec);
}

void CombatProcedure::clearBullet(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    forEachPooled(*unit,
                  [this](int index) { collideBulletDel(*this, nullptr, combat_slot::bulletSlot(index), false, true); });
    // Dropping both maps after the walk makes hasRanges false for this unit, so the purges that
    // test it pass the slot over until new ranges are set.
    unit->insertPos.clear();
    unit->endPos.clear();
}

void CombatProcedure::clearMyBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int last = combat_slot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = combat_slot::kFirstCard; slot <= last; ++slot) {
        if (const CombatUnit* unit = rec->unit(slot); unit != nullptr && hasRanges(*unit)) {
            clearBullet(slot);
            return;
        }
    }
    stepZero(rec);
}

void CombatProcedure::clearEnemyBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int last = combat_slot::kFirstEnemy + ctx_.globals.counts.enemyCombatCards - 1;
    for (int slot = combat_slot::kFirstEnemy; slot <= last; ++slot) {
        // The ranges are tested before clearBullet is called, so an enemy without bullets keeps
        // its running actions; forEachPooled would stop them even with no range to walk.
        if (const CombatUnit* unit = rec->unit(slot); unit != nullptr && hasRanges(*unit)) {
            clearBullet(slot);
        }
    }
    stepZero(rec);
}

} // namespace combat
