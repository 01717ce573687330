/*
 * Checks how a scene designed for 320 x 480 is fitted to other frame sizes: frames of the same
 * ratio leave it alone, while a taller or wider one squeezes it along one axis and adds a pair of
 * border sprites. initScreenAdapt works out the values from the harness's frame size and has to
 * run before a scene is adapted; adaptedScene keeps that order for the tests of the borders. The
 * other tests cover list view factors, mapping a point to the screen and back, a node's box in
 * another node's coordinates, and an older variant that moves separate end and middle layers.
 */
#include <gtest/gtest.h>

#include "app/screen_adapt.h"
#include "app_fixture.h"
#include "host/engine/sprite.h"

namespace {

using apptest::AppHarness;

TEST(ScreenAdapt, ValuesForFrameSizes)
{
    // snb is true when the frame has the design's 2:3 ratio, and svb is then empty. Otherwise svb
    // is true for a taller frame and false for a wider one. sas is the smaller axis scale divided
    // by the larger: 1080 x 1920 gives 3.375 / 4 = 0.84375.
    struct Case {
        host::Size frame;
        bool snb;
        std::optional<bool> svb;
        double sas;
    } cases[] = {
        {{320, 480}, true, std::nullopt, 1},
        {{640, 960}, true, std::nullopt, 1},
        {{640, 1136}, false, true, (640.0 / 320) / (1136.0 / 480)},  // taller: about 0.845
        {{768, 1024}, false, false, (1024.0 / 480) / (768.0 / 320)}, // wider: about 0.889
        {{1080, 1920}, false, true, (1080.0 / 320) / (1920.0 / 480)},
    };
    for (const auto& c : cases) {
        apptest::HarnessOptions o;
        o.frameSize = c.frame;
        AppHarness h(o);
        const auto& t = app::initScreenAdapt(h.app());
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        EXPECT_TRUE(t.ready);
        EXPECT_EQ(t.TW, 320);
        EXPECT_EQ(t.TH, 480);
        EXPECT_EQ(t.SNB, c.snb);
        EXPECT_EQ(t.SVB, c.svb);
        EXPECT_DOUBLE_EQ(t.SAS, c.sas);
        // k belongs to the older variant and stays empty until sceneReplaceAdapt works it out.
        EXPECT_FALSE(t.k);
    }
    EXPECT_NEAR((640.0 / 320) / (1136.0 / 480), 0.845, 0.001);
    EXPECT_NEAR((1024.0 / 480) / (768.0 / 320), 0.889, 0.001);
}

// Returns a design-sized scene already adapted to the harness's frame. The table has to be filled
// first, since adapting the scene depends on its values.
host::ScenePtr adaptedScene(AppHarness& h)
{
    app::initScreenAdapt(h.app());
    auto scene = host::Scene::create();
    scene->setContentSize({320, 480});
    app::sceneNewReplaceAdpat(h.app(), scene.get());
    return scene;
}

TEST(ScreenAdapt, ExactScreensGetNeitherScaleNorBorders)
{
    for (host::Size frame : {host::Size{320, 480}, host::Size{640, 960}}) {
        apptest::HarnessOptions o;
        o.frameSize = frame;
        AppHarness h(o);
        auto scene = adaptedScene(h);
        EXPECT_EQ(scene->getScaleX(), 1);
        EXPECT_EQ(scene->getScaleY(), 1);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST(ScreenAdapt, TallerScreenShrinksVerticallyWithEndBorders)
{
    apptest::HarnessOptions o;
    o.frameSize = {640, 1136};
    AppHarness h(o);
    auto scene = adaptedScene(h);
    const double sas = h.app().state<app::ScreenAdaptTable>().SAS;
    EXPECT_EQ(scene->getScaleX(), 1);
    EXPECT_DOUBLE_EQ(scene->getScaleY(), sas);
    auto top = std::dynamic_pointer_cast<host::Sprite>(scene->getChildByTag(app::kBorderTopTag));
    auto bottom = std::dynamic_pointer_cast<host::Sprite>(scene->getChildByTag(app::kBorderBottomTag));
    ASSERT_TRUE(top && bottom);
    const double hgt = top->getTexture()->getContentSize().height;
    // The offset uses the full texture height although the sprite is drawn at half scale. With a
    // height of 100, the top border would be at y = 480 + 50 - 22 = 508 and the bottom one at -50
    // + 22 = -28.
    EXPECT_EQ(top->getPosition(), (host::Vec2{160, 480 + hgt / 2 - 22}));
    EXPECT_EQ(bottom->getPosition(), (host::Vec2{160, -hgt / 2 + 22}));
    EXPECT_EQ(top->getScaleX(), 0.5);
    EXPECT_EQ(bottom->getScaleY(), 0.5);
    EXPECT_EQ(top->getZOrder(), app::kBorderZ);
    // The scene scales about its centre: its middle stays, its top edge comes down.
    const auto world = scene->nodeToWorldTransform();
    EXPECT_NEAR(world.apply(host::Vec2{160, 240}).y, 240, 1e-9);
    // With SAS about 0.845 the top edge lands at 240 + 202.8 = 442.8 instead of 480.
    EXPECT_NEAR(world.apply(host::Vec2{160, 480}).y, 240 + 240 * sas, 1e-9);
    // Adapting again does not stack borders.
    app::sceneNewReplaceAdpat(h.app(), scene.get());
    EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST(ScreenAdapt, WiderScreenShrinksHorizontallyWithMirroredSideBorders)
{
    apptest::HarnessOptions o;
    o.frameSize = {768, 1024};
    AppHarness h(o);
    auto scene = adaptedScene(h);
    const double sas = h.app().state<app::ScreenAdaptTable>().SAS;
    EXPECT_DOUBLE_EQ(scene->getScaleX(), sas);
    EXPECT_EQ(scene->getScaleY(), 1);
    auto left = std::dynamic_pointer_cast<host::Sprite>(scene->getChildByTag(app::kBorderLeftTag));
    auto right = std::dynamic_pointer_cast<host::Sprite>(scene->getChildByTag(app::kBorderRightTag));
    ASSERT_TRUE(left && right);
    const host::Size s = left->getTexture()->getContentSize();
    EXPECT_TRUE(left->isFlipX());
    EXPECT_FALSE(right->isFlipX());
    EXPECT_EQ(right->getPosition(), (host::Vec2{320 + s.width / 2 - 15, 240}));
    EXPECT_EQ(left->getPosition(), (host::Vec2{-s.width / 2 + 15, 240}));
    // The side borders are stretched to a fixed size, 22 wide and 480 high, whatever the texture
    // measures, unlike the end borders with their fixed scale of 0.5.
    EXPECT_DOUBLE_EQ(left->getScaleX() * s.width, 22);
    EXPECT_DOUBLE_EQ(right->getScaleY() * s.height, 480);
}

TEST(ScreenAdapt, ListViewFactorsAndPointRules)
{
    // A table left at its defaults gives factors of 1, so list views keep their size.
    app::ScreenAdaptTable exact;
    EXPECT_EQ(app::listViewFactors(exact), (host::Vec2{1, 1}));
    // The second and third arguments are the frame's scales against the design: 768 / 320 = 2.4
    // across and 1024 / 480 = 2.133 down.
    auto wide = app::computeScreenAdapt({768, 1024}, 2.4, 1024.0 / 480);
    EXPECT_EQ(app::listViewFactors(wide), (host::Vec2{wide.SAS, 1}));
    auto tall = app::computeScreenAdapt({640, 1136}, 2, 1136.0 / 480);
    EXPECT_EQ(app::listViewFactors(tall), (host::Vec2{1, tall.SAS}));
    for (const auto* t : {&wide, &tall}) {
        const host::Vec2 p{40, 400};
        const host::Vec2 drawn = app::adaptPoint(*t, p);
        const host::Vec2 back = app::unadaptPoint(*t, drawn);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // Points move towards the centre line x = 160. With SAS = 8/9, x = 0 is drawn at 160 - 142.2 =
    // 17.8.
    EXPECT_DOUBLE_EQ(app::adaptPoint(wide, {0, 7}).x, 160 - 160 * wide.SAS);
}

TEST(ScreenAdapt, GetScreenBoxWalksUpToTheRootAndGivesItsTagBack)
{
    AppHarness h;
    auto root = host::Node::create();
    root->setTag(5);
    auto mid = host::Node::create();
    mid->setPosition(10, 20);
    mid->setScale(2);
    auto leaf = host::Node::create();
    leaf->setPosition(5, 5);
    leaf->setContentSize({10, 4});
    root->addChild(mid);
    mid->addChild(leaf);
    auto box = app::getScreenBox(h.app(), *leaf, *root);
    // The leaf's corner is (10 + 2 * 5, 20 + 2 * 5) = (20, 30), and mid's scale doubles its 10 x 4
    // size to 20 x 8.
    EXPECT_EQ(box, (host::Rect{20, 30, 20, 8}));
    // The caller's tag has to read the same after the call, both when the root is found and when
    // it is not, as with the stranger below.
    EXPECT_EQ(root->getTag(), 5);

    // A root that is not an ancestor: the box in the topmost ancestor's coordinates.
    auto stranger = host::Node::create();
    stranger->setTag(9);
    root->setPosition(100, 0);
    box = app::getScreenBox(h.app(), *leaf, *stranger);
    // This time root's own position counts as well, which moves x from 20 to 120.
    EXPECT_EQ(box, (host::Rect{120, 30, 20, 8}));
    EXPECT_EQ(stranger->getTag(), 9);
}

TEST(ScreenAdapt, OlderVariantPlacesTheEndLayersAndRemapsTheMiddle)
{
    apptest::HarnessOptions o;
    o.frameSize = {640, 1136};
    AppHarness h(o);
    app::initScreenAdapt(h.app());
    auto root = host::Node::create();
    auto holder = host::Node::create();
    auto up = host::Node::create();
    up->setContentSize({320, 60});
    auto down = host::Node::create();
    down->setContentSize({320, 40});
    auto mid = host::Node::create();
    auto item = host::Node::create();
    item->setPositionY(100);
    mid->addChild(item);
    for (auto& n : {up, down, mid}) {
        holder->addChild(n);
    }
    holder->setMember("UpLayer", up);
    holder->setMember("DownLayer", down);
    holder->setMember("MidLayer", mid);
    auto border1 = host::Node::create();
    auto border2 = host::Node::create();
    auto elsewhere = host::Node::create();
    // border1 already has a parent, so the adapting has to take it away from there before it can
    // join root.
    elsewhere->addChild(border1);
    app::sceneReplaceAdapt(h.app(), nullptr, nullptr, border1, border2, *root, holder.get(), true);
    // F is the frame's height in design units at the width's scale of 2: 568, which is 88 more
    // than the design's 480.
    const double F = 1136.0 / 2;
    // The extra 88 units are split between both ends: up moves to 524 - 60 = 464 and down to -44.
    EXPECT_DOUBLE_EQ(up->getPositionY(), (F + 480) / 2 - 60);
    EXPECT_DOUBLE_EQ(down->getPositionY(), (480 - F) / 2);
    // k and b describe the line y * k + b that spreads the middle over the gap between the moved
    // end layers. The old middle ran from 40 to 480 - 60 = 420; with k about 1.232 and b about
    // -53.26 it runs from -4 to 464, so the item at 100 lands near 69.9.
    const double k = (F - 100) / (480 - 100);
    const double b = 40 - k * 40 - (F - 480) / 2;
    const auto& t = h.app().state<app::ScreenAdaptTable>();
    ASSERT_TRUE(t.k && t.b);
    EXPECT_DOUBLE_EQ(*t.k, k);
    EXPECT_DOUBLE_EQ(*t.b, b);
    EXPECT_DOUBLE_EQ(item->getPositionY(), 100 * k + b);
    EXPECT_EQ(root->getChildByTag(app::kBorderTopTag), border1);
    EXPECT_EQ(root->getChildByTag(app::kBorderBottomTag), border2);
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
    EXPECT_DOUBLE_EQ(root->getScaleY(), t.SAS);
}

} // namespace
