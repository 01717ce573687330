// The guide mask: its holes' hit test at their edges, the touch adaptation, the dark layer's clear
// rectangles and fade, and one mask per scene.

#include <gtest/gtest.h>

#include "app/screen_adapt.h"
#include "screens/tutorial/tutorial_fixture.h"

namespace tutorialtest {
namespace {

using tutorial::GuideDarkLayer;
using tutorial::kDarkLayerTag;
using tutorial::MaskOptions;
using tutorial::NewYindaoMask;

// Each test builds masks on the inherited fixture's scene and judges them by what reaches a touch
// counter placed under them.
class GuideMaskTest : public TutorialTest {};

// Both far edges count as inside. The hole {216, 5, 50, 50} spans x 216 to 266 and y 5 to 55, so
// (266, 55) passes while 267 or 56 is swallowed.
TEST_F(GuideMaskTest, AHoleLetsThroughTouchesOnItsEdgesAndSwallowsTheRest)
{
    MaskOptions o;
    o.noFade = true;
    NewYindaoMask(app(), *scene, {{216, 5, 50, 50}}, {}, o);
    auto below = touchesBelow();
    struct Case {
        host::Vec2 at;
        bool passes;
    };
    const Case cases[] = {
        {{216, 5}, true},   {{266, 55}, true},  {{241, 30}, true}, {{267, 55}, false},
        {{266, 56}, false}, {{215, 30}, false}, {{241, 4}, false}, {{100, 300}, false},
    };
    for (const Case& c : cases) {
        // The counter keeps running across the cases, so each case compares the difference its own
        // tap made.
        const int before = *below;
        tap(c.at);
        EXPECT_EQ(*below - before, c.passes ? 1 : 0) << c.at.x << ", " << c.at.y;
    }
}

// The layer is 640 wide at scale 0.5, so its own coordinates are twice the design ones. The hole
// {216, 5, 50, 50} is cleared as {432, 10, 100, 100}: x = 532 is still clear and 533 is dark.
TEST_F(GuideMaskTest, TheDarkLayerIsClearExactlyOverTheRectanglesAtTwiceTheirSize)
{
    MaskOptions o;
    o.noFade = true;
    auto mask = NewYindaoMask(app(), *scene, {{216, 5, 50, 50}}, {{10, 400, 20, 20}}, o);
    auto dark = std::dynamic_pointer_cast<GuideDarkLayer>(mask->getChildByTag(kDarkLayerTag));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->getContentSize().width, 640);
    EXPECT_EQ(dark->getScaleX(), 0.5);
    EXPECT_EQ(dark->getZOrder(), -1);
    EXPECT_EQ(dark->alphaAt({432, 10}), 0);
    EXPECT_EQ(dark->alphaAt({532, 110}), 0);
    EXPECT_EQ(dark->alphaAt({533, 60}), tutorial::kMaskDimAlpha);
    EXPECT_EQ(dark->alphaAt({30, 810}), 0); // the clear rectangle is drawn but not tappable
    auto below = touchesBelow();
    // This is the centre of {10, 400, 20, 20}. That rectangle was passed as the clear one and not
    // as a hole, so the tap is swallowed.
    tap({20, 410});
    EXPECT_EQ(*below, 0);
    // One hand per sprite-drawn rectangle, none with skewX.
    int hands = 0;
    for (const auto& c : mask->getChildren()) {
        hands += c->getZOrder() == tutorial::kHandZ ? 1 : 0;
    }
    EXPECT_EQ(hands, 2);
    MaskOptions skew = o;
    skew.skewX = true;
    auto hint = NewYindaoMask(app(), *scene, {}, {{-100, -320, 640, 960}}, skew);
    EXPECT_EQ(hint->getChildrenCount(), 1u); // the dark layer only
}

// The hole's centre is (100 + 60, 180 + 60) = (160, 240). The hand sits (80, 120) below and left
// of it, which brings the origin of its child 1 exactly onto that centre.
TEST_F(GuideMaskTest, TheHandPointsAtTheHoleWithTheStepsScale)
{
    // "3.5" of the recruit guide: the drawn card, its hand's child 1 at scale 1.5.
    tutorial::freshGuider(app(), "3.5", nullptr, "gongneng_yindao");
    harness.frames(1);
    auto mask = tutorial::guideMaskOf(*scene);
    ASSERT_TRUE(mask);
    host::NodePtr hand;
    for (const auto& c : mask->getChildren()) {
        hand = c->getZOrder() == tutorial::kHandZ ? c : hand;
    }
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->getPosition(), (host::Vec2{160 - 80, 240 - 120})); // (100, 180, 120, 120)
    EXPECT_EQ(hand->getScaleX(), 0.5);
    auto pointer = hand->getChildByTag(1);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->getScaleX(), 1.5);
    EXPECT_EQ(pointer->convertToWorldSpace({0, 0}), (host::Vec2{160, 240}));

    // On the battle scene the offset doubles.
    auto battle = host::Scene::create();
    battle->setName("combatScene");
    harness.director().replaceScene(battle);
    harness.frames(1);
    MaskOptions o;
    // Twice the (80, 120) offset taken from the centre (160, 240) puts the hand at (0, 0).
    o.tempAdjNum = 2;
    auto onBattle = NewYindaoMask(app(), *battle, {{100, 180, 120, 120}}, {}, o);
    for (const auto& c : onBattle->getChildren()) {
        if (c->getZOrder() == tutorial::kHandZ) {
            EXPECT_EQ(c->getPosition(), (host::Vec2{160 - 160, 240 - 240}));
        }
    }
}

TEST_F(GuideMaskTest, WithoutRectanglesItDarkensEverythingAndFadesIn)
{
    auto mask = NewYindaoMask(app(), *scene, {}, {}, MaskOptions{});
    auto dark = std::dynamic_pointer_cast<GuideDarkLayer>(mask->getChildByTag(kDarkLayerTag));
    ASSERT_TRUE(dark);
    // The drawn alpha is already at its full value here. The fade runs on the layer's opacity, so
    // the two are checked separately.
    EXPECT_EQ(dark->alphaAt({320, 480}), tutorial::kMaskDimAlpha);
    EXPECT_LT(dark->getOpacity(), 255);
    harness.advance(0.6);
    EXPECT_EQ(dark->getOpacity(), 255);
    auto below = touchesBelow();
    tap({160, 240});
    EXPECT_EQ(*below, 0);
}

// Building a mask replaces the one the scene already has, so callers need not remove the old one
// first.
TEST_F(GuideMaskTest, TwoMasksInARowLeaveOne)
{
    NewYindaoMask(app(), *scene, {{0, 0, 10, 10}}, {}, MaskOptions{});
    auto second = NewYindaoMask(app(), *scene, {{20, 20, 10, 10}}, {}, MaskOptions{});
    harness.frames(1);
    EXPECT_EQ(maskCount(), 1);
    EXPECT_EQ(tutorial::guideMaskOf(*scene), second);
    EXPECT_EQ(second->getZOrder(), tutorial::kGuideMaskZ);
}

// A stretched axis is scaled about the middle of the 320 by 480 design area. With SAS 1.2, x = 280
// becomes 160 + 120 / 1.2 = 260; with SVB set, y = 360 becomes 240 + 120 / 1.2 = 340 and x stays.
TEST_F(GuideMaskTest, TouchesAreStretchedBackOnScreensOfAnotherShape)
{
    app::ScreenAdaptTable wide;
    wide.SNB = false;
    wide.SVB = false;
    wide.SAS = 1.2;
    EXPECT_DOUBLE_EQ(tutorial::maskDesignPoint(wide, {280, 100}).x, 260);
    EXPECT_DOUBLE_EQ(tutorial::maskDesignPoint(wide, {280, 100}).y, 100);
    app::ScreenAdaptTable tall = wide;
    tall.SVB = true;
    EXPECT_DOUBLE_EQ(tutorial::maskDesignPoint(tall, {280, 360}).x, 280);
    EXPECT_DOUBLE_EQ(tutorial::maskDesignPoint(tall, {280, 360}).y, 340);
    app::ScreenAdaptTable exact;
    EXPECT_DOUBLE_EQ(tutorial::maskDesignPoint(exact, {280, 360}).x, 280);

    // The running mask uses the run's values: a touch at x = 280 is tested at x = 260.
    app().state<app::ScreenAdaptTable>() = wide;
    MaskOptions o;
    o.noFade = true;
    NewYindaoMask(app(), *scene, {{250, 90, 15, 20}}, {}, o);
    auto below = touchesBelow();
    tap({280, 100});
    EXPECT_EQ(*below, 1);
    // The raw point lies on the hole's left edge, but 160 + 90 / 1.2 = 235 falls outside 250 to
    // 265. The count therefore stays at 1.
    tap({250, 100}); // tested at 235
    EXPECT_EQ(*below, 1);
}

TEST_F(GuideMaskTest, TheTapActionRunsBeforeTheHoleTestAndMayLetAnyTouchThrough)
{
    MaskOptions o;
    o.noFade = true;
    auto mask = NewYindaoMask(app(), *scene, {{0, 0, 10, 10}}, {}, o);
    int actions = 0;
    bool passAll = false;
    // Returning true lets the touch through wherever it lands; false leaves the decision to the
    // holes. The lambda captures by reference, so changing passAll later affects the next tap
    // without setting the action again.
    mask->setTapAction([&](host::Vec2) {
        ++actions;
        return passAll;
    });
    auto below = touchesBelow();
    tap({100, 100});
    EXPECT_EQ(actions, 1); // only the begin of a touch
    EXPECT_EQ(*below, 0);
    passAll = true;
    tap({100, 100});
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(*below, 1);
}

} // namespace
} // namespace tutorialtest
