/*
 * Checks actions that change a node property over time. A table of cases compares the values at
 * the middle and end of 2 s actions, and separate tests cover the start of the clock, zero length,
 * restarts, overlapping moves, blinking and plain waiting. The actions take their start values
 * from the node when they are started, so a test sets up the node first, then calls startOn, then
 * steps.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/actions_interval.h"
#include "host/engine/node.h"
#include "actions_test_fixture.h"

namespace host {
namespace {

using action_test::startOn;

// One row of the table: prepare a node, build an action, and read back one number. Actions that
// drive two coordinates or several colour channels need a row for each value checked.
struct ValueCase {
    std::string name;
    std::function<void(Node&)> setup;        // the target before the action starts
    // A factory, so the action is built only when its row runs.
    std::function<ActionIntervalPtr()> make; // a 2 s action
    std::function<double(const Node&)> read; // the value the action drives
    double mid;                              // after 1 s
    double end;                              // after 2 s
};

// Expected values follow from the start set in each row. ScaleBy multiplies: 0.5 * 3 = 1.5.
// FadeOut begins at 255 even when the node stands at 100, hence 127.5 in the middle. RotateTo
// first brings the start into one turn (370 becomes 10) and then takes the shorter way without
// wrapping the result: 350 to 10 ends at 370, and -90 to 180 ends at -180.
std::vector<ValueCase> valueCases()
{
    auto x = [](const Node& n) { return n.getPositionX(); };
    auto y = [](const Node& n) { return n.getPositionY(); };
    // The returned setup copies both numbers, because it is called after at() has returned.
    auto at = [](double px, double py) { return [=](Node& n) { n.setPosition(px, py); }; };
    return {
        {"MoveTo x", at(10, 20),
         [] {
             // Half way between 10 and 110 is 60.
             return MoveTo::create(2, {110, 60});
         },
         x, 60, 110},
        {"MoveTo y", at(10, 20),
         [] {
             return MoveTo::create(2, {110, 60});
         },
         y, 40, 60},
        {"MoveBy x", at(10, 20),
         [] {
             // The offset counts from the start: 10 - 30 = -20, with 10 - 15 = -5 in the middle.
             return MoveBy::create(2, {-30, 5});
         },
         x, -5, -20},
        {"MoveBy y", at(10, 20),
         [] {
             return MoveBy::create(2, {-30, 5});
         },
         y, 22.5, 25},
        {"ScaleTo uniform", [](Node& n) { n.setScale(2); }, [] { return ScaleTo::create(2, 1); },
         [](const Node& n) { return n.getScaleY(); }, 1.5, 1},
        {"ScaleTo x of xy", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(2, 3, 0.5); },
         [](const Node& n) { return n.getScaleX(); }, 2, 3},
        {"ScaleTo y of xy", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(2, 3, 0.5); },
         [](const Node& n) { return n.getScaleY(); }, 0.75, 0.5},
        {"ScaleBy multiplies the start", [](Node& n) { n.setScale(0.5, 2); }, [] { return ScaleBy::create(2, 3, 0.5); },
         [](const Node& n) { return n.getScaleX(); }, 1.0, 1.5},
        {"ScaleBy y", [](Node& n) { n.setScale(0.5, 2); }, [] { return ScaleBy::create(2, 3, 0.5); },
         [](const Node& n) { return n.getScaleY(); }, 1.5, 1.0},
        {"RotateBy", [](Node& n) { n.setRotation(30); }, [] { return RotateBy::create(2, 90); },
         [](const Node& n) { return n.getRotation(); }, 75, 120},
        {"RotateTo short way over 0", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(2, 10); },
         [](const Node& n) { return n.getRotation(); }, 360, 370},
        {"RotateTo normalises a full turn", [](Node& n) { n.setRotation(370); }, [] { return RotateTo::create(2, 90); },
         [](const Node& n) { return n.getRotation(); }, 50, 90},
        {"RotateTo negative", [](Node& n) { n.setRotation(-90); }, [] { return RotateTo::create(2, 180); },
         [](const Node& n) { return n.getRotation(); }, -135, -180},
        {"FadeIn ignores the start", [](Node& n) { n.setOpacity(200); }, [] { return FadeIn::create(2); },
         [](const Node& n) { return n.getOpacity(); }, 127.5, 255},
        {"FadeOut", [](Node& n) { n.setOpacity(100); }, [] { return FadeOut::create(2); },
         [](const Node& n) { return n.getOpacity(); }, 127.5, 0},
        {"FadeTo from the current", [](Node& n) { n.setOpacity(100); }, [] { return FadeTo::create(2, 200); },
         [](const Node& n) { return n.getOpacity(); }, 150, 200},
        {"TintTo red",
         [](Node& n) {
             // Colour channels hold whole numbers, so the middle of 0 and 255 reads 127, not
             // 127.5.
             n.setColor({0, 100, 255});
         },
         [] { return TintTo::create(2, 255, 0, 255); }, [](const Node& n) { return n.getColor().r; }, 127, 255},
        {"TintTo green",
         [](Node& n) {
             n.setColor({0, 100, 255});
         },
         [] { return TintTo::create(2, 255, 0, 255); }, [](const Node& n) { return n.getColor().g; }, 50, 0},
        {"TintBy adds",
         [](Node& n) {
             n.setColor({10, 100, 200});
         },
         [] { return TintBy::create(2, 100, -100, 0); }, [](const Node& n) { return n.getColor().r; }, 60, 110},
        {"TintBy clamps at 255",
         [](Node& n) {
             // Half the offset already gives 200 + 100 = 300, so the clamp must hold in the middle
             // as well as at the end.
             n.setColor({10, 100, 200});
         },
         [] { return TintBy::create(2, 0, 0, 200); }, [](const Node& n) { return n.getColor().b; }, 255, 255},
        {"TintBy clamps at 0",
         [](Node& n) {
             // At half time 100 - 150 = -50, which must become 0 and not wrap round to a high
             // channel value.
             n.setColor({10, 100, 200});
         },
         [] { return TintBy::create(2, 0, -300, 0); }, [](const Node& n) { return n.getColor().g; }, 0, 0},
        {"BezierBy end is the end point", at(10, 10),
         [] {
             // For BezierBy the two control points and the end point are offsets from the start.
             // At half time the weights are 1/8, 3/8, 3/8, 1/8, so x is 37.5 + 12.5 = 50, plus the
             // start of 10.
             return BezierBy::create(2, BezierConfig{{0, 100}, {100, 100}, {100, 0}});
         },
         x, 60, 110},
        {"BezierBy midpoint y", at(10, 10),
         [] {
             return BezierBy::create(2, BezierConfig{{0, 100}, {100, 100}, {100, 0}});
         },
         y, 85, 10},
        {"BezierTo absolute x", at(50, 50),
         [] {
             // BezierTo takes the same curve in absolute points; starting at (50, 50), it passes x
             // = 100 half way.
             return BezierTo::create(2, BezierConfig{{50, 150}, {150, 150}, {150, 50}});
         },
         x, 100, 150},
        {"BezierTo absolute y", at(50, 50),
         [] {
             return BezierTo::create(2, BezierConfig{{50, 150}, {150, 150}, {150, 50}});
         },
         y, 125, 50},
    };
}

TEST(ActionsInterval, MidAndEndValues)
{
    for (const auto& c : valueCases()) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        // The setup must come before startOn, where the action reads its start values.
        c.setup(*node);
        auto action = c.make();
        startOn(*action, *node);
        action->step(1.0);
        EXPECT_NEAR(c.read(*node), c.mid, 1e-9);
        EXPECT_FALSE(action->isDone());
        action->step(1.0);
        EXPECT_NEAR(c.read(*node), c.end, 1e-9);
        EXPECT_TRUE(action->isDone());
        // Steps past the end change nothing.
        action->step(5.0);
        EXPECT_NEAR(c.read(*node), c.end, 1e-9);
    }
}

TEST(ActionsInterval, FirstStepOnlyStartsTheClock)
{
    auto node = Node::create();
    auto move = MoveBy::create(1, {100, 0});
    // Started by hand here, because startOn would already use up the first step that this test
    // looks at.
    move->startWithTarget(node.get());
    move->step(0.5); // the frame it starts in: elapsed stays 0
    EXPECT_DOUBLE_EQ(node->getPositionX(), 0);
    move->step(0.5);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 50);
}

TEST(ActionsInterval, ZeroDurationEndsOnTheFirstStep)
{
    auto node = Node::create();
    auto move = MoveTo::create(0, {7, 8});
    // No time passes after this, so a length of 0 must count as complete at once and set the end
    // value.
    startOn(*move, *node);
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    EXPECT_TRUE(move->isDone());
}

TEST(ActionsInterval, ByActionsAreRelativeToTheStartOfEachRun)
{
    auto node = Node::create();
    node->setPosition(5, 5);
    // The offset is applied to the position found at each start: 5 to 15 in the first run, then 15
    // to 25 in the second.
    auto move = MoveBy::create(1, {10, 0});
    startOn(*move, *node);
    move->step(1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 15);
    startOn(*move, *node); // the same action again starts from where the node is now
    move->step(1);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 25);
}

TEST(ActionsInterval, TwoMovesOnOneNodeAddUp)
{
    auto node = Node::create();
    auto right = MoveBy::create(2, {100, 0});
    auto up = MoveBy::create(2, {0, 40});
    startOn(*right, *node);
    startOn(*up, *node);
    // Both moves began at (0, 0). Each must add just its own change since its last step; writing
    // start plus offset would make the upward move put x back to 0.
    right->step(1);
    up->step(1);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-9);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-9);
    right->step(1);
    up->step(1);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-9);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-9);
}

TEST(ActionsInterval, MoveContinuesFromAPlacementDuringIt)
{
    auto node = Node::create();
    auto move = MoveTo::create(2, {100, 0});
    startOn(*move, *node);
    move->step(1);
    // The first second covered 50 of the 100. The move then adds the remaining 50 to the new x of
    // 0, so it ends at 50, and the new y of 30 is kept.
    node->setPosition(0, 30); // someone else moves the node
    move->step(1);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-9);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-9);
}

TEST(ActionsInterval, BezierPointsOfTheCurve)
{
    const Vec2 a{0, 0}, b{0, 100}, c{100, 100}, d{100, 0};
    EXPECT_EQ(bezierAt(a, b, c, d, 0), a);
    EXPECT_EQ(bezierAt(a, b, c, d, 1), d);
    // With the weights 1/8, 3/8, 3/8, 1/8 the middle is x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 =
    // 75.
    const Vec2 mid = bezierAt(a, b, c, d, 0.5);
    EXPECT_DOUBLE_EQ(mid.x, 50);
    EXPECT_DOUBLE_EQ(mid.y, 75);
}

TEST(ActionsInterval, BlinkTogglesAndRestoresTheStartVisibility)
{
    auto node = Node::create();
    auto blink = Blink::create(1, 2); // two blinks of 0.5 s, hidden in the first half of each
    startOn(*blink, *node);
    EXPECT_FALSE(node->isVisible());
    // Elapsed time becomes 0.1, 0.3, 0.55 and 0.8. These lie inside the four quarter-second slots
    // and away from their edges, so rounding cannot change the outcome.
    const std::vector<std::pair<double, bool>> steps = {{0.1, false}, {0.2, true}, {0.25, false}, {0.25, true}};
    for (const auto& [dt, visible] : steps) {
        blink->step(dt);
        EXPECT_EQ(node->isVisible(), visible) << "elapsed " << blink->elapsed();
    }
    blink->step(0.2);
    EXPECT_TRUE(blink->isDone());
    EXPECT_TRUE(node->isVisible());

    // Stopped half-way, a node that was hidden comes back hidden.
    node->setVisible(false);
    // The restart must take note of the visibility again: the node was visible before the first
    // run and is hidden before this one.
    startOn(*blink, *node);
    blink->step(0.3);
    // The blink shows the node in the second half of a period even though it started hidden, so
    // the check after stop() proves a real change back.
    EXPECT_TRUE(node->isVisible());
    blink->stop();
    EXPECT_FALSE(node->isVisible());
}

TEST(ActionsInterval, DelayTimeTakesItsTimeAndTouchesNothing)
{
    auto node = Node::create();
    node->setPosition(3, 4);
    auto wait = DelayTime::create(0.5);
    startOn(*wait, *node);
    wait->step(0.4);
    EXPECT_FALSE(wait->isDone());
    wait->step(0.1);
    EXPECT_TRUE(wait->isDone());
    EXPECT_EQ(node->getPosition(), (Vec2{3, 4}));
}

} // namespace
} // namespace host
