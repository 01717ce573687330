// The battle's tick and its one input path: commands, stamped with the tick they took effect at,
// and the hash of the state they lead to.

#include <bit>
#include <cstring>

#include "combat/combat_init.h"
#include "combat/combat_procedure.h"
#include "combat/net_cbt_procedure.h"
#include "combat/node_helpers.h"
#include "data/record.h"

namespace combat {

namespace {

// FNV-1a over the bytes of the values fed in: numbers by their bits, so -0.0 and 0.0 or two
// NaNs of different payloads count as different states, as they would diverge.
class StateHasher {
public:
    // Each byte is mixed in before the multiplication, which wraps at 64 bits by design. Numbers
    // are fed in memory order, so hashes can be compared only between machines of the same byte
    // order.
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ p[i]) * 1099511628211ULL;
        }
    }
    void number(double v) { whole(static_cast<long long>(std::bit_cast<std::uint64_t>(v))); }
    void whole(long long v) { bytes(&v, sizeof v); }
    void flag(bool v) { whole(v ? 1 : 0); }
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" hashes a
    // different sequence from "a" then "bc".
    void text(const std::string& s)
    {
        whole(static_cast<long long>(s.size()));
        bytes(s.data(), s.size());
    }
    // The presence flag goes first, so an empty value and one that holds 0 or false feed different
    // bytes.
    template <class T>
    void optional(const std::optional<T>& v)
    {
        flag(v.has_value());
        if (v) {
            if constexpr (std::is_same_v<T, bool>) {
                flag(*v);
            } else if constexpr (std::is_floating_point_v<T>) {
                number(*v);
            } else {
                whole(static_cast<long long>(*v));
            }
        }
    }
    // The map is walked in key order, so two tables with equal content hash alike whatever order
    // they were filled in.
    void table(const std::map<int, int>& m)
    {
        whole(static_cast<long long>(m.size()));
        for (const auto& [k, v] : m) {
            whole(k);
            whole(v);
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ULL;
};

const char* kindName(BattleCommand::Kind kind)
{
    switch (kind) {
    case BattleCommand::Kind::Shoot:
        return "shoot";
    case BattleCommand::Kind::Ultimate:
        return "ultimate";
    case BattleCommand::Kind::SpeedUp:
        return "speed";
    case BattleCommand::Kind::AutoFight:
        return "auto";
    case BattleCommand::Kind::TimeUp:
        return "time up";
    }
    return "?";
}

} // namespace

// Gives one line for a log, such as "tick 120 speed level 4" or "tick 95 auto off (automatic)". A
// shot without an impulse shows its slot alone.
std::string BattleCommand::text() const
{
    std::string line = "tick " + std::to_string(tick) + " " + kindName(kind);
    switch (kind) {
    case Kind::Shoot:
        line += " slot " + std::to_string(slot);
        if (impulse) {
            line += " (" + std::to_string(impulse->x) + ", " + std::to_string(impulse->y) + ")";
        }
        break;
    case Kind::Ultimate:
        line += " slot " + std::to_string(slot);
        break;
    case Kind::SpeedUp:
        line += " level " + std::to_string(level);
        break;
    case Kind::AutoFight:
        line += on ? " on" : " off";
        break;
    case Kind::TimeUp:
        break;
    }
    return automatic ? line + " (automatic)" : line;
}

// Entry for commands raised on this machine: the caller's tick and `duringTick` are overwritten,
// so the log holds the clock's own values.
void CombatProcedure::command(const BattleCommand& given)
{
    BattleCommand c = given;
    c.tick = clock_.ticks();
    c.duringTick = inTick_;
    // A replay drops commands from outside the tick, since its input comes through the queue.
    // Those raised inside a tick are part of the simulation being run again and must still take
    // effect.
    if (replay_ && !c.duringTick) {
        return;
    }
    // Logged before it is applied, so a command that this one sets off comes after it in the log.
    commandLog_.push_back(c);
    applyCommand(c);
}

// Keeps the queue sorted by tick by walking back from the end. Equal ticks stay in order of
// arrival: with 5, 8, 8 queued, a new 8 goes last and a new 6 goes right after the 5.
void CombatProcedure::queueCommand(const BattleCommand& stamped)
{
    auto at = pendingCommands_.end();
    while (at != pendingCommands_.begin() && std::prev(at)->tick > stamped.tick) {
        --at;
    }
    pendingCommands_.insert(at, stamped);
}

void CombatProcedure::battleTick()
{
    CombatRecord* rec = record();
    // The record may be gone or belong to another procedure by now; the clock is then halted so
    // that this one stops driving a battle it no longer owns.
    if (rec == nullptr || rec->Procedure.get() != this) {
        clock_.halt();
        return;
    }
    // With the clock at 10 the boundary is 9: commands stamped 9 or earlier are applied now, and
    // one stamped 10 stays queued.
    const long long boundary = clock_.ticks() - 1;
    while (!pendingCommands_.empty() && pendingCommands_.front().tick <= boundary) {
        // The command is copied and removed before it is applied, so applying it may change the
        // queue. It is logged with the stamp it came with, unlike in command().
        const BattleCommand c = pendingCommands_.front();
        pendingCommands_.pop_front();
        commandLog_.push_back(c);
        applyCommand(c);
    }
    // Covers both the physics step and the scheduler, so commands raised by contacts or scheduled
    // actions are marked as made during the tick. The queued ones above run before it is set.
    inTick_ = true;
    if (rec->tempPhySpace && rec->tempPhySpace->running()) {
        (void)rec->tempPhySpace->step();
    }
    // The scheduler runs after the physics and also when the space is stopped or missing, so timed
    // actions go on between shots. Swapping the two would change the order of effects within a
    // tick.
    clock_.stepScheduler();
    inTick_ = false;
    if (afterTick) {
        afterTick(clock_.ticks());
    }
}

void CombatProcedure::applyCommand(const BattleCommand& c)
{
    switch (c.kind) {
    case BattleCommand::Kind::Shoot:
        applyShot(c);
        break;
    case BattleCommand::Kind::Ultimate:
        // Armed only while its countdown stands at 0 (a relayed command meets the same rule).
        if (const auto countdown = juejiSelfPoint.find(c.slot);
            countdown != juejiSelfPoint.end() && countdown->second == 0) {
            juejiPressed(c.slot);
        }
        break;
    case BattleCommand::Kind::SpeedUp:
        setNumSUN(c.level);
        realCS(c.level);
        break;
    case BattleCommand::Kind::AutoFight:
        applyAutoFight(c.on);
        break;
    case BattleCommand::Kind::TimeUp:
        timeUp();
        break;
    }
}

void CombatProcedure::applyAutoFight(bool on)
{
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return;
    }
    // The level is read before anything changes. Switching on applies levels 4 and 6 again and
    // shoots at once if the state is 1 and no fight is running; switching off goes back to level 2
    // unless it is already there.
    const int level = getNumSUN();
    ctx_.player.isautoFight = on;
    if (on) {
        if (level == 4 || level == 6) {
            realCS(level);
        }
        if (rec->combatState == 1 && !rec->isFight) {
            doShootAttack(rec->autoFightFlag);
        }
    } else if (level != 2) {
        realCS(2);
    }
}

namespace {

// The state hash, with the ticks run or without them (two phones that run one shot at different
// ticks compare the rest), with the number of shot records or without it.
std::uint64_t hashState(CombatProcedure& p, bool withTicks, bool withShotRecords = true)
{
    // The order of the values below is part of the result. Two machines agree only if both feed
    // the same fields in the same order, so adding or moving one changes the hashes of otherwise
    // equal battles.
    StateHasher h;
    CombatRecord* rec = p.record();
    if (withTicks) {
        h.whole(p.clock().ticks());
    }
    if (rec == nullptr) {
        return h.value();
    }
    h.whole(rec->combatState);
    h.whole(rec->maxCombatTimes);
    h.whole(rec->lastCombatTimes);
    h.whole(p.type5BossRound);
    h.whole(p.NowNum);
    h.whole(p.nowAvailableTarget);
    h.flag(rec->isFight);
    h.flag(rec->juejiAble);
    h.number(rec->bossHpPer);
    const auto [hp, maxHp] = p.getDecryptHP();
    h.number(hp);
    h.number(maxHp);
    for (const auto& [slot, unit] : rec->army) {
        h.whole(slot);
        h.whole(unit.CardID);
        h.number(unit.HP);
        h.number(unit.MaxHP);
        h.flag(unit.isDead);
        h.flag(unit.angry);
        h.flag(unit.invincible.first);
        h.whole(unit.invincible.second);
        h.optional(unit.nothingNess);
        h.number(unit.curDamage);
        h.flag(unit.juejiThisHit);
        h.flag(unit.touchedThisHit);
        h.whole(static_cast<long long>(unit.buffTable.size()));
        for (const ActiveBuff& buff : unit.buffTable) {
            // A buff without an effect still feeds an empty text, so its turns are hashed in the
            // same place as those of a buff that has one.
            h.text(buff.effect != nullptr ? buff.effect->describe() : std::string());
            h.whole(buff.turnsLeft);
        }
        for (const auto& [effect, layers] : unit.buffLayerTable) {
            h.whole(effect);
            h.whole(layers);
        }
        for (const BuffItemIcon& icon : unit.buffItemTable) {
            h.whole(icon.turnsLeft);
        }
        // A body that has left the space adds nothing, so a unit taken out of play hashes
        // differently from one resting at (0, 0).
        if (rec->tempPhySpace && unit.body.valid() && rec->tempPhySpace->contains(unit.body)) {
            if (auto at = rec->tempPhySpace->position(unit.body); at.ok()) {
                h.number(at.value().x);
                h.number(at.value().y);
            }
            if (auto v = rec->tempPhySpace->velocity(unit.body); v.ok()) {
                h.number(v.value().x);
                h.number(v.value().y);
            }
        }
    }
    for (const auto* table : {&p.juejiSelfPoint, &p.juejiEnemyPoint, &p.juejiEnemycomPoint, &p.juejiEnemypasPoint,
                              &p.juejiEnemyleadPoint}) {
        h.table(*table);
    }
    // A slot without a flag is not ready, as one whose flag is false: only the ready ones count.
    for (const auto& [slot, ready] : p.cardReady) {
        if (ready) {
            h.whole(slot);
        }
    }
    for (const auto& [index, bullet] : rec->bullet) {
        h.whole(index);
        h.optional(bullet.fired);
        if (rec->tempPhySpace && bullet.body.valid() && rec->tempPhySpace->contains(bullet.body)) {
            if (auto at = rec->tempPhySpace->position(bullet.body); at.ok()) {
                h.number(at.value().x);
                h.number(at.value().y);
            }
        }
    }
    for (const auto& [index, trap] : rec->trap) {
        h.whole(index);
        h.whole(trap.CdNum);
        h.flag(trap.release);
    }
    if (withShotRecords) {
        h.whole(static_cast<long long>(rec->verifyTable.size()));
    }
    h.whole(rec->verifyCollision);
    h.number(rec->verifyDamage);
    // The runtime's own generator counts only while it draws: in a team battle the shared one
    // draws everything, and each phone's own has drawn for its screens before the battle.
    if (!p.context().random.sharedDraws()) {
        h.whole(static_cast<long long>(p.context().random.stateDigest()));
    }
    return h.value();
}

} // namespace

std::uint64_t CombatProcedure::stateHash()
{
    return hashState(*this, true);
}

// Leaves out the tick count but keeps the number of shot records, so both sides must have recorded
// equally many shots to match.
std::uint64_t stateHashAtAnyTick(CombatProcedure& p)
{
    return hashState(p, false);
}

// Leaves out the number of shot records, for comparing sides that may have recorded differently;
// the caller decides whether the ticks count.
std::uint64_t stateHashOfTheBattle(CombatProcedure& p, bool withTicks)
{
    return hashState(p, withTicks, false);
}

} // namespace combat
