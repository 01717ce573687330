/*
 * Checks which node gets a touch and what a menu does with it. The fixture puts a menu over a
 * full-screen layer, and both write to one shared log, so the log shows at once whether a button
 * fired or the touch fell through. A Menu takes a touch that begins on a usable item, moves the
 * selection with the finger and activates the item under the lifting point. The MenuItems tests
 * need no scene: they change item state directly and look at handler, pictures, scale and colour.
 */
#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/texture.h"

using namespace host;

namespace {

// A scene with a menu of two 60 x 40 buttons centred at (100, 100) (tag 1) and (100, 200) (tag 2),
// over a full-screen layer that takes touches at priority 0.
struct MenuFixture : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();
    std::shared_ptr<Menu> menu;
    std::shared_ptr<MenuItem> first;
    std::shared_ptr<MenuItem> second;
    std::vector<std::string> log;

    void SetUp() override
    {
        director.runWithScene(scene);
        director.mainLoop(1.0 / 60, nullptr);

        auto layer = Node::create();
        layer->setContentSize({320, 480});
        auto h = std::make_shared<TouchHandler>();
        // The layer claims each touch offered to it and keeps it from later handlers. A menu
        // ordered after the layer therefore gets nothing.
        h->swallow = true;
        h->began = [this](const Touch&) {
            log.push_back("layer began");
            return true;
        };
        h->ended = [this](const Touch&) { log.push_back("layer ended"); };
        layer->setTouchHandler(h);
        layer->setTouchEnabled(true);
        scene->addChild(layer);

        first = button(1, {100, 100});
        second = button(2, {100, 200});
        menu = Menu::create({first, second});
        scene->addChild(menu);
    }

    std::shared_ptr<MenuItem> button(int tag, Vec2 at)
    {
        // The callback logs the tag of the sender it is given, so a log entry proves which item
        // was passed on.
        auto item =
            MenuItem::create([this](MenuItem& sender) { log.push_back("tap " + std::to_string(sender.getTag())); });
        item->setContentSize({60, 40});
        item->setPosition(at);
        item->setTag(tag);
        return item;
    }

    void tap(Vec2 p)
    {
        director.touchDispatcher().touchBegan(p);
        director.touchDispatcher().touchEnded(p);
    }
};

} // namespace

TEST_F(MenuFixture, TapRunsTheItemsCallbackWithItsTagAndSwallows)
{
    tap({100, 100});
    // The second button covers x 70..130 and y 180..220.
    tap({125, 215}); // near the corner of the second button
    EXPECT_EQ(log, (std::vector<std::string>{"tap 1", "tap 2"}));
    EXPECT_EQ(menu->touchPriority(), kMenuTouchPriority);
}

TEST_F(MenuFixture, TouchesMissingEveryItemGoToTheLayerBelow)
{
    tap({250, 400});
    // The menu does not claim a touch that begins off its items, so the layer gets the whole
    // touch, both begin and end.
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(MenuFixture, DisabledItemsAndDisabledMenusIgnoreTaps)
{
    second->setEnabled(false);
    // A disabled item is treated as absent: the touch goes through to the layer instead of being
    // swallowed.
    tap({100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
    // Calling activate() directly respects the disabled state too and returns false.
    EXPECT_FALSE(second->activate());
    EXPECT_NE(second->describe().find("disabled"), std::string::npos);

    log.clear();
    menu->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));

    log.clear();
    menu->setEnabled(true);
    menu->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(MenuFixture, PriorityDecidesWhoSeesTheTouchFirst)
{
    // Lower numbers are served first. The layer has priority 0, so 10 puts the menu behind it and
    // -1 in front.
    menu->setTouchPriority(10); // now after the layer, which swallows
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
    log.clear();
    menu->setTouchPriority(-1);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap 1"}));
}

TEST_F(MenuFixture, SelectionFollowsTheFingerAndOnlyTheEndPointActivates)
{
    auto& touch = director.touchDispatcher();
    touch.touchBegan({100, 100});
    EXPECT_TRUE(first->isSelected());
    touch.touchMoved({100, 200});
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    touch.touchMoved({250, 400});
    // The menu still owns the touch but has no item under the finger, so nothing is selected.
    EXPECT_EQ(menu->selectedItem(), nullptr);
    touch.touchEnded({250, 400});
    EXPECT_TRUE(log.empty()); // lifted off every button: nothing fires, and the layer never saw it

    // Starting on the first button and lifting on the second fires the second: the starting point
    // only decides that the menu takes the touch.
    touch.touchBegan({100, 100});
    touch.touchMoved({100, 200});
    touch.touchEnded({100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"tap 2"}));
    EXPECT_FALSE(second->isSelected());
}

TEST_F(MenuFixture, CallbackMayRemoveTheMenu)
{
    first->setCallback([this](MenuItem&) {
        // The menu is taken out of the scene while it is still handling the end of the touch. The
        // fixture's pointers keep menu and items alive through this; the second tap then finds
        // only the layer.
        menu->removeFromParent();
        log.push_back("gone");
    });
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "layer began", "layer ended"}));
}

TEST_F(MenuFixture, ItemsClippedAwayByAScrollViewCannotBeTapped)
{
    menu->removeFromParent();
    auto view = ScrollView::create({320, 150}); // shows y 0..150 only
    view->getContainer()->addChild(menu);
    scene->addChild(view);
    // The second button begins at y 180, above the visible strip, so the touch passes to the
    // layer. The first, at y 80..120, is inside it and still works.
    tap({100, 200});
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended", "tap 1"}));
}

// Moving the menu to another priority while a button is held drops that touch; the menu takes
// the next one.
TEST_F(MenuFixture, PriorityChangedWhileAButtonIsHeldLeavesTheMenuUsable)
{
    auto& touch = director.touchDispatcher();
    touch.touchBegan({100, 100});
    ASSERT_TRUE(first->isSelected());
    // The held touch is given up at this call: the selection is cleared at once, and the later
    // lift fires nothing.
    menu->setTouchPriority(-135);
    EXPECT_FALSE(first->isSelected());
    touch.touchEnded({100, 100});
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tap 1"}));
}

// A pop-up scaled to 0 (about to open by scaling up) has nothing to tap, wherever the finger is.
TEST_F(MenuFixture, ButtonsOfAPopUpScaledToZeroCannotBeTapped)
{
    menu->removeFromParent();
    auto popup = Node::create();
    popup->setPosition(160, 240);
    popup->setScale(0);
    popup->addChild(menu);
    scene->addChild(popup);
    tap({30, 20}); // inside the first button's own box, taken as world units
    // At scale 0 all the content falls onto this one point, yet a tap exactly there must miss as
    // well.
    tap({160, 240});
    popup->setScale(1);
    // At full size the first button lies at the pop-up's position plus its own, (260, 340). This
    // shows that the earlier misses came from the scale alone.
    tap({160 + 100, 240 + 100});
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended", "layer began", "layer ended", "tap 1"}));
}

TEST(MenuItems, LayoutBindingNamesTheHandler)
{
    auto item = MenuItem::create();
    Node* tapped = nullptr;
    // The handler receives the item as a plain Node, and the name is kept for handlerName() and
    // describe(). A Node that is not a menu item refuses the binding, as the last check shows.
    ASSERT_TRUE(item->bindTapHandler([&](Node& sender) { tapped = &sender; }, "TTmenuhomepageSelector01_05"));
    EXPECT_EQ(item->handlerName(), "TTmenuhomepageSelector01_05");
    EXPECT_TRUE(item->activate());
    EXPECT_EQ(tapped, item.get());
    EXPECT_NE(item->describe().find("handler=TTmenuhomepageSelector01_05"), std::string::npos);
    EXPECT_FALSE(Node::create()->bindTapHandler([](Node&) {}, "x"));
}

TEST(MenuItems, PictureItemsShowThePictureOfTheirState)
{
    auto normal = Node::create();
    normal->setContentSize({80, 30});
    auto pressed = Node::create();
    auto grey = Node::create();
    auto item = MenuItemSprite::create(normal, pressed, grey);
    // The item takes its size from the normal picture; the other two have no size here.
    EXPECT_EQ(item->getContentSize(), (Size{80, 30}));
    // Spells out the visible pictures, so a one-letter result also proves that the other two are
    // hidden.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "s" : "") +
               (grey->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");

    // Without a disabled picture the normal one stays.
    auto plain = MenuItemSprite::create(normal);
    plain->setEnabled(false);
    // The first item left this same node hidden when it was disabled, so the plain item must have
    // shown it again.
    EXPECT_TRUE(normal->isVisible());

    TextureCache cache("/nonexistent-widgets-root");
    auto image = MenuItemImage::create(cache, "ccb/btn_ok.png", "ccb/btn_ok_s.png");
    // The root does not exist, so no file can be loaded and the item takes the placeholder's size.
    EXPECT_EQ(image->getContentSize(), kPlaceholderTextureSize);
    EXPECT_EQ(image->getDisabledImage(), nullptr);
    EXPECT_NE(image->describe().find("picture=\"ccb/btn_ok.png\""), std::string::npos) << image->describe();
}

TEST(MenuItems, LabelItemGrowsWhilePressedAndGreysWhenDisabled)
{
    auto label = LabelTTF::create("确定", "Arial", 20);
    auto item = MenuItemLabel::create(label);
    EXPECT_EQ(item->getContentSize(), (Size{40, 24}));
    item->setScale(0.5);
    item->selected();
    // The growth is relative to the scale the item had: 0.5 * 1.2 = 0.6. Letting go restores 0.5,
    // not 1.
    EXPECT_DOUBLE_EQ(item->getScale(), 0.6);
    item->unselected();
    EXPECT_DOUBLE_EQ(item->getScale(), 0.5);
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), MenuItemLabel::kDisabledColor);
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), (Color3B{255, 255, 255}));
}
