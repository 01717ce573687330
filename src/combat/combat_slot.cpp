/*
 * Sorts a pair of collision types into a contact kind by a fixed chain of range tests, and tells
 * whether a possibly missing slot number lies in the card range or the enemy range sized by
 * SlotCounts.
 */
#include "combat/combat_slot.h"

#include <cmath>

#include "data/value.h"

namespace combat {

ContactKind classifyContact(int typeA, int typeB)
{
    if (typeA == combat_slot::kRetired || typeB == combat_slot::kRetired) {
        return ContactKind::Ignore;
    }
    if (typeA <= combat_slot::kFieldWall || typeB <= combat_slot::kFieldWall) {
        return ContactKind::Wall;
    }
    // This test comes before the single-party ranges, which a bullet would also meet: bullet 129
    // and card 2 add up to 131.
    if (typeA + typeB > 128) {
        return ContactKind::Bullet;
    }
    if (typeA > 87 || typeB > 87) {
        return ContactKind::PickUp;
    }
    if (typeA > 70 || typeB > 70) {
        return ContactKind::Trap;
    }
    if (typeA > 10 || typeB > 10) {
        return ContactKind::Enemy;
    }
    return ContactKind::Friends;
}

namespace {

std::optional<bool> inRange(std::optional<double> slot, int first, int count, const EchoFn& echo)
{
    if (!slot) {
        if (echo) {
            echo("Error!No Num!");
        }
        return std::nullopt;
    }
    if (!std::isfinite(*slot) || std::floor(*slot) != *slot) {
        if (echo) {
            echo("Error!Invalide Num!" + data::formatNumber(*slot));
        }
        return std::nullopt;
    }
    // Both ends count: first 11 with count 12 accepts 11 to 22, and a count of 0 accepts nothing.
    return *slot >= first && *slot <= first + count - 1;
}

} // namespace

std::optional<bool> isFriend(const SlotCounts& counts, std::optional<double> slot, const EchoFn& echo)
{
    return inRange(slot, combat_slot::kFirstCard, counts.myCombatCards, echo);
}

std::optional<bool> isEnemy(const SlotCounts& counts, std::optional<double> slot, const EchoFn& echo)
{
    return inRange(slot, combat_slot::kFirstEnemy, counts.enemyCombatCards, echo);
}

} // namespace combat
