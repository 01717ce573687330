#pragma once
// The owner's scripted drag on its ball in play in a team battle: from the ball, pulled back away
// from the nearest living enemy by a length that changes from turn to turn, and let go.

#include <cmath>
#include <optional>

#include "combat/net_cbt_procedure.h"

namespace team_test {

inline void dragOwnBall(combat::NetCbtProcedure& p, int turn)
{
    combat::CombatRecord& rec = *p.record();
    const int slot = p.nowAvailableTarget;
    const auto at = rec.tempPhySpace->position(rec.unit(slot)->body).value();
    std::optional<combat::Point> target;
    for (const auto& [n, unit] : rec.army) {
        if (n >= 11 && !unit.isDead && unit.HP > 0 &&
            (!target ||
             std::hypot(unit.pos.x - at.x, unit.pos.y - at.y) < std::hypot(target->x - at.x, target->y - at.y))) {
            target = unit.pos;
        }
    }
    combat::Point dir{0, 1};
    if (target) {
        const double len = std::hypot(target->x - at.x, target->y - at.y);
        if (len > 1) {
            dir = {(target->x - at.x) / len, (target->y - at.y) / len};
        }
    }
    const double pull = 50 + 13 * (turn % 4);
    const combat::Point from{at.x, at.y};
    const combat::Point release{at.x - dir.x * pull + (turn % 3), at.y - dir.y * pull};
    if (p.touchBegan(from)) {
        p.touchMoved(release);
        p.touchEnded(release);
    }
}

// Whether the owner shoots now: its ball is in play in the player's turn, not yet shot this turn,
// and a while has passed since the turn began (a different while each turn).
inline bool dueToShoot(combat::NetCbtProcedure& p, int turn, bool shotThisTurn)
{
    const combat::CombatRecord* rec = p.record();
    if (rec == nullptr || rec->combatState != 1 || !p.isMyTurn() || shotThisTurn) {
        return false;
    }
    return p.clock().ticks() - p.turnStartTick >= 10 + 17 * (turn % 5);
}

} // namespace team_test
