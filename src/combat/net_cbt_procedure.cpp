/*
 * Keeps a team battle in step between its members: a member's own shot is turned into a rounded
 * snapshot of the battle and sent, and snapshots relayed from others are played back here. A
 * relayed shot enters by takeRelayedShot, waits in infoQueue until dealQueue plays it, then either
 * waits in tickShots for its tick or goes straight to playShotNow, which checks it, takes over its
 * state and fires. The timstamp orders shots, and scrollTimstamp holds that of the last one
 * played, so repeats are dropped. Sending also changes the local battle, because the sender must
 * go on from the same whole numbers it sent. The hash methods at the end sum up the battle state
 * for comparison.
 */
#include "combat/net_cbt_procedure.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include <nlohmann/json.hpp>

#include "combat/battle_math.h"
#include "combat/combat_record.h"
#include "combat/combat_slot.h"
#include "combat/seeded_random.h"
#include "data/record.h"
#include "host/util/json_parse.h"

namespace combat {

namespace {

// The borders count as inside, since rounding up can put a ball exactly on the far edge.
bool insideField(int x, int y)
{
    return x >= 0 && x <= kFieldWidth && y >= 0 && y <= kFieldHeight;
}

std::optional<int> countdownOf(const std::map<int, int>& table, int slot)
{
    const auto at = table.find(slot);
    return at != table.end() ? std::optional<int>(at->second) : std::nullopt;
}

// Folds the eight bytes of v into h, lowest first. Each step depends on the one before, so the
// order of calls is part of the result: swapping two calls changes the hash. A missing value is
// passed as -1 by callers, which keeps it apart from 0.
std::uint64_t mix(std::uint64_t h, long long v)
{
    for (int i = 0; i < 8; ++i) {
        h = (h ^ ((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff)) * 1099511628211ULL;
    }
    return h;
}

} // namespace

// Rounds toward positive infinity, so 3.1 gives 4 and -3.7 gives -3. An enemy with 0.2 HP left is
// therefore sent with 1 and doesn't arrive as dead. The result must fit an int.
int roundUp(double value)
{
    return static_cast<int>(std::ceil(value));
}

// Writes the form parseCountdowns reads back. A missing countdown becomes 0, so 3, none, 1, none
// gives "[3,0,1,0]", and the reader can't tell a missing one from a finished one.
std::string countdownText(const std::array<std::optional<int>, 4>& countdowns)
{
    std::string text = "[";
    for (std::size_t i = 0; i < countdowns.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(countdowns[i].value_or(0));
    }
    return text + "]";
}

// All or nothing: "[3,0,1,0]" gives four values, while three entries, a 1.5 or a -1 give no result
// at all, so callers never take over half a set.
std::optional<std::array<int, 4>> parseCountdowns(const std::string& text)
{
    nlohmann::json doc;
    if (host::parseJsonLimited(text, doc, 2) || !doc.is_array() || doc.size() != 4) {
        return std::nullopt;
    }
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The type is tested before the value is read, and the range is tested as long long, so a
        // huge number is refused before it could be narrowed to int.
        if (!doc[i].is_number_integer() || doc[i].get<long long>() < 0 || doc[i].get<long long>() > 1000000) {
            return std::nullopt;
        }
        values[i] = doc[i].get<int>();
    }
    return values;
}

void NetCbtProcedure::create()
{
    CombatProcedure::create();
    myIDPos = 0;
    // 0 means no seat, which isMyTurn relies on; the real slots have to be set after create.
    myPos1 = 0;
    myPos2 = 0;
    addPoint = 1;
    // -1 means no queue timer is pending; stopNcbtHandle only cancels handles above 0.
    netCbtHandle = -1;
    everyBossKillStops_ = true;
}

void NetCbtProcedure::clearEnemyBullet()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (int slot = kFirstEnemySlot; slot <= kLastEnemySlot; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        // Every enemy's holder stops, with bullets or without; no physics step is forced.
        if (unit->rootNode && unit->rootNode->getParent() != nullptr) {
            unit->rootNode->getParent()->stopAllActions();
        }
        clearBullet(slot);
    }
}

void NetCbtProcedure::addBuffItem(std::optional<long long>) {}

// A member can own one or two slots. The test for 0 comes first because an unset myPos1 is 0 as
// well and would otherwise match when no ball is in play.
bool NetCbtProcedure::isMyTurn() const
{
    if (nowAvailableTarget == 0) {
        return false;
    }
    return nowAvailableTarget == myPos1 || (myPos2 != 0 && nowAvailableTarget == myPos2);
}

// Fills the balls and enemies of a snapshot, and also changes the local battle: balls are moved to
// their rounded places and stopped, and enemy HP is made whole. A ball at 100.3, 200.7 is sent as
// 101, 201 and stands there afterwards. Call it only when the snapshot is really going to be used.
void NetCbtProcedure::fillShotSnapshot(ShotSnapshot& shot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    shot.balls.clear();
    shot.monsters.clear();
    for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        SnapshotBall ball;
        // A unit without a seat entry is still listed, with the default seat values.
        const BallSeat seat = seats.count(slot) != 0 ? seats.at(slot) : BallSeat{};
        ball.memberPosition = seat.memPos;
        ball.cardPosition = seat.posNCB;
        if (rec->tempPhySpace && unit->body.valid() && rec->tempPhySpace->contains(unit->body)) {
            if (auto at = rec->tempPhySpace->position(unit->body); at.ok()) {
                ball.x = roundUp(at.value().x);
                ball.y = roundUp(at.value().y);
                // The sender goes on from what every receiver sets: the rounded place at rest. A
                // ball still creeping when the turn began would otherwise move on here only.
                (void)rec->tempPhySpace->setPosition(unit->body,
                                                     {static_cast<double>(ball.x), static_cast<double>(ball.y)});
                (void)rec->tempPhySpace->setVelocity(unit->body, {0, 0});
            }
        }
        ball.playerSkillPoint = countdownOf(juejiSelfPoint, slot).value_or(0);
        shot.balls.push_back(ball);
    }
    for (int slot = kFirstEnemySlot; slot <= kLastEnemySlot; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        SnapshotMonster monster;
        monster.n = slot;
        const bool alive = ctx_.globals.alive(slot) && !unit->isDead;
        // Clamped before rounding, since a living enemy at -3.2 would go out as -3 and checkShot
        // on the other side would drop the whole entry.
        if (alive && unit->HP < 0) {
            unit->HP = 0;
        }
        monster.hp = alive ? roundUp(unit->HP) : 0;
        if (alive) {
            takeEnemyHp(slot, *unit, monster.hp); // whole, as every receiver takes it
        }
        // The order active, passive, common, lead is fixed: setJuejiPoint reads the parsed values
        // by the same index.
        monster.monsterSkillPoint =
            countdownText({countdownOf(juejiEnemyPoint, slot), countdownOf(juejiEnemypasPoint, slot),
                           countdownOf(juejiEnemycomPoint, slot), countdownOf(juejiEnemyleadPoint, slot)});
        shot.monsters.push_back(monster);
    }
}

// Builds the message for a shot of the ball in play, and returns nothing when there is no battle
// or that ball has no seat. Like fillShotSnapshot it changes local state: the team HP is written
// back rounded (81.2 becomes 82) and the shared generator is seeded anew.
std::optional<ShotSnapshot> NetCbtProcedure::prepareShot(double x, double y)
{
    CombatRecord* rec = record();
    const auto seat = seats.find(nowAvailableTarget);
    if (rec == nullptr || seat == seats.end()) {
        return std::nullopt;
    }
    ShotSnapshot shot;
    shot.memberPosition = seat->second.memPos;
    shot.cardPosition = seat->second.posNCB;
    shot.ourHp = roundUp(getDecryptHP().first);
    setEncryptHP(static_cast<double>(shot.ourHp));
    // The same seed goes into the local generator and into the message, so sender and receivers
    // draw the same numbers after the shot. Its upper bound also keeps the later cast to int
    // exact.
    const long long seed = ctx_.random.whole(1, 1000000).value_or(1);
    if (netCRD != nullptr) {
        *netCRD = GetRandomLCG(seed);
    }
    shot.random = static_cast<int>(seed);
    shot.screenNo = rec->lastCombatTimes;
    shot.bossRound = type5BossRound;
    fillShotSnapshot(shot);
    shot.x = roundUp(x);
    shot.y = roundUp(y);
    // Counted from the start of the turn and not as an absolute tick; the receiver adds its own
    // turnStartTick, so the two clocks need not agree.
    shot.tick = this->clock().ticks() - turnStartTick;
    const CombatUnit* caster = rec->unit(nowAvailableTarget);
    // The countdown has to be present and exactly 0; a missing one does not compare equal to 0.
    if (caster != nullptr && countdownOf(juejiSelfPoint, nowAvailableTarget) == 0 && caster->juejiThisHit) {
        shot.bigSkill = true;
    }
    return shot;
}

// Cleans a received snapshot in place against what this battle knows, and returns how many values
// were refused. Bad entries are removed one by one while the shot itself stays usable; what is
// missing afterwards simply keeps its local state.
int checkShot(ShotSnapshot& shot, const SnapshotLimits& limits, const std::function<void(const std::string&)>& report)
{
    int dropped = 0;
    auto note = [&](const std::string& line) {
        ++dropped;
        if (report) {
            report("snapshot: " + line + " ignored");
        }
    };
    // Team HP can't be left out like a list entry, so the local value, rounded up, takes the place
    // of a refused one.
    if (shot.ourHp < 0 || shot.ourHp > limits.teamMaxHp) {
        note("team HP " + std::to_string(shot.ourHp));
        shot.ourHp = roundUp(limits.teamHp);
    }
    std::erase_if(shot.balls, [&](const SnapshotBall& ball) {
        const bool known = std::find(limits.balls.begin(), limits.balls.end(),
                                     std::pair{ball.memberPosition, ball.cardPosition}) != limits.balls.end();
        if (known && insideField(ball.x, ball.y) && ball.playerSkillPoint >= 0) {
            return false;
        }
        note("ball " + std::to_string(ball.memberPosition) + "/" + std::to_string(ball.cardPosition));
        return true;
    });
    std::erase_if(shot.monsters, [&](const SnapshotMonster& monster) {
        const auto max = limits.enemyMaxHp.find(monster.n);
        // The limit is rounded up just like the HP sent: with a maximum of 150.5 a full enemy
        // arrives as 151 and must pass. An enemy this battle doesn't have is not in the table and
        // is dropped.
        if (max != limits.enemyMaxHp.end() && monster.hp >= 0 && monster.hp <= roundUp(max->second) &&
            parseCountdowns(monster.monsterSkillPoint)) {
            return false;
        }
        note("enemy " + std::to_string(monster.n));
        return true;
    });
    return dropped;
}

// Reports the ball by its seat pair and not by slot; a slot with no seat or no unit sends nothing.
void NetCbtProcedure::sendAutoTongBu(int slot)
{
    const auto seat = seats.find(slot);
    if (seat == seats.end() || record() == nullptr || record()->unit(slot) == nullptr) {
        return;
    }
    if (sendAutoScrollEnd) {
        sendAutoScrollEnd(seat->second.memPos, seat->second.posNCB);
    }
}

void NetCbtProcedure::sendPushScreen(int wave)
{
    if (sendPushScreenMessage) {
        sendPushScreenMessage(wave);
    }
}

// Any earlier timer is cancelled first, so at most one runs and the count starts again from 0.
void NetCbtProcedure::startAutoScroll()
{
    checkAutoScrollHandle();
    autoScrollHandle = static_cast<long long>(link_->schedule([this](double) { autoScrollTick(); }, 1.0));
}

// The first 15 calls only count; the sixteenth stops the timer and sends one sync snapshot.
// Shooter, impulse and seed are not set here and keep their defaults.
void NetCbtProcedure::autoScrollTick()
{
    if (autoScrollCount < 15) {
        ++autoScrollCount;
        return;
    }
    checkAutoScrollHandle();
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    ShotSnapshot sync;
    sync.ourHp = roundUp(getDecryptHP().first);
    sync.screenNo = rec->lastCombatTimes;
    // Sent as 1 when unset, because forceChange ignores a round of 0.
    sync.bossRound = type5BossRound != 0 ? type5BossRound : 1;
    fillShotSnapshot(sync);
    if (sendSynAutoScroll) {
        sendSynAutoScroll(sync);
    }
}

// The count is reset together with the handle, so that the next start waits its full time. Without
// a running timer nothing changes.
void NetCbtProcedure::checkAutoScrollHandle()
{
    if (autoScrollHandle > 0) {
        link_->unschedule(static_cast<host::TimerId>(autoScrollHandle));
        autoScrollHandle = -1;
        autoScrollCount = 0;
    }
}

// Builds the limits from the local battle as it stands now, so it must run before any value of the
// snapshot is applied.
void NetCbtProcedure::checkSnapshot(ShotSnapshot& shot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    SnapshotLimits limits;
    for (const auto& [slot, seat] : seats) {
        // A seat counts only while its slot holds a unit, which means snapshot balls for empty
        // slots are refused.
        if (rec->unit(slot) != nullptr) {
            limits.balls.emplace_back(seat.memPos, seat.posNCB);
        }
    }
    for (int slot = kFirstEnemySlot; slot <= kLastEnemySlot; ++slot) {
        if (const CombatUnit* unit = rec->unit(slot)) {
            limits.enemyMaxHp[slot] = unit->MaxHP;
        }
    }
    std::tie(limits.teamHp, limits.teamMaxHp) = getDecryptHP();
    checkShot(shot, limits, [this](const std::string& line) { ctx_.echo(line); });
}

// Maps the seat pair used in messages to a local slot. The lowest matching slot that holds a unit
// wins; without a battle there is no match.
std::optional<int> NetCbtProcedure::seatOf(int memberPosition, int cardPosition)
{
    CombatRecord* rec = record();
    for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
        const auto seat = seats.find(slot);
        if (rec != nullptr && rec->unit(slot) != nullptr && seat != seats.end() &&
            seat->second.memPos == memberPosition && seat->second.posNCB == cardPosition) {
            return slot;
        }
    }
    return std::nullopt;
}

// Same search as seatOf, but a miss is logged as a script error, so callers can just drop the
// message.
std::optional<int> NetCbtProcedure::findSeq(int memberPosition, int cardPosition)
{
    const auto slot = seatOf(memberPosition, cardPosition);
    if (!slot) {
        ctx_.scriptError("find seq error  " + std::to_string(memberPosition) + " " + std::to_string(cardPosition));
    }
    return slot;
}

CombatUnit* NetCbtProcedure::findSeqArmy(int memberPosition, int cardPosition)
{
    const auto slot = seatOf(memberPosition, cardPosition);
    if (!slot) {
        ctx_.scriptError("find Army error  " + std::to_string(memberPosition) + " " + std::to_string(cardPosition));
        return nullptr;
    }
    // No null check is needed: seatOf returns a slot only when the record and its unit exist.
    return record()->unit(*slot);
}

// Brings the battle over to the shooter's turn, whatever was going on here: queue, timers, ball
// actions and ready flags are all reset. Positions and HP are not touched here; playShotNow
// follows up with applyShotState for those.
void NetCbtProcedure::forceChange(const ShotSnapshot& shot, bool realign)
{
    CombatRecord* rec = record();
    const auto shooter = findSeq(shot.memberPosition, shot.cardPosition);
    if (rec == nullptr || !shooter) {
        return; // an unknown shooter: the message is dropped (logged by findSeq)
    }
    stopNcbtHandle();
    // Entries still waiting are thrown away. The one being played is not affected, as dealQueue
    // takes it out before running it.
    infoQueue.clear();
    // Has to follow the clearing, since the speed comes from the queue's length; here it falls
    // back to 2.
    setCatchUpSpeed();
    forceFalseTdelBullet();
    closeDamegeFont();
    nowAvailableTarget = *shooter;
    for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
        CombatUnit* unit = rec->unit(slot);
        if (unit == nullptr) {
            continue;
        }
        if (rec->tempPhySpace && unit->body.valid() && rec->tempPhySpace->contains(unit->body)) {
            (void)rec->tempPhySpace->resetForces(unit->body);
        }
        unit->touchedThisHit = false;
        // Balls before the shooter count as having had their turn: with shooter 3, slot 2 is not
        // ready and slot 4 is.
        cardReady[slot] = slot >= *shooter;
        if (unit->rootNode) {
            unit->rootNode->stopAllActions();
        }
        if (host::Node* panel = interfacePanel()) {
            if (host::NodePtr button = panel->getChildByTag(slot + 9)) {
                button->removeChildByTag(70);
                if (realign) {
                    button->setPositionY(slot == *shooter ? 5 : 0);
                }
            }
        }
    }
    setAllReady(false, false);
    // A round of 0 in the message leaves the local round alone.
    if (shot.bossRound > 0) {
        type5BossRound = shot.bossRound;
    }
    for (int slot = kFirstTeamSlot; slot <= kLastTeamSlot; ++slot) {
        const auto seat = seats.find(slot);
        if (rec->unit(slot) == nullptr || seat == seats.end()) {
            continue;
        }
        int seen = 0;
        for (const SnapshotBall& ball : shot.balls) {
            // Only the first four balls of the message are looked at. There is no stop at a match,
            // so of two entries for the same seat the later one counts.
            if (seen >= 4) {
                break;
            }
            ++seen;
            if (ball.memberPosition == seat->second.memPos && ball.cardPosition == seat->second.posNCB) {
                // For a team slot only the first value is used; the zeros are filler.
                setJuejiPoint(*this, {ball.playerSkillPoint, 0, 0, 0}, slot);
            }
        }
    }
    applyEnemyCountdowns(shot.monsters);
}

// Used by both ways of playing a shot. If an enemy is listed twice the last entry wins, and text
// that doesn't parse leaves its countdowns as they are.
void NetCbtProcedure::applyEnemyCountdowns(const std::vector<SnapshotMonster>& monsters)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    for (int slot = kFirstEnemySlot; slot <= kLastEnemySlot; ++slot) {
        if (rec->unit(slot) == nullptr) {
            continue;
        }
        const SnapshotMonster* entry = nullptr;
        for (const SnapshotMonster& m : monsters) {
            if (m.n == slot) {
                entry = &m;
            }
        }
        if (entry == nullptr) {
            continue; // no entry: the enemy keeps its own countdowns
        }
        if (const auto values = parseCountdowns(entry->monsterSkillPoint)) {
            setJuejiPoint(*this, *values, slot);
        }
    }
}

// Takes over seed, team HP, places and enemy HP as sent, with no checks of its own, so
// checkSnapshot has to come first. Seeding again here, after the turn has been switched, wipes out
// any draws made since playShotNow seeded the generator.
void NetCbtProcedure::applyShotState(const ShotSnapshot& shot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    if (netCRD != nullptr) {
        *netCRD = GetRandomLCG(shot.random);
    }
    setEncryptHP(static_cast<double>(shot.ourHp));
    for (const SnapshotBall& ball : shot.balls) {
        CombatUnit* unit = findSeqArmy(ball.memberPosition, ball.cardPosition);
        // The body must belong to the current space before it can be placed. Zero velocity makes
        // the ball start from rest, as it does for the sender.
        if (unit != nullptr && rec->tempPhySpace && unit->body.valid() && rec->tempPhySpace->contains(unit->body)) {
            (void)rec->tempPhySpace->setPosition(unit->body,
                                                 {static_cast<double>(ball.x), static_cast<double>(ball.y)});
            (void)rec->tempPhySpace->setVelocity(unit->body, {0, 0});
        }
    }
    for (const SnapshotMonster& monster : shot.monsters) {
        if (CombatUnit* unit = rec->unit(monster.n)) {
            takeEnemyHp(monster.n, *unit, monster.hp);
        }
    }
}

// Sets the HP and redraws the matching bar, but does nothing when the value is unchanged. 30 of
// 120 HP shows 25 percent; a maximum of 0 shows 0 and avoids the division.
void NetCbtProcedure::takeEnemyHp(int slot, CombatUnit& unit, double hp)
{
    if (unit.HP == hp) {
        return;
    }
    unit.HP = hp;
    // The bar shows the HP taken, on the sender's phone as on every receiver's.
    const double percent = unit.MaxHP > 0 && hp > 0 ? hp / unit.MaxHP * 100 : 0;
    if (unit.nKind == 1) {
        bossHPChange(percent);
    } else {
        enemyHPChange(slot, percent);
    }
}

// Entry point for shots. Automatic shots, relayed ones and other kinds of command pass straight to
// the base class; a member's own shot is checked, sent to the team and then fired with exactly the
// numbers that were sent.
void NetCbtProcedure::command(const BattleCommand& given)
{
    if (given.kind != BattleCommand::Kind::Shoot || given.automatic || relaying_) {
        CombatProcedure::command(given);
        return;
    }
    // Refuses a shot for another member's ball, and also one for an own ball that isn't in play.
    if (!isMyTurn() || given.slot != nowAvailableTarget) {
        ctx_.echo("team battle: slot " + std::to_string(given.slot) + " is not this member's ball in play");
        return;
    }
    BattleCommand c = given;
    std::optional<ShotSnapshot> shot = c.impulse ? prepareShot(c.impulse->x, c.impulse->y) : std::nullopt;
    // With no impulse or no snapshot the shot is still played locally, but nothing is sent.
    if (!shot) {
        CombatProcedure::command(c);
        return;
    }
    if (shot->bigSkill) {
        // The ultimate's impulse is its speed with the buffs of the launch: measured by the
        // launch, rounded up, and sent before the cut-in ends and the ball flies.
        if (onShotFired) {
            onShotFired();
        }
        CombatProcedure::command(c);
        // Only known once the base command has launched the ball, which is why this branch sends
        // after firing. 30.2 goes out as 31 and is written back, so the local ball flies at 31
        // too.
        if (ultimateImpulse) {
            shot->x = roundUp(ultimateImpulse->x);
            shot->y = roundUp(ultimateImpulse->y);
            ultimateImpulse = Point{static_cast<double>(shot->x), static_cast<double>(shot->y)};
        }
        if (sendShot) {
            sendShot(*shot);
        }
        return;
    }
    if (sendShot) {
        sendShot(*shot);
    }
    if (onShotFired) {
        onShotFired();
    }
    // The rounded impulse replaces the given one; firing the exact value would let this ball drift
    // from the receivers' copies.
    c.impulse = Point{static_cast<double>(shot->x), static_cast<double>(shot->y)};
    CombatProcedure::command(c);
}

// Accepts a shot into the queue; true means queued, not yet played. A repeat is looked for in
// three places: already played, waiting for its tick, or still queued. With scrollTimstamp at 7,
// shots 5 and 7 are dropped and 8 is taken.
bool NetCbtProcedure::takeRelayedShot(const ShotSnapshot& shot)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return false;
    }
    if (shot.timstamp <= scrollTimstamp || tickShots.count(shot.timstamp) != 0) {
        ctx_.echo("team battle: relayed shot " + std::to_string(shot.timstamp) + " is not newer than " +
                  std::to_string(scrollTimstamp) + ", dropped");
        return false;
    }
    if (!findSeq(shot.memberPosition, shot.cardPosition)) {
        return false; // no such ball: dropped (findSeq logged it)
    }
    if (std::any_of(infoQueue.begin(), infoQueue.end(),
                    [&shot](const QueueEntry& e) { return e.shot && e.shot->timstamp == shot.timstamp; })) {
        ctx_.echo("team battle: relayed shot " + std::to_string(shot.timstamp) + " is queued already, dropped");
        return false;
    }
    // The entry keeps its own copy of the shot beside the one in the lambda, because the searches
    // for repeats and for an offline member's shots read it while it waits.
    addQueue(QueueEntry{0, shot, [this, shot] { playRelayedShot(shot); }});
    return true;
}

// Runs when the queue reaches the shot, perhaps long after it arrived, so the seat and timstamp
// tests are made again.
bool NetCbtProcedure::playRelayedShot(ShotSnapshot shot)
{
    const auto slot = findSeq(shot.memberPosition, shot.cardPosition);
    CombatRecord* rec = record();
    if (rec == nullptr || !slot || shot.timstamp <= scrollTimstamp || tickShots.count(shot.timstamp) != 0) {
        return false;
    }
    // In the turn it was fired in, the shot takes effect at the tick it was fired at, on the
    // command path; a shot whose tick has passed here (or that has none) is played now.
    if (shot.tick && rec->combatState == 1 && turnStartTick + *shot.tick >= this->clock().ticks()) {
        BattleCommand c =
            BattleCommand::shoot(*slot, Point{static_cast<double>(shot.x), static_cast<double>(shot.y)}, false);
        // With a turn starting at tick 1000 and a shot fired 40 ticks in, this is 1040. The test
        // above still accepts it while the clock shows 1040, but not at 1041.
        c.tick = turnStartTick + *shot.tick;
        c.relayed = shot.timstamp;
        // Stored before the command is queued: applyCommand uses the timstamp in c.relayed to find
        // the shot here.
        tickShots[shot.timstamp] = std::move(shot);
        queueCommand(c);
        return true;
    }
    return playShotNow(std::move(shot), true);
}

// Checks the snapshot, takes over its state and fires. With direct set it comes from the queue and
// fires through command; otherwise its tick has been reached inside applyCommand and it is applied
// at once. It returns true also when only the snapshot was used.
bool NetCbtProcedure::playShotNow(ShotSnapshot shot, bool direct)
{
    const auto slot = findSeq(shot.memberPosition, shot.cardPosition);
    if (record() == nullptr || !slot || shot.timstamp <= scrollTimstamp) {
        return false;
    }
    checkSnapshot(shot);
    // Tested before anything is taken over, so a shot that is too fast leaves both the battle and
    // scrollTimstamp unchanged. The length counts, not the parts: 300 and 400 make 500.
    if (math::hypot(shot.x, shot.y) > longestImpulse(*slot, shot.bigSkill.value_or(false))) {
        ctx_.echo("team battle: relayed shot " + std::to_string(shot.timstamp) + " is faster than its card, dropped");
        return false;
    }
    // From here on the shot counts as played, and a repeat with the same timstamp is refused.
    scrollTimstamp = shot.timstamp;
    if (netCRD != nullptr) {
        *netCRD = GetRandomLCG(shot.random);
    }
    if (record()->combatState == 1) {
        // In the player's turn only the shooter, the ready flags and the enemy countdowns.
        nowAvailableTarget = *slot;
        for (int s = kFirstTeamSlot; s <= kLastTeamSlot; ++s) {
            if (record()->unit(s) != nullptr) {
                cardReady[s] = s >= *slot;
            }
        }
        applyEnemyCountdowns(shot.monsters);
    } else {
        forceChange(shot, false);
    }
    applyShotState(shot);
    remoteAim = false;
    if (arrowNode) {
        arrowNode->setVisible(false);
    }
    if (math::hypot(shot.x, shot.y) < 28 || isEnemyAllDead()) {
        return true; // a zero-impulse sync, or nothing left to shoot at: only the snapshot
    }
    if (shot.bigSkill.value_or(false) && !isEnemyAllDead()) {
        // Sets up the same state that prepareShot read on the sender's side, a countdown of 0 and
        // the flag, before the shot is fired.
        juejiSelfPoint[*slot] = 0;
        if (CombatUnit* unit = record()->unit(*slot)) {
            unit->juejiThisHit = true;
        }
    }
    if (onShotFired) {
        onShotFired();
    }
    const BattleCommand fire =
        BattleCommand::shoot(*slot, Point{static_cast<double>(shot.x), static_cast<double>(shot.y)}, false);
    if (direct) {
        // Lets command pass the shot on to the base class. Without it the shot would be refused as
        // not this member's turn, or sent out again.
        relaying_ = true;
        command(fire);
        relaying_ = false;
    } else {
        NetCbtProcedure::applyCommand(fire);
    }
    if (shot.bigSkill.value_or(false) && ultimateImpulse) {
        ultimateImpulse = Point{static_cast<double>(shot.x), static_cast<double>(shot.y)}; // exactly as relayed
    }
    return true;
}

// Runs a command at its tick. One without a relayed stamp is an ordinary command; otherwise the
// stamp is the key to the snapshot in tickShots, and when that is gone nothing happens.
void NetCbtProcedure::applyCommand(const BattleCommand& c)
{
    if (c.relayed == 0) {
        CombatProcedure::applyCommand(c);
        if (c.kind == BattleCommand::Kind::Shoot && !c.automatic) {
            getNextSpeedUP();
        }
        return;
    }
    const auto at = tickShots.find(c.relayed);
    if (at == tickShots.end()) {
        return;
    }
    // Taken out before playing, so it can't be played twice and no longer counts as pending for
    // awaitingMember and shotAutomatically.
    ShotSnapshot shot = std::move(at->second);
    tickShots.erase(at);
    playShotNow(std::move(shot), false);
}

// True while the battle has to stand still for the server or for another member's shot.
bool NetCbtProcedure::awaitingMember() const
{
    const CombatRecord* rec = const_cast<NetCbtProcedure*>(this)->record();
    if (rec == nullptr) {
        return false;
    }
    // The wave end or a lost team waits for the team server; state 9 for a notice.
    if (rec->combatState == 9 || (waitingServer && (rec->combatState == 1 || rec->combatState == 7))) {
        return true;
    }
    // A shot in tickShots means the answer has already arrived, and the clock must run on to reach
    // its tick.
    if (rec->combatState != 1 || !tickShots.empty()) {
        return false;
    }
    return seats.count(nowAvailableTarget) != 0 && !shotAutomatically(nowAvailableTarget) && !isMyTurn();
}

// An offline member's ball fires by itself only when none of that member's shots is still waiting,
// in the queue or for its tick. The match is by member and not by card, so a waiting shot of one
// ball holds back the member's other ball as well.
bool NetCbtProcedure::shotAutomatically(int slot) const
{
    const auto seat = seats.find(slot);
    if (seat == seats.end() || !seat->second.isOffline) {
        return false;
    }
    const int owner = seat->second.memPos;
    const auto fromOwner = [owner](const ShotSnapshot& shot) { return shot.memberPosition == owner; };
    return std::none_of(infoQueue.begin(), infoQueue.end(),
                        [&](const QueueEntry& e) { return e.kind == 0 && e.shot && fromOwner(*e.shot); }) &&
           std::none_of(tickShots.begin(), tickShots.end(), [&](const auto& entry) { return fromOwner(entry.second); });
}

void NetCbtProcedure::advanceFrame(double seconds)
{
    // Timers run first and may play queued shots, which can end or replace this battle; hence the
    // test that this is still the record's procedure, repeated after the catch-up ticks.
    link_->update(seconds);
    CombatRecord* rec = record();
    if (rec == nullptr || rec->Procedure.get() != this) {
        return;
    }
    if (!tickShots.empty() && rec->combatState == 1) {
        // The shooter's idle ticks of this turn, run at once: nothing moves in them.
        constexpr long long kCatchUpTicks = 4000;
        long long first = std::numeric_limits<long long>::max();
        for (const auto& [timstamp, shot] : tickShots) {
            first = std::min(first, turnStartTick + shot.tick.value_or(0));
        }
        // The extra 1 makes the shot's own tick run too: due at 1040 with the clock at 1010 gives
        // 31 ticks. The cap bounds the work of one frame, and a longer gap is finished in the next
        // ones.
        const long long due = std::min(first + 1 - this->clock().ticks(), kCatchUpTicks);
        if (due > 0) {
            this->clock().runTicks(static_cast<int>(due));
        }
    }
    rec = record();
    if (rec == nullptr || rec->Procedure.get() != this) {
        return;
    }
    // A framePace of 2 is normal speed, and 4 runs the battle twice as fast.
    CombatProcedure::advanceFrame(seconds * framePace / 2.0);
}

// More waiting entries mean faster play: 2 with an empty queue, 8 with three entries. It never
// falls below 2, so startNcbtHandle can divide by it.
void NetCbtProcedure::setCatchUpSpeed()
{
    speedUpNum = 2 + 2 * static_cast<int>(infoQueue.size());
}

// Adding restarts the wait, so the delay fits the new queue length. The timer only starts in state
// 7 or in another member's turn in state 1; otherwise the entry just stays in the queue.
void NetCbtProcedure::addQueue(QueueEntry entry)
{
    stopNcbtHandle();
    infoQueue.push_back(std::move(entry));
    setCatchUpSpeed();
    CombatRecord* rec = record();
    // -1 stands for no battle and fails each state test below.
    const int state = rec != nullptr ? rec->combatState : -1;
    if (state > 1) {
        setPhySpeed(speedUpNum + speedUpNum3);
    }
    if ((state == 1 && !isMyTurn()) || state == 7) {
        startNcbtHandle();
    }
}

void NetCbtProcedure::stopNcbtHandle()
{
    if (netCbtHandle > 0) {
        link_->unschedule(static_cast<host::TimerId>(netCbtHandle));
    }
    netCbtHandle = -1;
}

// Schedules one pass of dealQueue, replacing any pending one. The delay shrinks with the speed:
// 0.512 at speed 2, 0.256 at speed 4.
void NetCbtProcedure::startNcbtHandle()
{
    stopNcbtHandle();
    const double delay = 1.024 / speedUpNum;
    netCbtHandle = static_cast<long long>(link_->scheduleOnce(
        [this](double) {
            // Cleared before dealQueue, which may start a new timer; the old handle has fired and
            // must not be cancelled later.
            netCbtHandle = -1;
            dealQueue();
        },
        delay));
}

// Plays at most one entry. Called without a mode, as the timer does, it works only in states 1 and
// 7; with a mode it works in any state. True comes back only when a mode was given and an entry
// was played, so false doesn't mean that nothing happened.
bool NetCbtProcedure::dealQueue(std::optional<bool> mode)
{
    CombatRecord* rec = record();
    const int state = rec != nullptr ? rec->combatState : -1;
    if (infoQueue.empty()) {
        if (state == 1) {
            stopNcbtHandle();
        }
        return false;
    }
    if (!mode && state != 1 && state != 7) {
        return false;
    }
    if (!mode && state == 1 && shotAutomatically(nowAvailableTarget)) {
        return false; // the offline ball's own shot comes first; the next turn pumps again
    }
    std::size_t chosen = 0;
    // Here only kinds 2, 4 and 5 are eligible and the last of them wins: for kinds 0, 4, 0, 5 the
    // entry at index 3 is played and the others stay. In state 1 without a mode the oldest entry
    // is taken.
    if (mode || state == 7) {
        bool found = false;
        for (std::size_t i = 0; i < infoQueue.size(); ++i) {
            const int kind = infoQueue[i].kind;
            if (kind == 4 || kind == 5 || kind == 2) {
                chosen = i;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    // Moved out and erased before it runs, because playing may clear the queue through forceChange
    // and would destroy the entry while in use.
    QueueEntry entry = std::move(infoQueue[chosen]);
    infoQueue.erase(infoQueue.begin() + static_cast<std::ptrdiff_t>(chosen));
    if (entry.play) {
        entry.play();
    }
    setCatchUpSpeed();
    setPhySpeed(speedUpNum + speedUpNum3);
    if (mode) {
        if (*mode) {
            startNcbtHandle();
            doAutoCombat(9);
        }
        return true;
    }
    // Asked after playing, since the entry may have changed the ball in play; once it is this
    // member's turn the timer stays off.
    if (!isMyTurn()) {
        startNcbtHandle();
    }
    return false;
}

bool NetCbtProcedure::bQueueEnd() const
{
    return std::any_of(infoQueue.begin(), infoQueue.end(), [](const QueueEntry& e) { return e.kind == 4; });
}

// The reference points to the argument or into infoQueue, so it must not be kept past a change of
// the queue or the end of the argument's life.
const ShotSnapshot& NetCbtProcedure::checkQueueScrollInfo(const ShotSnapshot& shot) const
{
    const ShotSnapshot* newest = &shot;
    for (const QueueEntry& e : infoQueue) {
        if (e.shot && e.shot->timstamp > shot.timstamp) {
            newest = &*e.shot;
        }
    }
    return *newest;
}

// Adds what a team battle shares on top of the general battle hash: the shared generator's state,
// the seats and the boss round. Without a generator state -1 is mixed in.
std::uint64_t NetCbtProcedure::teamStateHash(bool withTicks)
{
    std::uint64_t h = stateHashOfTheBattle(*this, withTicks);
    const auto shared = netCRD != nullptr ? seededState(*netCRD) : std::nullopt;
    h = mix(h, shared ? static_cast<long long>(*shared) : -1);
    for (const auto& [slot, seat] : seats) {
        h = mix(h, slot);
        h = mix(h, seat.posNCB);
        h = mix(h, seat.memPos);
    }
    h = mix(h, type5BossRound);
    return h;
}

// Hashes further state in separate groups, so that a difference can be traced to one area. Without
// a battle all groups are 0.
std::array<std::uint64_t, NetCbtProcedure::kUnsharedGroups> NetCbtProcedure::unsharedStateGroups()
{
    std::array<std::uint64_t, kUnsharedGroups> g{};
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return g;
    }
    // The names follow the array's order, and unsharedStateParts prints by the same index; a new
    // group needs a change in both places and in kUnsharedGroups.
    auto& [buffs, states, weakPoints, turns, field, counters] = g;
    // Doubles are hashed by their exact bits, so even a difference in the last digit shows, and
    // 0.0 differs from -0.0.
    const auto bits = [](double v) { return static_cast<long long>(std::bit_cast<std::uint64_t>(v)); };
    counters = mix(mix(mix(0, NowNum), rec->isFight ? 1 : 0), rec->juejiAble ? 1 : 0);
    counters = mix(counters, bits(rec->bossHpPer));
    for (const auto& [slot, unit] : rec->army) {
        states = mix(mix(mix(states, slot), unit.angry ? 1 : 0), unit.invincible.first ? 1 : 0);
        states = mix(mix(states, unit.invincible.second), unit.nothingNess.value_or(-1));
        states = mix(mix(states, unit.juejiThisHit ? 1 : 0), unit.touchedThisHit ? 1 : 0);
        weakPoints = mix(mix(weakPoints, slot), unit.weakPointNum.value_or(-1));
        buffs = mix(mix(buffs, slot), static_cast<long long>(unit.buffTable.size()));
        for (const ActiveBuff& buff : unit.buffTable) {
            buffs = mix(mix(buffs, buff.effect != nullptr ? static_cast<long long>(buff.effect->numberOr("ID", 0)) : 0),
                        buff.turnsLeft);
        }
        for (const auto& [effect, layers] : unit.buffLayerTable) {
            buffs = mix(mix(buffs, effect), layers);
        }
        for (const BuffItemIcon& icon : unit.buffItemTable) {
            buffs = mix(buffs, icon.turnsLeft);
        }
        if (rec->tempPhySpace && unit.body.valid() && rec->tempPhySpace->contains(unit.body)) {
            turns = mix(turns, slot);
            if (auto a = rec->tempPhySpace->angle(unit.body); a.ok()) {
                turns = mix(turns, bits(a.value()));
            }
            if (auto w = rec->tempPhySpace->spin(unit.body); w.ok()) {
                turns = mix(turns, bits(w.value()));
            }
        }
    }
    for (const auto& [index, bullet] : rec->bullet) {
        // Three cases stay apart: 1 for fired, 0 for not fired, -1 for not set.
        field = mix(mix(field, index), bullet.fired ? (*bullet.fired ? 1 : 0) : -1);
        if (rec->tempPhySpace && bullet.body.valid() && rec->tempPhySpace->contains(bullet.body)) {
            if (auto at = rec->tempPhySpace->position(bullet.body); at.ok()) {
                field = mix(mix(field, bits(at.value().x)), bits(at.value().y));
            }
        }
    }
    for (const auto& [index, trap] : rec->trap) {
        field = mix(mix(mix(field, index), trap.CdNum), trap.release ? 1 : 0);
    }
    return g;
}

std::uint64_t NetCbtProcedure::unsharedStateHash()
{
    std::uint64_t h = 0;
    for (const std::uint64_t group : unsharedStateGroups()) {
        h = mix(h, static_cast<long long>(group));
    }
    return h;
}

std::string NetCbtProcedure::unsharedStateParts()
{
    const auto g = unsharedStateGroups();
    // Labels and six groups of 16 digits come to 147 characters, so the text fits; a longer format
    // needs a larger buffer.
    char out[200];
    std::snprintf(out, sizeof out,
                  "buffs %016llx states %016llx weak points %016llx turns %016llx field %016llx counters %016llx",
                  static_cast<unsigned long long>(g[0]), static_cast<unsigned long long>(g[1]),
                  static_cast<unsigned long long>(g[2]), static_cast<unsigned long long>(g[3]),
                  static_cast<unsigned long long>(g[4]), static_cast<unsigned long long>(g[5]));
    return out;
}

// One line for a log, with a separate hash for each area. The buffs and field hashes cover other
// values than the groups of the same name in unsharedStateParts, so compare a line only with
// another one from this method.
std::string NetCbtProcedure::teamStateParts()
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return "no battle";
    }
    const auto bits = [](double v) { return static_cast<long long>(std::bit_cast<std::uint64_t>(v)); };
    std::uint64_t hp = mix(0, bits(getDecryptHP().first));
    std::uint64_t place = 0;
    std::uint64_t buffs = 0;
    for (const auto& [slot, unit] : rec->army) {
        hp = mix(mix(mix(hp, slot), bits(unit.HP)), unit.isDead ? 1 : 0);
        buffs = mix(mix(mix(buffs, slot), unit.angry ? 1 : 0), unit.invincible.first ? 1 : 0);
        buffs = mix(mix(mix(buffs, unit.invincible.second), bits(unit.curDamage)), unit.touchedThisHit ? 1 : 0);
        buffs = mix(mix(buffs, unit.juejiThisHit ? 1 : 0), static_cast<long long>(unit.buffTable.size()));
        for (const ActiveBuff& buff : unit.buffTable) {
            buffs = mix(buffs, buff.turnsLeft);
        }
        for (const auto& [effect, layers] : unit.buffLayerTable) {
            buffs = mix(mix(buffs, effect), layers);
        }
        if (rec->tempPhySpace && unit.body.valid() && rec->tempPhySpace->contains(unit.body)) {
            if (auto at = rec->tempPhySpace->position(unit.body); at.ok()) {
                place = mix(mix(mix(place, slot), bits(at.value().x)), bits(at.value().y));
            }
            if (auto v = rec->tempPhySpace->velocity(unit.body); v.ok()) {
                place = mix(mix(place, bits(v.value().x)), bits(v.value().y));
            }
        }
    }
    std::uint64_t countdowns = 0;
    for (const auto* table :
         {&juejiSelfPoint, &juejiEnemyPoint, &juejiEnemycomPoint, &juejiEnemypasPoint, &juejiEnemyleadPoint}) {
        for (const auto& [slot, value] : *table) {
            countdowns = mix(mix(countdowns, slot), value);
        }
    }
    std::uint64_t field =
        mix(mix(0, static_cast<long long>(rec->bullet.size())), static_cast<long long>(rec->trap.size()));
    for (const auto& [index, trap] : rec->trap) {
        field = mix(mix(field, index), trap.CdNum);
    }
    field = mix(mix(field, rec->verifyCollision), bits(rec->verifyDamage));
    std::uint64_t turn = mix(mix(mix(0, rec->lastCombatTimes), type5BossRound), NowNum);
    turn = mix(mix(mix(turn, nowAvailableTarget), rec->isFight ? 1 : 0), bits(rec->bossHpPer));
    // Only ready slots are mixed in, so a slot marked not ready and a slot with no entry hash the
    // same.
    for (const auto& [slot, ready] : cardReady) {
        turn = ready ? mix(turn, slot) : turn;
    }
    const auto shared = netCRD != nullptr ? seededState(*netCRD) : std::nullopt;
    // The longest possible line is 196 characters, counting 20 for each of the two decimal
    // numbers.
    char out[240];
    std::snprintf(out, sizeof out,
                  "shot %lld hp %016llx places %016llx buffs %016llx countdowns %016llx field %016llx turn %016llx "
                  "generator %lld",
                  scrollTimstamp, static_cast<unsigned long long>(hp), static_cast<unsigned long long>(place),
                  static_cast<unsigned long long>(buffs), static_cast<unsigned long long>(countdowns),
                  static_cast<unsigned long long>(field), static_cast<unsigned long long>(turn),
                  shared ? static_cast<long long>(*shared) : -1LL);
    return out;
}

// Writes countdowns from a snapshot to one unit, but only for skills the unit has. For an enemy
// with just an active and a common skill, [3,0,2,0] sets those two to 3 and 2 and leaves the other
// tables alone.
void setJuejiPoint(CombatProcedure& procedure, const std::array<int, 4>& values, int slot)
{
    CombatRecord* rec = procedure.record();
    CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    if (slot >= kFirstTeamSlot && slot <= kLastTeamSlot) {
        // The slot must already have a countdown; a message can't create one for a ball. The same
        // holds for an enemy's active skill, while its other three tables get an entry when there
        // is none.
        if (unit != nullptr && procedure.juejiSelfPoint.count(slot) != 0 && unit->activeSkillCode != 0) {
            procedure.juejiSelfPoint[slot] = values[0];
            addJuejiEffect(procedure, procedure.juejiSelfPoint, slot);
        }
        return;
    }
    if (slot >= kFirstEnemySlot && slot <= kLastEnemySlot) {
        if (unit == nullptr) {
            return;
        }
        if (procedure.juejiEnemyPoint.count(slot) != 0 && unit->activeSkillCode != 0) {
            procedure.juejiEnemyPoint[slot] = values[0];
        }
        if (unit->PassiveSkillId != 0) {
            procedure.juejiEnemypasPoint[slot] = values[1];
        }
        if (unit->commonSkillCode != 0) {
            procedure.juejiEnemycomPoint[slot] = values[2];
        }
        if (unit->leadSkillCode != 0) {
            procedure.juejiEnemyleadPoint[slot] = values[3];
        }
        if (unit->rootNode) {
            showMonsterCountdowns(procedure, slot);
        }
        return;
    }
    // Reached for a slot in neither range; nothing is changed.
    procedure.context().echo("Error!Invalide pos!");
}

} // namespace combat
