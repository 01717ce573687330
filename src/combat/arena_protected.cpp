// The arena's HP in the protected form: one current and one most HP per card.

#include "combat/arena_procedure.h"

#include <cmath>

#include "combat/arena_parts.h"

namespace combat {

using namespace arena_parts;

std::pair<double, double> ArenaProcedure::getDecryptHP(int slot)
{
    // A slot with no value reads as 0 quietly, while a value that fails to open is reported first
    // and then reads as 0 too, so callers see such a card as having no HP.
    auto read = [this](const std::map<int, ProtectedValue>& table, int s) -> double {
        auto it = table.find(s);
        if (it == table.end() || !it->second.holds()) {
            return 0;
        }
        auto value = it->second.open(key_);
        if (!value) {
            protectionBroken("HP");
            return 0;
        }
        return *value;
    };
    return {read(hp_, slot), read(maxHp_, slot)};
}

void ArenaProcedure::setEncryptHP(int slot, std::optional<double> hp, std::optional<double> maxHp)
{
    // Only the figures passed in change. Rounding up keeps a living card alive: 0.4 HP left is
    // stored as 1, not 0.
    if (hp) {
        hp_[slot].seal(std::ceil(*hp), key_);
    }
    if (maxHp) {
        maxHp_[slot].seal(std::ceil(*maxHp), key_);
    }
}

std::pair<double, double> ArenaProcedure::getDecryptHP()
{
    // The form without a slot means the current target's HP here, so `nowAvailableTarget` must be
    // right before it is called.
    return getDecryptHP(nowAvailableTarget);
}

void ArenaProcedure::setEncryptHP(std::optional<double> hp, std::optional<double> maxHp)
{
    setEncryptHP(nowAvailableTarget, hp, maxHp);
}

double ArenaProcedure::enemyHpForBuffs(int slot)
{
    return getDecryptHP(slot).first;
}

} // namespace combat
