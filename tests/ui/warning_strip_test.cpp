/*
 * Builds warning strips inside a running scene and checks their geometry, touch priority and cell
 * contents. A helper makes the input cells, the strip is added to a holder node, and the tests
 * then read the placed cells back through its scroll container. Both a list longer than the view
 * and an empty one are covered.
 */
#include "ui/warning_strip.h"

#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "ui/icons.h"
#include "ui_fixture.h"

namespace {

class WarningStripTest : public uitest::UiTest {
protected:
    std::vector<ui::WarningStripCell> cells(std::size_t n)
    {
        std::vector<ui::WarningStripCell> out;
        auto& textures = app().engine().textures;
        // Cells share one frame picture but differ in icon and level, so a cell filled from the
        // wrong entry shows up in the comparisons. Levels start at 1: cell 0 is level 1.
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back({textures.addImage("ccb/ccbResources/common_notplist/bg_05.png", {66, 66}),
                           textures.addImage("ccb/ccbResources/cardicon/head_" + std::to_string(i) + ".png", {44, 44}),
                           static_cast<long long>(i + 1)});
        }
        return out;
    }
};

TEST_F(WarningStripTest, TwentyPicksScrollInsideTheViewAndTheLastCellIsReachable)
{
    auto holder = host::Node::create();
    scene->addChild(holder);
    auto strip = ui::addWarningStrip(app(), *holder, cells(20));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getParent(), holder.get());
    EXPECT_DOUBLE_EQ(strip->getViewSize().width, 244) << "the pop-up keeps its size";
    EXPECT_DOUBLE_EQ(strip->getViewSize().height, 68);
    EXPECT_EQ(strip->touchPriority(), -131);
    const auto& placed = strip->getContainer()->getChildren();
    ASSERT_EQ(placed.size(), 20U);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Cells are 61 apart, so the twentieth starts 19 * 61 = 1159 after the first, far beyond
        // the 244 wide view.
        EXPECT_DOUBLE_EQ(placed[i]->getPosition().x - placed.front()->getPosition().x, 61.0 * static_cast<double>(i));
        // A cell ending past the container's width could not be scrolled fully into view.
        EXPECT_LE(placed[i]->boundingBox().maxX(), strip->getContainerSize().width) << "cell " << i << " in reach";
    }
    EXPECT_GE(placed.front()->boundingBox().minX(), 0);
}

TEST_F(WarningStripTest, EachCellShowsItsFrameWithTheIconInsideAndTheLevel)
{
    auto holder = host::Node::create();
    scene->addChild(holder);
    const auto given = cells(2);
    auto strip = ui::addWarningStrip(app(), *holder, given);
    ASSERT_TRUE(strip);
    const auto& placed = strip->getContainer()->getChildren();
    ASSERT_EQ(placed.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        auto bar = std::dynamic_pointer_cast<host::Sprite>(placed[i]->getMember("bar"));
        ASSERT_TRUE(bar && bar->getTexture());
        EXPECT_EQ(bar->getTexture()->key(), given[i].frame->key());
        // The icon is looked up as a child of the frame sprite, not of the cell.
        auto icon = std::dynamic_pointer_cast<host::Sprite>(bar->getChildByTag(ui::kIconTag));
        ASSERT_TRUE(icon && icon->getTexture()) << "the icon inside the frame";
        EXPECT_EQ(icon->getTexture()->key(), given[i].icon->key());
        auto slot = placed[i]->getMember("iconSprite");
        ASSERT_TRUE(slot);
        EXPECT_FALSE(slot->isVisible()) << "the cell's own icon slot stays hidden";
        auto level = std::dynamic_pointer_cast<host::LabelTTF>(placed[i]->getMember("levelLabel"));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->getString(), "LV." + std::to_string(i + 1));
    }
    // An empty list still gives a strip, with no cells and zero width, rather than null.
    auto none = ui::addWarningStrip(app(), *holder, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->getContainer()->getChildren().empty());
    EXPECT_DOUBLE_EQ(none->getContainerSize().width, 0);
}

} // namespace
