// The end of an arena shot: the test that the field came to rest, and the hand-over to the
// other side with its banner.

#include "combat/arena_procedure.h"

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/particle_system.h"

namespace combat {

using namespace arena_parts;

namespace {

constexpr int kBannerTag = 106;

} // namespace

// Tells whether the shot is still going on: true keeps the hand-over waiting, false lets it
// proceed, also when there is no record, field or ball to wait for. The poll calls this
// repeatedly, so the steps between the speed test and the roundWait test can run several times for
// one shot.
bool ArenaProcedure::checkOverReturn()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->tempPhySpace) {
        return false;
    }
    const int slot = nowAvailableTarget;
    CombatUnit* ball = rec->unit(slot);
    if (ball == nullptr) {
        return false;
    }
    // Comparing the squared speed with 16 means that a speed of 4 or more counts as moving: 3.9
    // gives 15.21 and goes on, 4 gives 16 and waits. A ball that is not in the space is not
    // measured.
    if (rec->tempPhySpace->inSpace(ball->body) &&
        speedOf(*rec->tempPhySpace, *ball) * speedOf(*rec->tempPhySpace, *ball) >= 16) {
        return true;
    }
    setVisibleAt(ball->rootNode.get(), {205}, true);
    if (checkRoundDamage(mine(slot))) {
        startRoundDamage();
    }
    if (rec->roundWait || checkBullet()) {
        return true;
    }
    // A dead shooter ends the wait here, without the clean-up of its holder, trail and button.
    if (!ctx_.globals.alive(slot)) {
        return false;
    }
    if (host::NodePtr holder = ball->rootNode ? ball->rootNode->parentPtr() : nullptr) {
        holder->setZOrder(3);
        holder->unscheduleAllCallbacks(); // the trail's follower
    }
    // The trail stays on the field until the next drag begins; it only stops emitting here.
    for (int tag : kTrailTags) {
        if (auto* trail = dynamic_cast<host::ParticleSystem*>(rec->gameLayer->getChildByTag(tag).get())) {
            trail->stopSystem();
        }
    }
    switchJuejiEffect(slot, false);
    (void)runTimeline(ball->rootNode.get(), "stand");
    if (mine(slot)) {
        if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
            button->removeChildByTag(kButtonGlowTag);
        }
        // Only a shot that counted something closes the combo display; the reset keeps the next
        // call from closing it again.
        if (collisionCounter.enemyTime > 0) {
            collisionCounter.reset();
            if (host::NodePtr combo = rec->gameLayer->getChildByTag(kComboTag)) {
                (void)runTimeline(combo.get(), "close");
            }
        }
    }
    return false;
}

// Ends one side's turn and, after the banner, enters state `next`: 1 for the player, 4 for the
// opponent. While checkOverReturn reports a busy field it just returns, leaving the poll to try
// again.
void ArenaProcedure::handOver(int next)
{
    CombatRecord* rec = record();
    if (rec == nullptr || endResult) {
        return;
    }
    if (nowAvailableTarget != 6 && rec->unit(nowAvailableTarget) != nullptr && checkOverReturn()) {
        return;
    }
    doACStop();
    if (CombatUnit* shooter = rec->unit(nowAvailableTarget); shooter != nullptr && shooter->rootNode) {
        if (host::Node* holder = shooter->rootNode->getParent()) {
            holder->removeChildByTag(kTurnGlowTag);
        }
    }
    closeDamegeFont();
    changeHPbg();
    resetMist();
    rec->juejiAble = false;
    // Tested before the banner is made, so a decided battle starts no further turn.
    if (const int r = isAllHPZero(); r > 0) {
        combatEnd(r);
        return;
    }
    allBallEfcPause(false);
    std::string bannerName;
    // Each branch stores the resting positions of the side that does not shoot next and clears
    // touchedThisHit on the side that does. A position that cannot be read leaves the old one in
    // place. Only the pass to the player adds points and calls reduceBuff(false).
    if (next == 1) {
        bannerName = "Effect_017";
        nowAvailableTarget = 0;
        for (int slot : existing(true)) {
            addJuejiPoint1(1, slot);
            rec->unit(slot)->touchedThisHit = false;
        }
        for (int slot : existing(false)) {
            CombatUnit* unit = rec->unit(slot);
            if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
                unit->pos = at.value();
            }
            updateAttPoint(slot);
        }
        rec->isFight = false;
        rec->autoFightFlag = true;
        reduceBuff(false);
    } else {
        bannerName = "Effect_018";
        nowAvailableTarget = 0;
        for (int slot : existing(true)) {
            CombatUnit* unit = rec->unit(slot);
            if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
                unit->pos = at.value();
            }
        }
        for (int slot : existing(false)) {
            rec->unit(slot)->touchedThisHit = false;
        }
    }
    // Comes after the positions are read; enemyTurn starts the field again for the opponent's
    // shot.
    if (rec->tempPhySpace) {
        rec->tempPhySpace->stop();
    }
    host::NodePtr banner = getCCBINode(ctx_, bannerName, true, false);
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    std::weak_ptr<host::Node> weakBanner = banner;
    auto enter = [this, weak, weakBanner, next] {
        if (auto b = weakBanner.lock()) {
            b->removeFromParent(true);
        }
        if (auto held = weak.lock(); held && held->Procedure.get() == this) {
            doAutoCombat(next);
        }
    };
    if (banner) {
        banner->setPosition(160, 240);
        rec->gameLayer->removeChildByTag(kBannerTag);
        rec->gameLayer->addChild(banner, 10, kBannerTag);
    }
    thenTimeline(*this, banner.get(), "Default Timeline", enter);
}

} // namespace combat
