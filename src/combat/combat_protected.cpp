// The team HP, each card's attack and shot speed in protected form; the team HP bars and the
// line-up power figure.

#include <cmath>

#include "combat/combat_procedure.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace combat {

// Keeps battle numbers sealed under one key and opens them through openValue, which checks each
// value before reading it. A failed check lands here, where a latch lets only the first failure
// log and call the hook, while the getters carry on with a fallback. The HP bar and the line-up
// power figure are computed here too, the bar from the opened HP pair.
void CombatProcedure::protectionBroken(const char* value)
{
    if (broken_) {
        return;
    }
    broken_ = true;
    ctx_.echo(std::string("protected battle value failed its check: ") + value);
    if (ctx_.hooks.protectionBroken) {
        ctx_.hooks.protectionBroken(value);
    }
}

std::optional<double> CombatProcedure::openValue(const ProtectedValue& value, const char* name)
{
    if (value.broken(key_)) {
        protectionBroken(name);
        return std::nullopt;
    }
    return value.open(key_);
}

std::pair<double, double> CombatProcedure::getDecryptHP()
{
    return {openValue(hp_, "HP").value_or(0), openValue(maxHp_, "MaxHP").value_or(0)};
}

// Either half may be left out and then keeps its old value. Fractions round up, so 0.2 HP is
// stored as 1 and not as 0.
void CombatProcedure::setEncryptHP(std::optional<double> hp, std::optional<double> maxHp)
{
    if (hp) {
        hp_.seal(std::ceil(*hp), key_);
    }
    if (maxHp) {
        maxHp_.seal(std::ceil(*maxHp), key_);
    }
}

// An unknown slot and a value that fails its check both read as 0, but only the latter is
// reported.
double CombatProcedure::getDecryptSpeed(int slot)
{
    auto it = speed_.find(slot);
    return it == speed_.end() ? 0 : openValue(it->second, "Lmpulse").value_or(0);
}

void CombatProcedure::setEncryptSpeed(int slot, double value)
{
    speed_[slot].seal(value, key_);
}

double CombatProcedure::getDecryptAttack(int slot)
{
    auto it = attack_.find(slot);
    return it == attack_.end() ? 0 : openValue(it->second, "attack").value_or(0);
}

void CombatProcedure::setEncryptAttack(int slot, double value)
{
    attack_[slot].seal(value, key_);
}

// Only levels 4 and 6 come back as stored; anything else, including a failed check, reads as 2.
int CombatProcedure::getNumSUN()
{
    const auto level = openValue(speedUpNum_, "speedUpNum");
    return level && (*level == 4 || *level == 6) ? static_cast<int>(*level) : 2;
}

void CombatProcedure::setNumSUN(int level)
{
    speedUpNum_.seal(level, key_);
}

void CombatProcedure::myHPbarScale(int tag)
{
    host::Node* panel = interfacePanel();
    host::NodePtr bars = panel != nullptr ? panel->getChildByTag(0) : nullptr;
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(bars ? bars->getChildByTag(tag) : nullptr);
    if (!sprite) {
        return;
    }
    // The timer takes the sprite's place under the same tag, scale and position, so later lookups
    // by tag find the bar.
    sprite->removeFromParent(false);
    auto bar = host::ProgressTimer::create(sprite);
    bar->setType(host::ProgressTimerType::Bar);
    bar->setMidpoint({0, 0.5});
    bar->setBarChangeRate({1, 0});
    const auto [hp, maxHp] = getDecryptHP();
    // Half HP shows as 49.99, and a maximum of 0 gives an empty bar instead of a division by zero.
    bar->setPercentage(maxHp > 0 ? hp / maxHp * 100 - 0.01 : 0);
    bar->setScale(sprite->getScaleX(), sprite->getScaleY());
    bar->setPosition(sprite->getPosition());
    bars->addChild(bar, 0, tag);
}

long long CombatProcedure::getBallet(int position)
{
    CombatRecord* rec = record();
    if (rec == nullptr || position < 1 || position > static_cast<int>(rec->selfarmy.size())) {
        return 0;
    }
    const LineupCard& card = rec->selfarmy[static_cast<std::size_t>(position - 1)];
    // For hp 1000, attack 300 and speed 50, p is 1500 + 300 + 100 = 1900; its cube over 6.4
    // billion is about 1.07, which rounds up to 2.
    const double p = card.hp * 1.5 + card.attack + card.attack / 150 * card.speed;
    return static_cast<long long>(std::ceil(p * p * p / 6400000000.0));
}

} // namespace combat
