#pragma once
// The skill module: the casters' bullet pools, the nearest-opponent search and the skill actions
// that `doSkill` picks by a skill row's sub-type.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "combat/combat_procedure.h"

namespace combat {

// A projectile maker: the caster's node and whether it runs in set-up mode (making bullets).
using BulletMaker = std::function<void(CombatProcedure&, host::Node& casterNode, bool setUp)>;

// The caster's current skill row (a card's passive skill; an enemy's by its skill number); null
// with a debug line when the row is missing.
const data::Record* getSkillData(CombatProcedure& procedure, int slot);
// True for a player slot, false for any other slot; nothing for no slot.
std::optional<bool> checkOK(CombatProcedure& procedure, std::optional<int> slot);
// The nearest living opponent closer than 400 units and the distance (400 when none).
std::pair<std::optional<int>, double> getNearestBody(CombatProcedure& procedure, bool mine, int slot);

// A shot's strength at a speed: max(speed^0.6 x 4.064, 33.3); an impulse is up to 28 times it.
double shotStrength(double speed);
// The summed speed changes of a unit's buffs: ten-thousandths as a fraction, and flat.
std::pair<double, double> speedBonus(const CombatUnit& unit);
// The speed changes an active skill's launch puts on its caster (the effects of its triggers aimed
// at the caster), each counted once whatever the caster holds already.
std::pair<double, double> launchSpeedBonus(const data::Repository& data, const data::Record& skill);

// A new bullet record at `node`'s place (index returned), or the record `index` put back in play.
std::optional<int> placeBullet(CombatProcedure& procedure, host::Node& node, double size, host::Node* parent,
                               std::optional<int> index);
// The first free bullet of the caster's pool for its current skill, put in flight at `node`.
host::NodePtr takePoolBullet(CombatProcedure& procedure, int slot, host::Node& node);
// Makes the caster's pool for its current skill number.
void produceBullet(CombatProcedure& procedure, const BulletMaker& maker, int slot);
// The skill's volleys on the skill clock, `interval` seconds apart.
void fireSkillRounds(CombatProcedure& procedure, host::Node& casterNode, const BulletMaker& maker, int volleys,
                     double interval, int skillNum);
// Bullets in flight take their sprites' places (actions move the sprites).
void syncBulletBodies(CombatRecord& rec);

// The projectile skills.
void doLineStrike(CombatProcedure& procedure, int slot, int skillNum);
void do16BulletStrike(CombatProcedure& procedure, int slot, int skillNum);
void doCrossStrike(CombatProcedure& procedure, int slot, int skillNum);
void doBezierStrike(CombatProcedure& procedure, int slot, int skillNum);
// The area and field skills.
void doGroundStrike(CombatProcedure& procedure, int slot, int skillNum);
void doFireWall(CombatProcedure& procedure, int slot, const data::Record& skill);
void doTrap(CombatProcedure& procedure, int slot, const data::Record& skill);
void doThunder(CombatProcedure& procedure, int slot, const data::Record& skill);
void doAcidMist(CombatProcedure& procedure, int slot, const data::Record& skill);
void doNothingNess(CombatProcedure& procedure, int slot, const data::Record& skill);

// The side of a fire wall a ball at `at` touches (1 left, 2 right, 3 bottom, 4 top; 0 none).
int fireWallSide(Point at, bool fiveStar);
// A trap's spot: moved 20 toward the middle on each axis when closer than 20 to a unit.
Point trapSpot(Point drawn, const std::vector<Point>& units);
// Field points and node points are the same numbers.
inline Point toPoint(host::Vec2 v)
{
    return {v.x, v.y};
}
inline host::Vec2 toVec(Point p)
{
    return {p.x, p.y};
}
// The battle runs (states 1 to 6): skills fire instead of preparing.
bool battleRunning(const CombatProcedure& procedure);
// The direction from `from` to `to` in degrees counter-clockwise from +x (90 straight above).
double directionDeg(Point from, Point to);
// The random line angles of a caster at `at`: on a 16-degree grid within 80 degrees of the
// direction toward the field's centre.
std::pair<int, int> lineAngleRange(Point at);

} // namespace combat
