// The badges a card cell adds beside its frame.

#include <gtest/gtest.h>

#include "data/view_test_support.h"
#include "host/engine/sprites_test_support.h"
#include "ui/card_badges.h"

namespace ui {
namespace {

class CardBadgesTest : public data::testing::PictureTest {};

TEST_F(CardBadgesTest, TheElementBadgeNeedsItsPictureAndGoesBesideTheFrame)
{
    auto parent = host::Node::create();
    auto frame = host::Node::create();
    frame->setContentSize({100, 100});
    frame->setPosition(50, 50);
    parent->addChild(frame);

    // No picture has been written yet, so there is no badge, the parent keeps its one child and
    // the trace gets a line.
    EXPECT_FALSE(setHeadAttackNatureByBar(engine.textures, *frame, 1, true, trace()));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_FALSE(lines.empty());

    // A PNG header giving 40 by 40 is enough for the picture to be found; the number at the end of
    // its name matches the element 2 asked for next.
    dir.write("ccb/ccbResources/common_notplist/UI2_2.png", sprites_test::pngHeader(40, 40));
    const auto badge = setHeadAttackNatureByBar(engine.textures, *frame, 2, true, trace());
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->getParent(), parent.get());
    EXPECT_DOUBLE_EQ(badge->getScale(), 0.35);
    EXPECT_DOUBLE_EQ(setHeadAttackNatureByBar(engine.textures, *frame, 2, false, trace())->getScale(), 0.27);

    auto orphan = host::Node::create();
    // The picture exists by now, so the missing parent alone rules the badge out: it is added to
    // the frame's parent, not to the frame.
    EXPECT_FALSE(setHeadAttackNatureByBar(engine.textures, *orphan, 2, true, trace()));
}

} // namespace
} // namespace ui
