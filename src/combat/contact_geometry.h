#pragma once
// The arithmetic of ball contacts, apart from the field: the damping steps, the mirror axis of a
// reflecting ball, the weak-point test, a pierce ball's re-placement on an enemy's outline, the
// kick of a partner ball and the combo display's digits.

#include <optional>
#include <vector>

#include "combat/combat_record.h"

namespace combat {

// The damping number after a contact of the ball in play at `speed` (entries 6 to 9 of tableTemp):
// it only steps down, 3.5 -> 0.8 -> 0.5.
double dampingAfterContact(const TableTemp& table, double current, double speed);

// Which component of a reflecting ball's velocity the fix mirrors: `fix` false when the ball's
// centre is straight above or below the enemy's (the engine's bounce stands); `vertical` true for
// the vertical component, false for the horizontal, nothing for no axis.
struct MirrorAxis {
    bool fix = true;
    std::optional<bool> vertical;
};
MirrorAxis mirrorAxis(Point velocity, Point enemyCentre, Point ball, const std::vector<Point>& outline, double radius);

// The weak-point test of a ball at `ball` moving along `velocity` (vx not 0) against the marker at
// `marker` within the enemy's inner node.
struct WeakPointTest {
    bool candidate = false;
    bool hit = false;
};
WeakPointTest weakPointTest(Point ball, Point velocity, Point enemyCentre, Point marker, double innerScale,
                            double outerScale, double radius, bool pierce);

// Where a slow pierce ball at `local` (relative to the enemy's holder) moving along `velocity` is
// put on the enemy's outline: the first edge crossing more than 1.1 radii away; nothing when none.
std::optional<Point> pierceEdgePlacement(Point local, Point velocity, const std::vector<Point>& outline, double radius);

// The impulse that kicks a partner ball at `other` away from the ball in play at `own` moving
// along `velocity`: length 100, across the motion; nothing when the ball in play stands still.
std::optional<Point> kickImpulse(Point velocity, Point own, Point other);

// The combo display for the hit after `before` earlier ones: the digits before and after (tens
// hidden as nothing), and the timeline. The display has two digit places: it stops at 99.
struct ComboDigits {
    std::optional<int> tensBefore;
    std::optional<int> tensAfter;
    std::optional<int> unitsBefore; // nothing: unchanged
    int unitsAfter = 0;
    const char* timeline = "num";
};
ComboDigits comboDigits(int before);

} // namespace combat
