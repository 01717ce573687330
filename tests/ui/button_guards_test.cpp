/*
 * Checks the guards that disable a menu item or a whole menu for some seconds, and the helper that
 * puts an icon in a frame. The guard cases share a fixture with a running scene, and time passes
 * only when they step its director, so each looks at the state before and after the delay. The
 * icon case needs no director, as its result is there at once.
 */
#include "ui/button_guards.h"

#include <gtest/gtest.h>

#include "host/engine/director.h"
#include "host/engine/texture.h"
#include "ui/icons.h"

namespace ui {
namespace {

struct Guards : ::testing::Test {
    Guards()
    {
        director.runWithScene(scene);
        scene->addChild(menu);
        menu->addChild(item);
        frames(1);
    }
    void seconds(double s)
    {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.55 s is 33 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            director.mainLoop(1.0 / 60, nullptr);
        }
    }
    void frames(int n) { seconds(n / 60.0); }

    host::Director director;
    host::ScenePtr scene = host::Scene::create();
    std::shared_ptr<host::Menu> menu = host::Menu::create();
    std::shared_ptr<host::MenuItem> item = std::make_shared<host::MenuItem>();
};

TEST_F(Guards, GreyedItemComesBackEnabledAndWhite)
{
    MenuItemDisableSec(item.get(), 1, true);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->getColor(), (host::Color3B{90, 90, 90}));
    seconds(0.9);
    EXPECT_FALSE(item->isEnabled());
    // Brings the total to 1.1 s, past the 1 s delay; at 0.9 s the item was still off.
    seconds(0.2);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->getColor(), (host::Color3B{255, 255, 255}));
}

TEST_F(Guards, DefaultHalfSecondAndRemovalDropsTheRestore)
{
    item->setColor({10, 20, 30});
    MenuItemDisableSec(item.get());
    EXPECT_EQ(item->getColor(), (host::Color3B{10, 20, 30})); // not greyed
    seconds(0.55);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->getColor(), (host::Color3B{255, 255, 255})); // white, greyed or not

    MenuItemDisableSec(item.get());
    // The fixture's own pointer keeps the item alive, so it can still be read after removal.
    item->removeFromParent(true);
    seconds(1);
    EXPECT_FALSE(item->isEnabled());
    MenuItemDisableSec(nullptr);
}

TEST_F(Guards, MenuComesBackAfterItsSeconds)
{
    MenuDisableSec(*menu, 0.2);
    EXPECT_FALSE(menu->isEnabled());
    seconds(0.25);
    EXPECT_TRUE(menu->isEnabled());
}

TEST(MakeIcon, CentresANewIconOrReusesTheOldOne)
{
    auto frame = host::Sprite::create();
    frame->setContentSize({60, 40});
    auto first = host::Texture::createPlaceholder("a", {20, 20});
    auto icon = makeIcon(*frame, first);
    EXPECT_EQ(icon->getPosition(), (host::Vec2{30, 20}));
    EXPECT_EQ(icon->getZOrder(), 1);
    EXPECT_EQ(frame->getChildByTag(kIconTag), icon);
    auto second = host::Texture::createPlaceholder("b", {10, 10});
    // The icon is found again by its tag: the same sprite takes the new texture and the frame
    // keeps one child.
    EXPECT_EQ(makeIcon(*frame, second), icon);
    EXPECT_EQ(icon->getTexture(), second);
    EXPECT_EQ(frame->getChildrenCount(), 1u);
}

} // namespace
} // namespace ui
