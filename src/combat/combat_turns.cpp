// The rules applied where turns end and begin: whose turn comes next, where weak points move,
// which enemies turn angry, the acid mist's end-of-side damage with its pause, the trailing HP
// bars, the wave label and the record of finished shots.

#include <cmath>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "combat/combat_procedure.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"

namespace combat {

namespace {

// setAngry adds the effect under this tag and looks it up by it, so a unit that turns angry again
// shows its old node instead of gaining a second one.
constexpr int kAngryTag = 87;
constexpr double kWeakPointRadius = 55;

// Takes a childByTags result as it comes: a null or a node that is not a progress timer fails the
// cast and is ignored. The percentage runs from 0 to 100.
void trailTo(host::Node* bar, double percent)
{
    if (auto* timer = dynamic_cast<host::ProgressTimer*>(bar)) {
        timer->runAction(host::ProgressTo::create(0.5, percent));
    }
}

// Calls fn(slot, unit) for every unit in the wave's enemy slots.
template <class Fn>
void forEachEnemy(CombatProcedure& procedure, Fn fn)
{
    // The record is fetched once and kept for the whole loop, so fn must not replace the battle
    // record. A null record ends the loop before its first step.
    CombatRecord* rec = procedure.record();
    const int count = procedure.context().globals.counts.enemyCombatCards;
    for (int slot = combat_slot::kFirstEnemy; rec != nullptr && slot < combat_slot::kFirstEnemy + count; ++slot) {
        if (CombatUnit* unit = rec->unit(slot)) {
            fn(slot, *unit);
        }
    }
}

} // namespace

// Moves the turn on by one slot and stores it before looking the unit up, so the turn advances
// even when null comes back for an empty slot. With cards in slots 2 to 5, a last turn of 5 gives
// 6, which is past the end and wraps to 2.
CombatUnit* CombatProcedure::checkMyTurn()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return nullptr;
    }
    const int last = combat_slot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    int next = rec->lastMyTurn + 1;
    // The second test catches a last turn from before the first card: 0 would give slot 1, which
    // holds no card.
    if (next > last || next < combat_slot::kFirstCard) {
        next = combat_slot::kFirstCard;
    }
    rec->lastMyTurn = next;
    return rec->unit(next);
}

void CombatProcedure::resetWeakPoint()
{
    forEachEnemy(*this, [this](int slot, CombatUnit& unit) {
        // Only living enemies that already have a positive weak point number are moved; this
        // method never gives a weak point to an enemy without one.
        if (!ctx_.globals.alive(slot) || unit.weakPointNum.value_or(0) <= 0 || !unit.tempNodeWP || !unit.rootNode ||
            unit.tempNodeWP->getParent() == nullptr) {
            return;
        }
        const int d = static_cast<int>(ctx_.random.whole(1, 8).value_or(1));
        unit.weakPointNum = d;
        // Positions lie 45 degrees apart, with number 2 at angle 0. Number 2 thus sits 55 to the
        // right of the centre, number 4 at 90 degrees sits 55 above it, and number 1 is at -45
        // degrees.
        const double theta = 45.0 * (d - 2) * std::numbers::pi / 180.0;
        const host::Vec2 centre = unit.tempNodeWP->getParent()->getAnchorPointInPoints();
        unit.tempNodeWP->setPosition(centre.x + kWeakPointRadius * math::cos(theta),
                                     centre.y + kWeakPointRadius * math::sin(theta));
    });
}

// The effect is created the first time a unit turns angry and afterwards only shown or hidden.
// Calming a unit that never had the effect just clears the flag.
void CombatProcedure::setAngry(int slot, bool on)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    host::Node* picture = childByTags(unit->rootNode.get(), {0, 0});
    host::NodePtr effect = picture != nullptr ? picture->getChildByTag(kAngryTag) : nullptr;
    if (!on) {
        unit->angry = false;
        if (effect) {
            effect->setVisible(false);
        }
        return;
    }
    // Without a picture, or when the effect cannot be made, the unit still becomes angry; only the
    // display is missing.
    if (!effect && picture != nullptr) {
        effect = getCCBINode(ctx_, std::string("Effect_026"), true, false);
        if (effect) {
            picture->addChild(effect, 10, kAngryTag);
        }
    }
    if (effect) {
        effect->setVisible(true);
    }
    ctx_.playTableSound("fight", 1);
    unit->angry = true;
}

// Decides afresh at each call, so an angry enemy can calm down again. At 250 of 1000 HP the ratio
// is 0.25: a type 5 monster may turn angry, any other cannot, since it needs 0.2 or less. A
// monster without a data row counts as ordinary.
void CombatProcedure::checkAngry()
{
    forEachEnemy(*this, [this](int slot, const CombatUnit& unit) {
        if (!ctx_.globals.alive(slot) || unit.MaxHP <= 0) {
            return;
        }
        const data::Record* monster = ctx_.data.find("Monster", static_cast<double>(unit.cardId));
        const bool bigBoss = monster != nullptr && monster->numberOr("type", 0) == 5;
        const double r = unit.HP / unit.MaxHP;
        // The draw is made only when the health condition holds, so that team battles draw alike.
        const bool angry = bigBoss ? (r <= 0.3 && ctx_.random.real() < 0.5) : (r <= 0.2 && ctx_.random.real() < 0.3);
        setAngry(slot, angry);
    });
}

// The mist hurts the side opposite its caster: masters below 10 are cards and hit enemies, masters
// above 10 are enemies and hit cards. True means the damage pass ran, even if no living unit was
// found.
bool CombatProcedure::checkRoundDamage(bool playerSide)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->mist || !rec->mist->flag) {
        return false;
    }
    const int master = rec->mist->master;
    const SlotCounts& counts = ctx_.globals.counts;
    int first = 0;
    int last = -1;
    if (playerSide && master < 10) {
        first = combat_slot::kFirstEnemy;
        last = combat_slot::kFirstEnemy + counts.enemyCombatCards - 1;
    } else if (!playerSide && master > 10) {
        first = combat_slot::kFirstCard;
        last = combat_slot::kFirstCard + counts.myCombatCards - 1;
    } else {
        return false;
    }
    for (int slot = first; slot <= last; ++slot) {
        if (rec->unit(slot) != nullptr && ctx_.globals.alive(slot)) {
            doDamage(master, slot, true);
        }
    }
    // Clearing the flag limits the mist to one pass until resetMist sets it again. The record and
    // its mist are looked up anew after the damage calls.
    if (CombatRecord* now = record(); now != nullptr && now->mist) {
        now->mist->flag = false;
    }
    return true;
}

void CombatProcedure::startRoundDamage()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    rec->roundWait = true;
    if (!rec->rootLayer) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    // The callback holds the record weakly, so after 0.8 seconds it clears the wait on the battle
    // that started it, or does nothing if that battle is gone.
    rec->rootLayer->runAction(host::Sequence::create(host::DelayTime::create(0.8), host::CallFunc::create([weakRecord] {
                                                         if (auto held = weakRecord.lock()) {
                                                             held->roundWait = false;
                                                         }
                                                     })));
}

void CombatProcedure::resetMist()
{
    CombatRecord* rec = record();
    if (rec != nullptr && rec->mist) {
        rec->mist->flag = true;
    }
}

// Boss HP is already stored as a percentage, while team and enemy HP are converted here: 300 of
// 1200 gives 25. Bosses are skipped in the enemy loop because their bar is on the top layer.
void CombatProcedure::closeDamegeSpr()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const auto [hp, maxHp] = getDecryptHP();
    trailTo(childByTags(interfacePanel(), {0, 22}), maxHp > 0 ? hp / maxHp * 100 : 0);
    trailTo(childByTags(rec->topLayer.get(), {1, 89}), rec->bossHpPer);
    forEachEnemy(*this, [](int, const CombatUnit& unit) {
        if (unit.nKind == 0 && unit.MaxHP > 0) {
            trailTo(childByTags(unit.rootNode.get(), {2, 29}), unit.HP / unit.MaxHP * 100);
        }
    });
}

void CombatProcedure::setRoundTTF(int wave)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const std::string text = std::to_string(wave) + "/" + std::to_string(rec->maxCombatTimes);
    host::Node* topBar = childByTags(interfacePanel(), {15});
    setLabelText(childByTags(topBar, {1}), text);
    setLabelText(childByTags(topBar, {2}), text);
}

// Closes the current shot's entry and zeroes the counters for the next. The card is found through
// nowAvailableTarget, so that must still name the shooter; slot 2 maps to line-up index 0. Without
// a matching card the entry is still added, with its default id.
void CombatProcedure::resetVerify()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    CombatRecord::ShotVerify shot;
    shot.collisions = rec->verifyCollision;
    shot.damage = static_cast<long long>(std::floor(rec->verifyDamage));
    const int position = nowAvailableTarget - combat_slot::kFirstCard;
    if (position >= 0 && position < static_cast<int>(rec->selfarmy.size())) {
        shot.cardId = rec->selfarmy[static_cast<std::size_t>(position)].id;
    }
    rec->verifyTable.push_back(shot);
    rec->verifyCollision = 0;
    rec->verifyDamage = 0;
}

// A handle of -1 means no timer runs. Both are set back to it after unscheduling, so a repeated
// call does nothing.
void CombatProcedure::doACStop()
{
    host::Scheduler& scheduler = battleScheduler();
    if (autoHandle >= 0) {
        scheduler.unschedule(static_cast<host::TimerId>(autoHandle));
        autoHandle = -1;
    }
    CombatRecord* rec = record();
    if (rec != nullptr && rec->reduceHandle >= 0) {
        scheduler.unschedule(static_cast<host::TimerId>(rec->reduceHandle));
        rec->reduceHandle = -1;
    }
}

// Nothing calls it: player cards never get a place to return to, so the balls stay where they are.
void CombatProcedure::fixPos()
{
    CombatRecord* rec = record();
    if (rec == nullptr || !rec->rootLayer) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    rec->rootLayer->runAction(host::Sequence::create(host::DelayTime::create(0.5), host::CallFunc::create([weakRecord] {
                                                         if (auto held = weakRecord.lock(); held && held->procedure) {
                                                             held->procedure->doAutoCombat(1);
                                                         }
                                                     })));
}

} // namespace combat
