// The opponent's aim: a living card of the player's as its target, the arrow, and its shot as a
// command applied like the player's.

#include "combat/arena_procedure.h"

#include <cmath>
#include <numbers>

#include "combat/arena_parts.h"
#include "combat/battle_math.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"

namespace combat {

using namespace arena_parts;

// Gives the target's point first and the shooter's second, the order in which autoImpulse is
// handed them. Needs a live record, which doEnemyShootAttack checks before calling.
std::optional<std::pair<Point, Point>> ArenaProcedure::choseEnemyTarget()
{
    CombatRecord* rec = record();
    std::vector<int> living;
    for (int slot : existing(true)) {
        if (ctx_.globals.alive(slot)) {
            living.push_back(slot);
        }
    }
    CombatUnit* shooter = rec->unit(nowAvailableTarget);
    if (living.empty() || shooter == nullptr) {
        return std::nullopt;
    }
    // The draw counts from 1, hence the subtraction below; without a result the first living card
    // is taken. It uses the battle's seeded generator, so an extra draw here would change the rest
    // of a repeated battle.
    const auto pick = ctx_.random.whole(1, static_cast<long long>(living.size())).value_or(1);
    enemyTarget_ = living[static_cast<std::size_t>(pick - 1)];
    // The physics body's place comes first; the stored position serves only when the space has
    // none.
    auto position = [&](int slot) {
        const CombatUnit* unit = rec->unit(slot);
        auto at = rec->tempPhySpace->position(unit->body);
        return at ? at.value() : unit->pos;
    };
    const Point own = position(nowAvailableTarget);
    const Point target = position(enemyTarget_);
    if (arrowNode) {
        arrowNode->setPosition(own.x, own.y);
        setVisibleAt(arrowNode.get(), {1}, shooter->attackType == 1);
        setVisibleAt(arrowNode.get(), {2}, shooter->attackType != 1);
        const double dx = own.x - target.x;
        const double dy = own.y - target.y;
        // The arctangent covers only half a turn, so a target to the left needs another 180. From
        // (100, 100), a target at (200, 200) gives -45, and one at (0, 200) gives 45 + 180 = 225.
        double rotation = math::atan(-dy / dx) * 180 / std::numbers::pi;
        if (dx > 0) {
            rotation += 180;
        }
        // Two points in the same place give 0/0; the arrow then keeps its last angle.
        if (std::isfinite(rotation)) {
            arrowNode->setRotation(rotation);
        }
        arrowNode->setVisible(true);
    }
    return std::pair<Point, Point>{target, own};
}

void ArenaProcedure::doEnemyShootAttack()
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    const int slot = nowAvailableTarget;
    // Decided now, but spent in applyEnemyShot when the delayed command arrives.
    enemyUltimate_ = enemyCountdownStep(juejiEnemyPoint, cardReady, slot);
    for (int other : existing(false)) {
        setEnemyRound(other);
    }
    const auto points = choseEnemyTarget();
    // Stays empty without a target; applyEnemyShot then goes on with doAutoCombat(5) instead of a
    // shot.
    std::optional<Point> impulse;
    if (points) {
        impulse = autoImpulse(points->first, points->second, getDecryptSpeed(slot));
    }
    // Slot and impulse are captured by value, so the shot keeps the aim the arrow showed 0.8 s
    // before. The handle goes back to -1 before the command runs, as the timer has then been used
    // up.
    autoHandle = static_cast<long long>(battleScheduler().scheduleOnce(
        [this, slot, impulse](double) {
            autoHandle = -1;
            command(BattleCommand::shoot(slot, impulse, true));
        },
        0.8));
}

void ArenaProcedure::applyEnemyShot(const BattleCommand& c)
{
    CombatRecord* rec = record();
    // A command for a slot that no longer has the turn gets no shooter and is dropped, though the
    // arrow is still hidden.
    CombatUnit* shooter = rec != nullptr && c.slot == nowAvailableTarget ? rec->unit(c.slot) : nullptr;
    if (arrowNode) {
        arrowNode->setVisible(false);
    }
    if (shooter == nullptr || endResult) {
        return;
    }
    cardReady[c.slot] = false;
    if (shooter->rootNode) {
        shooter->rootNode->stopAllActions();
        if (host::Node* picture = childByTags(shooter->rootNode.get(), {0, 1})) {
            picture->setPositionX(0);
        }
    }
    if (!c.impulse) {
        doAutoCombat(5);
        return;
    }
    if (enemyUltimate_) {
        // Cleared before the handler runs, so one decision gives one ultimate.
        enemyUltimate_ = false;
        dojuejiHandler(c.slot, *c.impulse);
        return;
    }
    rec->tempPhySpace->start();
    launchBall(*c.impulse); // its hand-over state is the opponent's, as the shooter is theirs
}

void ArenaProcedure::touchInit()
{
    CombatProcedure::touchInit();
}

} // namespace combat
