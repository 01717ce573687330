// The arena's turn machine: the player's and the opponent's turns in turn, the hand-over polled
// while the field is busy, the opening, and the commands only the arena takes.

#include "combat/arena_procedure.h"

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"
#include "host/engine/layer.h"

namespace combat {

using namespace arena_parts;

namespace {

constexpr double kPollSeconds = 0.3;
constexpr int kOpeningTag = 105;

} // namespace

// Enters a state. A refused number or a finished battle leaves combatState as it was; otherwise
// the state is recorded, doACStop runs and the state's own step starts. Numbers 0 to 11 except 9
// and 10 are taken, and 3 is the one that still passes once endResult is set.
void ArenaProcedure::doAutoCombat(int state)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (state < 0 || state > 11 || state == 9 || state == 10) {
        ctx_.echo("Error!Unknown state!");
        return;
    }
    if (endResult && state != 3) {
        return; // the first end wins: nothing starts another turn
    }
    // The cut-in of an opponent's ultimate ends in the opponent's hand-over.
    if (state == 2 && theirs(nowAvailableTarget)) {
        state = 5;
    }
    // Written after the change from 2 to 5 above, so combatState holds the state really entered.
    // doACStop comes before the switch because several branches store a new timer in autoHandle.
    rec->combatState = state;
    doACStop();
    switch (state) {
    case 1:
        playerTurn();
        break;
    case 2:
        // The argument is the state to enter once the field is at rest: state 2 leads to 4, the
        // opponent's turn, and state 5 leads to 1, the player's.
        startHandOverPoll(4);
        break;
    case 4:
        enemyTurn();
        break;
    case 5:
        startHandOverPoll(1);
        break;
    case 7:
        if (rec->tempPhySpace) {
            rec->tempPhySpace->stop();
        }
        reduceBuff(true);
        battleScheduler().scheduleOnce(
            [this](double) {
                // The record is looked up again because the battle may be gone after the second's
                // wait. State 3 gets past the endResult test, so this step works after an end too.
                if (CombatRecord* r = record()) {
                    r->rootLayer->removeChildByTag(800);
                    doAutoCombat(3);
                }
            },
            1);
        break;
    case 8:
        opening();
        break;
    case 11:
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        break;
    default: // 0 the start, 3 the end, 6 the player's cut-in
        break;
    }
}

// Chains four steps, each started by the end of the one before: the "go" timeline, the "boss"
// timeline, the opponents' debuts, then the banner, which leads to state 1. The debut and banner
// steps first check that the battle still exists and still uses this procedure; if not, they do
// nothing.
void ArenaProcedure::opening()
{
    CombatRecord* rec = record();
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    auto showBanner = [this, weak] {
        auto held = weak.lock();
        if (!held || held->Procedure.get() != this) {
            return;
        }
        host::NodePtr banner = getCCBINode(ctx_, std::string("Effect_016"), true, false);
        // Without the banner node the player's turn starts at once; otherwise the battle would
        // stay in state 8.
        if (!banner) {
            doAutoCombat(1);
            return;
        }
        banner->setPosition(160, 240);
        held->gameLayer->addChild(banner, 10, kOpeningTag);
        std::weak_ptr<host::Node> weakBanner = banner;
        thenTimeline(*this, banner.get(), "Default Timeline", [this, weak, weakBanner] {
            if (auto b = weakBanner.lock()) {
                b->removeFromParent(true);
            }
            if (auto h = weak.lock(); h && h->Procedure.get() == this) {
                doAutoCombat(1);
            }
        });
    };
    auto debut = [this, weak, showBanner] {
        auto held = weak.lock();
        if (!held || held->Procedure.get() != this) {
            return;
        }
        if (held->tempPhySpace) {
            held->tempPhySpace->start();
        }
        const std::set<int> enemies = existing(false);
        if (enemies.empty()) {
            showBanner();
            return;
        }
        // The set is in ascending order and only the highest slot's debut carries showBanner, so
        // the banner appears once: for {8, 10} it follows the debut of 10.
        const int last = *enemies.rbegin();
        for (int slot : enemies) {
            if (CombatUnit* unit = held->unit(slot); unit != nullptr && unit->rootNode) {
                unit->rootNode->setVisible(true);
            }
            playDebut(slot, slot == last ? std::function<void()>(showBanner) : std::function<void()>());
        }
    };
    thenTimeline(*this, rec->rootLayer.get(), "go",
                 [this, debut] { thenTimeline(*this, record()->rootLayer.get(), "boss", debut); });
}

void ArenaProcedure::playerTurn()
{
    CombatRecord* rec = record();
    resetCls();
    switchPhyState();
    const int slot = turnShooter(true);
    // On 0 turnShooter has already begun the hand-over, so nothing is left to do here.
    if (slot == 0) {
        return;
    }
    CombatUnit& shooter = *rec->unit(slot);
    if (host::NodePtr holder = shooter.rootNode ? shooter.rootNode->parentPtr() : nullptr) {
        holder->setZOrder(4);
    }
    rec->youbaoThisTurn = false;
    if (ctx_.player.isautoFight) {
        if (auto* field = dynamic_cast<host::Layer*>(rec->gameLayer.get())) {
            field->disableTouch();
        }
        doShootAttack(true);
    }
    switchJuejiEffect(slot, true);
    if (host::Node* button = childByTags(interfacePanel(), {slot + 9})) {
        // The attachment marks a raised button and keeps its height from before the move, so a
        // repeated turn does not lift it by another 5.
        if (!button->hasAttachment("restY")) {
            button->setAttachment("restY", button->getPositionY());
            button->runAction(host::MoveBy::create(0.1, {0, 5}));
        }
        // Parts 1 to 3 go to order 1 so that they are drawn over the glow, which is added at order
        // 0.
        for (int tag : {1, 2, 3}) {
            if (host::NodePtr part = button->getChildByTag(tag)) {
                button->reorderChild(part.get(), 1);
            }
        }
        if (!button->getChildByTag(kButtonGlowTag)) {
            if (auto glow = getCCBINode(ctx_, std::string("Effect_031"), true, false)) {
                if (host::NodePtr icon = button->getChildByTag(0)) {
                    glow->setPosition(icon->getPosition());
                }
                button->addChild(glow, 0, kButtonGlowTag);
                (void)runTimeline(glow.get(), "4");
            }
        }
    }
    addBallEffect(slot);
}

void ArenaProcedure::enemyTurn()
{
    CombatRecord* rec = record();
    if (rec->tempPhySpace) {
        rec->tempPhySpace->start();
    }
    resetCls();
    switchPhyState();
    const int slot = turnShooter(false);
    if (slot == 0) {
        return;
    }
    switchEnemyHPState(slot, false);
    addBallEffect(slot);
    rec->youbaoThisTurn = false;
    autoHandle = static_cast<long long>(battleScheduler().scheduleOnce(
        [this](double) {
            // Cleared before the attack runs, so a handle the attack stores in autoHandle is not
            // overwritten.
            autoHandle = -1;
            doEnemyShootAttack();
        },
        1));
}

// Picks the side's next ball and returns its slot, or 0 when the side cannot shoot; in that case
// the turn has already been passed on.
int ArenaProcedure::turnShooter(bool side)
{
    CombatRecord* rec = record();
    const int next = side ? 4 : 1;
    const int slot = pickShooter(cardReady, existing(side), side ? kFirstMine : kFirstEnemy);
    if (side) {
        for (int other : existing(true)) {
            const CombatUnit* unit = rec->unit(other);
            setVisibleAt(unit->rootNode.get(), {0, 2}, other != slot && unit->ballLight);
        }
    }
    if (slot == 0) {
        // 6 stands for no shooter: handOver skips its rest test for this value.
        nowAvailableTarget = 6;
        passTurn(next);
        return 0;
    }
    nowAvailableTarget = slot;
    if (!ctx_.globals.alive(slot) || rec->unit(slot)->nothingNess) {
        cardReady[slot] = false;
        passTurn(next);
        return 0;
    }
    return slot;
}

void ArenaProcedure::passTurn(int next)
{
    // The hand-over test runs at once and then every 0.3 s while the field is busy.
    CombatRecord* rec = record();
    rec->combatState = next == 4 ? 2 : 5;
    // The poll starts first: if handOver succeeds at once, its doACStop then comes after
    // autoHandle holds the poll, not before.
    startHandOverPoll(next);
    handOver(next);
}

void ArenaProcedure::startHandOverPoll(int next)
{
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    autoHandle = static_cast<long long>(battleScheduler().schedule(
        [this, weak, next](double) {
            if (auto held = weak.lock(); held && held->Procedure.get() == this) {
                handOver(next);
            }
        },
        kPollSeconds, host::kRepeatForever, kPollSeconds));
}

void ArenaProcedure::applyCommand(const BattleCommand& c)
{
    if (c.kind == BattleCommand::Kind::Shoot && theirs(c.slot)) {
        applyEnemyShot(c);
        return;
    }
    CombatProcedure::applyCommand(c);
}

void ArenaProcedure::timeUp()
{
    combatEnd(1);
}

} // namespace combat
