/*
 * Checks the node tree, its geometry, the actions and timers of nodes, and the director's scene
 * changes. Tree and geometry tests need no director; the rest step one by hand with mainLoop, so
 * time passes in known amounts. Actions and timers are tied to their node's place in the running
 * scene, and the tests compare step counts from before and after a frame to see whether they ran,
 * paused or were dropped.
 */
#include <gtest/gtest.h>

#include "host/engine/action.h"
#include "host/engine/director.h"
#include "host/engine/node.h"

using namespace host;

namespace {

// Counts steps and remembers whether stop() ran.
class CountingAction : public ActionInterval {
public:
    explicit CountingAction(double d) : ActionInterval(d) {}
    void update(double t) override
    {
        lastT = t;
        ++updates;
    }
    void stop() override
    {
        stopped = true;
        ActionInterval::stop();
    }
    // Progress as a fraction of the duration, not in seconds, so it is 1 at the end. The start
    // value of -1 marks an action that has not been stepped yet.
    double lastT = -1;
    int updates = 0;
    bool stopped = false;
};

struct RunningScene : ::testing::Test {
    Director director;
    ScenePtr scene = Scene::create();
    void SetUp() override
    {
        director.runWithScene(scene);
        frame();
    }
    void frame(double dt = 1.0 / 60) { director.mainLoop(dt, nullptr); }
};

} // namespace

// Equal z values keep the order of arrival: a and c have 5 and b has -1, giving b, a, c. Moving a
// to 6 puts it after c. The third argument is the tag, which has no part in the order.
TEST(NodeTree, ChildrenOrderedByZThenArrival)
{
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    root->addChild(a, 5, 1);
    root->addChild(b, -1, 2);
    root->addChild(c, 5, 3);
    ASSERT_EQ(root->getChildrenCount(), 3u);
    EXPECT_EQ(root->getChildren()[0], b);
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], c);
    EXPECT_EQ(root->getChildByTag(3), c);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    root->reorderChild(a.get(), 6);
    EXPECT_EQ(root->getChildren()[2], a);
}

// A refused addChild changes no parent: a stays without one and b stays under a.
TEST(NodeTree, RefusesCyclesAndDoubleParents)
{
    auto a = Node::create(), b = Node::create(), other = Node::create();
    a->addChild(b);
    b->addChild(a); // would make a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    other->addChild(b); // already has a parent
    EXPECT_EQ(b->getParent(), a.get());
}

TEST(NodeTree, WeakHandleExpiresWithLastOwner)
{
    auto parent = Node::create();
    WeakNodePtr weak;
    {
        auto child = Node::create();
        weak = child;
        parent->addChild(child);
    }
    EXPECT_FALSE(weak.expired());
    parent->removeAllChildren();
    EXPECT_TRUE(weak.expired());
}

TEST(NodeGeometry, TransformsWithAnchorScaleAndRotation)
{
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5, 0.5});
    child->setPosition(5, 5);
    parent->addChild(child);

    // The box is in the parent's space, so the parent's scale doesn't count: the anchor at 5,5
    // less half of 10 by 20 gives 0,-5.
    const Rect box = child->boundingBox();
    EXPECT_DOUBLE_EQ(box.origin.x, 0);
    EXPECT_DOUBLE_EQ(box.origin.y, -5);
    EXPECT_DOUBLE_EQ(box.size.width, 10);

    // The anchor lies at 5,5 in the parent; doubled and moved by 100,50 this is 110,60.
    const Vec2 world = child->convertToWorldSpace({5, 10}); // the anchor
    EXPECT_NEAR(world.x, 110, 1e-9);
    EXPECT_NEAR(world.y, 60, 1e-9);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 10, 1e-9);

    child->setRotation(90); // clockwise: local +x points down
    // The point is 5 to the right of the anchor. Turned clockwise it is 5 below it, at 5,0 in the
    // parent, which is 110,50 in the world.
    const Vec2 tip = child->convertToWorldSpace({10, 10});
    EXPECT_NEAR(tip.x, 110, 1e-9);
    EXPECT_NEAR(tip.y, 50, 1e-9);

    // From here the position places the node's corner instead of its anchor, so the box starts at
    // x 5 and not 0.
    child->ignoreAnchorPointForPosition(true);
    child->setRotation(0);
    EXPECT_NEAR(child->boundingBox().origin.x, 5, 1e-9);
}

// An action given to a node outside the scene waits without being stepped. The 40 frames after
// entry are about 0.67 s, more than its 0.5 s, and the last step is cut to exactly 1.
TEST_F(RunningScene, ActionRunBeforeEntryStartsOnEntry)
{
    auto node = Node::create();
    auto action = std::make_shared<CountingAction>(0.5);
    node->runAction(action);
    frame();
    EXPECT_EQ(action->updates, 0);
    scene->addChild(node);
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_TRUE(action->stopped);
    EXPECT_DOUBLE_EQ(action->lastT, 1.0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(RunningScene, RemoveWithoutCleanupKeepsActionsForReparenting)
{
    auto a = Node::create(), b = Node::create(), node = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(node);
    auto action = std::make_shared<CountingAction>(10);
    node->runAction(action);
    frame();
    frame();
    const int before = action->updates;
    node->removeFromParent(false);
    frame();
    EXPECT_EQ(action->updates, before); // paused while out of the tree
    b->addChild(node);
    frame();
    EXPECT_GT(action->updates, before);
    EXPECT_FALSE(action->stopped);

    node->removeFromParent(true);
    EXPECT_TRUE(action->stopped);
}

TEST_F(RunningScene, PauseTreeStopsDescendantsTimersAndActions)
{
    auto top = Node::create(), leaf = Node::create();
    scene->addChild(top);
    top->addChild(leaf);
    int ticks = 0;
    leaf->schedule([&](double) { ++ticks; });
    auto action = std::make_shared<CountingAction>(10);
    leaf->runAction(action);
    frame();
    const int t0 = ticks, u0 = action->updates;
    top->pauseTree();
    frame();
    frame();
    EXPECT_EQ(ticks, t0);
    EXPECT_EQ(action->updates, u0);
    top->resumeTree();
    frame();
    // Exactly one more of each: the frames missed during the pause are not made up.
    EXPECT_EQ(ticks, t0 + 1);
    EXPECT_EQ(action->updates, u0 + 1);
}

TEST_F(RunningScene, OwnTimersAreAdvancedByHand)
{
    auto battleScheduler = std::make_shared<Scheduler>();
    auto battleActions = std::make_shared<ActionManager>();
    // This link lets one update call on the scheduler advance the actions too. It takes a plain
    // pointer, so the shared pointer has to keep the manager alive.
    battleScheduler->setActionManager(battleActions.get());
    auto field = Node::create();
    // The pair is set on field alone; ball, added below it, uses the same pair without a call of
    // its own.
    field->setTimers(battleScheduler, battleActions);
    scene->addChild(field);
    auto ball = Node::create();
    field->addChild(ball);
    auto action = std::make_shared<CountingAction>(0.096);
    ball->runAction(action);
    frame();
    frame();
    EXPECT_EQ(action->updates, 0); // the main loop doesn't drive the battle's pair
    for (int i = 0; i < 4; ++i) {
        battleScheduler->update(0.032);
    }
    EXPECT_TRUE(action->stopped);
}

TEST_F(RunningScene, ARunningNodeMovedToOtherTimersTakesItsOldOnesAlongWhenItGoes)
{
    auto battleScheduler = std::make_shared<Scheduler>();
    auto battleActions = std::make_shared<ActionManager>();
    battleScheduler->setActionManager(battleActions.get());
    int oldTicks = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->scheduleUpdate([&oldTicks](double) { ++oldTicks; });
        node->runAction(std::make_shared<CountingAction>(5));
        frame();
        // The update and the action already running stay with the director's managers, so the node
        // must remember both pairs to clear the old one when it goes.
        node->setTimers(battleScheduler, battleActions);
        frame();
        EXPECT_EQ(oldTicks, 2); // what ran on the main loop goes on there
        node->removeFromParent(false);
    }
    frame(); // no entry is left behind for a node that is gone
    EXPECT_EQ(oldTicks, 2);
    EXPECT_EQ(director.actionManager().actionCount(), 0u);
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
}

TEST_F(RunningScene, NodeDestroyedWhileActionsQueuedLeavesManagerClean)
{
    {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(std::make_shared<CountingAction>(5));
        node->schedule([](double) {}, 0.1);
        // Removal without cleanup leaves the action and timer to the node, so its destruction at
        // the end of the block has to take them out. The counts are read before another frame
        // could tidy up.
        node->removeFromParent(false);
    }
    EXPECT_EQ(director.actionManager().actionCount(), 0u);
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
    frame();
}

TEST(DirectorScenes, ReplaceTakesEffectAfterTheFrameAndCallsEnterExit)
{
    Director director;
    std::vector<std::string> events;
    auto first = Scene::create(), second = Scene::create();
    first->setOnEnterCallback([&](Node&) { events.push_back("enter first"); });
    first->setOnExitCallback([&](Node&) { events.push_back("exit first"); });
    second->setOnEnterCallback([&](Node&) { events.push_back("enter second"); });
    // runWithScene and replaceScene are queued and carried out by mainLoop, so the running scene
    // stays in place until the frame.
    director.runWithScene(first);
    EXPECT_EQ(director.runningScene(), nullptr);
    director.mainLoop(1.0 / 60, nullptr);
    EXPECT_EQ(director.runningScene(), first);
    director.replaceScene(second);
    EXPECT_EQ(director.runningScene(), first);
    director.mainLoop(1.0 / 60, nullptr);
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "enter second"}));

    WeakNodePtr weakFirst = first;
    first.reset();
    EXPECT_TRUE(weakFirst.expired()); // a replaced scene is not kept alive by the director

    auto pushed = Scene::create();
    // Unlike a replace, a push keeps second on the stack below, and the pop brings it back.
    director.pushScene(pushed);
    director.mainLoop(1.0 / 60, nullptr);
    EXPECT_EQ(director.runningScene(), pushed);
    director.popScene();
    director.mainLoop(1.0 / 60, nullptr);
    EXPECT_EQ(director.runningScene(), second);
}

TEST(DirectorScenes, ExactFitMapsDesignToFrame)
{
    Director director;
    director.setFrameSize({640, 1136});
    director.setDesignResolutionSize({320, 480}, ResolutionPolicy::ExactFit);
    // The axes scale apart: 640/320 is 2 and 1136/480 is about 2.367. Going back, 320/2 is 160 and
    // 568/2.367 is 240.
    const Vec2 p = director.designToFrame().apply({320, 480});
    EXPECT_DOUBLE_EQ(p.x, 640);
    EXPECT_DOUBLE_EQ(p.y, 1136);
    const Vec2 d = director.frameToDesign({320, 568});
    EXPECT_DOUBLE_EQ(d.x, 160);
    EXPECT_DOUBLE_EQ(d.y, 240);
}

TEST_F(RunningScene, ACallbackThatThrowsLeavesTimersAndActionsRunning)
{
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->scheduleOnce(
        [&](double) {
            node->schedule([&](double) { ++ticks; }); // scheduled just before the throw
            throw std::runtime_error("boom");
        },
        0.0);
    auto action = std::make_shared<CountingAction>(1.0);
    node->runAction(action);
    // The exception passes out through mainLoop. Afterwards both counts must rise by one a frame,
    // and the one-shot timer must be gone, or it would throw again in the next frame.
    EXPECT_THROW(frame(), std::runtime_error);
    const int updates = action->updates;
    frame();
    frame();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(action->updates, updates + 2);
}
