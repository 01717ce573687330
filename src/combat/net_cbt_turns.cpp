// The team battle's turn loop and the notices of the team server that steer it: whose ball is
// next, the automatic shots of offline members, the idle sync, the wave hand-over the server
// allows, the resynchronisation of a phone that is behind, and the end.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "combat/battle_math.h"
#include "combat/combat_record.h"
#include "combat/combat_slot.h"
#include "combat/net_cbt_procedure.h"
#include "combat/node_helpers.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"

namespace combat {

namespace {

constexpr double kOfflineShotDelay = 0.8;
constexpr int kMyTurnTag = 4101;
constexpr int kNotInTeam = 1004;
constexpr const char* kMyTurnText = "我的回合";

void enter(const std::weak_ptr<CombatRecord>& weakRecord, int state)
{
    if (auto held = weakRecord.lock(); held && held->Procedure) {
        held->Procedure->doAutoCombat(state);
    }
}

} // namespace

int NetCbtProcedure::nextSlot(int slot)
{
    return slot >= kLastTeamSlot ? kFirstTeamSlot : slot + 1;
}

void NetCbtProcedure::getNextSpeedUP()
{
    const auto next = seats.find(nextSlot(nowAvailableTarget));
    speedUpNum3 = next != seats.end() && next->second.memPos == myIDPos ? 2 : 0;
    setPhySpeed(speedUpNum + speedUpNum3);
}

void NetCbtProcedure::realCS2()
{
    setPhySpeed(speedUpNum);
}

bool NetCbtProcedure::battleFinishedHere()
{
    return getDecryptHP().first <= 0 || isEnemyAllDead();
}

void NetCbtProcedure::sendZeroSync()
{
    // The sync's seed is not this battle's to draw: it fires nothing, and the team server relays
    // it to no one, so the shared generator goes on as every phone has it.
    const std::optional<SharedDraw> kept = netCRD != nullptr ? std::optional<SharedDraw>(*netCRD) : std::nullopt;
    const auto shot = prepareShot(0, 0);
    if (kept) {
        *netCRD = *kept;
    }
    if (shot && sendShot) {
        sendShot(*shot);
    }
}

void NetCbtProcedure::doAutoCombat(int state)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int previous = rec->combatState;
    if (state != 7) {
        waitingServer = false;
    }
    switch (state) {
    case 1:
        teamTurn(previous);
        return;
    case 4:
        checkAutoScrollHandle();
        CombatProcedure::doAutoCombat(4);
        setPhySpeed(speedUpNum + speedUpNum3);
        return;
    case 7:
        teamWaveEnd();
        return;
    case 9:
        rec->combatState = 9;
        doACStop();
        return;
    case 10:
        rec->combatState = 10;
        doACStop();
        resynchronise();
        return;
    default:
        CombatProcedure::doAutoCombat(state);
        return;
    }
}

void NetCbtProcedure::teamTurn(int previous)
{
    CombatRecord* rec = record();
    if (previous == 5) {
        // A new round after every enemy phase, with a boss or without.
        ++type5BossRound;
        setLabelText(childByTags(interfacePanel(), {15, 11}), std::to_string(type5BossRound) + ctx_.text("combat", 9));
    }
    if (linkReset || screenReset) {
        // A rejoin's first wave intro has ended, or a snapshot waits: resynchronise from it.
        linkReset = false;
        doAutoCombat(10);
        return;
    }
    if (getDecryptHP().first <= 0) {
        rec->combatState = 1;
        doACStop();
        turnStartTick = this->clock().ticks();
        if (dealQueue(true)) {
            return;
        }
        if (nowAvailableTarget == 0) {
            for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot && nowAvailableTarget == 0; ++slot) {
                if (rec->unit(slot) != nullptr && cardReady[slot]) {
                    nowAvailableTarget = slot;
                }
            }
        }
        sendZeroSync();
        waitingServer = true;
        return;
    }
    if (autoScrollHandle < 0) {
        startAutoScroll();
    }
    turnStartTick = this->clock().ticks();
    CombatProcedure::doAutoCombat(1);
    if (rec->combatState != 1) {
        return;
    }
    // "My turn" in the bottom bar while the ball in play is this member's.
    if (host::Node* panel = interfacePanel()) {
        host::NodePtr label = panel->getChildByTag(kMyTurnTag);
        if (isMyTurn() && !label) {
            auto made = host::LabelTTF::create(kMyTurnText, "", 11);
            made->setPosition(272, 100); // right of the team HP figures, above the bar
            panel->addChild(made, 20, kMyTurnTag);
        } else if (!isMyTurn() && label) {
            panel->removeChildByTag(kMyTurnTag);
        }
    }
    const int slot = nowAvailableTarget;
    if (shotAutomatically(slot)) {
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        NetCbtProcedure* self = this;
        autoHandle = static_cast<long long>(battleScheduler().scheduleOnce(
            [weakRecord, self, slot](double) {
                if (auto held = weakRecord.lock(); held && held->Procedure.get() == self) {
                    self->autoHandle = -1;
                    self->offlineShot(slot);
                }
            },
            kOfflineShotDelay));
        sendAutoTongBu(slot);
    } else if (!isMyTurn()) {
        startNcbtHandle();
    }
}

std::optional<Point> NetCbtProcedure::offlineTarget(int slot)
{
    CombatRecord* rec = record();
    const CombatUnit* own = rec != nullptr ? rec->unit(slot) : nullptr;
    if (own == nullptr || !rec->tempPhySpace) {
        return std::nullopt;
    }
    const auto at = rec->tempPhySpace->position(own->body);
    if (!at.ok()) {
        return std::nullopt;
    }
    std::optional<Point> nearest;
    double best = std::numeric_limits<double>::max();
    for (int enemy = kFirstEnemySlot; enemy <= kLastEnemySlot; ++enemy) {
        const CombatUnit* unit = rec->unit(enemy);
        if (unit == nullptr || unit->isDead || !ctx_.globals.alive(enemy) || unit->HP <= 0) {
            continue;
        }
        const double d = math::hypot(unit->pos.x - at.value().x, unit->pos.y - at.value().y);
        if (d < best) { // strictly nearer: the lowest slot wins a tie
            best = d;
            nearest = unit->pos;
        }
    }
    // Within 400 units this is the nearest-target rule; farther away the nearest is still taken.
    return nearest;
}

void NetCbtProcedure::offlineShot(int slot)
{
    CombatRecord* rec = record();
    if (rec == nullptr || rec->combatState != 1 || nowAvailableTarget != slot) {
        return;
    }
    const auto target = offlineTarget(slot);
    if (!target) {
        doAutoCombat(0); // nothing to shoot at: the normal turn end
        return;
    }
    const auto at = rec->tempPhySpace->position(rec->unit(slot)->body);
    const auto impulse = autoImpulse(*target, {at.value().x, at.value().y}, getDecryptSpeed(slot));
    command(BattleCommand::shoot(slot, impulse, true));
}

void NetCbtProcedure::teamWaveEnd()
{
    CombatRecord* rec = record();
    rec->combatState = 7;
    doACStop();
    checkAutoScrollHandle();
    if (rec->tempPhySpace) {
        rec->tempPhySpace->stop();
    }
    startNcbtHandle();
    if (gravityHandle >= 0) {
        battleScheduler().unschedule(static_cast<host::TimerId>(gravityHandle));
        gravityHandle = -1;
    }
    rec->gravityTabel.clear();
    if (!PSSwitch && (receiveEND || rec->lastCombatTimes > 1) &&
        std::any_of(infoQueue.begin(), infoQueue.end(),
                    [](const QueueEntry& e) { return e.kind == 4 || e.kind == 5 || e.kind == 2; })) {
        // The message waiting drives the next step. The pump plays it between two ticks, as on a
        // phone where it comes while the wave end waits, so that every phone moves on at the
        // same point of the same tick.
        waitingServer = true;
        return;
    }
    if (rec->lastCombatTimes == 1) {
        if (!receiveEND || isEnemyAllDead()) {
            sendZeroSync();
        } else {
            receiveEND = false;
        }
    }
    // The decided battle ends the loop: lost, or won on the last wave (the coins).
    if (checkCombatEnd()) {
        waitingServer = false;
        return;
    }
    if (rec->lastCombatTimes > 1) {
        if (!receivePS) {
            sendPushScreen(rec->maxCombatTimes - rec->lastCombatTimes + 2);
        } else {
            receivePS = false;
        }
    }
    if (PSSwitch && rec->lastCombatTimes > 1) {
        PSSwitch = false;
        waitingServer = false;
        waveCleared(); // the next wave's build, which enters state 8
        return;
    }
    PSSwitch = false;
    waitingServer = true; // until the push answer or notice, or the end notice
}

void NetCbtProcedure::resynchronise()
{
    CombatRecord* rec = record();
    checkAutoScrollHandle();
    if (!scrollInfoDTO) {
        doAutoCombat(1);
        return;
    }
    ShotSnapshot newest = checkQueueScrollInfo(*scrollInfoDTO);
    if (rec->lastCombatTimes > newest.screenNo) {
        screenReset = true;
        scrollInfoDTO = newest;
        rec->lastCombatTimes = newest.screenNo + 1;
        for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
            if (CombatUnit* unit = rec->unit(slot)) {
                unit->touchedThisHit = false;
                if (rec->tempPhySpace && unit->body.valid() && rec->tempPhySpace->contains(unit->body)) {
                    (void)rec->tempPhySpace->resetForces(unit->body);
                }
            }
        }
        clearEnemyBullet();
        closeDamegeFont();
        receiveEND = true;
        std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
        rec->rootLayer->runAction(host::Sequence::create(
            host::DelayTime::create(0.1), host::CallFunc::create([weakRecord] { enter(weakRecord, 7); })));
        return;
    }
    screenReset = false;
    checkSnapshot(newest);
    forceChange(newest, true);
    receiveEND = true;
    scrollInfoDTO.reset();
    ShotSnapshot replay = newest;
    replay.tick.reset(); // played now: its turn's ticks are gone here
    doAutoCombat(1);
    playShotNow(replay, true);
}

void NetCbtProcedure::scrollNotice(const ShotSnapshot& shot, bool replay)
{
    checkAutoScrollHandle();
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (!replay && !shot.automatic) {
        takeRelayedShot(shot);
        return;
    }
    if (!replay) {
        // The team server's own shot is played at once where the phone waits in that ball's turn
        // with nothing before it; a phone that is behind plays it in its place in the queue, so
        // that it goes off in the same turn at the same tick everywhere.
        const auto slot = findSeq(shot.memberPosition, shot.cardPosition);
        if (!slot || shot.timstamp <= scrollTimstamp) {
            return;
        }
        if (rec->combatState != 1 || nowAvailableTarget != *slot || !infoQueue.empty() || !tickShots.empty()) {
            addQueue(QueueEntry{0, shot, [this, shot] { scrollNotice(shot, true); }});
            return;
        }
    }
    if (rec->lastCombatTimes > shot.screenNo && shot.screenNo > 0) {
        scrollInfoDTO = shot;
        doAutoCombat(10);
        return;
    }
    if (!shot.automatic) {
        playRelayedShot(shot);
        return;
    }
    // The team server's own shot for the member: by angle, the card's own speed, at once.
    const auto slot = findSeq(shot.memberPosition, shot.cardPosition);
    if (!slot || shot.timstamp < scrollTimstamp) {
        return;
    }
    ShotSnapshot byAngle = shot;
    const double a = shot.angle * std::numbers::pi / 180;
    const double speed = getDecryptSpeed(*slot) * 28;
    byAngle.x = roundUp(-speed * math::cos(a));
    byAngle.y = roundUp(-speed * math::sin(a));
    byAngle.tick.reset();
    playShotNow(byAngle, true);
}

bool NetCbtProcedure::checkNoticEnd(int retCode)
{
    if (retCode != kNotInTeam || isWin != -1) {
        return false;
    }
    if (showTip) {
        showTip(ctx_.text("combat", 14));
    }
    std::weak_ptr<CombatRecord> weakRecord = ctx_.globals.gCombat;
    NetCbtProcedure* self = this;
    link_->scheduleOnce(
        [weakRecord, self](double) {
            auto held = weakRecord.lock();
            if (!held || held->Procedure.get() != self || self->isWin != -1) {
                return;
            }
            if (self->showTip) {
                self->showTip(self->ctx_.text("combat", 13));
            }
            self->link_->scheduleOnce(
                [weakRecord, self](double) {
                    if (auto again = weakRecord.lock(); again && again->Procedure.get() == self) {
                        self->doEnd(); // `doEndDelay`'s end: connection closed, state 0, home
                    }
                },
                3);
        },
        10);
    return true;
}

void NetCbtProcedure::scrollReply(int retCode)
{
    if (checkNoticEnd(retCode)) {
        return;
    }
    CombatRecord* rec = record();
    if (rec == nullptr || retCode == 1 || !battleFinishedHere()) {
        return;
    }
    stopNcbtHandle();
    checkAutoScrollHandle();
    if (rec->lastCombatTimes == 1) {
        finishOfflineTurn();
    } else if (getDecryptHP().first > 0) {
        sendPushScreen(rec->maxCombatTimes - rec->lastCombatTimes + 2);
    }
}

void NetCbtProcedure::finishOfflineTurn()
{
    const auto seat = seats.find(nowAvailableTarget);
    if (seat == seats.end() || !seat->second.isOffline) {
        return;
    }
    sendAutoTongBu(nowAvailableTarget);
    nowAvailableTarget = nextSlot(nowAvailableTarget);
    if (const auto next = seats.find(nowAvailableTarget); next != seats.end() && next->second.isOffline) {
        sendAutoTongBu(nowAvailableTarget);
    }
    sendZeroSync();
}

void NetCbtProcedure::nextMemberNotice(int memberPosition, int cardPosition)
{
    CombatRecord* rec = record();
    if (rec == nullptr || !battleFinishedHere()) {
        return; // an unfinished battle finds the next ball itself
    }
    if (rec->lastCombatTimes == 1) {
        for (const auto& [slot, seat] : seats) {
            if (seat.memPos == memberPosition && seat.posNCB == cardPosition) {
                finishOfflineTurn();
                return;
            }
        }
        return;
    }
    sendPushScreen(rec->maxCombatTimes - rec->lastCombatTimes + 2);
}

void NetCbtProcedure::offlineNotice(int position, const std::string& name)
{
    if (showTip) {
        showTip(name + "失去连接");
    }
    if (position == myIDPos) {
        leaveDropped();
        return;
    }
    const bool marked = markOffline(position);
    CombatRecord* rec = record();
    if (marked && rec != nullptr && rec->combatState == 1 && shotAutomatically(nowAvailableTarget)) {
        doAutoCombat(1); // the turn again: the ball is shot automatically
    }
    stopNcbtHandle();
    if (rec != nullptr && rec->combatState == 1 && !isMyTurn() && !infoQueue.empty()) {
        startNcbtHandle(); // the member's last shots, relayed before the loss, are still played
    }
}

void NetCbtProcedure::offlineTip()
{
    if (saveEnded) {
        saveEnded();
    }
    if (dropTeamInfo) {
        dropTeamInfo();
    }
    leaveDropped();
}

void NetCbtProcedure::leaveDropped()
{
    stopNcbtHandle();
    // The team server holds this phone for gone: the long connection closes, so that the next
    // room or the re-entry logs in again instead of taking the old login for a live one.
    if (disconnect) {
        disconnect();
    }
    leaveBattle ? leaveBattle() : selfKicked();
}

bool NetCbtProcedure::markOffline(int position)
{
    bool marked = false;
    for (auto& [slot, seat] : seats) {
        if (seat.memPos == position && !seat.isOffline) {
            seat.isOffline = true;
            marked = true;
        }
    }
    return marked;
}

void NetCbtProcedure::endNotice(std::optional<bool> win, bool replay)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (!win) {
        if (showTip) {
            showTip("游戏结果消息接收错误");
        }
        return;
    }
    if (!replay && rec->combatState != 1 && rec->combatState != 7) {
        addQueue(QueueEntry{4, std::nullopt, [this, win] { endNotice(win, true); }});
        receiveEND = true;
        return;
    }
    if (*win) {
        isWin = 1;
    } else {
        setEncryptHP(0.0);
        isWin = 0;
    }
    rec->lastCombatTimes = 1;
    receiveEND = true;
    PSSwitch = true;
    doAutoCombat(7);
}

void NetCbtProcedure::pushScreenReply(int retCode, bool replay)
{
    if (retCode != 1) {
        checkNoticEnd(retCode);
        return;
    }
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (!replay && rec->combatState != 7) {
        addQueue(QueueEntry{5, std::nullopt, [this, retCode] { pushScreenReply(retCode, true); }});
        return;
    }
    stopNcbtHandle();
    if (rec->lastCombatTimes > 1) {
        receivePS = true;
    }
    receiveEND = true;
    PSSwitch = true;
    doAutoCombat(7);
}

void NetCbtProcedure::pushScreenNotice(int screen, bool replay)
{
    if (!replay) {
        addQueue(QueueEntry{2, std::nullopt, [this, screen] { pushScreenNotice(screen, true); }});
        return;
    }
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    const int wave = rec->currentWave();
    if (screen > wave) {
        rec->lastCombatTimes = rec->maxCombatTimes - screen + 2;
        receivePS = true;
        PSSwitch = true;
        doAutoCombat(7);
    } else if (screen == 0) {
        rec->lastCombatTimes = 1;
        receiveEND = true;
        PSSwitch = true;
        doAutoCombat(7);
    }
}

} // namespace combat
