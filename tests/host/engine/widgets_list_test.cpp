/*
 * Checks scrolling containers and the lists built on them, with a Director supplying frames and
 * touches. A TableView asks its data source for a count, sizes and cells, builds the cells in view
 * and swaps them as the content offset changes; taps come back as an index and a cell. World y
 * grows upwards, so a vertical list at its top has a negative offset (view height minus content
 * height) and at its bottom has offset 0. The plain ScrollView tests cover the clamping, animation
 * and indicator beneath this.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/engine/director.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"

using namespace host;

namespace {

struct WidgetScene : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();

    void SetUp() override
    {
        director.runWithScene(scene);
        frame();
    }
    void frame(double dt = 1.0 / 60) { director.mainLoop(dt, nullptr); }
    TouchDispatcher& touch() { return director.touchDispatcher(); }
};

// A vertical list 100 x 100 at (0, 0) with cells 100 x 30.
struct ListFixture : WidgetScene {
    std::shared_ptr<TableView> list;
    std::size_t count = 10;
    std::vector<std::size_t> made;
    std::vector<std::size_t> tapped;

    // The base version must run first: it starts the scene that the list is added to. The
    // callbacks set here capture the fixture, so they may run only while it lives.
    void SetUp() override
    {
        WidgetScene::SetUp();
        TableView::DataSource source;
        source.numberOfCells = [this](TableView&) { return count; };
        source.cellAtIndex = [this](TableView& t, std::size_t i) {
            made.push_back(i);
            // A cell that has left the view may be handed back here; a new one is made when there
            // is none. A reused cell still carries its old tag, so size and tag are set on both
            // paths.
            NodePtr cell = t.dequeueCell();
            if (!cell) {
                cell = Node::create();
            }
            cell->setContentSize({100, 30});
            cell->setTag(static_cast<int>(i));
            return cell;
        };
        list = TableView::create({100, 100}, source, {100, 30});
        // Each tap also compares the cell's tag with the reported index, which catches a recycled
        // cell that was not given its new index.
        list->setTapCallback([this](TableView&, std::size_t i, Node& cell) {
            EXPECT_EQ(cell.getTag(), static_cast<int>(i));
            tapped.push_back(i);
        });
        scene->addChild(list);
        // This first reload fills `made` with 0 to 3. Tests that look at later builds clear it
        // first.
        list->reloadData();
    }

    std::set<std::size_t> visible() const
    {
        std::set<std::size_t> out;
        for (const auto& [i, cell] : list->visibleCells()) {
            out.insert(i);
        }
        return out;
    }
    // Converts the upper edge of a cell to world y. The cell is used without a check, so ask only
    // for one that is in view.
    double worldTop(std::size_t i) const
    {
        auto cell = list->cellAtIndex(i);
        return cell->convertToWorldSpace({0, cell->getContentSize().height}).y;
    }
};

} // namespace

TEST_F(ListFixture, ReloadBuildsOnlyTheCellsInViewFromTheTop)
{
    EXPECT_EQ(list->numberOfCells(), 10u);
    // 10 cells of 30 make 300. The view shows the upper 100 of it: cells 0 to 2 whole, and cell 3,
    // from y 10 down to -20, in part.
    EXPECT_EQ(list->getContainerSize(), (Size{100, 300}));
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(visible(), (std::set<std::size_t>{0, 1, 2, 3}));
    EXPECT_DOUBLE_EQ(worldTop(0), 100); // cell 0 at the top of the view
    EXPECT_DOUBLE_EQ(worldTop(1), 70);
    EXPECT_NE(list->describe().find("cells=10"), std::string::npos);
}

TEST_F(ListFixture, ReloadReflectsANewCount)
{
    count = 2;
    made.clear();
    list->reloadData();
    EXPECT_EQ(list->numberOfCells(), 2u);
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(visible(), (std::set<std::size_t>{0, 1}));
    EXPECT_DOUBLE_EQ(worldTop(0), 100); // a short list still starts at the top

    count = 0;
    list->reloadData();
    EXPECT_TRUE(list->visibleCells().empty());
    // An empty list keeps no cell nodes in the container, not even hidden ones.
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
}

TEST_F(ListFixture, ScrollingBuildsCellsComingIntoViewAndReusesThoseLeaving)
{
    made.clear();
    list->setContentOffset({0, 0}); // the bottom of the list
    // Cell i spans 300 - 30 * (i + 1) to 300 - 30 * i in the container. With the view on 0..100,
    // cell 9 lies at 0..30 and cell 6 at 90..120, so cell 6 shows in part.
    EXPECT_EQ(visible(), (std::set<std::size_t>{6, 7, 8, 9}));
    EXPECT_EQ(made, (std::vector<std::size_t>{6, 7, 8, 9}));
    // Four children, not eight: cells that scroll out are taken off the container.
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 4u);

    // A reload keeps the place scrolled to.
    made.clear();
    list->reloadData();
    EXPECT_EQ(visible(), (std::set<std::size_t>{6, 7, 8, 9}));
}

TEST_F(ListFixture, TapGivesTheIndexUnderTheFinger)
{
    touch().touchBegan({50, 55}); // cell 1 spans y 40..70
    touch().touchEnded({52, 57});
    touch().touchBegan({50, 95});
    touch().touchEnded({50, 95});
    EXPECT_EQ(tapped, (std::vector<std::size_t>{1, 0}));

    // After scrolling to the bottom the same point holds cell 8.
    list->setContentOffset({0, 0});
    touch().touchBegan({50, 55});
    touch().touchEnded({50, 55});
    EXPECT_EQ(tapped.back(), 8u);
}

TEST_F(ListFixture, DragScrollsAndIsNotATap)
{
    touch().touchBegan({50, 50});
    touch().touchMoved({50, 60});
    touch().touchMoved({50, 90});
    touch().touchEnded({50, 90});
    EXPECT_TRUE(tapped.empty());
    // The whole 40 units from the first touch count, including the first short move. Cell 1, whose
    // top was at 70, moves up with the finger to 110.
    EXPECT_DOUBLE_EQ(list->getContentOffset().y, -200 + 40);
    EXPECT_DOUBLE_EQ(worldTop(1), 110);

    // Dragging far past the end stops at the end.
    touch().touchBegan({50, 50});
    // The finger leaves the view, but the list that took the touch goes on following it. The
    // offset would be 290 and is held at 0.
    touch().touchMoved({50, 500});
    touch().touchEnded({50, 500});
    EXPECT_DOUBLE_EQ(list->getContentOffset().y, 0);
    EXPECT_EQ(visible(), (std::set<std::size_t>{6, 7, 8, 9}));

    // A touch outside the list is not the list's.
    touch().touchBegan({150, 50});
    touch().touchMoved({150, 0});
    touch().touchEnded({150, 0});
    EXPECT_DOUBLE_EQ(list->getContentOffset().y, 0);
}

// A scene pushed over the list while it is being dragged (a long press opening a detail scene)
// ends that drag: back on the list, it scrolls again.
TEST_F(ListFixture, ListPushedAwayMidDragScrollsAgainWhenBack)
{
    touch().touchBegan({50, 50});
    touch().touchMoved({50, 70});
    director.pushScene(Scene::create());
    frame();
    EXPECT_FALSE(list->isDragging());
    director.popScene();
    frame();
    // The lift of the old touch arrives after the list is back and must not disturb the next drag.
    touch().touchEnded({50, 70});
    // Read here instead of assumed, so the check does not depend on how much of the interrupted
    // drag was applied.
    const double before = list->getContentOffset().y;
    touch().touchBegan({50, 50});
    touch().touchMoved({50, 60});
    touch().touchMoved({50, 90});
    touch().touchEnded({50, 90});
    EXPECT_DOUBLE_EQ(list->getContentOffset().y, before + 40);
}

TEST_F(ListFixture, ButtonsInCellsTakeTheirOwnTaps)
{
    int pressed = 0;
    // Changes a copy of the list's source. It takes effect through setDataSource followed by a
    // reload, which replaces the cells built by the fixture.
    TableView::DataSource source = list->dataSource();
    source.cellAtIndex = [&](TableView&, std::size_t i) {
        auto cell = Node::create();
        cell->setContentSize({100, 30});
        cell->setTag(static_cast<int>(i));
        auto item = MenuItem::create([&](MenuItem&) { ++pressed; });
        item->setContentSize({20, 20});
        // Cell 0 starts at world y 70, so the button's centre is at (85, 85) and its box covers
        // 75..95 both ways.
        item->setPosition(85, 15);
        cell->addChild(Menu::create({item}));
        return cell;
    };
    list->setDataSource(source);
    list->reloadData();
    touch().touchBegan({85, 85}); // the button of cell 0
    touch().touchEnded({85, 85});
    touch().touchBegan({20, 85}); // elsewhere on cell 0
    touch().touchEnded({20, 85});
    EXPECT_EQ(pressed, 1);
    // One entry, from the second tap: a press on the button does not also count as a tap on its
    // cell.
    EXPECT_EQ(tapped, (std::vector<std::size_t>{0}));
}

TEST_F(WidgetScene, HorizontalListRunsLeftToRightWithSizesPerCell)
{
    TableView::DataSource source;
    source.numberOfCells = [](TableView&) { return std::size_t{10}; };
    // The size given per cell sets the layout, not the node's own size: cell 0 takes 80 although
    // its node is 40 wide. The container is 80 + 9 * 40 = 440 long.
    source.cellSize = [](TableView&, std::size_t i) { return Size{i == 0 ? 80.0 : 40.0, 65}; };
    source.cellAtIndex = [](TableView&, std::size_t) {
        auto cell = Node::create();
        cell->setAnchorPoint({0.5, 0.5}); // placed by its box whatever its anchor
        cell->setContentSize({40, 65});
        return cell;
    };
    auto list = TableView::create({225, 75}, source, {}, ScrollDirection::Horizontal);
    scene->addChild(list);
    list->reloadData();
    EXPECT_EQ(list->getContainerSize(), (Size{440, 75}));
    ASSERT_EQ(list->visibleCells().size(), 5u); // 80 + 40 * 3 = 200 < 225: the fifth shows in part
    EXPECT_EQ(list->cellRect(1), (Rect{80, 0, 40, 65}));
    EXPECT_EQ(list->cellAtIndex(1)->boundingBox().origin, (Vec2{80, 0}));
    list->setContentOffset({-100, 0});
    // The view now covers 100..325. Cell 1 spans 80..120 and still shows its right half.
    EXPECT_EQ(list->visibleCells().begin()->first, 1u); // cell 0 (0..80) has left the view
}

TEST(ScrollView, OffsetIsClampedToTheContainer)
{
    auto view = ScrollView::create({100, 100});
    view->setDirection(ScrollDirection::Vertical);
    view->setContainerSize({100, 300});
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, -200}));
    struct Case {
        Vec2 asked;
        Vec2 got;
    };
    // Only the scrolling axis is limited, here y to -200..0. The x of 30 in the last case passes
    // through unchanged.
    const Case vertical[] = {{{0, 50}, {0, 0}}, {{0, -500}, {0, -200}}, {{0, -120}, {0, -120}}, {{30, 0}, {30, 0}}};
    for (const auto& c : vertical) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got) << c.asked.x << "," << c.asked.y;
    }
    // Content shorter than the view sits at its top.
    view->setContainerSize({100, 40});
    view->setContentOffset({0, 0});
    // 100 - 40 = 60 lifts the content to the top edge. Asking for 0 cannot pull it down.
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 60}));

    view->setDirection(ScrollDirection::Horizontal);
    view->setContainerSize({300, 100});
    view->setContentOffset({-250, 7});
    EXPECT_EQ(view->getContentOffset(), (Vec2{-200, 7}));
    view->setContainerSize({50, 100}); // narrower than the view: at its left
    view->setContentOffset({-20, 0});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_TRUE(view->clipsChildren());
}

TEST_F(WidgetScene, AnimatedOffsetMovesOverFramesAndReportsEachStep)
{
    auto view = ScrollView::create({100, 100});
    view->setDirection(ScrollDirection::Vertical);
    view->setContainerSize({100, 300});
    view->setContentOffset({0, -200});
    scene->addChild(view);
    int reports = 0;
    // Set after the starting offset, so that jump is not among the reports.
    view->setScrollCallback([&](ScrollView&) { ++reports; });
    view->setContentOffset({0, -100}, true);
    EXPECT_TRUE(view->isAnimating());
    frame(0.075);
    EXPECT_GT(view->getContentOffset().y, -200);
    EXPECT_LT(view->getContentOffset().y, -100);
    // The loop is bounded: a motion that never ends fails the next check instead of hanging the
    // test.
    for (int i = 0; i < 10 && view->isAnimating(); ++i) {
        frame();
    }
    EXPECT_FALSE(view->isAnimating());
    EXPECT_DOUBLE_EQ(view->getContentOffset().y, -100);
    EXPECT_GE(reports, 2);
}

TEST_F(WidgetScene, ScrollIndicatorShowsThePlaceInTheList)
{
    auto view = ScrollView::create({100, 100});
    view->setDirection(ScrollDirection::Vertical);
    view->setContainerSize({100, 300});
    auto bar = Node::create();
    bar->setContentSize({10, 40});
    view->setScrollIndicator(bar);
    view->setContentOffset({0, -200}); // top
    // The bar stands at the right edge, 100 - 10 = 90. Its y runs from 0 to 100 - 40 = 60 as the
    // offset goes from 0 to -200.
    EXPECT_EQ(bar->getPosition(), (Vec2{90, 60}));
    view->setContentOffset({0, 0}); // bottom
    EXPECT_EQ(bar->getPosition(), (Vec2{90, 0}));
    view->setContainerSize({100, 50});
    view->setContentOffset({0, 0});
    // With 50 units of content in a view of 100 there is nothing to scroll, so the bar is hidden.
    EXPECT_FALSE(bar->isVisible());
}
