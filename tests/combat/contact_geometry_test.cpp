// The arithmetic of contacts: damping steps, mirror axis, weak point, pierce re-placement, the
// partner kick and the combo digits.

#include <gtest/gtest.h>

#include "combat/contact_geometry.h"

namespace combat::test {
namespace {

TEST(ContactGeometryTest, DampingStepsDownOnlyBelowTheThresholds)
{
    const TableTemp table;
    EXPECT_DOUBLE_EQ(dampingAfterContact(table, 3.5, 250), 0.8);
    EXPECT_DOUBLE_EQ(dampingAfterContact(table, 0.8, 150), 0.5);
    EXPECT_DOUBLE_EQ(dampingAfterContact(table, 3.5, 350), 3.5);
    EXPECT_DOUBLE_EQ(dampingAfterContact(table, 3.5, 200), 0.5); // 200 is not above 200
    EXPECT_DOUBLE_EQ(dampingAfterContact(table, 0.5, 100), 0.5); // at the floor nothing changes
}

TEST(ContactGeometryTest, MirrorAxisOfAReflectingBall)
{
    const std::vector<Point> box{{24, 20}, {24, -20}, {-24, -20}, {-24, 20}};
    // Straight above the centre: no fix at all.
    EXPECT_FALSE(mirrorAxis({10, -200}, {100, 300}, {100, 340}, box, 15).fix);
    // Moving exactly vertically (q 0): no axis, the engine's direction stays.
    const MirrorAxis none = mirrorAxis({0, 200}, {100, 300}, {90, 260}, box, 15);
    EXPECT_TRUE(none.fix);
    EXPECT_FALSE(none.vertical);
    // Coming up from below-left onto the bottom face: the vertical component is mirrored.
    EXPECT_EQ(mirrorAxis({50, 200}, {100, 300}, {95, 260}, box, 15).vertical, std::optional<bool>(true));
    // Coming from the left onto the side face: the horizontal component.
    EXPECT_EQ(mirrorAxis({200, 20}, {100, 300}, {60, 298}, box, 15).vertical, std::optional<bool>(false));
}

TEST(ContactGeometryTest, WeakPointTestReadsTheLineOfMotion)
{
    const Point enemy{160, 300};
    const Point marker{36.77, -36.77};
    // A pierce ball far from the marker whose line passes within 25 of it still hits.
    const Point far{enemy.x + marker.x - 100, enemy.y + marker.y - 10};
    auto pierce = weakPointTest(far, {100, 0}, enemy, marker, 1, 1, 15, true);
    EXPECT_TRUE(pierce.candidate);
    EXPECT_TRUE(pierce.hit);
    // A reflect ball on the same line is too far from the marker to be a candidate.
    auto reflect = weakPointTest(far, {100, 0}, enemy, marker, 1, 1, 15, false);
    EXPECT_FALSE(reflect.candidate);
    EXPECT_FALSE(reflect.hit);
    // Close to the marker: a candidate, and hit when its line passes within 25.
    const Point near{enemy.x + marker.x - 30, enemy.y + marker.y};
    EXPECT_TRUE(weakPointTest(near, {100, 0}, enemy, marker, 1, 1, 15, false).hit);
    EXPECT_FALSE(weakPointTest(near, {0.01, 100}, enemy, marker, 1, 1, 15, false).hit);
}

TEST(ContactGeometryTest, PierceBallIsPutOnTheFirstFarEnoughEdge)
{
    const std::vector<Point> box{{24, 20}, {24, -20}, {-24, -20}, {-24, 20}};
    // Moving right along y = 0 from the left edge: the right edge (first in order) is 48 away.
    EXPECT_EQ(pierceEdgePlacement({-24, 0}, {100, 0}, box, 15), (std::optional<Point>{Point{24, 0}}));
    // From the middle the right edge is 24 away (more than 16.5): taken.
    EXPECT_EQ(pierceEdgePlacement({0, 0}, {100, 0}, box, 15), (std::optional<Point>{Point{24, 0}}));
    // Near the right edge it is passed over for the left one.
    EXPECT_EQ(pierceEdgePlacement({20, 0}, {100, 0}, box, 15), (std::optional<Point>{Point{-24, 0}}));
    EXPECT_FALSE(pierceEdgePlacement({0, 0}, {0, 100}, box, 15));
}

TEST(ContactGeometryTest, KickIsAcrossTheMotion)
{
    struct Case {
        Point v, own, other, impulse;
    };
    const Case cases[] = {
        {{100, 0}, {0, 0}, {10, 20}, {0, -100}},  // moving right, partner above: down
        {{100, 0}, {0, 0}, {10, -20}, {0, 100}},  // partner below: up
        {{0, 100}, {0, 0}, {20, 10}, {100, 0}},   // moving up, partner on the right: right
        {{0, 100}, {0, 0}, {-20, 10}, {-100, 0}}, // partner on the left: left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kickImpulse(c.v, c.own, c.other), (std::optional<Point>{c.impulse}));
    }
    // Up and to the right, a partner more steeply above: up and to the left, length 100.
    const auto diagonal = kickImpulse({100, 100}, {0, 0}, {10, 20});
    ASSERT_TRUE(diagonal);
    EXPECT_NEAR(diagonal->x, -70.7107, 1e-4);
    EXPECT_NEAR(diagonal->y, 70.7107, 1e-4);
    EXPECT_FALSE(kickImpulse({0, 0}, {0, 0}, {10, 20}));
}

TEST(ContactGeometryTest, ComboDigitsRollAndStopAt99)
{
    const ComboDigits first = comboDigits(0);
    EXPECT_STREQ(first.timeline, "open");
    EXPECT_EQ(first.unitsAfter, 1);
    EXPECT_FALSE(first.tensAfter);
    const ComboDigits ten = comboDigits(9);
    EXPECT_EQ(ten.unitsBefore, 9);
    EXPECT_EQ(ten.unitsAfter, 0);
    EXPECT_FALSE(ten.tensBefore);
    EXPECT_EQ(ten.tensAfter, 1);
    const ComboDigits later = comboDigits(25);
    EXPECT_EQ(later.tensBefore, 2);
    EXPECT_EQ(later.unitsAfter, 6);
    // Two digit places: 99 and beyond stay at 99.
    for (int before : {98, 99, 150}) {
        const ComboDigits capped = comboDigits(before);
        EXPECT_EQ(capped.tensAfter, 9) << before;
        EXPECT_EQ(capped.unitsAfter, 9) << before;
    }
}

} // namespace
} // namespace combat::test
