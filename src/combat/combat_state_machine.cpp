// The solo battle's state machine: every change of the battle state goes through doAutoCombat,
// whose entry action either waits for an animation or starts the one 0.3 s poll that decides
// when a side's turn is over.

#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"
#include "host/engine/layout_animation.h"

namespace combat {

namespace {

constexpr double kPollSeconds = 0.3;
constexpr int kTapHintTag = 100;
constexpr int kHighlightTag = 60;
constexpr const char* kRestY = "restY";

// The four skill countdown tables of the enemies, in the order an enemy casts.
std::array<std::map<int, int>*, 4> enemyCountdowns(CombatProcedure& p)
{
    return {&p.juejiEnemyPoint, &p.juejiEnemycomPoint, &p.juejiEnemypasPoint, &p.juejiEnemyleadPoint};
}

// An enemy's countdown is due at 1, while playerTurn takes a card's as ready at 0. A slot without
// an entry is not due.
bool dueNow(const std::map<int, int>& table, int slot)
{
    auto it = table.find(slot);
    return it != table.end() && it->second == 1;
}

} // namespace

// Runs tick every 0.3 s and keeps the timer's id in autoHandle. The previous id is overwritten
// without being unscheduled, so an earlier poll has to be stopped before this is called.
void CombatProcedure::startPoll(std::function<void(CombatProcedure&)> tick)
{
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    CombatProcedure* self = this;
    autoHandle = static_cast<long long>(battleScheduler().schedule(
        [weakRecord, self, tick = std::move(tick)](double) {
            auto held = weakRecord.lock();
            // The raw self pointer is used only after the record is found alive and still owning
            // this same procedure, so a tick left over from a finished battle does nothing.
            if (held && held->procedure.get() == self) {
                tick(*self);
            }
        },
        kPollSeconds, host::kRepeatForever, kPollSeconds));
}

// A state outside 0 to 11 is reported and leaves combatState alone. For a valid one the new value
// is stored and doACStop runs before the entry action, so states 2, 4 and 5 start their poll after
// that call.
void CombatProcedure::doAutoCombat(int state)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (state < 0 || state > 11) {
        ctx_.echo("Error!Unknown state!");
        return;
    }
    rec->combatState = state;
    doACStop();
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    switch (state) {
    case 0:
        addPushWaitAct([weakRecord] {
            if (auto held = weakRecord.lock(); held && held->procedure) {
                held->procedure->changeCallBack();
            }
        });
        break;
    case 1:
        playerTurn();
        break;
    case 2:
        // State 2 watches the shot and goes on to state 0. The record is fetched again because
        // waitForNextRound may already have changed the state; autoFightFlag is cleared on each
        // tick, even while the ball still moves.
        startPoll([](CombatProcedure& p) {
            p.waitForNextRound(0, true);
            if (CombatRecord* now = p.record()) {
                now->autoFightFlag = false;
            }
        });
        break;
    case 3:
        if (rec->isFirstYinDao && ctx_.hooks.missionCompleted && ctx_.hooks.compose) {
            ctx_.hooks.missionCompleted(ctx_.hooks.compose("freshGuider", 48, {"3"}));
        }
        combatEnd(getDecryptHP().first > 0);
        break;
    case 4:
        enemyTurn();
        break;
    case 5:
        startPoll([](CombatProcedure& p) { p.waitForNextRound(1, false); });
        break;
    case 7:
        waveCleared();
        break;
    case 8:
        waveIntro();
        break;
    case 11:
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        break;
    default: // 6 the ultimate's cut-in, 9 and 10 the team battle's
        break;
    }
}

// Gives the turn to the lowest ready card slot that holds a unit, then prepares its ring, panel,
// glow and buffs for the shot. nowAvailableTarget and lastMyTurn name that slot, and the
// end-of-turn routines read the former to undo what is set here.
void CombatProcedure::playerTurn()
{
    CombatRecord* rec = record();
    clsSpeedArray = {0, 0, 0, 0};
    firstCliEnemy = true;
    const int last = combat_slot::kFirstCard + ctx_.globals.counts.myCombatCards - 1;
    auto pick = [&]() -> int {
        for (int slot = combat_slot::kFirstCard; slot <= last; ++slot) {
            if (rec->unit(slot) != nullptr && cardReady[slot]) {
                return slot;
            }
        }
        return 0;
    };
    int slot = pick();
    if (slot == 0) {
        setAllReady(true, true);
        slot = pick();
    }
    // The second pick can still give 0, as when no card slot holds a unit; the routine then ends
    // before it touches one.
    if (slot == 0) {
        ctx_.echo("doAutoCombat: no card to take the turn");
        return;
    }
    nowAvailableTarget = slot;
    rec->lastMyTurn = slot;
    for (int other = combat_slot::kFirstCard; other <= last; ++other) {
        const CombatUnit* unit = rec->unit(other);
        if (host::Node* ring = unit != nullptr ? childByTags(unit->rootNode.get(), {0, 2}) : nullptr) {
            ring->setVisible(other != slot && unit->ballLight);
        }
    }
    CombatUnit& shooter = *rec->unit(slot);
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    auto handOver = [weakRecord] {
        if (auto held = weakRecord.lock(); held && held->procedure) {
            held->procedure->changeCallBack();
        }
    };
    // A card with nothingNess set loses its turn: its ready flag is cleared so that the next pick
    // passes over it, and the hand-over follows after the 0.3 s wait.
    if (shooter.nothingNess) {
        cardReady[slot] = false;
        addPushWaitAct(handOver);
        return;
    }
    // A card's panel has the tag slot + 9, so card 2 uses 11; the end-of-turn code finds it the
    // same way.
    host::Node* panel = childByTags(interfacePanel(), {slot + 9});
    const auto countdown = juejiSelfPoint.find(slot);
    const bool ultimateReady = countdown != juejiSelfPoint.end() && countdown->second == 0;
    if (panel != nullptr && ultimateReady && ctx_.player.level <= 5 && !panel->getChildByTag(kTapHintTag)) {
        if (auto hint = getCCBINode(ctx_, std::string("Click_guider"), true, false)) {
            hint->setScale(0.5);
            panel->addChild(hint, 10, kTapHintTag);
        }
    }
    switchJuejiEffect(slot, true);
    if (panel != nullptr) {
        // The rest height is stored once, before the first lift. Comparing with it stops repeated
        // lifts from adding up: a panel resting at 40 goes to 45, and if it is still at 45 at the
        // next call it stays there. checkOverReturn moves it back to the stored height.
        if (!panel->hasAttachment(kRestY)) {
            panel->setAttachment(kRestY, panel->getPositionY());
        }
        if (panel->getPositionY() == *panel->attachment<double>(kRestY)) {
            panel->runAction(host::MoveBy::create(0.1, {0, 5}));
        }
        if (host::NodePtr highlight = panel->getChildByTag(70)) {
            highlight->setVisible(true);
            runTimeline(highlight.get(), "4");
        }
    }
    if (host::NodePtr holder = shooter.rootNode ? shooter.rootNode->parentPtr() : nullptr) {
        if (host::Node* field = holder->getParent()) {
            field->reorderChild(holder.get(), 4);
        }
        if (!holder->getChildByTag(kHighlightTag)) {
            if (auto glow = getCCBINode(ctx_, std::string("Effect_002"), true, false)) {
                holder->addChild(glow, -10, kHighlightTag);
                runTimeline(glow.get(), "2");
            }
        }
    }
    shooter.gravityHit = false;
    addBuffItem();
    // With automatic fighting the shot starts within this call, after addBuffItem and with touches
    // on the field disabled. The tutorial hooks below still run afterwards.
    if (ctx_.player.isautoFight) {
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        doShootAttack(true);
    }
    if (rec->isYindao == 2) {
        (void)ctx_.guide(32, "second_fight");
        if (CombatUnit* three = rec->unit(3);
            three != nullptr && three->rootNode && !three->rootNode->getChildByTag(888)) {
            if (auto effect = getCCBINode(ctx_, std::string("Effect_036"), true, false)) {
                three->rootNode->addChild(effect, 10, 888);
            }
        }
    } else if (rec->isYindao == 11 && slot == 4) {
        (void)ctx_.guide(42, "third_fight");
    }
    ctx_.guideByState(*rec, {{true, 1, 1, "battle_fight"}, {true, 4, 5, "battle_fight"}, {true, 7, 7, "battle_fight"}});
    checkOutSide();
}

// One poll tick. While the side's check returns true the tick ends and the next one tries again;
// once it returns false the rest prepares the following phase and enters the state in next, 0
// after the player's shot and 1 after the enemies.
void CombatProcedure::waitForNextRound(int next, bool playerSide)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (playerSide) {
        if (checkOverReturn()) {
            return;
        }
        if (!rec->isFirstYinDao) {
            resetVerify();
        }
        if (rec->cheerFlag) {
            if (auto cheer = getCCBINode(ctx_, std::string("Roundrush"), true, true); cheer && rec->gameLayer) {
                cheer->setPosition(0, 30);
                rec->gameLayer->addChild(cheer, 100);
            }
            rec->cheerFlag = false;
        }
        checkAngry();
    } else if (checkEnemyOverReturn()) {
        return;
    }
    if (rec->isFirstYinDao == 14 && rec->rootLayer) {
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        rec->rootLayer->runAction(
            host::Sequence::create(host::DelayTime::create(0.7), host::CallFunc::create([weakRecord] {
                                       if (auto held = weakRecord.lock(); held && held->procedure) {
                                           held->procedure->closeDamegeFont();
                                       }
                                   })));
    } else {
        closeDamegeFont();
    }
    closeDamegeSpr();
    resetMist();
    if (next == 1) {
        if (checkMyTurn() == nullptr) {
            // An empty turn position: the player loses this turn and the enemies act again.
            std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
            addPushWaitAct([weakRecord] {
                if (auto held = weakRecord.lock(); held && held->procedure) {
                    held->procedure->changeCallBack();
                }
            });
            // This path returns without reaching doAutoCombat, which makes this call on the normal
            // path. A poll left running would come back here and restart the 0.3 s wait each time.
            doACStop();
            return;
        }
        nowAvailableTarget = 0;
        collisionCounter.reset();
        rec->autoFightFlag = true;
        rec->isFight = false;
        reduceBuff(false);
        checkFireWallCD();
        resetWeakPoint();
        rec->juejiAble = false;
        if (auto banner = getCCBINode(ctx_, std::string("Effect_017"), true, true); banner && rec->gameLayer) {
            banner->setPosition(160, 240);
            rec->gameLayer->addChild(banner, 10, 106);
        }
    }
    // The space is stopped before the state changes; enemyTurn starts it again.
    if (rec->tempPhySpace) {
        rec->tempPhySpace->stop();
    }
    doAutoCombat(next);
}

// Entry of state 4. A nowAvailableTarget of 0 marks a new enemy phase, as changeCallBack leaves
// it: setAllReady and the blanking of due labels run in that case alone, while the warning check,
// the physics start and the poll belong to each entry.
void CombatProcedure::enemyTurn()
{
    CombatRecord* rec = record();
    const int first = combat_slot::kFirstEnemy;
    const int last = first + ctx_.globals.counts.enemyCombatCards - 1;
    const auto tables = enemyCountdowns(*this);
    if (nowAvailableTarget == 0) {
        setAllReady(false, true);
        for (int slot = last; slot >= first; --slot) {
            if (cardReady[slot]) {
                nowAvailableTarget = slot;
                break;
            }
        }
        // Labels of the active, common, passive and leader countdowns.
        constexpr std::array<int, 4> kLabels{6, 5, 4, 7};
        for (std::size_t kind = 0; kind < tables.size(); ++kind) {
            for (int slot = first; slot <= last; ++slot) {
                const CombatUnit* unit = rec->unit(slot);
                if (unit == nullptr || !ctx_.globals.alive(slot) || !dueNow(*tables[kind], slot)) {
                    continue;
                }
                host::Node* labels = childByTags(unit->rootNode.get(), {2});
                if (host::Node* label = childByTags(labels, {kLabels[kind]})) {
                    setLabelText(label, "");
                    label->setVisible(true);
                }
                if (host::Node* due = childByTags(labels, {3}); due != nullptr && due->isVisible()) {
                    setLabelText(due, "");
                    due->setVisible(false);
                }
                // This break leaves the slot loop alone: each table blanks labels for its lowest
                // living due slot, then the next table starts again from the first enemy.
                break;
            }
        }
    }
    bool warn = false;
    for (int slot = first; slot <= last && !warn; ++slot) {
        for (const auto* table : tables) {
            warn = warn || (cardReady[slot] && dueNow(*table, slot));
        }
    }
    if (warn && rec->rootLayer) {
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        CombatContext* ctx = &ctx_;
        rec->rootLayer->runAction(
            host::Sequence::create(host::DelayTime::create(0.2), host::CallFunc::create([weakRecord, ctx] {
                                       auto held = weakRecord.lock();
                                       if (!held || !held->gameLayer) {
                                           return;
                                       }
                                       if (auto warning = getCCBINode(*ctx, std::string("Effect_018"), true, true)) {
                                           warning->setPosition(160, 240);
                                           held->gameLayer->addChild(warning, 10, 105);
                                       }
                                   })));
    }
    setPhySpeed(getNumSUN());
    if (rec->tempPhySpace) {
        rec->tempPhySpace->start();
    }
    startPoll([](CombatProcedure& p) { p.doAutoAttack(false); });
}

// Tick of the poll in state 4. Enemies are taken in slot order: those with nothing due lose their
// ready flag and step their countdowns at once, and the first due one attacks and ends the tick.
// With 11, 12 and 13 ready and 12 due, this tick settles 11 and attacks with 12, and 13 waits for
// a later tick.
void CombatProcedure::doAutoAttack(bool)
{
    CombatRecord* rec = record();
    const int first = combat_slot::kFirstEnemy;
    const int last = first + ctx_.globals.counts.enemyCombatCards - 1;
    const auto tables = enemyCountdowns(*this);
    for (int slot = first; slot <= last; ++slot) {
        if (rec->unit(slot) == nullptr || !cardReady[slot]) {
            continue;
        }
        bool due = false;
        for (const auto* table : tables) {
            due = due || dueNow(*table, slot);
        }
        if (due) {
            // The ready flag stays set here, so this slot is chosen again on the next tick unless
            // the attack clears the flag or the countdown moves off 1.
            doAttack(slot);
            return; // one attacking enemy per tick
        }
        cardReady[slot] = false;
        addJuejiPoint(*this, 1, slot);
    }
    doAutoCombat(5);
}

} // namespace combat
