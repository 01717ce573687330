/*
 * Checks how easing wrappers bend the progress of an inner action. The curves are first sampled
 * directly through ease(), then two wrappers are stepped on a node, one alone and one inside a
 * sequence, to show that the bent value reaches the inner action while the length stays the same.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/actions_composite.h"
#include "host/engine/actions_ease.h"
#include "host/engine/actions_instant.h"
#include "host/engine/node.h"
#include "actions_test_fixture.h"

namespace host {
namespace {

using action_test::startOn;

TEST(ActionsEase, CurvesAtStartMiddleAndEnd)
{
    struct Case {
        std::string name;
        std::shared_ptr<ActionEase> ease;
        double quarter, half, threeQuarters;
    };
    auto inner = [] { return DelayTime::create(1); };
    // This is the sine and cosine of 45 degrees, which the sine curves meet at half time, and also
    // 0.5 to the power 1/2 for EaseOut with rate 2.
    const double r = std::sqrt(0.5);
    // EaseInOut applies its power to each half: rate 3 at 0.25 gives 0.5 * (2 * 0.25)^3 = 0.0625,
    // mirrored at 0.75 as 1 - 0.0625.
    const std::vector<Case> cases = {
        {"EaseIn 2", EaseIn::create(inner(), 2), 0.0625, 0.25, 0.5625},
        {"EaseIn 3", EaseIn::create(inner(), 3), 0.015625, 0.125, 0.421875},
        {"EaseOut 2", EaseOut::create(inner(), 2), 0.5, r, std::sqrt(0.75)},
        {"EaseInOut 2", EaseInOut::create(inner(), 2), 0.125, 0.5, 0.875},
        {"EaseInOut 3", EaseInOut::create(inner(), 3), 0.0625, 0.5, 0.9375},
        {"EaseSineIn", EaseSineIn::create(inner()), 1 - std::cos(std::numbers::pi / 8), 1 - r,
         1 - std::cos(3 * std::numbers::pi / 8)},
        {"EaseSineOut", EaseSineOut::create(inner()), std::sin(std::numbers::pi / 8), r,
         std::sin(3 * std::numbers::pi / 8)},
        {"EaseSineInOut", EaseSineInOut::create(inner()), 0.5 * (1 - r), 0.5, 0.5 * (1 + r)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease->ease(0), 0, 1e-12);
        EXPECT_NEAR(c.ease->ease(0.25), c.quarter, 1e-12);
        EXPECT_NEAR(c.ease->ease(0.5), c.half, 1e-12);
        EXPECT_NEAR(c.ease->ease(0.75), c.threeQuarters, 1e-12);
        EXPECT_NEAR(c.ease->ease(1), 1, 1e-12);
        EXPECT_DOUBLE_EQ(c.ease->duration(), 1);
    }
}

TEST(ActionsEase, DrivesTheInnerActionWithTheBentTime)
{
    // The pop-up opening: to 1.1 in 0.15 s eased in with rate 2.
    auto node = Node::create();
    node->setScale(0);
    auto grow = EaseIn::create(ScaleTo::create(0.2, 1.0), 2);
    startOn(*grow, *node);
    // Half the time gives 0.5 squared, so the scale is at 0.25 of its way from 0 to 1.
    grow->step(0.1);
    EXPECT_NEAR(node->getScale(), 0.25, 1e-9);
    grow->step(0.1);
    EXPECT_NEAR(node->getScale(), 1.0, 1e-9);
    EXPECT_TRUE(grow->isDone());
}

TEST(ActionsEase, CanSitInsideASequenceWithACallBack)
{
    auto node = Node::create();
    int calls = 0;
    auto seq =
        Sequence::create(EaseOut::create(MoveBy::create(0.5, {0, 40}), 2), CallFunc::create([&calls] { ++calls; }));
    startOn(*seq, *node);
    seq->step(0.25);
    EXPECT_NEAR(node->getPositionY(), 40 * std::sqrt(0.5), 1e-9);
    // The long step must finish the eased move before the call-back runs, once.
    seq->step(10);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-9);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace host
