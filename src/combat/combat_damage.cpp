// The damage model: attack with its buffs, the skill's damage effect, element restraint, the
// 10 % floor, weak point and rage; and where a hit's amount goes (the team HP or the enemy).

#include <array>
#include <cmath>

#include "combat/combat_procedure.h"
#include "combat/node_cache.h"
#include "data/record.h"
#include "data/repository.h"

namespace combat {

namespace {

// The names are the first part of column names such as "FireAttPer" and "FireDefend", so spelling
// and order must match the data tables. Element 1 is at index 0, element 5 at index 4.
constexpr std::array<const char*, 5> kElementNames{"Fire", "Water", "Wood", "Light", "Dark"};

// Null for a number outside 1 to 5. That includes the 0 read from a row without attackNature, so
// such a unit gets neither element buffs nor the restraint factor.
const char* elementName(int element)
{
    return element >= 1 && element <= 5 ? kElementNames[static_cast<std::size_t>(element - 1)] : nullptr;
}

// The damage effect row of a skill; null without a skill or row.
const data::Record* damageEffectOf(const data::Repository& data, double skillCode)
{
    if (skillCode == 0) {
        return nullptr;
    }
    const data::Record* skill = data.find("Skill", skillCode);
    return skill != nullptr ? data.find("SkillEffect", skill->numberOr("DamageEffect", 0)) : nullptr;
}

} // namespace

void CombatProcedure::checkOpponent(int, int) {}

// Gives the share and the flat part a buff adds to an attack of this element. The share is stored
// in ten-thousandths: 1500 becomes 0.15. Without an effect or a known element both are 0, so the
// caller can add them unchecked.
std::pair<double, double> CombatProcedure::getBuffDamage(int element, const data::Record* effect) const
{
    const char* name = elementName(element);
    if (name == nullptr || effect == nullptr) {
        return {0, 0};
    }
    const std::string column(name);
    return {effect->numberOr(column + "AttPer", 0) / 10000, effect->numberOr(column + "Att", 0)};
}

// Gives nothing when a slot is invalid or a record or row is missing, and doDamage then drops the
// hit. It is more than a calculation: a damage stage of kind 2 changes the team HP on the way, so
// it must run once per hit.
std::optional<double> CombatProcedure::getDamage(int caster, int target, bool bySkill, bool weakPointHit)
{
    const SlotCounts& counts = ctx_.globals.counts;
    const bool casterIsCard = isFriend(counts, caster) == true;
    if (!casterIsCard && isEnemy(counts, caster) != true) {
        ctx_.echo("Error!Invalide caster!");
        return std::nullopt;
    }
    const bool targetIsCard = isFriend(counts, target) == true;
    if (!targetIsCard && isEnemy(counts, target) != true) {
        ctx_.echo("Error!Invalide suffer!");
        return std::nullopt;
    }
    CombatRecord* rec = record();
    if (rec == nullptr) {
        return std::nullopt;
    }
    // Cards in the first battle take a fixed small hit whatever the attacker: with 5001 HP left it
    // is floor(5000 / 250) = 20. With 1 HP left it is 0, so these hits cannot use up the HP.
    if (rec->isFirstYinDao && targetIsCard) {
        return std::floor((getDecryptHP().first - 1) / 250);
    }
    const CombatUnit* from = rec->unit(caster);
    const CombatUnit* to = rec->unit(target);
    const data::Record* casterRow =
        from != nullptr ? ctx_.data.find(casterIsCard ? "Card" : "Monster", static_cast<double>(from->CardID))
                        : nullptr;
    const data::Record* targetRow =
        to != nullptr ? ctx_.data.find(targetIsCard ? "Card" : "Monster", static_cast<double>(to->CardID)) : nullptr;
    if (casterRow == nullptr || targetRow == nullptr) {
        ctx_.echo("getDamage: no row for slot " + std::to_string(casterRow == nullptr ? caster : target));
        return std::nullopt;
    }
    const int casterElement = static_cast<int>(casterRow->numberOr("attackNature", 0));
    const int targetElement = static_cast<int>(targetRow->numberOr("attackNature", 0));

    // Slot 2 is the first place of selfarmy. Only cards within the lineup use the protected attack
    // value; other casters use baseAttack from their row.
    const int position = caster - 1;
    const bool inLineup = casterIsCard && position >= 1 && position <= static_cast<int>(rec->selfarmy.size());
    const double attack = inLineup ? getDecryptAttack(caster) : casterRow->numberOr("baseAttack", 0);

    double fraction = 0;
    double flat = 0;
    double skillBonus = 0;
    for (const ActiveBuff& buff : from->buffTable) {
        const auto [f, a] = getBuffDamage(casterElement, buff.effect);
        fraction += f;
        flat += a;
        skillBonus = buff.effect != nullptr ? buff.effect->numberOr("FriendPer", 0) / 10000 : 0;
    }
    // The buffs' shares are added together before they multiply: attack 1000 with shares 0.1 and
    // 0.2 and a flat 50 gives 1350.
    double amount = attack * (1 + fraction) + flat;

    double skillCode = 0;
    if (casterIsCard) {
        const char* column = bySkill ? "passiveSkillCode" : rec->juejiAble ? "activeSkillCode" : "commonSkillCode";
        skillCode = casterRow->numberOr(column, 0);
    } else {
        // A monster uses the first skill it has in this order, whatever bySkill says; that flag
        // picks the column for cards only.
        for (const char* column : {"activeSkillCode", "passiveSkillCode", "commonSkillCode", "leadSkillCode"}) {
            skillCode = casterRow->numberOr(column, 0);
            if (skillCode != 0) {
                break;
            }
        }
    }
    if (const data::Record* effect = damageEffectOf(ctx_.data, skillCode)) {
        // The stages work on the running amount, so their order matters. With kind 1, 15000 and
        // 100 turn 1000 into 1600, and a next stage of 5000 and 0 makes it 800. Kind 2 gives the
        // team HP a part of the amount reached so far and leaves the amount as it is.
        for (const char* stage : {"A", "B", "C"}) {
            const std::string s(stage);
            const double kind = effect->numberOr("DamageType" + s, 0);
            const double first = effect->numberOr("para" + s + "1", 0);
            const double second = effect->numberOr("para" + s + "2", 0);
            if (kind == 1) {
                amount = amount * first / 10000 + second;
            } else if (kind == 2) {
                addHp(amount * first / 10000 + second);
            }
        }
    }
    if (bySkill) {
        amount = amount * (1 + skillBonus + (casterRow->numberOr("attributeKind", 0) == 5 ? 0.4 : 0));
    }
    const double base = amount;
    // The target's defence buffs count only when the caster's element restrains the target's. They
    // lower the factor 1.3: a defence of 2000 is 0.2 and leaves 1.1.
    if (const char* name = elementName(casterElement); name != nullptr && casterElement == restrainOf(targetElement)) {
        double defence = 0;
        for (const ActiveBuff& buff : to->buffTable) {
            defence += buff.effect != nullptr ? buff.effect->numberOr(std::string(name) + "Defend", 0) / 10000 : 0;
        }
        amount = amount * (1.3 - defence);
    }
    // The floor is a tenth of the amount before restraint: 500 with a defence of 1.25 would fall
    // to 25 and is raised to 50. Rounding comes before the last two factors, so an angry caster
    // can leave a half, as 15 becomes 22.5.
    amount = std::floor(std::max(amount, base * 0.1));
    if (weakPointHit) {
        amount = amount * 3;
    }
    if (from->angry) {
        amount = amount * 1.5;
    }
    return amount;
}

// The damage is a share of the second value of getDecryptHP, so no caster's attack enters into it.
double CombatProcedure::getFireWallDamage(int slot, const FireWall& wall)
{
    CombatRecord* rec = record();
    const CombatUnit* unit = rec != nullptr ? rec->unit(slot) : nullptr;
    const data::Record* effect =
        wall.skill != nullptr ? ctx_.data.find("SkillEffect", wall.skill->numberOr("DamageEffect", 0)) : nullptr;
    if (unit == nullptr || effect == nullptr) {
        return 0; // a wall still being laid deals nothing
    }
    const data::Record* card = ctx_.data.find("Card", static_cast<double>(unit->CardID));
    const int cardElement = card != nullptr ? static_cast<int>(card->numberOr("attackNature", 0)) : 0;
    double share = effect->numberOr("paraA1", 0) / 10000;
    // A share of 800 is 0.08; it becomes 0.12 when the wall's element restrains the card's and
    // 0.04 the other way round. On 5000 that is 600 or 200.
    if (wall.element == restrainOf(cardElement)) {
        share = share + share / 2;
    } else if (cardElement == restrainOf(wall.element)) {
        share = share - share / 2;
    }
    return std::floor(getDecryptHP().second * share);
}

// A wall takes precedence over a caster, and with neither the hit is dropped. The victim is
// checked before the amount is worked out, so a hit on an invincible unit does not run the stages
// of getDamage that change the team HP.
void CombatProcedure::doDamage(std::optional<int> caster, int target, bool byEffect, const FireWall* wall,
                               bool weakPointHit)
{
    CombatRecord* rec = record();
    CombatUnit* victim = rec != nullptr ? rec->unit(target) : nullptr;
    if (victim == nullptr || !ctx_.globals.alive(target) || victim->invincible.first || victim->nothingNess) {
        return;
    }
    std::optional<double> amount;
    if (wall != nullptr) {
        amount = getFireWallDamage(target, *wall);
    } else if (caster) {
        amount = getDamage(*caster, target, byEffect, weakPointHit);
    }
    if (!amount) {
        return;
    }
    // DamageEfc gets the amount rounded up while the HP loses the exact one: 22.5 is passed on as
    // 23.
    DamageEfc(target, std::ceil(*amount));
    if (isFriend(ctx_.globals.counts, target) == true) {
        // All cards share the team HP, so further hits after it has run out must not start the
        // defeat below a second time.
        if (getDecryptHP().first <= 0) {
            return;
        }
        if (addHp(-*amount) <= 0) {
            // In a guided battle the team cannot be defeated here: the HP goes back to 1 and the
            // fight continues.
            if (rec->isYindao) {
                setEncryptHP(1);
            } else {
                setEncryptHP(0);
                doAutoCombat(3);
                return;
            }
        }
        runTimeline(victim->rootNode.get(), "stand");
        return;
    }
    damageEnemy(target, *victim, *amount);
}

// The HP may go below zero here, and deathSequence needs that remainder for a fleeing boss.
// verifyDamage counts the whole hit, including what exceeds the remaining HP.
void CombatProcedure::damageEnemy(int slot, CombatUnit& victim, double amount)
{
    CombatRecord* rec = record();
    const double before = victim.HP;
    victim.HP -= amount;
    rec->verifyDamage += amount;
    testCollsion(10);
    if (victim.HP <= 0) {
        deathSequence(slot, victim);
        return;
    }
    runTimeline(victim.rootNode.get(), "hurt2");
    const double percent = victim.MaxHP > 0 ? victim.HP / victim.MaxHP * 100 : 0;
    if (victim.nKind == 1) {
        bossHPChange(percent);
        // Compares the HP before and after, so the flag is raised by the hit that crosses 30 %:
        // from 350 to 280 of 1000 does it, from 280 to 200 does not.
        if (victim.MaxHP > 0 && before / victim.MaxHP > 0.3 && victim.HP / victim.MaxHP < 0.3) {
            rec->cheerFlag = true;
        }
    } else {
        enemyHPChange(slot, percent);
    }
}

} // namespace combat
