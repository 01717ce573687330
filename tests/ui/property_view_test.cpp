/*
 * Opens the element view and checks its title, its selection mark and the row of partner cards.
 * The fixture registers the title pictures as sprite frames before any view exists, since the
 * title can be recognised only by the frame it displays. A view is created, initialised with an
 * element, rendered to the scene and given time to finish its opening. Switching and closing go
 * through taps on the real buttons.
 */
#include "ui/property_view.h"

#include "host/engine/sprite_frame.h"
#include "ui_fixture.h"

namespace {

class PropertyViewTest : public uitest::UiTest {
protected:
    PropertyViewTest()
    {
        // The title pictures as frames of the sheet, so that a test can see which one shows.
        for (const auto name : ui::PropertyView::PROPERTY_TEXTURES) {
            auto frame = host::SpriteFrame::create(app().engine().textures.addImage(std::string(name)), {0, 0, 8, 8});
            app().engine().spriteFrames.addSpriteFrame(frame, std::string(name));
        }
    }
    std::shared_ptr<ui::PropertyView> open(int element)
    {
        auto view = ui::PropertyView::create(app());
        EXPECT_TRUE(view->initWithProperty(element));
        view->renderTo(*scene);
        // The opening is animated, and after 0.3 s the content has reached its full scale of 1.
        // Positions and taps are checked in that settled state.
        harness.advance(0.3);
        return view;
    }
    std::string title(const ui::PropertyView& view)
    {
        for (const auto name : ui::PropertyView::PROPERTY_TEXTURES) {
            if (view.labelProperty->isFrameDisplayed(
                    app().engine().spriteFrames.spriteFrameByName(std::string(name)))) {
                return std::string(name);
            }
        }
        // An empty name means that none of the known pictures is showing, which fails a comparison
        // with a file name.
        return "";
    }
};

TEST_F(PropertyViewTest, OpeningSelectsTheElementAndShowsItsPartners)
{
    auto view = open(2);
    EXPECT_DOUBLE_EQ(view->content()->getScale(), 1);
    EXPECT_EQ(title(*view), "font_1068.png");
    EXPECT_DOUBLE_EQ(view->selection->getPositionX(), view->waterItem->getPositionX() - 1);
    EXPECT_DOUBLE_EQ(view->selection->getPositionY(), view->waterItem->getPositionY());
    ASSERT_EQ(view->cards.size(), 2u); // [4004101, 4015801]
    // Cards stand 50 apart from -100 on, so card i is at -100 + 50 * i, counted from zero.
    EXPECT_DOUBLE_EQ(view->cards[0]->getPositionX(), -100);
    EXPECT_DOUBLE_EQ(view->cards[1]->getPositionX(), -50);
    EXPECT_DOUBLE_EQ(view->cards[1]->getPositionY(), -145);
    EXPECT_DOUBLE_EQ(view->cards[0]->getScale(), 0.85);
}

TEST_F(PropertyViewTest, SwitchingReplacesThePartnersByButton)
{
    auto view = open(1);
    // A copy is needed because switching refills view->cards. The old cards can then still be
    // asked whether they have left their parent.
    const auto before = view->cards;
    ASSERT_TRUE(driver.tapNode(*view->windItem));
    harness.frames(1);
    EXPECT_EQ(title(*view), "font_1067.png");
    ASSERT_EQ(view->cards.size(), 1u);
    for (const auto& old : before) {
        EXPECT_EQ(old->getParent(), nullptr);
    }
    // Partners beyond the fifth go on at the same step.
    view->showCard(6, 4004001);
    // The place is counted from zero: -100 + 50 * 6 = 200, although the list itself holds just two
    // cards by now.
    EXPECT_DOUBLE_EQ(view->cards.back()->getPositionX(), 200);
}

TEST_F(PropertyViewTest, CloseShrinksItAwayAndTouchesNeverReachBelow)
{
    int& below = touchesBelow();
    auto view = open(3);
    driver.tapAt({10, 10});
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(driver.tapNode(*view->btnClose));
    harness.advance(0.1);
    // After 0.1 s the closing is still under way and the view is attached. At 0.3 s in all it is
    // gone, and the same tap reaches the layer below.
    EXPECT_TRUE(view->getParent());
    harness.advance(0.2);
    EXPECT_FALSE(view->getParent());
    driver.tapAt({10, 10});
    EXPECT_EQ(below, 1);
}

} // namespace
