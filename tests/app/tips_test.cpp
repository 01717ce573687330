/*
 * Shows tips, popups and tutorial masks on a running scene and checks the node trees, timings and
 * touch results they leave behind. Each test builds its own TipHarness, calls into the app, then
 * advances time, activates a button or taps, and reads the outcome back through tags, parents and
 * counters. The shared pointers held by the tests keep a node alive after it has left the scene,
 * so its missing parent can be checked.
 */
#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "app/screen_adapt.h"
#include "app/tips.h"
#include "app/tutorial_mask.h"
#include "app_fixture.h"
#include "host/engine/label.h"

namespace {

using apptest::AppHarness;

// Puts a 320x480 scene on the director and runs one frame, so a test body starts with the scene
// current. The scene member is created after the AppHarness base is built, because bases are
// initialised before members.
struct TipHarness : AppHarness {
    host::ScenePtr scene = host::Scene::create();
    explicit TipHarness(apptest::HarnessOptions o = {}) : AppHarness(std::move(o))
    {
        scene->setContentSize({320, 480});
        director().runWithScene(scene);
        frames(1);
    }
};

TEST(Tips, ShowTipsRisesFadesAndGoes)
{
    TipHarness h;
    // A null parent puts the tip on the running scene. The returned root is not the scene's direct
    // child: it sits in a holder at (160, 240), the middle of 320x480, and the rise moves root
    // within that holder.
    auto root = app::showTips(h.app(), nullptr, std::string("体力不足"), 2);
    ASSERT_TRUE(root);
    auto* holder = root->getParent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getParent(), h.scene.get());
    EXPECT_EQ(holder->getZOrder(), app::kTipZOrder);
    EXPECT_EQ(holder->getPosition(), (host::Vec2{160, 240}));
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(root->getChildByTag(2));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "体力不足");
    EXPECT_EQ(label->getDimensions().width, 600);
    EXPECT_EQ(label->getHorizontalAlignment(), host::HAlign::Center);
    // The fade takes half the rising time, so a tip of 2 s rises until 2 s and is gone at 3 s. At
    // 2.05 s it stands at its full 20 units and has barely begun to fade; at 2.55 s it is past
    // half, about 255 * 0.45 = 115.
    h.advance(2.05);
    EXPECT_NEAR(root->getPositionY(), 20, 1e-6);
    EXPECT_GT(root->getOpacity(), 200);
    h.advance(0.5);
    EXPECT_LT(root->getOpacity(), 128);
    h.advance(0.6); // past 3 s
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(h.scene->getChildrenCount(), 0u); // the holder went too
}

TEST(Tips, AbsentTextShowsNothingAndAPositionIsHonoured)
{
    TipHarness h;
    EXPECT_FALSE(app::showTips(h.app(), nullptr, std::nullopt));
    EXPECT_EQ(h.scene->getChildrenCount(), 0u);
    auto parent = host::Node::create();
    h.scene->addChild(parent);
    auto root = app::showTips(h.app(), parent.get(), std::string("x"), 0.8, host::Vec2{10, 20});
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getParent()->getPosition(), (host::Vec2{10, 20}));
    EXPECT_EQ(root->getParent()->getParent(), parent.get());
    h.advance(1.25);
    EXPECT_EQ(parent->getChildrenCount(), 0u); // 0.8 s rising, 0.4 s fading
}

TEST(Tips, PopupButtonsCallTheHandlerOrCloseThePopup)
{
    TipHarness h;
    std::vector<int> tags;
    auto root =
        app::PopupTips(h.app(), *h.scene, "确定要离开吗?", [&](int tag, host::MenuItem&) { tags.push_back(tag); });
    ASSERT_TRUE(root);
    auto panel = root->getChildByTag(1);
    auto menu = panel->getChildByTag(1);
    // Pressing 2 before 1 shows that the handler gets the tag of the pressed button, in the order
    // of the presses.
    for (int tag : {2, 1}) {
        auto item = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag));
        ASSERT_TRUE(item);
        item->activate();
    }
    EXPECT_EQ(tags, (std::vector<int>{2, 1}));
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(2));
    EXPECT_EQ(label->getString(), "确定要离开吗?");
    EXPECT_EQ(label->getPosition(),
              (host::Vec2{panel->getContentSize().width / 2, panel->getContentSize().height / 2 + 30}));
    // With a handler given, pressing a button does not close the popup: root still has its holder
    // here after both presses.
    EXPECT_EQ(root->getParent()->getPosition(), (host::Vec2{30, 120}));

    // Without a handler, the button tagged 1 closes the popup itself, which detaches the root.
    auto plain = app::PopupTips(h.app(), *h.scene, "");
    auto ok = std::dynamic_pointer_cast<host::MenuItem>(plain->getChildByTag(1)->getChildByTag(1)->getChildByTag(1));
    ok->activate();
    EXPECT_EQ(plain->getParent(), nullptr);
}

TEST(Tips, APopupsLongTextWrapsInsideItsPanel)
{
    TipHarness h;
    auto root = app::PopupTips(h.app(), *h.scene, "服务器长时间没有回应，是否返回主页？");
    ASSERT_TRUE(root);
    auto panel = root->getChildByTag(1);
    auto label = std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(2));
    ASSERT_TRUE(label);
    // A width above 0 means the label has a box to wrap in; the text must then leave 20 units free
    // on both sides of the panel.
    EXPECT_GT(label->getDimensions().width, 0);
    EXPECT_LE(label->getContentSize().width, panel->getContentSize().width - 2 * 20);
}

TEST(Tips, SwallowingPopupTakesEveryTouch)
{
    TipHarness h;
    int below = 0;
    auto under = host::Layer::create();
    under->enableTouch(0, false, [&](host::Layer::TouchEvent e, const host::Touch&) {
        // The comparison adds 1 for a touch that begins and 0 for other events, so one tap counts
        // once.
        below += e == host::Layer::TouchEvent::Began;
        return true;
    });
    h.scene->addChild(under);
    app::PopupTips(h.app(), *h.scene, "", {}, false);
    h.tap({5, 5});
    EXPECT_EQ(below, 1);
    // The first popup is still up and let the earlier tap through, so the unchanged count comes
    // from the last argument of this one.
    app::PopupTips(h.app(), *h.scene, "", {}, true);
    h.tap({5, 5});
    EXPECT_EQ(below, 1);
}

TEST(Tips, TutorialMaskLetsTouchesThroughItsHolesOnly)
{
    TipHarness h;
    app::initScreenAdapt(h.app());
    auto root = host::Layer::create();
    h.scene->addChild(root);
    auto target = host::Node::create();
    target->setPosition(100, 100);
    target->setContentSize({40, 20});
    root->addChild(target);
    // The mask is given the name "startButton" and finds the node through this member entry, not
    // through its tag or its place in the tree.
    root->setMember("startButton", target);
    int taps = 0;
    // Stands in for the controls under the mask: its count rises when a touch gets through.
    auto control = host::Layer::create();
    control->enableTouch(0, false, [&](host::Layer::TouchEvent e, const host::Touch&) {
        taps += e == host::Layer::TouchEvent::Began;
        return true;
    });
    root->addChild(control);
    auto mask = app::yindaoMask(h.app(), *h.scene, {std::string("startButton"), host::Rect{0, 0, 10, 10}});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getTag(), app::kTutorialMaskTag);
    EXPECT_EQ(mask->getZOrder(), app::kTutorialMaskTag);
    EXPECT_EQ(mask->getContentSize(), (host::Size{320, 480}));
    // Holes keep the order of the targets. A named node gives a rectangle starting at its position
    // with its content size, here x 100 to 140 and y 100 to 120, while a given rectangle is used
    // unchanged.
    EXPECT_EQ(mask->holes(), (std::vector<host::Rect>{{100, 100, 40, 20}, {0, 0, 10, 10}}));
    h.tap({110, 105}); // in the button's hole
    EXPECT_EQ(taps, 1);
    h.tap({5, 5}); // in the rectangle's hole
    EXPECT_EQ(taps, 2);
    h.tap({200, 300}); // anywhere else: taken by the mask
    EXPECT_EQ(taps, 2);

    // A new mask replaces the old; an unresolvable target leaves none.
    auto second = app::yindaoMask(h.app(), *h.scene, {host::Rect{1, 1, 1, 1}});
    ASSERT_TRUE(second);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_FALSE(app::yindaoMask(h.app(), *h.scene, {std::string("noSuchMember")}));
    EXPECT_FALSE(h.scene->getChildByTag(app::kTutorialMaskTag));
}

} // namespace
