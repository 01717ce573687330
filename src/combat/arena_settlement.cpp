// The end of an arena battle: by a side destroyed, the time limit or the skip, its animation and
// the report.

#include "combat/arena_procedure.h"

#include <algorithm>

#include "combat/arena_parts.h"
#include "combat/node_cache.h"

namespace combat {

using namespace arena_parts;

// The opponent's side is judged by the counter `liveAbleEnemy`, the player's by the stored HP of
// each card, so that counter must be up to date before this is called.
int ArenaProcedure::isAllHPZero()
{
    std::vector<double> hps;
    for (int slot : existing(true)) {
        hps.push_back(getDecryptHP(slot).first);
    }
    return allHpZero(liveAbleEnemy, hps);
}

void ArenaProcedure::combatEnd(bool victory)
{
    // The int argument selects the overload below, which does the work.
    combatEnd(victory ? 2 : 1);
}

void ArenaProcedure::combatEnd(int result)
{
    CombatRecord* rec = record();
    if (ctx_.hooks.pauseMusic) {
        ctx_.hooks.pauseMusic();
    }
    // Runs before the check for an earlier end, so the time is kept even when there is no battle
    // record.
    if (!CombatEndTime) {
        CombatEndTime = hostSeconds(); // the first end's time is the one reported
    }
    if (rec == nullptr || endResult) {
        return;
    }
    // Set before anything is stopped or played, so a further call returns above and the first
    // result stands.
    endResult = result;
    doACStop();
    closeDamegeFont();
    rec->combatState = 3;
    if (ctx_.hooks.keepSpeedUp) {
        ctx_.hooks.keepSpeedUp(getNumSUN());
    }
    realCS(2);
    bCanSpeedUp = false;
    // The ending outlives this call and the battle may be gone by then, so the callbacks hold the
    // record and the node only weakly.
    std::weak_ptr<CombatRecord> weak = ctx_.globals.gCombat;
    host::Node* scene = rec->rootLayer ? rec->rootLayer->getParent() : nullptr;
    auto finish = [this, weak](std::weak_ptr<host::Node> shown) {
        return [this, weak, shown] {
            if (auto node = shown.lock()) {
                node->removeFromParent(true);
            }
            // Reports only if the record still exists and still owns this procedure; the pointer
            // is compared before any member is used.
            if (auto held = weak.lock(); held && held->Procedure.get() == this) {
                report();
            }
        };
    };
    if (result == 1) {
        ctx_.playTableSound("music", 5);
        host::NodePtr lost = getCCBINode(ctx_, std::string("Effect_019_2"), true, false);
        if (lost && scene != nullptr) {
            lost->setPosition(160, 240);
            scene->addChild(lost, 50);
        }
        // The report waits for this animation; `finish` removes the node first and then reports.
        thenTimeline(*this, lost.get(), "Default Timeline", finish(lost));
        return;
    }
    ctx_.playTableSound("music", 11);
    bool anyAlive = false;
    for (int slot = kFirstMine; slot < kFirstMine + kSideCards; ++slot) {
        anyAlive = anyAlive || ctx_.globals.alive(slot);
    }
    host::NodePtr won;
    if (anyAlive) {
        // Once one card lives, every card of the player plays the victory timeline, fallen ones
        // included.
        for (int slot : existing(true)) {
            setVisibleAt(rec->unit(slot)->rootNode.get(), {205}, false);
            (void)runTimeline(rec->unit(slot)->rootNode.get(), "victory");
        }
        // This effect is not passed to `finish`; only the one created next decides when the report
        // goes.
        if (auto flash = getCCBINode(ctx_, std::string("Effect_019_1"), true, true); flash && scene != nullptr) {
            flash->setPosition(160, 240);
            scene->addChild(flash, 50);
        }
        won = getCCBINode(ctx_, std::string("Effect_028"), true, false);
        if (won) {
            won->setPosition(160, 240);
            rec->gameLayer->addChild(won, 50);
        }
    }
    // Without a card left to show the victory on, the report goes at once.
    thenTimeline(*this, won.get(), "Default Timeline", finish(won));
}

void ArenaProcedure::report()
{
    fightParam = endResult == 1 ? 0 : 1;
    // A battle begun at second 100 and ended at 163 costs 63. A clock that went backwards, or a
    // missing end time, gives 0.
    CostTime = std::max(CombatEndTime.value_or(CombatBeginTime) - CombatBeginTime, 0LL);
    if (onReport) {
        onReport(*this);
    }
}

void ArenaProcedure::skipToWin()
{
    CombatRecord* rec = record();
    // Leaves a battle that already ended untouched, so its real damage figures are not
    // overwritten.
    if (rec == nullptr || endResult) {
        return;
    }
    totalDamage = totalHP;
    std::map<int, long long> power;
    for (int slot : existing(true)) {
        power[slot] = rec->unit(slot)->ballet;
    }
    const std::set<int> enemies = existing(false);
    const std::vector<int> enemySlots(enemies.begin(), enemies.end());
    BattleRandom& random = ctx_.random;
    // Power decides the bands of the player's cards, slot order those of the opponent's, so
    // `enemySlots` has to be ascending, as the set delivers it.
    const auto made = skipDamages(power, enemySlots, totalHP,
                                  [&random](double lo, double hi) { return lo + (hi - lo) * random.real(); });
    for (const auto& [slot, amount] : made) {
        damage[slot] = amount;
    }
    for (const std::set<int>& side : {existing(true), enemies}) {
        for (int slot : side) {
            // The turn glow hangs on the parent of the card's root node, so both are checked
            // before it is removed.
            if (host::Node* holder = rec->unit(slot)->rootNode ? rec->unit(slot)->rootNode->getParent() : nullptr) {
                holder->removeChildByTag(kTurnGlowTag);
            }
        }
    }
    // Comes last, because the ending may go on to report the figures filled in above.
    combatEnd(2);
}

} // namespace combat
