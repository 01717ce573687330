/*
 * Checks a view that comes to rest on whole pages, and a node that clips its content to a window.
 * Drags and scrollToPage calls move the same content offset, which is minus page times page width
 * at rest; the page callback reports when the motion has ended. Animated moves need frames to
 * finish, so the fixture steps the Director before looking at the result. The clipping test works
 * on loose nodes without a scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/engine/clipping_node.h"
#include "host/engine/director.h"
#include "host/engine/page_view.h"

using namespace host;

namespace {

// Three pages of 100 x 50 at (0, 0).
struct PageFixture : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();
    std::shared_ptr<PageView> pages = PageView::create({100, 50}, 3);
    std::vector<std::size_t> rested;

    void SetUp() override
    {
        director.runWithScene(scene);
        scene->addChild(pages);
        pages->setPageCallback([this](PageView&, std::size_t p) { rested.push_back(p); });
        frame();
    }
    void frame(double dt = 1.0 / 60) { director.mainLoop(dt, nullptr); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    // Moves in two steps at half the page height, so the view sees a drag under way before the
    // lift. The sign of toX - fromX gives the direction: negative goes forward.
    void drag(double fromX, double toX)
    {
        director.touchDispatcher().touchBegan({fromX, 25});
        director.touchDispatcher().touchMoved({(fromX + toX) / 2, 25});
        director.touchDispatcher().touchMoved({toX, 25});
        director.touchDispatcher().touchEnded({toX, 25});
    }
};

} // namespace

TEST(PageView, PagesStandSideBySideAndTheStartPageIsClamped)
{
    auto pages = PageView::create({320, 350}, 5, 2);
    EXPECT_EQ(pages->getContainerSize(), (Size{1600, 350}));
    EXPECT_EQ(pages->getViewSize(), (Size{320, 350}));
    EXPECT_EQ(pages->currentPage(), 2u);
    EXPECT_DOUBLE_EQ(pages->getContentOffset().x, -640);
    // Page numbers start at 0, so 9 of 5 pages becomes 4. With no pages at all the answer is 0.
    EXPECT_EQ(PageView::create({320, 350}, 5, 9)->currentPage(), 4u);
    EXPECT_EQ(PageView::create({320, 350}, 0, 3)->currentPage(), 0u);
}

TEST_F(PageFixture, ADragRestsOnTheNextPageOnlyPastAFifthOfAPage)
{
    struct Case {
        double from, to;
        std::size_t page;
    };
    // Left is forward; from page 0, then on from where each case left the view.
    const Case cases[] = {{90, 75, 0}, {90, 60, 1}, {90, 30, 2}, {20, 8, 2}, {10, 40, 1}, {10, 95, 0}};
    for (const auto& c : cases) {
        rested.clear();
        drag(c.from, c.to);
        frames(20);
        EXPECT_EQ(pages->currentPage(), c.page) << c.from << " -> " << c.to;
        EXPECT_DOUBLE_EQ(pages->getContentOffset().x, -100.0 * static_cast<double>(c.page));
        // A drag that falls back to its own page is reported as well.
        EXPECT_EQ(rested, std::vector<std::size_t>{c.page}) << "one call, at rest";
    }
    // A tap is no drag: the view stays and says nothing.
    rested.clear();
    director.touchDispatcher().touchBegan({50, 25});
    director.touchDispatcher().touchEnded({50, 25});
    frames(5);
    EXPECT_TRUE(rested.empty());
}

TEST_F(PageFixture, AScrollToAPageCallsBackOnceAtRestAndClampsToTheLast)
{
    pages->scrollToPage(2);
    EXPECT_TRUE(rested.empty()) << "not at rest while moving";
    frames(20);
    EXPECT_EQ(rested, std::vector<std::size_t>{2});
    // Without the motion the callback runs inside the call, so no frame is needed before the
    // check.
    pages->scrollToPage(1, false);
    EXPECT_EQ(rested, (std::vector<std::size_t>{2, 1})) << "at once without the motion";
    pages->scrollToPage(9);
    frames(20);
    EXPECT_EQ(pages->currentPage(), 2u);
    EXPECT_EQ(rested.back(), 2u);
    pages->scrollToPage(2);
    EXPECT_EQ(rested.back(), 2u) << "already there: at rest at once";
    // The four calls gave 2, 1, 2 and 2: clamping 9 to the last page and asking for the current
    // page each report once.
    EXPECT_EQ(rested.size(), 4u);
}

TEST_F(PageFixture, WithSwipingOffADragLeavesThePage)
{
    pages->setSwipeEnabled(false);
    drag(90, 10);
    frames(20);
    EXPECT_EQ(pages->currentPage(), 0u);
    EXPECT_DOUBLE_EQ(pages->getContentOffset().x, 0);
    EXPECT_TRUE(rested.empty());
    // The switch stops only the finger; moves made by code still run and report.
    pages->scrollToPage(1);
    frames(20);
    EXPECT_EQ(rested, std::vector<std::size_t>{1}) << "the screen's own buttons still turn pages";
}

TEST(ClippingNode, ContentKeepsTheParentsCoordinatesAndOnlyTheWindowTakesTouches)
{
    auto page = Node::create();
    auto window = ClippingNode::create({35, 157, 300, 83});
    page->addChild(window);
    auto label = Node::create();
    label->setContentSize({10, 10});
    label->setPosition(40, 160);
    window->getContent()->addChild(label);
    // The window's own corner at (35, 157) is not added to the label's position.
    EXPECT_EQ(label->convertToWorldSpace({0, 0}), (Vec2{40, 160}));
    EXPECT_TRUE(window->clipsChildren());
    EXPECT_EQ(window->window(), (Rect{35, 157, 300, 83}));
    EXPECT_TRUE(insideClippingAncestors(*label, {45, 165}));
    // The window covers x 35..335 and y 157..240, in world units here because the page sits at the
    // origin.
    EXPECT_FALSE(insideClippingAncestors(*label, {45, 150})) << "below the window";
    EXPECT_FALSE(insideClippingAncestors(*label, {340, 165})) << "right of the window";
    window->setWindow({0, 0, 50, 50});
    EXPECT_EQ(label->convertToWorldSpace({0, 0}), (Vec2{40, 160})) << "moving the window moves no content";
    // Children that a layout adds go to the content node, not to the clipping node itself.
    EXPECT_EQ(&window->layoutChildParent(), window->getContent().get());
}
