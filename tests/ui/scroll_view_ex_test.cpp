/*
 * Builds rows with a hidden drawer, puts them in a ScrollViewEx and checks how tapping a row opens
 * and closes it. A tap on a row's root toggles its childNode, changes the container's height and
 * moves the rows below, while what the player sees above must stay in place. That is why positions
 * are compared in world coordinates. Taps are timed by the test's own ms counter, while the slide
 * runs on harness time, so a test has to move both.
 */
#include "ui/scroll_view_ex.h"

#include "ui_fixture.h"

namespace {

class ScrollViewExTest : public uitest::UiTest {
protected:
    ScrollViewExTest()
    {
        view = ui::ScrollViewEx::create(app());
        view->initSize();
        view->setPosition(10, 55);
        view->setViewSize({320, 347});
        // The view measures the time between taps with this function. Changing ms therefore
        // decides whether a tap counts as a quick second one, however long the slide took.
        view->setMillisecondClock([this] { return ms; });
    }
    std::vector<std::shared_ptr<ui::ScrollViewExCell>> rows(int n)
    {
        std::vector<std::shared_ptr<ui::ScrollViewExCell>> out;
        for (int i = 0; i < n; ++i) {
            auto root = host::Node::create();
            root->setContentSize({300, 80});
            auto child = host::Node::create();
            child->setContentSize({300, 70});
            out.push_back(ui::ScrollViewExCell::createWithTwoNodes(root, {300, 80}, child, {300, 70}));
        }
        return out;
    }
    void show(const std::vector<std::shared_ptr<ui::ScrollViewExCell>>& cells)
    {
        view->addCells(cells);
        // The view enters the scene once. A later call hands new rows to the view that is already
        // there.
        if (!view->getParent()) {
            scene->addChild(view);
        }
        harness.frames(1);
    }
    host::Vec2 worldOf(const host::Node& node, host::Vec2 local = {})
    {
        return node.nodeToWorldTransform().apply(local);
    }
    // Taps a row's root (its middle) a second after the last tap, and lets the slide finish.
    void tapRoot(const ui::ScrollViewExCell& row, std::int64_t after = 1000)
    {
        // The default of 1000 ms is long enough for the tap to be accepted. A test of quick taps
        // passes a smaller gap.
        ms += after;
        driver.tapAt(worldOf(row, {150, 40}));
        harness.advance(0.3);
    }

    void opensInTheMiddle(int n);

    std::shared_ptr<ui::ScrollViewEx> view;
    std::int64_t ms = 100000;
};

TEST_F(ScrollViewExTest, FirstRowOnTopAndTheViewShowsTheTop)
{
    auto cells = rows(5);
    show(cells);
    // A row takes 90: its own height of 80 and a gap of 10 below it. The last row therefore stands
    // at y 10.
    EXPECT_DOUBLE_EQ(view->getContainerSize().height, 5 * 90);
    for (std::size_t i = 1; i < cells.size(); ++i) {
        EXPECT_GT(cells[i - 1]->getPositionY(), cells[i]->getPositionY());
    }
    // The gaps are below the rows: the first row's top is the view's top.
    const double viewTop = worldOf(*view, {0, 347}).y;
    EXPECT_NEAR(worldOf(*cells[0], {0, 80}).y, viewTop, 1e-6);
    EXPECT_NEAR(cells[4]->getPositionY(), 10, 1e-6);
}

TEST_F(ScrollViewExTest, OpeningPushesOnlyTheRowsBelowAndClosingPullsThemBack)
{
    // Three rows fit in the view; six do not (the view then scrolls).
    for (const int n : {3, 6}) {
        opensInTheMiddle(n);
    }
}

void ScrollViewExTest::opensInTheMiddle(int n)
{
    // Names the row count in a failure message, as the same checks run for 3 and for 6 rows.
    SCOPED_TRACE(n);
    auto cells = rows(n);
    show(cells);
    std::vector<double> before;
    for (const auto& c : cells) {
        before.push_back(worldOf(*c).y);
    }
    tapRoot(*cells[1]);
    EXPECT_TRUE(cells[1]->isExpanded);
    EXPECT_TRUE(cells[1]->childNode->isVisible());
    // Opening adds the drawer's height of 70: three rows grow from 270 to 340, six from 540 to
    // 610.
    EXPECT_DOUBLE_EQ(view->getContainerSize().height, n * 90 + 70);
    EXPECT_NEAR(worldOf(*cells[0]).y, before[0], 1e-6);
    EXPECT_NEAR(worldOf(*cells[1]).y, before[1], 1e-6);
    EXPECT_NEAR(worldOf(*cells[2]).y, before[2] - 70, 1e-6);

    // The drawer panel is not part of the row: tapping it closes nothing.
    ms += 1000;
    // The drawer hangs below the row's root, so y -35 is the middle of its 70. The clock was moved
    // on first, so that the tap is not ignored merely for coming too soon.
    driver.tapAt(worldOf(*cells[1], {150, -35}));
    harness.advance(0.3);
    EXPECT_TRUE(cells[1]->isExpanded);

    tapRoot(*cells[1]);
    EXPECT_FALSE(cells[1]->isExpanded);
    EXPECT_FALSE(cells[1]->childNode->isVisible());
    EXPECT_DOUBLE_EQ(view->getContainerSize().height, n * 90);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(worldOf(*cells[i]).y, before[i], 1e-6) << i;
    }
}

TEST_F(ScrollViewExTest, QuickSecondTapAndDragsDoNothing)
{
    auto cells = rows(2);
    show(cells);
    tapRoot(*cells[0]);
    ASSERT_TRUE(cells[0]->isExpanded);
    // 300 ms after the tap that opened it the row ignores the next one. Were it accepted, the row
    // would close.
    tapRoot(*cells[0], 300);
    EXPECT_TRUE(cells[0]->isExpanded);

    ms += 1000;
    const host::Vec2 at = worldOf(*cells[1], {150, 40});
    // The drag ends 15 to the right, still on the same row, so it is the movement that keeps it
    // from counting as a tap.
    driver.drag(at, {at.x + 15, at.y}, 3);
    harness.advance(0.3);
    EXPECT_FALSE(cells[1]->isExpanded);
}

TEST_F(ScrollViewExTest, RowWhoseHandlerTakesTheTapNeverOpens)
{
    auto cells = rows(2);
    int asked = 0;
    cells[0]->setOpenHandleFunc([&asked](ui::ScrollViewExCell&) {
        ++asked;
        // Returning true claims the tap, so the row stays closed. The handler is asked again on
        // the next tap.
        return true;
    });
    show(cells);
    tapRoot(*cells[0]);
    tapRoot(*cells[0]);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(cells[0]->isExpanded);
}

TEST_F(ScrollViewExTest, SecondAddCellsReplacesTheRows)
{
    auto first = rows(3);
    show(first);
    // Leaving a row open makes the replacement stricter: a leftover drawer would add 70 to the
    // expected height of 180.
    tapRoot(*first[0]);
    auto second = rows(2);
    show(second);
    EXPECT_EQ(first[0]->getParent(), nullptr);
    EXPECT_EQ(view->containedCells.size(), 2u);
    EXPECT_DOUBLE_EQ(view->getContainerSize().height, 2 * 90);
}

} // namespace
