#pragma once
// What a player (or the automatic fighter) can do to a battle. Touches, buttons and the automatic
// fighter only make these; the battle changes through nothing else, so a peer that applies the
// same commands at the same ticks ends in the same state.

#include <optional>
#include <string>

#include "combat/combat_unit.h"

namespace combat {

struct BattleCommand {
    enum class Kind {
        Shoot,     // the ball in play (slot) goes off with `impulse`
        Ultimate,  // the card in `slot` arms or disarms its ultimate for its next shot
        SpeedUp,   // the battle speed becomes `level` (2, 4 or 6, within the player's cap)
        AutoFight, // the automatic fight goes on or off
        TimeUp,    // the host clock passed the battle's time limit
    };

    Kind kind = Kind::Shoot;
    // Ticks the battle had run when the command took effect.
    long long tick = 0;
    // The automatic fighter made it (else a touch or a button).
    bool automatic = false;
    // It was made inside a tick, by a rule of the battle (the automatic fighter's timer): a replay
    // makes it again from the same state. Touches and buttons come between ticks.
    bool duringTick = false;
    int slot = 0;
    // Shoot: the impulse; empty for an automatic shot whose target stands on the shooter.
    std::optional<Point> impulse;
    // Shoot by a drag: where it started and where it was let go (an armed ultimate's speed bonus
    // measures the drag again).
    Point dragStart;
    Point dragEnd;
    int level = 0;
    bool on = false;
    // A team battle's relayed shot: the timstamp of the shot whose snapshot is applied before it
    // fires; 0 for any other command.
    long long relayed = 0;

    bool operator==(const BattleCommand&) const = default;

    static BattleCommand shoot(int slot, std::optional<Point> impulse, bool automatic)
    {
        return {.kind = Kind::Shoot, .automatic = automatic, .slot = slot, .impulse = impulse};
    }
    static BattleCommand drag(int slot, Point impulse, Point start, Point end)
    {
        return {.kind = Kind::Shoot, .slot = slot, .impulse = impulse, .dragStart = start, .dragEnd = end};
    }
    static BattleCommand ultimate(int slot) { return {.kind = Kind::Ultimate, .slot = slot}; }
    static BattleCommand speedUp(int level) { return {.kind = Kind::SpeedUp, .level = level}; }
    static BattleCommand autoFight(bool on) { return {.kind = Kind::AutoFight, .on = on}; }
    static BattleCommand timeUp() { return {.kind = Kind::TimeUp}; }

    // One line for traces and failed tests.
    std::string text() const;
};

} // namespace combat
