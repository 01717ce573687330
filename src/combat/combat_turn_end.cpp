// When a side's turn is over: the shot ball has stopped and everything it set off has ended, or
// every enemy has acted and its effects have ended; and the tagged wait before the hand-over.

#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"
#include "host/engine/progress_timer.h"

namespace combat {

namespace {

constexpr int kWaitActionTag = 8;
constexpr int kComboTag = 50;
constexpr const char* kRestY = "restY";

} // namespace

// True keeps state 2 polling. False means the player's turn is over, and by then this routine has
// stopped the poll and undone playerTurn's changes to the panel and the draw order. With no record
// or no physics space it returns false without that clean-up.
bool CombatProcedure::checkOverReturn()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return false;
    }
    const int slot = nowAvailableTarget;
    CombatUnit* ball = rec->unit(slot);
    if (ball != nullptr) {
        const auto v = rec->tempPhySpace->velocity(ball->body);
        // The squared speed is compared, so the limit is a speed of 4: (3, 2) gives 13 and counts
        // as stopped, (4, 1) gives 17 and keeps the turn going.
        if (v.ok() && v->x * v->x + v->y * v->y >= 16) {
            return true;
        }
    }
    if (checkRoundDamage(true)) {
        startRoundDamage();
    }
    if (rec->roundWait) {
        return true;
    }
    // checkBullet is called before the condition because || would skip it whenever checkenemyDie
    // is true.
    const bool bulletFlying = checkBullet();
    if (checkenemyDie() || bulletFlying) {
        return true;
    }

    if (ball != nullptr && ball->rootNode) {
        if (host::NodePtr effect = ball->rootNode->getChildByTag(205); effect && !effect->isVisible()) {
            effect->setVisible(true);
        }
    }
    allBallEfcPause(false);
    // A negative autoHandle means no poll is held, so the same id is not unscheduled twice.
    if (autoHandle >= 0) {
        battleScheduler().unschedule(static_cast<host::TimerId>(autoHandle));
        autoHandle = -1;
    }
    if (ball != nullptr) {
        (void)rec->tempPhySpace->resetForces(ball->body);
        if (host::NodePtr holder = ball->rootNode ? ball->rootNode->parentPtr() : nullptr) {
            if (host::Node* field = holder->getParent()) {
                field->reorderChild(holder.get(), 3);
            }
        }
    }
    if (rec->gameLayer && rec->gameLayer->getChildByTag(101)) {
        rec->gameLayer->removeChildByTag(101);
        rec->gameLayer->removeChildByTag(102);
    }
    if (ball != nullptr) {
        runTimeline(ball->rootNode.get(), "stand");
    }
    host::Node* portrait = childByTags(interfacePanel(), {slot + 9});
    if (portrait != nullptr) {
        if (const double* restY = portrait->attachment<double>(kRestY)) {
            portrait->runAction(host::MoveTo::create(0.1, {portrait->getPositionX(), *restY}));
        }
        if (host::NodePtr highlight = portrait->getChildByTag(70)) {
            highlight->setVisible(false);
        }
    }
    switchJuejiEffect(slot, false);
    if (collisionCounter.enemyTime > 0 && portrait != nullptr) {
        for (int part : {0, 1}) {
            if (host::NodePtr child = portrait->getChildByTag(part)) {
                portrait->reorderChild(child.get(), 0);
            }
        }
        collisionCounter.reset();
        if (rec->gameLayer) {
            runTimeline(rec->gameLayer->getChildByTag(kComboTag).get(), "close");
        }
    }
    return false;
}

// Counterpart for state 5. It refreshes the health trail once the first waits are past, then
// returns true while an enemy is still ready or fading, checkBullet reports true or round damage
// has just been started.
bool CombatProcedure::checkEnemyOverReturn()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return false;
    }
    if (rec->roundWait || ctx_.globals.fireWallScheduler > 0) {
        return true;
    }
    if (auto* trail = dynamic_cast<host::ProgressTimer*>(childByTags(interfacePanel(), {0, 22}))) {
        const auto [hp, maxHp] = getDecryptHP();
        // 1500 of 2500 gives 60; a maximum of 0 gives 0 instead of a division by zero.
        trail->setPercentage(maxHp > 0 ? hp / maxHp * 100 : 0);
    }
    const int count = ctx_.globals.counts.enemyCombatCards;
    for (int slot = combat_slot::kFirstEnemy; slot < combat_slot::kFirstEnemy + count; ++slot) {
        const CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        if (cardReady[slot] || (unit->rootNode && unit->rootNode->hasAttachment(kFadingMark))) {
            return true;
        }
    }
    if (checkBullet()) {
        return true;
    }
    if (checkRoundDamage(false)) {
        // Unlike in the player's check, starting the damage counts as unfinished here, so at least
        // one more tick follows.
        startRoundDamage();
        return true;
    }
    return false;
}

// Runs step once after 0.3 s. Stopping the tagged action first lets a new request replace a
// pending one, so two quick calls cause one hand-over. Without a gameLayer the step is dropped.
void CombatProcedure::addPushWaitAct(std::function<void()> step)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->gameLayer) {
        return;
    }
    rec->gameLayer->stopActionByTag(kWaitActionTag);
    auto wait = host::Sequence::create(host::DelayTime::create(0.3), host::CallFunc::create(std::move(step)));
    wait->setTag(kWaitActionTag);
    rec->gameLayer->runAction(wait);
}

} // namespace combat
