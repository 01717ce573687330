// The end of an enemy: its HP bars, the death or a boss's escape with its guards, the final blast
// of the last wave, and the drops that fly from a fallen enemy to the counters.

#include <algorithm>
#include <cmath>

#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/actions.h"
#include "host/engine/actions_grid.h"
#include "host/engine/layout_animation.h"
#include "host/engine/particle_system.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"

namespace combat {

namespace {

// Null for a missing parent or child and for a child that is no progress timer; moveBars skips
// null bars, so a layout may lack them.
host::ProgressTimer* barOf(host::Node* parent, int tag)
{
    return dynamic_cast<host::ProgressTimer*>(parent != nullptr ? parent->getChildByTag(tag).get() : nullptr);
}

// Runs to `percent` in 0.5 s; at 0 the trailing bar follows 0.6 s later.
void moveBars(host::ProgressTimer* bar, host::ProgressTimer* trail, double percent)
{
    if (bar != nullptr) {
        bar->runAction(host::ProgressTo::create(0.5, percent));
    }
    if (percent == 0 && trail != nullptr) {
        trail->runAction(host::Sequence::create(host::DelayTime::create(0.6), host::ProgressTo::create(0.5, 0)));
    }
}

// The parent of a unit's root carries the slot as its tag, which deathCallBack reads back. Null
// when the unit has no root or the root is attached to nothing.
host::Node* holderOf(const CombatUnit& unit)
{
    return unit.rootNode ? unit.rootNode->getParent() : nullptr;
}

// The enemy's angry mark is hidden; a debug line when the layout lacks it.
void hideAngryMark(const CombatContext& ctx, host::Node* root)
{
    if (host::Node* mark = childByTags(root, {0, 0, 87})) {
        mark->setVisible(false);
    } else {
        ctx.echo("warming!unKnownNode not found");
    }
}

double monsterType(const CombatContext& ctx, const CombatUnit& unit)
{
    const data::Record* row = ctx.data.find("Monster", static_cast<double>(unit.CardID));
    return row != nullptr ? row->numberOr("type", 0) : 0;
}

} // namespace

// The last percentage is kept so that an unchanged value does not start the bar's actions again.
// The boss's bars are in the top layer, not on the boss itself.
void CombatProcedure::bossHPChange(double percent)
{
    CombatRecord* rec = record();
    if (rec == nullptr || percent == rec->bossHpPer) {
        return;
    }
    host::Node* panel = childByTags(rec->topLayer.get(), {1});
    moveBars(barOf(panel, 86), barOf(panel, 89), percent);
    rec->bossHpPer = percent;
}

// These bars belong to the enemy's own layout. No last value is kept, so every call starts a new
// run of the bar.
void CombatProcedure::enemyHPChange(int slot, double percent)
{
    CombatRecord* rec = record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    host::Node* group = unit != nullptr ? childByTags(unit->rootNode.get(), {2}) : nullptr;
    moveBars(barOf(group, 1), barOf(group, 29), percent);
}

// A death has two steps. Here isDead is set at once and the shaking and bars begin; about 2 s
// later deathCallBack clears cardLivable and plays the end timeline. checkenemyDie relies on the
// gap between the two marks to see a death under way.
void CombatProcedure::deathSequence(int slot, CombatUnit& enemy)
{
    CombatRecord* rec = record();
    CombatInit init(*this);
    // The delayed actions can outlive the battle, so they hold the record weakly and do nothing
    // once it has gone. They also look the unit up again by slot instead of keeping a pointer to
    // it.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    // The death callback of a slot after `delay` seconds, on the unit's holder.
    auto dieLater = [this, weakRecord](int who, double delay) {
        CombatUnit* unit = record() != nullptr ? record()->unit(who) : nullptr;
        host::Node* holder = unit != nullptr ? holderOf(*unit) : nullptr;
        if (holder == nullptr || !record()->gameLayer) {
            return;
        }
        // On the field, not on the enemy's holder: other steps stop the holder's actions (its
        // bullet pools' clean-up stops them all), and a lost death call holds the turn for ever.
        record()->gameLayer->runAction(
            host::Sequence::create(host::DelayTime::create(delay), host::CallFunc::create([weakRecord, who] {
                                       auto held = weakRecord.lock();
                                       CombatUnit* now = held ? held->unit(who) : nullptr;
                                       if (now != nullptr && held->Procedure) {
                                           held->Procedure->deathCallBack(now->rootNode.get());
                                       }
                                   })));
    };
    if (enemy.nKind == 1) {
        if (enemy.isDead) {
            return; // hit again while dying: the HP stays below zero
        }
        ctx_.playTableSound("fight", 19);
        if (everyBossKillStops_ || monsterType(ctx_, enemy) == 5) {
            hitAutoPause(2, true);
        }
        rec->cheerFlag = false;
        bossHPChange(0);
        // More than 1 in pronhp makes the boss escape instead of dying; deathCallBack applies the
        // same test to choose the timeline, so the two must agree.
        const bool flees = enemy.pronhp > 1;
        if (flees) {
            // Damage beyond the boss's remaining HP: a hit of 500 on 300 HP leaves -200 and stores
            // 200. It must be read before the HP is set to 0 at the end.
            rec->bossOverHP = std::abs(enemy.HP);
        }
        // The guards go with their boss. When it flees they shake for 2 s and then get their death
        // call; when it dies they get it immediately, while the boss still waits its 2 s.
        for (int guard : enemy.defMon) {
            CombatUnit* unit = rec->unit(guard);
            if (unit == nullptr) {
                continue;
            }
            init.gridPrepared(holderOf(*unit));
            if (flees && unit->rootNode) {
                host::WeakNodePtr weakRoot = unit->rootNode;
                unit->rootNode->runAction(host::Sequence::create(host::Shaky3D::create(2, {64, 64}, 4),
                                                                 host::CallFunc::create([weakRecord, weakRoot] {
                                                                     auto root = weakRoot.lock();
                                                                     auto held = weakRecord.lock();
                                                                     if (root && held && held->Procedure) {
                                                                         held->Procedure->deathCallBack(root.get());
                                                                     }
                                                                 })));
            } else if (!flees) {
                deathCallBack(unit->rootNode.get());
            }
            unit->isDead = true;
        }
        enemy.isDead = true;
        if (host::Node* holder = holderOf(enemy)) {
            init.gridPrepared(holder);
            // The shake is half a second longer than the wait below, so the boss's end timeline
            // can start while its holder is still shaking.
            holder->runAction(host::Shaky3D::create(2.5, {64, 64}, 4));
        }
        dieLater(slot, 2);
    } else if (!enemy.isDead) {
        ctx_.playTableSound("fight", 19);
        dieLater(slot, 2);
        enemy.isDead = true;
        // Guards of an ordinary enemy are marked dead together with it, so isEnemyAllDead no
        // longer counts them, and each gets its own delayed call.
        for (int guard : enemy.defMon) {
            if (CombatUnit* unit = rec->unit(guard)) {
                unit->isDead = true;
                dieLater(guard, 2);
            }
        }
        enemyHPChange(slot, 0);
    }
    // Also reached when an ordinary enemy is hit again while dying: damageEnemy has taken its HP
    // below zero once more, and this brings it back to 0.
    enemy.HP = 0;
}

namespace {

// The end of a "dead" or "escape" timeline.
void getFadeOut(CombatProcedure& procedure, host::Node* node)
{
    CombatRecord* rec = procedure.record();
    if (node != nullptr && rec != nullptr) {
        // The callback is cleared first, so that a timeline played later on this node does not run
        // the end of the death again.
        if (auto* timelines = animationManagerOf(node)) {
            timelines->setCompletedCallback({});
        }
        // checkenemyDie reports a death under way as long as this mark is on the root, so it has
        // to go at every end of the timeline.
        node->removeAttachment(kFadingMark);
        const SlotCounts& counts = procedure.context().globals.counts;
        // Whichever enemy's timeline ends, a dead boss in the wave makes the boss panel disappear
        // a second later. One such boss is enough, hence the break.
        for (int slot = CombatSlot::kFirstEnemy; slot < CombatSlot::kFirstEnemy + counts.enemyCombatCards; ++slot) {
            const CombatUnit* unit = rec->unit(slot);
            if (unit != nullptr && unit->nKind == 1 && unit->isDead) {
                if (host::Node* panel = childByTags(rec->topLayer.get(), {1})) {
                    panel->runAction(host::Sequence::create(host::DelayTime::create(1), host::Hide::create()));
                }
                break;
            }
        }
        if (auto* particles = dynamic_cast<host::ParticleSystem*>(node->getChildByTag(1000).get())) {
            particles->stopSystem();
            particles->setVisible(false);
        }
    }
    procedure.speedEndUP3();
}

// Plays the end timeline of an enemy's layout with getFadeOut at its end, and takes its shape out
// of the space in an action, outside the physics step.
void playEnd(CombatProcedure& procedure, int slot, host::Node* root, const std::string& timeline)
{
    if (root == nullptr) {
        return;
    }
    std::weak_ptr<CombatRecord> weakRecord = procedure.context().globals.gCombat;
    auto* timelines = animationManagerOf(root);
    if (timelines == nullptr || !timelines->hasSequence(timeline)) {
        // Nothing to wait for: the turn would otherwise hang on a mark no timeline end clears.
        getFadeOut(procedure, root);
    } else {
        // The callback is stored in the node's own animation manager; a strong pointer in it would
        // make the node keep itself alive.
        host::WeakNodePtr weak = root->weak_from_this();
        timelines->setCompletedCallback([weakRecord, weak](const std::string&) {
            auto held = weak.lock();
            auto rec = weakRecord.lock();
            if (held && rec && rec->Procedure) {
                getFadeOut(*rec->Procedure, held.get());
            }
        });
        // Set before the timeline starts, so the mark is in place however soon getFadeOut comes to
        // remove it.
        root->setAttachment(kFadingMark, true);
        timelines->runAnimationsForSequenceNamed(timeline);
    }
    root->runAction(host::CallFunc::create([weakRecord, slot] {
        auto held = weakRecord.lock();
        if (held && held->Procedure) {
            held->Procedure->cleanUpShape(held->unit(slot));
        }
    }));
}

// The entry is searched for first because erasing the end position is undefined; a slot that is
// not listed changes nothing.
void dropFromGravity(CombatRecord& rec, int slot)
{
    auto it = std::find(rec.gravityTabel.begin(), rec.gravityTabel.end(), slot);
    if (it != rec.gravityTabel.end()) {
        rec.gravityTabel.erase(it);
    }
}

} // namespace

// Takes the enemy's root and finds the slot in the tag of its parent, so the root must still be
// attached to its holder. A null or detached node ends the call before anything is changed.
void CombatProcedure::deathCallBack(host::Node* node)
{
    CombatRecord* rec = record();
    host::Node* holder = node != nullptr ? node->getParent() : nullptr;
    if (rec == nullptr || holder == nullptr) {
        return;
    }
    const int slot = holder->getTag();
    CombatUnit* unit = rec->unit(slot);
    if (unit == nullptr) {
        return;
    }
    ctx_.globals.cardLivable[slot] = false;
    if (unit->tempNodeWP) {
        unit->tempNodeWP->setVisible(false);
    }
    node->removeChildByTag(120);
    dropFromGravity(*rec, slot);
    hideAngryMark(ctx_, node);
    const bool escape = unit->nKind == 1 && unit->pronhp > 1;
    if (!escape) {
        CombatInit::dealPareticleDead(node, true);
        ctx_.playTableSound("fight", 3);
    } else {
        if (auto banner = getCCBINode(ctx_, std::string("BossEscape"), true, true); banner && rec->gameLayer) {
            banner->setPosition(0, 50);
            rec->gameLayer->addChild(banner, 11, 52);
        }
        ctx_.playEffect("boss_escape.mp3");
        // Only a boss's escape moves the first battle from state 2 to 3; a boss that dies leaves
        // the state as it is.
        if (rec->isFirstYinDao == 2) {
            rec->isFirstYinDao = 3;
        }
    }
    const bool boss = unit->nKind == 1;
    // Both are needed for the final blast: the last wave, and a monster of type 5. The same type
    // in an earlier wave dies without it.
    const bool finalBoss = rec->lastCombatTimes == 1 && monsterType(ctx_, *unit) == 5;
    playEnd(*this, slot, node, escape ? "escape" : "dead");
    if (finalBoss) {
        const auto& hooks = ctx_.hooks;
        // Both hooks are tested before use because each may be empty, and calling an empty
        // std::function throws.
        if (!rec->isFirstYinDao && ctx_.player.level == 5 && hooks.checkFreshGuider && hooks.freshGuider &&
            hooks.checkFreshGuider("YDfive17")) {
            (void)hooks.freshGuider("33", ctx_.director.runningScene().get(), "YDfive");
        }
        // This slot's cardLivable is already cleared, and doAllDead passes over slots that are no
        // longer alive, so the enemy's end timeline is not started twice.
        doAllDead();
    }
    // The first battle drops nothing, nor does a boss of the last wave. A boss of an earlier wave
    // and an ordinary enemy of the last one do drop.
    if (!rec->isFirstYinDao && !(boss && rec->lastCombatTimes == 1)) {
        dropFightItem(slot);
    }
}

// Ends the remaining ordinary enemies together, without the 2 s wait and without calling
// dropFightItem, then starts a series of blasts over the field.
void CombatProcedure::doAllDead()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const SlotCounts& counts = ctx_.globals.counts;
    for (int slot = CombatSlot::kFirstEnemy; slot < CombatSlot::kFirstEnemy + counts.enemyCombatCards; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        // Bosses are left out because they end through deathSequence, with their own bar, wait and
        // timeline.
        if (unit == nullptr || !ctx_.globals.alive(slot) || unit->nKind == 1) {
            continue;
        }
        ctx_.playTableSound("fight", 3);
        playEnd(*this, slot, unit->rootNode.get(), "dead");
        ctx_.globals.cardLivable[slot] = false;
        unit->isDead = true;
        hideAngryMark(ctx_, unit->rootNode.get());
        if (unit->rootNode) {
            unit->rootNode->removeChildByTag(120);
        }
        // A monster that died in the blast brakes the ball no more, as one that died by a hit.
        dropFromGravity(*rec, slot);
    }
    // A handler of 0 or more belongs to a series already started; a further call still ends the
    // enemies above but adds no second series.
    if (blastHandler >= 0) {
        return;
    }
    // The count is shared because the scheduler keeps the callback as a std::function, whose
    // copies would otherwise each count for themselves.
    auto ticks = std::make_shared<int>(0);
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    blastHandler = static_cast<long long>(battleScheduler().schedule(
        [this, ticks, weakRecord](double) {
            auto held = weakRecord.lock();
            // The record is checked before anything else: the tick does nothing when the battle
            // has gone, when the record has another procedure, or when there is no field to put
            // the blast on.
            if (!held || held->Procedure.get() != this || !held->gameLayer) {
                return;
            }
            if (auto blast = getCCBINode(ctx_, std::string("Effect_009_2"), false, true)) {
                // Each blast gets a random place; if no number can be drawn it goes to the middle
                // of the range, 160 and 290.
                const double x = static_cast<double>(ctx_.random.whole(20, 300).value_or(160));
                const double y = static_cast<double>(ctx_.random.whole(150, 430).value_or(290));
                const auto turn = ctx_.random.whole(0, 1).value_or(0);
                blast->setPosition(x, y);
                // The draw is 0 or 1, so the blast's first child lies at 0 or 90 degrees.
                if (!blast->getChildren().empty()) {
                    blast->getChildren().front()->setRotation(static_cast<double>(turn) * 90);
                }
                held->gameLayer->addChild(blast);
            }
            ctx_.playTableSound("fight", 5);
            ++*ticks;
            const auto id = static_cast<host::TimerId>(blastHandler);
            if (*ticks > 8 && blastHandler >= 0 && battleScheduler().isScheduled(id)) {
                battleScheduler().unschedule(id);
                blastHandler = -1;
            }
        },
        0.2, 7));
}

// Takes the enemy's drops at random from the list prepared for the current wave. The list belongs
// to the application's preparation record and shrinks with each drop, so no entry is given twice.
// Waves 1 to 6 use indices 0 to 5; any other wave drops nothing.
void CombatProcedure::dropFightItem(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const int wave = rec != nullptr ? rec->currentWave() : 0;
    if (unit == nullptr || ctx_.preparation == nullptr || wave < 1 || wave > 6) {
        return;
    }
    auto& list = ctx_.preparation->fighterItemShow[static_cast<std::size_t>(wave - 1)];
    // Drawn from the old sequence before reseeding: enemies that fall in the same millisecond
    // would otherwise start from the same seed and repeat each other's choices.
    const auto salt = ctx_.random.whole(1, 10000).value_or(0);
    ctx_.random.reseed(static_cast<unsigned>(clock_.millis()) + static_cast<unsigned>(salt));
    for (int n = 0; n < unit->dropNum && !list.empty(); ++n) {
        const auto k = ctx_.random.whole(1, static_cast<long long>(list.size()));
        if (!k) {
            break;
        }
        // Positions are drawn from 1, so a draw of 3 takes index 2. The entry is copied because
        // the erase below removes it from the list.
        const DropShow entry = list[static_cast<std::size_t>(*k - 1)];
        list.erase(list.begin() + (*k - 1));
        dropItem(*this, entry, unit->pos);
    }
    // Cleared even when the list ran out early, so a second call for the same unit drops nothing.
    unit->dropNum = 0;
}

namespace {

// Whether some unit in the wave's enemy slots satisfies `test` (slot, unit).
template <class Test>
bool anyEnemy(CombatProcedure& procedure, Test test)
{
    CombatRecord* rec = procedure.record();
    const int count = procedure.context().globals.counts.enemyCombatCards;
    // Without a record the loop never starts and the answer is false, which makes isEnemyAllDead
    // true and checkenemyDie false.
    for (int slot = CombatSlot::kFirstEnemy; rec != nullptr && slot < CombatSlot::kFirstEnemy + count; ++slot) {
        if (const CombatUnit* unit = rec->unit(slot); unit != nullptr && test(slot, *unit)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Goes by isDead, which is set when the fatal hit lands, so this can be true while the last
// enemies are still shaking or fading; checkenemyDie covers that time.
bool CombatProcedure::isEnemyAllDead()
{
    return !anyEnemy(*this, [](int, const CombatUnit& unit) { return !unit.isDead; });
}

// True while a death is under way: first between the fatal hit and deathCallBack, when the unit is
// marked dead but its slot still counts as alive, then while the end timeline plays and the root
// carries the fading mark. Both parts are needed to cover the whole death.
bool CombatProcedure::checkenemyDie()
{
    return anyEnemy(*this, [this](int slot, const CombatUnit& unit) {
        return (unit.isDead && ctx_.globals.alive(slot)) ||
               (unit.rootNode && unit.rootNode->hasAttachment(kFadingMark));
    });
}

} // namespace combat
