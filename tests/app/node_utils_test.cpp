/*
 * Drives the node, modal layer, animation and texture helpers against the host engine, with time
 * moved on by hand. Cases that need running actions or taps build a NodeHarness and attach nodes
 * to its running scene, then step it with frames() or advance() and read the nodes back. Purely
 * structural cases work on detached nodes with no harness at all. The resource cases use a plain
 * harness and look into the engine's texture, sprite frame and animation caches after the call. No
 * state passes from one case to another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/modal_layer.h"
#include "app/node_utils.h"
#include "app/scene_table.h"
#include "app_fixture.h"
#include "host/engine/actions.h"
#include "host/engine/animate.h"
#include "host/engine/label.h"
#include "host/engine/progress_timer.h"

namespace {

using apptest::AppHarness;

// A harness with a plain running scene to put nodes on.
struct NodeHarness : AppHarness {
    // Kept here as well as by the director, so a case can add children without asking for the
    // running scene.
    host::ScenePtr scene = host::Scene::create();
    NodeHarness()
    {
        // The scene gets its size, goes to the director and then one frame passes, so a case
        // starts with the scene in place.
        scene->setContentSize({320, 480});
        director().runWithScene(scene);
        frames(1);
    }
};

TEST(NodeUtils, MenuItemScalePulsesAndBlocksTapsFor04s)
{
    NodeHarness h;
    int taps = 0;
    auto item = host::MenuItem::create([&](host::MenuItem&) { ++taps; });
    // Unequal axes tell one value written to both from a restore of each axis: Y starts at 0.7 and
    // ends at 0.5, the X scale.
    item->setScale(0.5, 0.7);
    h.scene->addChild(item);
    app::menuItemScale(item.get());
    // Refused before a frame has passed, so the block begins with the call itself and not with the
    // first step of the pulse.
    EXPECT_FALSE(item->activate());
    double peak = 0;
    for (int i = 0; i < 15; ++i) {
        h.frames(1);
        peak = std::max(peak, item->getScaleX());
    }
    // The pulse has passed by the time the case can look at the end, so the largest X scale is
    // collected frame by frame. It is 1.1 times the starting scale: 0.5 * 1.1 = 0.55.
    EXPECT_NEAR(peak, 0.55, 1e-9);
    h.advance(0.1);
    EXPECT_DOUBLE_EQ(item->getScaleX(), 0.5);
    EXPECT_DOUBLE_EQ(item->getScaleY(), 0.5); // both axes take the value
    EXPECT_FALSE(item->activate());           // ~0.35 s
    // This brings the total to about 0.45 s, past the 0.4 s block. Of the three activate() calls
    // only the last reaches the callback, hence one tap.
    h.advance(0.1);
    EXPECT_TRUE(item->activate());
    EXPECT_EQ(taps, 1);
    app::menuItemScale(nullptr); // nothing happens
}

TEST(NodeUtils, OverNodeVisitsDescendantsParentsFirst)
{
    auto root = host::Node::create();
    std::vector<int> seen;
    app::overNode(root.get(), [&](host::Node& n) { seen.push_back(n.getTag()); });
    // With no children nothing is visited: the root itself is not passed to the callback.
    EXPECT_TRUE(seen.empty());
    auto a = host::Node::create();
    auto b = host::Node::create();
    auto a1 = host::Node::create();
    root->addChild(a, 0, 1);
    root->addChild(b, 0, 2);
    a->addChild(a1, 0, 11);
    app::overNode(root.get(), [&](host::Node& n) { seen.push_back(n.getTag()); });
    // Depth first: a's subtree is finished before its sibling b. Going level by level would give
    // 1, 2, 11 instead.
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 2}));
}

TEST(NodeUtils, RemovalsAndPauses)
{
    NodeHarness h;
    auto parent = host::Node::create();
    auto child = host::Node::create();
    h.scene->addChild(parent);
    parent->addChild(child);
    // Takes the child but detaches the child's parent from the scene. The child stays under that
    // parent, which leaves RemoveSelf1 below something to detach.
    app::RemoveSelfParent(child.get());
    EXPECT_EQ(parent->getParent(), nullptr);
    app::RemoveSelfParent(nullptr);
    app::RemoveSelf1(child.get());
    EXPECT_EQ(child->getParent(), nullptr);

    auto mover = host::Node::create();
    h.scene->addChild(mover);
    mover->runAction(host::MoveBy::create(1, {100, 0}));
    h.advance(0.25);
    app::unsafePauseNode(mover.get());
    const double x = mover->getPositionX();
    h.advance(0.25);
    // Exact equality holds because a paused node gets no action steps at all, so its position is
    // the very same number.
    EXPECT_EQ(mover->getPositionX(), x);
    app::unsafeResumeNode(mover.get());
    h.advance(0.1);
    // The move is 1 s long and was paused after about 0.25 s. Going on from there shows that
    // pausing kept the action and its remaining time, while unsafeStopNode below drops it.
    EXPECT_GT(mover->getPositionX(), x);
    app::unsafeStopNode(mover.get());
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);
}

TEST(NodeUtils, RemoveTopDownKeepsTheBottomMenusActions)
{
    NodeHarness h;
    auto down = host::Node::create();
    auto top = host::Node::create();
    h.scene->addChild(down);
    h.scene->addChild(top);
    down->runAction(host::MoveBy::create(5, {10, 0}));
    top->runAction(host::MoveBy::create(5, {10, 0}));
    // Both nodes run the same 5 s move, so the different action counts afterwards come from the
    // helper alone: it detaches both, clears the actions of top and leaves those of down.
    app::removeTopDown(h.app(), down, top);
    EXPECT_EQ(down->getParent(), nullptr);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(down->numberOfRunningActions(), 1u);
    EXPECT_EQ(top->numberOfRunningActions(), 0u);
    // Re-parented, the bottom menu carries on moving.
    h.scene->addChild(down);
    const double x = down->getPositionX();
    h.advance(0.5);
    EXPECT_GT(down->getPositionX(), x);
}

TEST(NodeUtils, MakeScriptHandlerPutsTheObjectFirstAndTheExtrasLast)
{
    struct Screen {
        std::vector<std::string> calls;
        int onTouch(const std::string& event, double x, double y, int extra)
        {
            calls.push_back(event + " " + std::to_string(static_cast<int>(x)) + " " +
                            std::to_string(static_cast<int>(y)) + " " + std::to_string(extra));
            return 7;
        }
    } screen;
    // The extra argument 1 is bound now and the other three arrive with the call, giving "began 10
    // 20 1". The call lands on this very object through its pointer, so the object must outlive
    // the callback, and the method's return value comes back unchanged.
    auto cb = app::MakeScriptHandler(&screen, &Screen::onTouch, 1);
    EXPECT_EQ(cb(std::string("began"), 10.0, 20.0), 7);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"began 10 20 1"});
}

TEST(NodeUtils, ModalLayerSwallowsEveryTouch)
{
    NodeHarness h;
    int below = 0;
    auto under = host::Layer::create();
    under->enableTouch(0, false, [&](host::Layer::TouchEvent e, const host::Touch&) {
        // Adds 1 for Began and 0 for other events, so one tap counts once however many events it
        // produces.
        below += e == host::Layer::TouchEvent::Began;
        return true;
    });
    h.scene->addChild(under);
    auto content = host::Node::create();
    auto modal = app::ModalLayer::create();
    modal->init(content);
    EXPECT_EQ(modal->content(), content);
    EXPECT_EQ(content->getParent(), modal.get());
    EXPECT_DOUBLE_EQ(modal->getOpacity(), app::kModalOpacity);
    h.scene->addChild(modal);
    h.frames(1);
    // The lower layer listens at the same point and does not swallow, so a count of 0 means the
    // modal layer took the touch. The same tap gets through once the modal layer is removed.
    h.tap({10, 10});
    EXPECT_EQ(below, 0);
    modal->removeFromParent();
    h.tap({10, 10});
    EXPECT_EQ(below, 1);
}

TEST(NodeUtils, RefreshPowerAndEnergyFillsTheInfoBar)
{
    auto layer = host::Node::create();
    auto bar = host::Node::create();
    // The tags tie values to nodes: the bar is child 1 of the layer, and within it 1 is the name,
    // 7 the money, 6 the gold, 3 the experience and 2 the energy.
    layer->addChild(bar, 0, 1);
    auto name = host::LabelTTF::create();
    auto money = host::LabelTTF::create();
    auto gold = host::LabelTTF::create();
    bar->addChild(name, 0, 1);
    bar->addChild(money, 0, 7);
    bar->addChild(gold, 0, 6);
    auto exp = host::ProgressTimer::create(host::Sprite::create());
    auto energy = host::ProgressTimer::create(host::Sprite::create());
    bar->addChild(exp, 0, 3);
    bar->addChild(energy, 0, 2);
    // The last four numbers are two pairs of current and maximum: 30 of 120 gives 25 percent
    // experience, and 45 of 60 gives 75 percent energy.
    app::RefreshPowerAndEnergy(*layer, {"小明", 1200, 35, 30, 120, 45, 60});
    EXPECT_EQ(name->getString(), "小明");
    EXPECT_EQ(money->getString(), "1200");
    EXPECT_EQ(gold->getString(), "35");
    EXPECT_DOUBLE_EQ(exp->getPercentage(), 25);
    EXPECT_DOUBLE_EQ(energy->getPercentage(), 75);
    // The bar was added with z-order 0, so the refresh itself moves it to -1.
    EXPECT_EQ(energy->getZOrder(), -1);
}

TEST(NodeUtils, RemoveUnusedTextureOnlyWhenNothingElseHoldsIt)
{
    AppHarness h;
    auto& textures = h.app().engine().textures;
    textures.addImage("a.png");
    // Holding the returned pointer is what keeps b.png in use. The result for a.png is dropped,
    // which leaves only the cache holding it.
    auto held = textures.addImage("b.png");
    EXPECT_TRUE(app::removeUnusedTextureByName(h.app(), "a.png"));
    EXPECT_FALSE(textures.hasTexture("a.png"));
    EXPECT_FALSE(app::removeUnusedTextureByName(h.app(), "b.png"));
    EXPECT_TRUE(textures.hasTexture("b.png"));
}

} // namespace

namespace {

TEST(NodeUtils, CreateFrameAnimationCollectsFramesUpToTheFirstGapAndCachesIt)
{
    apptest::HarnessOptions o;
    o.extraLayouts["Unused"] = apptest::plainLayout(); // a private res folder
    apptest::AppHarness h(o);
    const auto dir = h.app().options().resDir / "anim";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the whole sheet is on disk before the helper reads
        // it.
        std::ofstream sheet(dir / "boom.json");
        sheet << R"({"frames": {"boom_1.png": {"x": 0, "y": 0, "w": 8, "h": 8},
                                "boom_2.png": {"x": 8, "y": 0, "w": 8, "h": 8},
                                "boom_4.png": {"x": 16, "y": 0, "w": 8, "h": 8}}})";
    }
    auto action = app::createFrameAnimation(h.app(), "anim/boom", "boom_", 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<host::RepeatForever>(action));
    // The cache key is the sheet's path without its extension, not the frame prefix.
    auto cached = h.app().engine().animations.animationByName("anim/boom");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->frameCount(), 2u); // boom_3 is missing: boom_4 is not reached
    EXPECT_FALSE(cached->getRestoreOriginalFrame());
    EXPECT_FALSE(h.app().engine().spriteFrames.spriteFrameByName("boom_1.png")); // the sheet's frames went
    // Cached: a single run.
    auto again = app::createFrameAnimation(h.app(), "anim/boom", "boom_", 1);
    auto animate = std::dynamic_pointer_cast<host::Animate>(again);
    ASSERT_TRUE(animate);
    EXPECT_EQ(animate->getAnimation(), cached);
    // A sheet that does not exist gives a null action rather than an error.
    EXPECT_FALSE(app::createFrameAnimation(h.app(), "anim/none", "x_", 1));
}

TEST(NodeUtils, LoadingSceneAndParticlesAndNumberFrames)
{
    apptest::AppHarness h;
    auto scene = app::createLoadingScene(h.app(), {200, 100});
    ASSERT_TRUE(scene);
    auto panel = app::rootLayerOf(*scene)->getChildByTag(1);
    EXPECT_EQ(panel->getContentSize(), (host::Size{200, 100}));
    // The panel needs a touch handler of its own: it swallows at menu priority, so touches on the
    // loading scene stop there.
    ASSERT_TRUE(panel->touchHandler());
    EXPECT_EQ(panel->touchHandler()->priority, host::kMenuTouchPriority);
    EXPECT_TRUE(panel->touchHandler()->swallow);

    auto particles = app::createParticlebyName(h.app(), "particles/none");
    // The result is used without a null check, so the helper has to return an object for this name
    // too.
    EXPECT_TRUE(particles->isAutoRemoveOnFinish());

    // Text is refused even when it reads as a number.
    EXPECT_FALSE(app::getNumFrame(h.app(), "3"));
    EXPECT_FALSE(app::getNumFrame(h.app(), 3)); // a number, but no such sheet here
}

} // namespace
