// The hand-over after a shot (or a lost turn): the tutorial's hooks, the countdowns stepping on,
// and then the enemies' turn, the next wave or the end of the last one.

#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "combat/tutorial_board.h"
#include "host/engine/actions.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

constexpr int kTapHintTag = 100;
constexpr int kHighlightTag = 60;
constexpr double kTutorialHealth = 2500;

void writeBoard(CombatProcedure& p)
{
    if (host::NodePtr part = createyindaoTagSpr(p, 2)) {
        setLabelText(part->getChildByTag(2).get(), p.context().text("combat", 6));
    }
}

// For each wall the body's forces are reset, then the node's parent is detached and the shape
// freed; contains guards against handles the space no longer holds. The map entries stay, but with
// no node and an empty shape handle, so a second call has nothing left to detach or free.
void removeTutorialWalls(CombatRecord& rec)
{
    for (auto& [slot, wall] : rec.isYindaoarmy) {
        if (rec.tempPhySpace && wall.body.valid() && rec.tempPhySpace->contains(wall.body)) {
            (void)rec.tempPhySpace->resetForces(wall.body);
        }
        if (wall.rootNode) {
            if (host::NodePtr holder = wall.rootNode->parentPtr()) {
                holder->removeFromParent(true);
            }
            wall.rootNode.reset();
        }
        if (rec.tempPhySpace && wall.shape.valid() && rec.tempPhySpace->contains(wall.shape)) {
            (void)rec.tempPhySpace->freeShape(wall.shape);
        }
        wall.shape = {};
    }
}

} // namespace

// The tutorial's hooks at the hand-over; true when one of them ends the routine.
bool CombatProcedure::changeCallBackTutorial()
{
    CombatRecord* rec = record();
    // isYindao 4 becomes 5 here; changeCallBack moves 5 on to 6 in the same call if no tutorial
    // step ends it and the enemies are all dead.
    if (rec->isYindao == 4) {
        (void)ctx_.guide(33, "second_fight");
        rec->isYindao = 5;
    } else if (rec->isYindao == 14) {
        (void)ctx_.guide(45, "third_fight");
    }
    const int first = rec->isFirstYinDao.value_or(0);
    const CombatUnit* boss = rec->unit(12);
    if ((first == 3 || first == 6) && boss != nullptr && boss->HP <= 0) {
        writeBoard(*this);
    }
    if (first == 8) {
        // At step 8 the total health decides: exactly 2500 stops for the board, below 2500
        // restarts the turn after a transition, and above 2500 the normal hand-over goes on.
        const double hp = getDecryptHP().first;
        if (hp == kTutorialHealth) {
            // The tutorial waits for its board here with the engine's clock stopped; the board's
            // tap (state 10) sets the clock going again.
            rec->isFirstYinDao = 10;
            writeBoard(*this);
            if (rec->tempPhySpace) {
                rec->tempPhySpace->start();
            }
            ctx_.director.scheduler().setTimeScale(0);
            // True makes changeCallBack return at once, so no countdown steps and no new state is
            // entered from this call.
            return true;
        }
        if (hp < kTutorialHealth) {
            (void)ctx_.guide(9, "battle_fight");
            std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
            CombatContext* ctx = &ctx_;
            // Puts card 2 back among the ready cards before state 1 is entered, because playerTurn
            // scans upwards from slot 2 and takes the first ready unit it meets.
            auto restart = [weakRecord, ctx] {
                auto held = weakRecord.lock();
                if (!held || !held->Procedure) {
                    return;
                }
                CombatProcedure& p = *held->Procedure;
                p.cardReady[2] = true;
                p.sharedBegin();
                p.setAllReady(true, true);
                p.nowAvailableTarget = 0;
                p.doAutoCombat(1);
                if (ctx->hooks.freshGuider) {
                    (void)ctx->hooks.freshGuider("9.5", ctx->director.runningScene().get(), "battle_fight");
                }
            };
            auto flip = [weakRecord, ctx, restart] {
                auto held = weakRecord.lock();
                if (!held || !held->rootLayer) {
                    return;
                }
                host::NodePtr transition = getCCBINode(*ctx, std::string("Flipscene_common"), true, false);
                auto* timelines = transition ? animationManagerOf(transition.get()) : nullptr;
                if (CombatUnit* ball = held->unit(2); ball != nullptr && held->tempPhySpace) {
                    (void)held->tempPhySpace->setPosition(ball->body, {60, 180});
                }
                // Without the transition or its sequence 3 there is no completion to wait for, so
                // the turn restarts at once instead of leaving the tutorial stuck.
                if (timelines == nullptr || !timelines->hasSequence("3")) {
                    restart();
                    return;
                }
                // The callback is stored in the transition's own animation manager, so a strong
                // pointer here would let the node keep itself alive.
                host::WeakNodePtr weakTransition = transition;
                timelines->setCompletedCallback([weakTransition, restart](const std::string&) {
                    if (auto node = weakTransition.lock()) {
                        node->removeFromParent(true);
                    }
                    restart();
                });
                held->rootLayer->addChild(transition, 200);
                timelines->runAnimationsForSequenceNamed("3");
            };
            rec->rootLayer->runAction(
                host::Sequence::create(host::DelayTime::create(0.5), host::CallFunc::create(flip)));
            return true;
        }
    }
    if (first == 14 && boss != nullptr && boss->HP < boss->MaxHP) {
        (void)ctx_.guide(14, "battle_fight");
    }
    return false;
}

// Ends a shot or a lost turn: the holder's glow goes, each present card steps its countdowns, and
// the next state depends on the enemies. Some alive leads to state 4; none alive leads to state 7,
// after 0.1 s if waves remain and at once after the last wave. Some tutorial steps return before a
// state is entered.
void CombatProcedure::changeCallBack()
{
    CombatRecord* rec = record();
    if (rec == nullptr || changeCallBackTutorial()) {
        return;
    }
    const int holder = nowAvailableTarget;
    if (CombatUnit* unit = rec->unit(holder); unit != nullptr && unit->rootNode) {
        if (host::NodePtr container = unit->rootNode->parentPtr()) {
            container->removeChildByTag(kHighlightTag);
        }
    }
    rec->youbaoThisTurn = false;
    const int lastCard = CombatSlot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    for (int slot = CombatSlot::kFirstCard; slot <= lastCard; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        if (rec->tempPhySpace) {
            (void)rec->tempPhySpace->resetForces(unit->body);
        }
        addJuejiPoint(*this, 1, slot);
        unit->touchedThisHit = false;
    }
    if (isFriend(ctx_.globals.counts, holder) == true) {
        if (host::Node* panel = childByTags(interfacePanel(), {holder + 9})) {
            panel->removeChildByTag(kTapHintTag);
        }
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    auto enter = [weakRecord](int state) {
        return [weakRecord, state] {
            if (auto held = weakRecord.lock(); held && held->Procedure) {
                held->Procedure->doAutoCombat(state);
            }
        };
    };
    if (!isEnemyAllDead()) {
        // The shooter's shape is given its slot number as collision type, which classifyContact
        // needs to read it as a card during the enemies' turn.
        if (CombatUnit* shooter = rec->unit(holder);
            shooter != nullptr && shooter->shape.valid() && rec->tempPhySpace) {
            (void)rec->tempPhySpace->setCollisionType(shooter->shape, holder);
        }
        // enemyTurn reads 0 as the start of a new enemy phase, so this has to come before state 4
        // is entered.
        nowAvailableTarget = 0;
        bool anyReady = false;
        for (int slot = CombatSlot::kFirstCard; slot <= lastCard; ++slot) {
            anyReady = anyReady || cardReady[slot];
        }
        // The flags are renewed once no card slot is ready; with slot 5 alone still set they stay
        // as they are. No unit is looked for here, so a set flag on an empty slot holds the
        // renewal back, and playerTurn's second pick makes up for it.
        if (!anyReady) {
            setAllReady(true, true);
        }
        if (rec->tempPhySpace) {
            (void)rec->tempPhySpace->setReduceNum(ctx_.globals.tableTemp.entry(4));
        }
        // A team battle counts its rounds after every enemy phase instead.
        const int count = rec->combatType == 2 ? 0 : ctx_.globals.counts.enemyCombatCards;
        for (int slot = CombatSlot::kFirstEnemy; slot < CombatSlot::kFirstEnemy + count; ++slot) {
            if (const CombatUnit* unit = rec->unit(slot); unit != nullptr && unit->nType == 5) {
                ++type5BossRound;
                setLabelText(childByTags(interfacePanel(), {15, 11}),
                             std::to_string(type5BossRound) + ctx_.text("combat", 9));
            }
        }
        doAutoCombat(4);
        return;
    }
    // The else-if chain moves isYindao by one step per hand-over: 5 becomes 6 now, and the walls
    // go when 6 becomes 7 at a later one.
    if (rec->isYindao == 14 || rec->isYindao == 15) {
        rec->isYindao = 15;
    } else if (rec->isYindao == 5) {
        rec->isYindao = 6;
    } else if (rec->isYindao == 6) {
        rec->isYindao = 7;
        removeTutorialWalls(*rec);
    }
    if (rec->lastCombatTimes > 1) {
        if (rec->isYindao == 12) {
            rec->isYindao = 13;
        }
        if (!rec->isYindaoItem.empty()) {
            dropItem(*this, DropShow{rec->isYindaoItem.front(), 4}, {160, 240});
        }
        const int first = rec->isFirstYinDao.value_or(0);
        if (first == 3 || first == 4 || first == 6 || first == 7) {
            return; // the tutorial's guide moves on by itself
        }
        rec->rootLayer->runAction(
            host::Sequence::create(host::DelayTime::create(0.1), host::CallFunc::create(enter(7))));
        return;
    }
    // The last wave: the player's bullet pools go one card per tick while the coins already burst.
    CombatProcedure* self = this;
    // Runs beside state 7, which is entered below without waiting for it. The timer's id is not
    // kept, so the callback itself checks that the same procedure is still in charge before using
    // self.
    battleScheduler().schedule(
        [weakRecord, self](double) {
            if (auto held = weakRecord.lock(); held && held->Procedure.get() == self) {
                self->clearMyBullet();
            }
        },
        0.2, 3);
    doAutoCombat(7);
}

} // namespace combat
