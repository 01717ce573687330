#pragma once
// Battle units are numbered by slot. One number names a unit three ways: its key in the battle
// record, the tag of its node in the field layer and the collision type of its physics shape, so
// the contact handler tells the parties of a contact apart by these ranges alone.

#include <functional>
#include <optional>
#include <string>

namespace combat {

namespace combat_slot {
inline constexpr int kRetired = 0;     // a shape taken out of play: every contact is ignored
inline constexpr int kFieldWall = 1;   // the field's boundary walls
inline constexpr int kFirstCard = 2;   // the player's cards, line-up positions 1..4
inline constexpr int kFirstEnemy = 11; // enemies: mission monster n goes to slot 10 + n
inline constexpr int kFirstTutorialWall = 33;
inline constexpr int kLastTutorialWall = 35;
inline constexpr int kFirstTrap = 71; // trap index = slot - 70
inline constexpr int kLastTrap = 80;
inline constexpr int kFirstPickUp = 88;  // pick-up index = slot - 87
inline constexpr int kFirstBullet = 129; // bullet index = slot - 128

inline constexpr int trapSlot(int index)
{
    return 70 + index;
}
inline constexpr int pickUpSlot(int index)
{
    return 87 + index;
}
inline constexpr int bulletSlot(int index)
{
    return 128 + index;
}
} // namespace combat_slot

// How the contact handler reads a pair of collision types, in the order it tests them.
enum class ContactKind {
    Ignore,  // either party retired
    Wall,    // a party is a field wall
    Bullet,  // the sum of both types is above 128
    PickUp,  // a party above 87
    Trap,    // a party above 70
    Enemy,   // a party above 10 (tutorial walls included)
    Friends, // two cards
};
ContactKind classifyContact(int typeA, int typeB);

// The slot counts in play: four cards; twelve enemies (the arena four).
struct SlotCounts {
    int myCombatCards = 4;
    int enemyCombatCards = 12;
};

// True for a player-card slot (an enemy slot); nothing, with a debug line, for a missing or
// fractional slot, so such a slot passes neither a test for true nor one for false.
using EchoFn = std::function<void(const std::string&)>;
std::optional<bool> isFriend(const SlotCounts& counts, std::optional<double> slot, const EchoFn& echo = {});
std::optional<bool> isEnemy(const SlotCounts& counts, std::optional<double> slot, const EchoFn& echo = {});

} // namespace combat
