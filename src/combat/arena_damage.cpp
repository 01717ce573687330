// The arena's damage: the formula's inputs from the buffs and the skill rows, one HP per card,
// death, and the effect items a card takes.

#include "combat/arena_procedure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "combat/arena_parts.h"
#include "combat/node_cache.h"
#include "combat/node_helpers.h"
#include "data/record.h"
#include "data/repository.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"

namespace combat {

using namespace arena_parts;

// Turns a hit into HP changes and applies effect items to cards. doDamage asks getDamage for the
// amount, shows it, lowers the HP through addHp, credits the caster and, at zero HP, ends with
// doDead. getDamage gathers attack, buff tables and skill rows into one input for arenaDamage, and
// may heal the caster on the way, so calling it is not a pure query. Healing and damage share
// addHp, which takes a signed amount and also moves the card's HP bar.
std::optional<double> ArenaProcedure::getDamage(int caster, int target, bool bySkill, bool)
{
    CombatRecord* rec = record();
    if (!mine(caster) && !theirs(caster)) {
        ctx_.echo("Error!Invalide caster!");
        return std::nullopt;
    }
    if (!mine(target) && !theirs(target)) {
        ctx_.echo("Error!Invalide suffer!");
        return std::nullopt;
    }
    CombatUnit* c = rec->unit(caster);
    CombatUnit* v = rec->unit(target);
    if (c == nullptr || v == nullptr) {
        return std::nullopt;
    }
    DamageInput in;
    in.attack = getDecryptAttack(caster);
    const int element = c->AttackAttribute;
    static constexpr std::array<std::pair<const char*, const char*>, 5> kAttack{{{"FireAttPer", "FireAtt"},
                                                                                 {"WaterAttPer", "WaterAtt"},
                                                                                 {"WoodAttPer", "WoodAtt"},
                                                                                 {"LightAttPer", "LightAtt"},
                                                                                 {"DarkAttPer", "DarkAtt"}}};
    static constexpr std::array<const char*, 5> kDefend{"FireDefend", "WaterDefend", "WoodDefend", "LightDefend",
                                                        "DarkDefend"};
    // Only the columns of the caster's own element count, and the buffs add up. Percentages are
    // stored per ten thousand: two buffs of 1500 and 500 give 0.15 + 0.05 = 0.2. The range test
    // also protects the index element - 1.
    if (element >= 1 && element <= 5) {
        const auto& [per, flat] = kAttack[static_cast<std::size_t>(element - 1)];
        for (const ActiveBuff& buff : c->buffTable) {
            if (buff.effect != nullptr) {
                in.buffPer += buff.effect->numberOr(per, 0) / 10000;
                in.buffFlat += buff.effect->numberOr(flat, 0);
            }
        }
    }
    // Unlike the element bonuses, this share is read from the last buff in the table alone.
    if (!c->buffTable.empty() && c->buffTable.back().effect != nullptr) {
        in.friendPer = c->buffTable.back().effect->numberOr("FriendPer", 0) / 10000;
    }
    in.passive = bySkill;
    // A passive hit uses the passive skill even while juejiAble is set; otherwise that flag picks
    // the active skill over the common one.
    const long long skillCode = bySkill ? c->PassiveSkillId : rec->juejiAble ? c->activeSkillCode : c->commonSkillCode;
    const data::Record* skill = ctx_.data.find("Skill", static_cast<double>(skillCode));
    // Without a skill or effect row the parts stay empty, and arenaDamage still runs on attack and
    // buffs.
    const data::Record* row =
        skill != nullptr ? ctx_.data.find("SkillEffect", skill->numberOr("DamageEffect", 0)) : nullptr;
    if (row != nullptr) {
        for (const auto& [type, p1, p2] :
             {std::tuple{"DamageTypeA", "paraA1", "paraA2"}, std::tuple{"DamageTypeB", "paraB1", "paraB2"},
              std::tuple{"DamageTypeC", "paraC1", "paraC2"}}) {
            in.parts.push_back({static_cast<int>(row->numberOr(type, 0)), row->numberOr(p1, 0), row->numberOr(p2, 0)});
        }
    }
    // Elemental defence matters only when the caster's element is the one that restrains the
    // target's, so the target's buffs are skipped in every other pairing. Element 0 never
    // restrains.
    in.restrained = element != 0 && element == restrainOf(v->AttackAttribute);
    if (in.restrained && element >= 1 && element <= 5) {
        for (const ActiveBuff& buff : v->buffTable) {
            if (buff.effect != nullptr) {
                in.defence += buff.effect->numberOr(kDefend[static_cast<std::size_t>(element - 1)], 0) / 10000;
            }
        }
    }
    const DamageOutcome out = arenaDamage(in);
    // Any heal goes to the caster here, before doDamage takes HP from the target.
    if (out.heal != 0) {
        (void)addHp(out.heal, caster);
    }
    return out.damage;
}

// A missing caster, a dead target, an invincible one or one with nothingNess set ends the call
// before any damage is worked out.
void ArenaProcedure::doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall*, bool)
{
    CombatRecord* rec = record();
    CombatUnit* v = rec != nullptr ? rec->unit(target) : nullptr;
    if (v == nullptr || !caster || !ctx_.globals.alive(target) || v->invincible.first || v->nothingNess) {
        return;
    }
    const auto d = getDamage(*caster, target, byEffect, false);
    if (!d) {
        return;
    }
    DamageEfc(target, *d);
    if (theirs(target)) {
        testCollsion(10);
    }
    // The damage display has already run by now, but a target with no HP left is neither charged
    // nor put through doDead again.
    if (getDecryptHP(target).first <= 0) {
        return;
    }
    const double left = addHp(-*d, target);
    // The caster is credited with the full computed damage, even where the target had less HP
    // left.
    calDamage(*caster, *d);
    if (left > 0) {
        return;
    }
    if (mine(target)) {
        setVisibleAt(childByTags(interfacePanel(), {target + 9, 4}), {2}, true);
    } else {
        // The count must fall before the loop, since updateAttPoint passes it to
        // nextAttackCounter. Only enemies due after the dead one are renewed: if counter 2 dies
        // among 1, 2 and 3, just the card at 3 is updated.
        liveAbleEnemy -= 1;
        const int dead = attEnemyPoint[target];
        for (int slot : existing(false)) {
            if (attEnemyPoint[slot] > dead) {
                updateAttPoint(slot);
            }
        }
    }
    doDead(target);
}

void ArenaProcedure::calDamage(int caster, double amount)
{
    damage[caster] += amount;
    totalDamage += amount;
}

// Adds a signed amount, rounds up and keeps the result between 0 and the maximum. With 100 of 300
// HP, -30.4 leaves 69.6, stored as 70, and the bar moves to about 23.3 percent. The returned value
// is what doDamage tests for death.
double ArenaProcedure::addHp(double amount, int slot)
{
    CombatRecord* rec = record();
    const auto [hp, maxHp] = getDecryptHP(slot);
    double now = std::max(std::ceil(hp + amount), 0.0);
    double percent = maxHp > 0 ? now / maxHp * 100 : 0;
    if (now >= maxHp) {
        now = maxHp;
        // A full bar stands at 99.9, the same value the bars are created with.
        percent = 99.9;
    }
    host::ProgressTimer* bar = nullptr;
    if (CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr; unit != nullptr && theirs(slot)) {
        // Only the front bar, tag 6, moves here; the one under tag 5 stays behind until changeHPbg
        // lets it catch up.
        bar = dynamic_cast<host::ProgressTimer*>(unit->rootNode ? unit->rootNode->getChildByTag(6).get() : nullptr);
    } else if (mine(slot)) {
        bar = dynamic_cast<host::ProgressTimer*>(childByTags(interfacePanel(), {slot + 9, 4, 0}));
    }
    if (bar != nullptr) {
        // Stops a bar movement still running, so two hits in quick succession don't animate the
        // same bar against each other.
        bar->stopAllActions();
        bar->runAction(host::ProgressTo::create(0.5, percent));
    }
    setEncryptHP(slot, now, std::nullopt);
    return now;
}

// Expects a battle record and an existing unit, which doDamage has checked. The card is marked
// dead and greyed, but its unit stays in the record.
void ArenaProcedure::doDead(int slot)
{
    CombatRecord* rec = record();
    CombatUnit* unit = rec->unit(slot);
    (void)runTimeline(unit->rootNode.get(), "dead");
    ctx_.globals.cardLivable[slot] = false;
    setEncryptHP(slot, 0, std::nullopt);
    if (host::Node* picture = childByTags(unit->rootNode.get(), {0, 1})) {
        picture->setColor({95, 95, 95});
    }
    setVisibleAt(childByTags(unit->rootNode.get(), {0, 4}), {2}, false);
    setVisibleAt(childByTags(unit->rootNode.get(), {0, 4}), {3}, false);
    if (mine(slot)) {
        // A player's button carries the tag slot + 9 and its glow 50 + slot: slot 3 has button 12
        // and glow 53.
        host::Node* button = childByTags(interfacePanel(), {slot + 9});
        for (int tag : {1, 2, 3}) {
            setVisibleAt(button, {tag}, false);
        }
        if (host::Node* glow = childByTags(button, {6, 50 + slot})) {
            glow->removeFromParent(true);
        }
    }
}

void ArenaProcedure::DamageEfc(int slot, double amount)
{
    CombatProcedure::DamageEfc(slot, amount);
}

// Picks one kind of effect in the order blood, speed, attack. The first match returns, so an item
// with both blood and speed values only heals.
void ArenaProcedure::addBuffItemToCard(const data::Record* effect, bool playSound, std::optional<int> target,
                                       std::optional<int> effectSlot)
{
    if (effect == nullptr) {
        return;
    }
    // Without a target the item works on the current shooter.
    const int card = target.value_or(nowAvailableTarget);
    if (effect->numberOr("BloodAddPer", 0) != 0 || effect->numberOr("BloodAdd", 0) != 0) {
        if (playSound) {
            ctx_.playTableSound("equip", 11);
        }
        // The percentage is taken from maximum HP: 2000 HP with BloodAddPer 500 gives 100, plus
        // the flat part.
        const double amount =
            getDecryptHP(card).second * effect->numberOr("BloodAddPer", 0) / 10000 + effect->numberOr("BloodAdd", 0);
        (void)addHp(amount, card);
        addBuffItemEfc(effectSlot.has_value(), target, amount, 6);
        return;
    }
    if (effect->numberOr("SpeedPer", 0) != 0 || effect->numberOr("Speed", 0) != 0) {
        if (playSound) {
            ctx_.playEffect("52.mp3");
        }
        std::optional<double> strength = 0;
        if (target) {
            addBuff(1, nowAvailableTarget, target, effect, nullptr);
        } else {
            strength = speedItemBoost(nowAvailableTarget, *effect); // only while the shooter moves
        }
        addBuffItemEfc(effectSlot.has_value(), target, strength, 4);
        return;
    }
    if (playSound) {
        ctx_.playTableSound("equip", 10);
    }
    if (target) {
        addBuff(1, nowAvailableTarget, target, effect, nullptr);
    } else {
        addBuff(3, nowAvailableTarget, std::nullopt, effect, nullptr);
    }
    const CombatUnit* unit = record() != nullptr ? record()->unit(card) : nullptr;
    const auto [per, flat] = getBuffDamage(unit != nullptr ? unit->AttackAttribute : 0, effect);
    // This amount is for the display and shows the attack with the item included: 400 with 0.1 and
    // 20 gives 460.
    const double amount = getDecryptAttack(card) * (1 + per) + flat;
    addBuffItemEfc(effectSlot.has_value(), target, amount, 5);
}

} // namespace combat
