/*
 * Checks how a contact is classified from its two slot numbers and how a slot is assigned to a
 * side. Classification needs only the pair, while the side test also takes the battle's slot
 * counts and an echo callback that receives the message for an unusable number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_slot.h"

namespace combat {
namespace {

TEST(combat_slot, ContactPartiesAreReadInTheHandlersOrder)
{
    struct Case {
        int a, b;
        ContactKind kind;
    };
    // Slot 0 is ignored on either side, even opposite bullet 130. Slot 33 answers as an enemy
    // although it lies past the enemy slots 11 to 22.
    const Case cases[] = {
        {0, 11, ContactKind::Ignore}, {130, 0, ContactKind::Ignore}, {1, 2, ContactKind::Wall},
        {5, 1, ContactKind::Wall},    {2, 129, ContactKind::Bullet}, {11, 130, ContactKind::Bullet},
        {2, 88, ContactKind::PickUp}, {40, 88, ContactKind::PickUp}, {3, 71, ContactKind::Trap},
        {80, 5, ContactKind::Trap},   {2, 11, ContactKind::Enemy},   {22, 4, ContactKind::Enemy},
        {2, 33, ContactKind::Enemy},  {2, 5, ContactKind::Friends},  {3, 4, ContactKind::Friends},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyContact(c.a, c.b), c.kind) << c.a << " " << c.b;
    }
    // A bullet's slot is its pool index + 128, a pick-up's + 87, a trap's + 70.
    EXPECT_EQ(combat_slot::bulletSlot(1), 129);
    EXPECT_EQ(combat_slot::pickUpSlot(1), 88);
    EXPECT_EQ(combat_slot::trapSlot(10), 80);
}

TEST(combat_slot, SidesFollowTheSlotCounts)
{
    const SlotCounts solo;
    EXPECT_EQ(isFriend(solo, 5), true);
    EXPECT_EQ(isFriend(solo, 6), false);
    EXPECT_EQ(isFriend(solo, 1), false);
    EXPECT_EQ(isEnemy(solo, 22), true);
    EXPECT_EQ(isEnemy(solo, 23), false);
    EXPECT_EQ(isEnemy(solo, 11), true);
    const SlotCounts arena{4, 4};
    EXPECT_EQ(isEnemy(arena, 15), false);

    std::vector<std::string> lines;
    const EchoFn echo = [&](const std::string& line) { lines.push_back(line); };
    // An unusable number gives an empty result rather than false, and the comparison below also
    // fixes the order of the messages.
    EXPECT_EQ(isFriend(solo, 2.5, echo), std::nullopt);
    EXPECT_EQ(isEnemy(solo, std::nullopt, echo), std::nullopt);
    EXPECT_EQ(lines, (std::vector<std::string>{"Error!Invalide Num!2.5", "Error!No Num!"}));
}

} // namespace
} // namespace combat
