#pragma once
// What the arena battle's files share among themselves: the two sides' slots, the tags of the
// nodes several of them touch, and small node helpers.

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "combat/arena_procedure.h"
#include "combat/node_helpers.h"

namespace combat::arena_parts {

inline constexpr int kFirstMine = CombatSlot::kFirstCard;
inline constexpr int kFirstEnemy = CombatSlot::kFirstEnemy;
inline constexpr int kSideCards = 4;
inline constexpr int kComboTag = 50;
inline constexpr int kTurnGlowTag = 60;
inline constexpr int kButtonGlowTag = 70;
inline constexpr int kTrailTags[] = {101, 102};
inline constexpr int kSoulBadgeTag = 205;
inline constexpr const char* kCommon = "ccb/ccbResources/common_notplist/";

// Shows or hides the child reached by the tags, when there is one.
inline void setVisibleAt(host::Node* from, std::initializer_list<int> tags, bool visible)
{
    if (host::Node* node = childByTags(from, tags)) {
        node->setVisible(visible);
    }
}

inline bool mine(int slot)
{
    return slot >= kFirstMine && slot < kFirstMine + kSideCards;
}

inline bool theirs(int slot)
{
    return slot >= kFirstEnemy && slot < kFirstEnemy + kSideCards;
}

inline double speedOf(const host::physics::PhysicsWorld& space, const CombatUnit& unit)
{
    auto v = space.velocity(unit.body);
    return v ? std::sqrt(v->x * v->x + v->y * v->y) : 0;
}

// Runs `done` once the layout's timeline `name` ends, or on the next battle step without one.
void thenTimeline(ArenaProcedure& p, host::Node* node, const std::string& name, std::function<void()> done);

} // namespace combat::arena_parts
