// The team battle's damage, drops and end: hits on the team HP and on enemies as every phone
// applies them, the room's rewards dropped in the order the room record lists them, the end by
// the team server's notice (the coin collection and the reward screen after a victory, the defeat
// and the home screen after a loss) and the ways back of a phone that was away.

#include <algorithm>
#include <cmath>

#include "combat/combat_record.h"
#include "combat/combat_slot.h"
#include "combat/net_cbt_procedure.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/value.h"

namespace combat {

namespace {

constexpr int kCoinLayerTag = 800;
constexpr double kCoinLayerLife = 10;
constexpr double kDefeatToHome = 2;
constexpr const char* kBattleOverTip = "战斗已经结束，如果胜利奖励已至包裹。";

} // namespace

// Sorting by type puts the waves in order, so that dropFightItem can use wave - 1 as the index.
// The counts must be built after the sort, because both tables share that index.
void NetCbtProcedure::createDropItemData(std::vector<TeamBonus> bonuses)
{
    std::stable_sort(bonuses.begin(), bonuses.end(),
                     [](const TeamBonus& a, const TeamBonus& b) { return a.type < b.type; });
    teamBonus = std::move(bonuses);
    dropCountTable.clear();
    for (const TeamBonus& wave : teamBonus) {
        dropCountTable.push_back(static_cast<int>(wave.rewards.size()));
    }
    dropped.clear();
}

void NetCbtProcedure::dropFightItem(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    // lastCombatTimes counts down: with 3 waves, a value of 3 is wave 1 and a value of 1 is wave
    // 3.
    const int wave = rec->maxCombatTimes - rec->lastCombatTimes + 1;
    if (wave < 1 || wave > static_cast<int>(teamBonus.size())) {
        return;
    }
    const auto w = static_cast<std::size_t>(wave - 1);
    const int left = dropCountTable[w];
    if (left <= 0) {
        return;
    }
    // Rewards are taken from the back of the list: with 3 left, index 2 goes first. The count is
    // both the remaining stock and the next position, so it must be lowered with each drop.
    const DropShow reward = teamBonus[w].rewards[static_cast<std::size_t>(left - 1)];
    dropCountTable[w] = left - 1;
    dropped.push_back(reward);
    dropItem(*this, reward, unit->pos);
}

// A fire wall takes precedence over a caster; with neither there is no amount and no damage. Dead
// or invincible targets are left alone before anything is calculated.
void NetCbtProcedure::doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall* wall,
                               bool weakPointHit)
{
    CombatRecord* rec = record();
    CombatUnit* victim = rec != nullptr ? rec->unit(target) : nullptr;
    if (victim == nullptr || !ctx_.globals.alive(target) || victim->invincible.first) {
        return;
    }
    std::optional<double> amount;
    if (wall != nullptr) {
        amount = getFireWallDamage(target, *wall);
    } else if (caster) {
        amount = getDamage(*caster, target, byEffect, weakPointHit);
    }
    if (amount) {
        makeDamage(target, *amount);
    }
}

void NetCbtProcedure::makeDamage(int slot, double damage)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (unit == nullptr) {
        return;
    }
    // Only the displayed number is rounded up; the HP below lose the exact amount, so 10.2 shows
    // as 11 but takes 10.2.
    DamageEfc(slot, std::ceil(damage));
    if (slot >= kFirstTeamSlot && slot <= kLastTeamSlot) {
        // With the team HP already used up, a further hit only shows its number. This keeps
        // several hits in a row from announcing the end again.
        if (getDecryptHP().first <= 0) {
            return;
        }
        if (addHp(-damage) > 0) {
            runTimeline(unit->rootNode.get(), "stand");
            return;
        }
        setEncryptHP(0.0);
        // If bQueueEnd() is false, the end is not decided here but left to the server's answer.
        // Otherwise the battle ends on the spot, and the zero HP set above is what combatEnd
        // reads.
        if (!bQueueEnd()) {
            sendZeroSync(); // the team server decides the end from this state
            return;
        }
        receiveEND = false;
        combatEnd(false);
        return;
    }
    if (slot < kFirstEnemySlot || slot > kLastEnemySlot) {
        return;
    }
    // The hit has not been taken off yet, so the subtraction looks ahead: 120 HP and 120 damage
    // give 0, which counts as lethal. This block has to stay before damageEnemy.
    if (unit->HP - damage <= 0) {
        if (rec->tempPhySpace && unit->shape.valid() && rec->tempPhySpace->contains(unit->shape)) {
            (void)rec->tempPhySpace->setCollisionType(unit->shape, 0);
        }
        if (unit->nKind == 1 && !unit->isDead && unit->pronhp > 1) {
            // An escaping boss takes its guards with it.
            for (int guard : unit->defMon) {
                if (CombatUnit* g = rec->unit(guard)) {
                    g->HP = 0;
                }
            }
        }
    }
    damageEnemy(slot, *unit, damage);
}

void NetCbtProcedure::speedEndUP3()
{
    if (record() == nullptr || !isEnemyAllDead()) {
        return;
    }
    clearEnemyBullet();
    setPhySpeed(speedUpNum + speedUpNum3 + 1);
    ctx_.echo("preload ready.mp3");
}

// isWin is the state to act on: 0 is a loss, 1 a win, and the -1 set at the start means undecided,
// which lets the battle go on. True means that the end has been set in motion.
bool NetCbtProcedure::checkCombatEnd()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return false;
    }
    if (isWin == 0) {
        PSSwitch = false;
        reduceBuff(true);
        doAutoCombat(3);
        return true;
    }
    if (isWin != 1) {
        return false;
    }
    PSSwitch = false;
    // Kept in the member because combatEnd later reads it for the money labels.
    missionDataInfo = missionRow();
    const double money = missionDataInfo != nullptr ? missionDataInfo->numberOr("totalMoney", 0) : 0;
    if (getDecryptHP().first <= 0 || money <= 0) {
        // Nothing would lead on from a burst that cannot run: the end at once.
        reduceBuff(true);
        doAutoCombat(3);
        return true;
    }
    waveCleared(); // the last wave's coin collection; its end enters state 3
    // The battle may be gone or replaced when the timer fires. The weak pointer and the comparison
    // with self make the callback act only on the battle that scheduled it; self is compared here,
    // never dereferenced.
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    NetCbtProcedure* self = this;
    link_->scheduleOnce(
        [weakRecord, self](double) {
            if (auto held = weakRecord.lock(); held && held->Procedure.get() == self && held->rootLayer) {
                held->rootLayer->removeChildByTag(kCoinLayerTag, true);
            }
        },
        kCoinLayerLife);
    return true;
}

// Runs once per battle, guarded by combatEndState. The argument is ignored: the outcome comes from
// isWin and the team HP.
void NetCbtProcedure::combatEnd(bool)
{
    CombatRecord* rec = record();
    if (rec == nullptr || combatEndState) {
        return;
    }
    combatEndState = true;
    if (saveEnded) {
        saveEnded();
    }
    stopNcbtHandle();
    checkAutoScrollHandle();
    // The end notice decides: a won battle is won whatever the team HP shows here.
    const bool victory = isWin == 1 || (isWin != 0 && getDecryptHP().first > 0);
    if (!victory) {
        closeDamegeFont();
        showDefeat([](CombatProcedure& base) {
            auto& p = static_cast<NetCbtProcedure&>(base);
            if (p.dropTeamInfo) {
                p.dropTeamInfo();
            }
            std::weak_ptr<CombatRecord> weak = p.ctx_.globals.gCombat;
            NetCbtProcedure* self = &p;
            p.link_->scheduleOnce(
                [weak, self](double) {
                    // The identity check must come before self is used, since the procedure may
                    // have been destroyed during the delay.
                    if (auto held = weak.lock(); held && held->Procedure.get() == self) {
                        self->doEnd();
                    }
                },
                kDefeatToHome);
        });
        if (ctx_.hooks.missionFailed) {
            ctx_.hooks.missionFailed("闯关失败");
        }
        return;
    }
    showVictory([](CombatProcedure& base) {
        auto& p = static_cast<NetCbtProcedure&>(base);
        if (p.toReward) {
            p.toReward();
        }
    });
    if (ctx_.hooks.missionCompleted) {
        ctx_.hooks.missionCompleted(std::to_string(ctx_.mission.curGkID));
    }
    if (missionDataInfo != nullptr) {
        const std::string money = data::formatNumber(missionDataInfo->numberOr("totalMoney", 0));
        host::Node* panel = childByTags(rec->rootLayer.get(), {3, 15});
        setLabelText(childByTags(panel, {4}), money);
        setLabelText(childByTags(panel, {3}), money);
    }
}

// Leaves the battle for good. After a defeat it follows combatEnd, so stopNcbtHandle,
// checkAutoScrollHandle and saveEnded run a second time and have to tolerate that.
void NetCbtProcedure::doEnd()
{
    // An unset battleSceneRunning counts as a running scene; only a hook that answers false blocks
    // the exit.
    if (record() == nullptr || (battleSceneRunning && !battleSceneRunning())) {
        ctx_.echo("Warning!no resp");
        return;
    }
    // Set without testing it, so that a combatEnd arriving later returns at once.
    combatEndState = true;
    stopNcbtHandle();
    checkAutoScrollHandle();
    if (disconnect) {
        disconnect();
    }
    if (saveEnded) {
        saveEnded();
    }
    ctx_.playTableSound("fight", 10);
    leaveBattle ? leaveBattle() : selfKicked();
}

void NetCbtProcedure::dealJueji()
{
    CombatRecord* rec = record();
    CombatUnit* ball = rec != nullptr ? rec->unit(nowAvailableTarget) : nullptr;
    if (ball == nullptr || !ball->rootNode) {
        return;
    }
    if (rec->gameLayer) {
        for (int tag : {1023, 101, 102}) {
            rec->gameLayer->removeChildByTag(tag, true);
        }
    }
    scaledAvatarPartClean(nowAvailableTarget);
}

// The snapshot is stored first, whatever the state. In state 8 a reset is requested only if it
// belongs to the current wave: with lastCombatTimes 2, screenNo 2 sets screenReset, while screenNo
// 1 is merely kept. Any other state goes to state 10 through doAutoCombat.
void NetCbtProcedure::reEnterScrollInfo(const ShotSnapshot& shot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    scrollInfoDTO = shot;
    if (rec->combatState == 8) {
        if (shot.screenNo == rec->lastCombatTimes) {
            screenReset = true;
        }
        return;
    }
    doAutoCombat(10);
}

void NetCbtProcedure::reEnterScrollInfo(const ShotSnapshot& shot, const std::vector<int>& offlineMembers)
{
    // Members are marked offline before the snapshot is handled, so whatever that sets off already
    // finds the seats up to date.
    for (const int position : offlineMembers) {
        (void)markOffline(position);
    }
    reEnterScrollInfo(shot);
}

void NetCbtProcedure::reEnterLoginGame()
{
    if (showTip) {
        showTip(kBattleOverTip);
    }
    if (requestPlayerInfo) {
        requestPlayerInfo();
    }
}

} // namespace combat
