#pragma once
// A one-card battle for skill tests: the first enemy found, enemies kept alive or not, bullets
// counted in flight and the skill clock stepped.

#include "battle_fixture.h"
#include "combat/combat_skills.h"
#include "data/repository.h"

namespace combat::test {

class SkillFixture : public BattleFixture {
protected:
    void start()
    {
        startOneCardBattle();
        globals.counts.myCombatCards = 1;
        proc().setEncryptAttack(2, 100);
    }
    // The first enemy of the wave.
    int enemySlot()
    {
        for (int slot = 11; slot <= 22; ++slot) {
            if (rec().unit(slot) != nullptr) {
                return slot;
            }
        }
        ADD_FAILURE() << "no enemy";
        return 11;
    }
    CombatUnit& enemy() { return rec().army.at(enemySlot()); }
    CombatUnit& card() { return rec().army.at(2); }
    // Only the first enemy lives, at `at`.
    void onlyEnemyAt(Point at)
    {
        const int first = enemySlot();
        for (int slot = 11; slot <= 22; ++slot) {
            globals.cardLivable[slot] = slot == first;
        }
        enemy().pos = at;
    }
    const data::Record& effect(long long id) const { return *repo().find("SkillEffect", static_cast<double>(id)); }
    const data::Record& skill(long long id) const { return *repo().find("Skill", static_cast<double>(id)); }
    int inFlight()
    {
        int n = 0;
        for (const auto& [index, bullet] : rec().bullet) {
            n += bullet.fired.has_value() ? 1 : 0;
        }
        return n;
    }
    // Steps of the skill clock (0.032 s each).
    void skillSteps(int n)
    {
        for (int i = 0; i < n; ++i) {
            updatePhy(globals, 0.032);
        }
    }
    // Engine frames of `dt` seconds.
    void frames(int n, double dt = 0.1)
    {
        for (int i = 0; i < n; ++i) {
            frame(dt);
        }
    }
    host::physics::PhysicsWorld& space() { return *rec().tempPhySpace; }
    Point bulletAt(int index) { return toPoint(rec().bullet.at(index).sprite->getPosition()); }
};

} // namespace combat::test
